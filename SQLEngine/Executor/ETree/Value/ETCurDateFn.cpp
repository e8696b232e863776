/*
 * Writes the current local date into the request's buffer, taking the broken-down time from the
 * base class, which is given a shared clock reading at construction.
 */
#include "SQLEngine/Executor/ETree/Value/ETCurDateFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurDateFn::ETCurDateFn(std::shared_ptr<ETClockReading> in_sharedReading)
    : ETCurrentClockFn(std::move(in_sharedReading))
{
}

ETCurDateFn::~ETCurDateFn() {}

varav_wstring ETCurDateFn::GetLogString() const
{
    return varav_wstring(L"ETCurDateFn");
}

bool ETCurDateFn::RetrieveData(ETDataRequest& io_request)
{
    ZOVDate* value = static_cast<ZOVDate*>(io_request.GetSqlData()->GetBuffer());
    // Clears the whole struct first, so a byte that CopyDate does not set is zero rather than left
    // over in the buffer.
    std::memset(static_cast<void*>(value), 0, sizeof(ZOVDate));
    const struct tm& localTime = GetLocalTime();
    ETClockReading::CopyDate(localTime, *value);
    return false;
}

} // namespace SQLEngine
} // namespace Varav
