#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

ETUpdatableRelationalExpr::~ETUpdatableRelationalExpr() {}

} // namespace SQLEngine
} // namespace Varav
