#include "SQLEngine/Executor/ETree/Value/ETNowFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETNowFn::ETNowFn(std::shared_ptr<ETClockReading> in_sharedReading)
    : ETCurrentClockFn(std::move(in_sharedReading))
{
}

ETNowFn::~ETNowFn() {}

varav_wstring ETNowFn::GetLogString() const
{
    return varav_wstring(L"ETNowFn");
}

bool ETNowFn::RetrieveData(ETDataRequest& io_request)
{
    ZOVTimestamp* value = static_cast<ZOVTimestamp*>(io_request.GetSqlData()->GetBuffer());
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVTimestamp));
    const struct tm& localTime = GetLocalTime();
    ETClockReading::CopyDate(localTime, *value);
    ETClockReading::CopyTimeOfDay(localTime, *value);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
