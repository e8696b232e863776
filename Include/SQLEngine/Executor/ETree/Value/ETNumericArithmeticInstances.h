// The typed arithmetic nodes of numbers and character strings. They are instantiated once, in
// ETNumericArithmeticInstances.cpp; every other unit that names one sees it declared here.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICARITHMETICINSTANCES_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICARITHMETICINSTANCES_H

#include "SQLEngine/Executor/ETree/Value/ETAddCharFunctor.h"
#include "SQLEngine/Executor/ETree/Value/ETAddWCharFunctor.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExprT.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericFunctorsT.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExprT.h"

namespace Varav
{
namespace SQLEngine
{

#define ETNUMERICARITHMETICINSTANCES_BINARY(...) extern template class ETBinaryArithmeticExprT<__VA_ARGS__>;
#define ETNUMERICARITHMETICINSTANCES_NATIVE(in_type)                                                         \
    ETNUMERICARITHMETICINSTANCES_BINARY(ETAddFunctorT<in_type, in_type, in_type>)                            \
    ETNUMERICARITHMETICINSTANCES_BINARY(ETSubtractFunctorT<in_type, in_type, in_type>)                       \
    ETNUMERICARITHMETICINSTANCES_BINARY(ETMultiplyFunctorT<in_type, in_type, in_type>)
#define ETNUMERICARITHMETICINSTANCES_INTEGER(in_type)                                                        \
    ETNUMERICARITHMETICINSTANCES_NATIVE(in_type)                                                             \
    ETNUMERICARITHMETICINSTANCES_BINARY(ETDivideFunctorT<in_type, in_type, in_type>)
#define ETNUMERICARITHMETICINSTANCES_NEGATE(in_type)                                                         \
    extern template class ETUnaryArithmeticExprT<ETNegateFunctorT<in_type>>;

ETNUMERICARITHMETICINSTANCES_INTEGER(signed char)
ETNUMERICARITHMETICINSTANCES_INTEGER(unsigned char)
ETNUMERICARITHMETICINSTANCES_INTEGER(short)
ETNUMERICARITHMETICINSTANCES_INTEGER(unsigned short)
ETNUMERICARITHMETICINSTANCES_INTEGER(int)
ETNUMERICARITHMETICINSTANCES_INTEGER(unsigned int)
ETNUMERICARITHMETICINSTANCES_INTEGER(long long)
ETNUMERICARITHMETICINSTANCES_INTEGER(unsigned long long)
ETNUMERICARITHMETICINSTANCES_NATIVE(float)
ETNUMERICARITHMETICINSTANCES_NATIVE(double)
ETNUMERICARITHMETICINSTANCES_NATIVE(Support::ZOVExactNumericType)
ETNUMERICARITHMETICINSTANCES_BINARY(ETDivideFloatFunctorT<float>)
ETNUMERICARITHMETICINSTANCES_BINARY(ETDivideFloatFunctorT<double>)
ETNUMERICARITHMETICINSTANCES_BINARY(ETDivideExactNumericFunctor)
ETNUMERICARITHMETICINSTANCES_BINARY(ETAddCharFunctor)
ETNUMERICARITHMETICINSTANCES_BINARY(ETAddWCharFunctor)

ETNUMERICARITHMETICINSTANCES_NEGATE(signed char)
ETNUMERICARITHMETICINSTANCES_NEGATE(short)
ETNUMERICARITHMETICINSTANCES_NEGATE(int)
ETNUMERICARITHMETICINSTANCES_NEGATE(long long)
ETNUMERICARITHMETICINSTANCES_NEGATE(float)
ETNUMERICARITHMETICINSTANCES_NEGATE(double)
ETNUMERICARITHMETICINSTANCES_NEGATE(Support::ZOVExactNumericType)

#undef ETNUMERICARITHMETICINSTANCES_NEGATE
#undef ETNUMERICARITHMETICINSTANCES_INTEGER
#undef ETNUMERICARITHMETICINSTANCES_NATIVE
#undef ETNUMERICARITHMETICINSTANCES_BINARY

} // namespace SQLEngine
} // namespace Varav

#endif
