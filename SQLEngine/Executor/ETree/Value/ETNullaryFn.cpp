#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"

namespace Varav
{
namespace SQLEngine
{

ETNullaryFn::~ETNullaryFn() {}

} // namespace SQLEngine
} // namespace Varav
