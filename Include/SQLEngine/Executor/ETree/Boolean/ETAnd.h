// SQL AND of two conditions in three-valued logic. The left operand is evaluated first; when
// it is FALSE the right one is not evaluated at all. UNKNOWN AND FALSE is FALSE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETAND_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETAND_H

#include "SQLEngine/Executor/ETree/Boolean/ETBinaryBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETAnd : public ETBinaryBooleanExpr
{
public:
    // Takes both operands over; a null one is refused (InvalidArgument) and both are deleted.
    ETAnd(Support::AutoPtr<ETBooleanExpr> in_left, Support::AutoPtr<ETBooleanExpr> in_right);

    ~ETAnd() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_AND; }
    Support::varav_wstring GetLogString() const override;

    ETBoolean Evaluate() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
