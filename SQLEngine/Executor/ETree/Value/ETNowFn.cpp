/*
 * Writes the current timestamp into the request through ETCurrentClockFn, which receives a clock
 * reading that can be shared with other nodes.
 */
#include "SQLEngine/Executor/ETree/Value/ETNowFn.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"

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
    return WriteTimestamp(io_request);
}

} // namespace SQLEngine
} // namespace Varav
