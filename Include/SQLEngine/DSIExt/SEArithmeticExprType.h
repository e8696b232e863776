// The arithmetic operations of the engine, by fixed number.
#ifndef VARAV_SQLENGINE_SEARITHMETICEXPRTYPE_H
#define VARAV_SQLENGINE_SEARITHMETICEXPRTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum SEArithmeticExprType
{
    SE_ARITH_EXPR_ADD = 0,
    SE_ARITH_EXPR_SUBTRACT = 1,
    SE_ARITH_EXPR_MULTIPLY = 2,
    SE_ARITH_EXPR_DIVIDE = 3,
    SE_ARITH_EXPR_NEGATE = 4
};

} // namespace SQLEngine
} // namespace Varav

#endif
