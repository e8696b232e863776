// A connective of two conditions (AND, OR): Open, Close and Reset go to the left operand, then
// to the right; IsOpen asks the right operand only when the left one is open.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBINARYBOOLEANEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETBINARYBOOLEANEXPR_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"

namespace Varav
{
namespace SQLEngine
{

class ETBinaryBooleanExpr
    : public ETBinaryExprT<ETBooleanExpr, ETBooleanExpr, ETBooleanExpr, Support::AutoPtr<ETBooleanExpr>,
                           Support::AutoPtr<ETBooleanExpr>>
{
public:
    ~ETBinaryBooleanExpr() override;

    void Close() override;
    bool IsOpen() const override;
    void Reset() override;
    void Open() override;

protected:
    // Takes both operands over; a null one is refused (InvalidArgument) and both are deleted.
    ETBinaryBooleanExpr(Support::AutoPtr<ETBooleanExpr> in_left, Support::AutoPtr<ETBooleanExpr> in_right);
};

} // namespace SQLEngine
} // namespace Varav

#endif
