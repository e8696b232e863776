#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETParameter* ETValueExpr::GetAsParameter()
{
    SETHROW_INVALID_OPR("GetAsParameter");
}

} // namespace SQLEngine
} // namespace Varav
