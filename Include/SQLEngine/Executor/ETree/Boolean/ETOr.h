// SQL OR of two conditions in three-valued logic. The left operand is evaluated first; when it
// is TRUE the right one is not evaluated at all. UNKNOWN OR TRUE is TRUE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETOR_H

#include "SQLEngine/Executor/ETree/Boolean/ETBinaryBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETOr : public ETBinaryBooleanExpr
{
public:
    // Takes both operands over; a null one is refused (InvalidArgument) and both are deleted.
    ETOr(Support::AutoPtr<ETBooleanExpr> in_left, Support::AutoPtr<ETBooleanExpr> in_right);

    ~ETOr() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_OR; }
    Support::varav_wstring GetLogString() const override;

    ETBoolean Evaluate() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
