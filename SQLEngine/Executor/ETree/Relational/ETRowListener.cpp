#include "SQLEngine/Executor/ETree/Relational/ETRowListener.h"

namespace Varav
{
namespace SQLEngine
{

ETRowListener::~ETRowListener() {}

} // namespace SQLEngine
} // namespace Varav
