#include "SQLEngine/AEOptimizer/AEOptimizer.h"

namespace Varav
{
namespace SQLEngine
{

AEOptimizer::~AEOptimizer() {}

} // namespace SQLEngine
} // namespace Varav
