/*
 * Yields the current timestamp without a precision argument: the shared clock reading goes to the
 * base class, and RetrieveData leaves the write to WriteTimestamp and passes on its return value.
 */
#include "SQLEngine/Executor/ETree/Value/ETCurTimestampFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCurTimestampFn::ETCurTimestampFn(std::shared_ptr<ETClockReading> in_sharedReading)
    : ETCurrentClockFn(std::move(in_sharedReading))
{
}

ETCurTimestampFn::~ETCurTimestampFn() {}

varav_wstring ETCurTimestampFn::GetLogString() const
{
    return varav_wstring(L"ETCurTimestampFn");
}

bool ETCurTimestampFn::RetrieveData(ETDataRequest& io_request)
{
    return WriteTimestamp(io_request);
}

} // namespace SQLEngine
} // namespace Varav
