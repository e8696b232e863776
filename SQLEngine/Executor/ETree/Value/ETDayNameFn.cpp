#include "SQLEngine/Executor/ETree/Value/ETDayNameFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDayNameFn::ETDayNameFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryFnT<ZOVTimestamp>(in_metadata, std::move(in_arguments))
{
    std::memset(&m_localTime, 0, sizeof(m_localTime));
    std::memset(m_nameBuffer, 0, sizeof(m_nameBuffer));
}

ETDayNameFn::~ETDayNameFn() {}

varav_wstring ETDayNameFn::GetLogString() const
{
    return varav_wstring(L"ETDayNameFn");
}

bool ETDayNameFn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    m_localTime.tm_wday = ETScalarUtils::CalculateDayOfWeek(static_cast<uint16_t>(m_argValue1->year),
                                                            m_argValue1->month, m_argValue1->day);
    char (&nameBuffer)[64] = m_nameBuffer;
    // A locale whose name does not fit gives 0 and so the empty text.
    const size_t length = strftime(nameBuffer, sizeof(nameBuffer), "%A", &m_localTime);
    nameBuffer[length] = '\0';
    return io_request.SatisfyWith(varav_wstring(nameBuffer, static_cast<int>(length)));
}

} // namespace SQLEngine
} // namespace Varav
