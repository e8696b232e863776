#include "SQLEngine/Executor/ETree/Value/ETNumericArithmeticInstances.h"

// Every typed arithmetic node of numbers and character strings is instantiated here, and only
// here; the other units see them declared extern.

namespace Varav
{
namespace SQLEngine
{

#define ETNUMERICARITHMETICINSTANCES_DEFINE_BINARY(...) template class ETBinaryArithmeticExprT<__VA_ARGS__>;
#define ETNUMERICARITHMETICINSTANCES_DEFINE_NEGATE(in_type) template class ETUnaryArithmeticExprT<ETNegateFunctorT<in_type>>;
ETNUMERICARITHMETICINSTANCES_LIST(ETNUMERICARITHMETICINSTANCES_DEFINE_BINARY, ETNUMERICARITHMETICINSTANCES_DEFINE_NEGATE)
#undef ETNUMERICARITHMETICINSTANCES_DEFINE_NEGATE
#undef ETNUMERICARITHMETICINSTANCES_DEFINE_BINARY

} // namespace SQLEngine
} // namespace Varav
