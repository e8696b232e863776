/*
 * Reports the connection's current catalog by handing that property's key to the base class; only
 * the log name is added here.
 */
#include "SQLEngine/Executor/ETree/Value/ETDatabaseFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDatabaseFn::ETDatabaseFn(DSIExtDataEngineContext* in_context)
    : ETConnPropertyFn(in_context, DSI::DSI_CONN_CURRENT_CATALOG, "ETree/Value/ETDatabaseFn")
{
}

varav_wstring ETDatabaseFn::GetLogString() const
{
    return varav_wstring(L"ETDatabaseFn");
}

} // namespace SQLEngine
} // namespace Varav
