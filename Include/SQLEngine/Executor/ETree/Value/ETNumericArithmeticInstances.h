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

// The list of instances, for a declaring and a defining expansion: BINARY(functor) names one
// binary node, NEGATE(type) one negation node.
#define ETNUMERICARITHMETICINSTANCES_NATIVE(BINARY, in_type)                                                \
    BINARY(ETAddFunctorT<in_type, in_type, in_type>)                                                         \
    BINARY(ETSubtractFunctorT<in_type, in_type, in_type>)                                                    \
    BINARY(ETMultiplyFunctorT<in_type, in_type, in_type>)
// Adds the quotient to the three operations of the NATIVE list, so one integer type yields four
// binary nodes. Only integers may go through here: ETDivideFunctorT is specialized for integral
// types alone, while float, double and exact numerics divide through functors of their own, named
// one by one in the full list.
#define ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, in_type)                                               \
    ETNUMERICARITHMETICINSTANCES_NATIVE(BINARY, in_type)                                                     \
    BINARY(ETDivideFunctorT<in_type, in_type, in_type>)
// An entry added here reaches the declaring and the defining expansion together, which keeps the
// two in step. The eight integer types give 8 * 4 = 32 binary nodes, float, double and exact
// numerics 3 * 3 = 9, and the five functors named singly bring the total to 46. NEGATE has seven
// entries and no unsigned type, because the native ETNegateFunctorT is specialized for signed
// types only.
#define ETNUMERICARITHMETICINSTANCES_LIST(BINARY, NEGATE)                                                   \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, signed char)                                                \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, unsigned char)                                              \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, short)                                                      \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, unsigned short)                                             \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, int)                                                        \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, unsigned int)                                               \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, long long)                                                  \
    ETNUMERICARITHMETICINSTANCES_INTEGER(BINARY, unsigned long long)                                         \
    ETNUMERICARITHMETICINSTANCES_NATIVE(BINARY, float)                                                       \
    ETNUMERICARITHMETICINSTANCES_NATIVE(BINARY, double)                                                      \
    ETNUMERICARITHMETICINSTANCES_NATIVE(BINARY, Support::ZOVExactNumericType)                                \
    BINARY(ETDivideFloatFunctorT<float>)                                                                     \
    BINARY(ETDivideFloatFunctorT<double>)                                                                    \
    BINARY(ETDivideExactNumericFunctor)                                                                      \
    BINARY(ETAddCharFunctor)                                                                                 \
    BINARY(ETAddWCharFunctor)                                                                                \
    NEGATE(signed char)                                                                                      \
    NEGATE(short)                                                                                            \
    NEGATE(int)                                                                                              \
    NEGATE(long long)                                                                                        \
    NEGATE(float)                                                                                            \
    NEGATE(double)                                                                                           \
    NEGATE(Support::ZOVExactNumericType)

// Variadic because the preprocessor splits at the commas between template arguments:
// ETAddFunctorT<int, int, int> arrives as three macro arguments, and __VA_ARGS__ joins them again.
// A defining counterpart has to accept them the same way. The semicolon belongs to the macro,
// since the list puts nothing between its entries.
#define ETNUMERICARITHMETICINSTANCES_DECLARE_BINARY(...) extern template class ETBinaryArithmeticExprT<__VA_ARGS__>;
// One plain parameter is enough here, as the list passes a bare type without commas; the functor
// is wrapped around it in this macro, whereas binary entries arrive as complete functors.
#define ETNUMERICARITHMETICINSTANCES_DECLARE_NEGATE(in_type)                                                \
    extern template class ETUnaryArithmeticExprT<ETNegateFunctorT<in_type>>;
// Expands to 46 + 7 = 53 extern declarations, which stop including units from implicitly
// instantiating these classes; each therefore needs its one explicit definition in the program, or
// linking can fail. The expansion has to stand inside Varav::SQLEngine, where the unqualified
// functor names and Support:: resolve. The list macros stay defined afterwards for the defining
// expansion; just the two helpers are dropped.
ETNUMERICARITHMETICINSTANCES_LIST(ETNUMERICARITHMETICINSTANCES_DECLARE_BINARY,
                                  ETNUMERICARITHMETICINSTANCES_DECLARE_NEGATE)
#undef ETNUMERICARITHMETICINSTANCES_DECLARE_NEGATE
#undef ETNUMERICARITHMETICINSTANCES_DECLARE_BINARY

} // namespace SQLEngine
} // namespace Varav

#endif
