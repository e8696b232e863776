/*
 * Writes the current local time of day into the request's buffer, from the broken-down time that
 * the base class provides over a shared clock reading.
 */
#include "SQLEngine/Executor/ETree/Value/ETCurTimeFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurTimeFn::ETCurTimeFn(std::shared_ptr<ETClockReading> in_sharedReading)
    : ETCurrentClockFn(std::move(in_sharedReading))
{
}

ETCurTimeFn::~ETCurTimeFn() {}

varav_wstring ETCurTimeFn::GetLogString() const
{
    return varav_wstring(L"ETCurTimeFn");
}

bool ETCurTimeFn::RetrieveData(ETDataRequest& io_request)
{
    ZOVTime* value = static_cast<ZOVTime*>(io_request.GetSqlData()->GetBuffer());
    // A struct tm holds whole seconds, so no fraction comes from it; clearing first keeps old
    // buffer bytes out of the result.
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVTime));
    const struct tm& localTime = GetLocalTime();
    ETClockReading::CopyTimeOfDay(localTime, *value);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
