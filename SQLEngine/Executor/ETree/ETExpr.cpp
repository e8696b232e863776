#include "SQLEngine/Executor/ETree/ETExpr.h"

namespace Varav
{
namespace SQLEngine
{

ETExpr::~ETExpr() {}

} // namespace SQLEngine
} // namespace Varav
