/*
 * Returns the connection's user name by handing that property's key to ETConnPropertyFn, which
 * does the work.
 */
#include "SQLEngine/Executor/ETree/Value/ETUserFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETUserFn::ETUserFn(DSIExtDataEngineContext* in_context)
    : ETConnPropertyFn(in_context, DSI::DSI_CONN_USER_NAME, "ETree/Value/ETUserFn")
{
}

varav_wstring ETUserFn::GetLogString() const
{
    return varav_wstring(L"ETUserFn");
}

} // namespace SQLEngine
} // namespace Varav
