// A connective of one condition (NOT): Open, Close, Reset and IsOpen go to the operand.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETUNARYBOOLEANEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETUNARYBOOLEANEXPR_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"

namespace Varav
{
namespace SQLEngine
{

class ETUnaryBooleanExpr : public ETUnaryExprT<ETBooleanExpr, ETBooleanExpr, Support::AutoPtr<ETBooleanExpr>>
{
public:
    ~ETUnaryBooleanExpr() override;

    void Close() override;
    bool IsOpen() const override;
    void Reset() override;
    void Open() override;

protected:
    // Takes the operand over; a null one is refused (InvalidArgument).
    explicit ETUnaryBooleanExpr(Support::AutoPtr<ETBooleanExpr> in_operand);
};

} // namespace SQLEngine
} // namespace Varav

#endif
