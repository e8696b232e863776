// The operation whose result type or metadata the engine works out, by fixed number.
#ifndef VARAV_SQLENGINE_SEOPERATORID_H
#define VARAV_SQLENGINE_SEOPERATORID_H

namespace Varav
{
namespace SQLEngine
{

enum SEOperatorID
{
    // A comparison, no arithmetic operator.
    SE_OP_COMPARISON = -1,
    // Addition, and concatenation for character types.
    SE_OP_ADD = 0,
    SE_OP_SUBTRACT = 1,
    SE_OP_MULTIPLY = 2,
    SE_OP_DIVIDE = 3,
    // Concatenation by a scalar function (CONCAT, INSERT, REPLACE).
    SE_OP_CONCAT = 4,
    SE_OP_LIKE = 7,
    // The set operations.
    SE_OP_UNION = 8,
    SE_OP_INTERSECT = 9,
    SE_OP_EXCEPT = 10
};

} // namespace SQLEngine
} // namespace Varav

#endif
