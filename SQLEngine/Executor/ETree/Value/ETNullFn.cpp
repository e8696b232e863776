/*
 * A function whose result is NULL on each evaluation, with no argument fetched.
 */
#include "SQLEngine/Executor/ETree/Value/ETNullFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

varav_wstring ETNullFn::GetLogString() const
{
    return varav_wstring(L"ETNullFn");
}

bool ETNullFn::RetrieveData(ETDataRequest& io_request)
{
    return SetResultNull(io_request);
}

} // namespace SQLEngine
} // namespace Varav
