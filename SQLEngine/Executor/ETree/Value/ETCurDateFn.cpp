#include "SQLEngine/Executor/ETree/Value/ETCurDateFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurDateFn::ETCurDateFn(std::shared_ptr<ETClockReading> in_sharedReading)
    : m_sharedReading(std::move(in_sharedReading)), m_hasReading(false)
{
    std::memset(&m_localTime, 0, sizeof(m_localTime));
}

ETCurDateFn::~ETCurDateFn() {}

varav_wstring ETCurDateFn::GetLogString() const
{
    return varav_wstring(L"ETCurDateFn");
}

void ETCurDateFn::Open()
{
    uint32_t fraction = 0;
    ETClockReading::Capture(m_sharedReading.get(), m_localTime, fraction);
    m_hasReading = true;
}

bool ETCurDateFn::RetrieveData(ETDataRequest& io_request)
{
    if (!m_hasReading)
    {
        // Always open by its base's account, so an owner may read it without opening it.
        Open();
    }
    ZOVDate* value = static_cast<ZOVDate*>(io_request.GetSqlData()->GetBuffer());
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVDate));
    value->year = static_cast<int16_t>(m_localTime.tm_year + 1900);
    value->month = static_cast<uint16_t>(m_localTime.tm_mon + 1);
    value->day = static_cast<uint16_t>(m_localTime.tm_mday);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
