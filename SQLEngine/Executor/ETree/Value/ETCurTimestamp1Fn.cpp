#include "SQLEngine/Executor/ETree/Value/ETCurTimestamp1Fn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurTimestamp1Fn::ETCurTimestamp1Fn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                     AutoPtr<ETValueList> in_arguments,
                                     std::shared_ptr<ETClockReading> in_sharedReading)
    : ETUnaryFnT<int>(in_metadata, std::move(in_arguments)), m_sharedReading(std::move(in_sharedReading)),
      m_fraction(0)
{
    std::memset(&m_localTime, 0, sizeof(m_localTime));
}

ETCurTimestamp1Fn::~ETCurTimestamp1Fn() {}

varav_wstring ETCurTimestamp1Fn::GetLogString() const
{
    return varav_wstring(L"ETCurTimestamp1Fn");
}

void ETCurTimestamp1Fn::Open()
{
    ETUnaryFnT<int>::Open();
    ETClockReading::Capture(m_sharedReading.get(), m_localTime, m_fraction);
}

bool ETCurTimestamp1Fn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    ZOVTimestamp* value = static_cast<ZOVTimestamp*>(io_request.GetSqlData()->GetBuffer());
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVTimestamp));
    value->year = static_cast<int16_t>(m_localTime.tm_year + 1900);
    value->month = static_cast<uint16_t>(m_localTime.tm_mon + 1);
    value->day = static_cast<uint16_t>(m_localTime.tm_mday);
    value->hour = static_cast<uint16_t>(m_localTime.tm_hour);
    value->minute = static_cast<uint16_t>(m_localTime.tm_min);
    value->second = static_cast<uint16_t>(m_localTime.tm_sec);
    int precision = *m_argValue1;
    if (precision < 0)
    {
        precision = 0;
    }
    else if (precision > 9)
    {
        precision = 9;
    }
    // One unit of the last digit kept: the fraction is cut, never rounded up into the next second.
    uint32_t unit = 1;
    for (int digits = precision; digits < 9; ++digits)
    {
        unit *= 10;
    }
    value->fraction = m_fraction - (m_fraction % unit);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
