#include "SQLEngine/Executor/ETree/Statement/ETDDLStatement.h"

namespace Varav
{
namespace SQLEngine
{

ETDDLStatement::~ETDDLStatement() {}

} // namespace SQLEngine
} // namespace Varav
