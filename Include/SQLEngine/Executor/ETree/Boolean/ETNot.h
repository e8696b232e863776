// SQL NOT of a condition: TRUE and FALSE swap, UNKNOWN stays UNKNOWN.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETNOT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETNOT_H

#include "SQLEngine/Executor/ETree/Boolean/ETUnaryBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETNot : public ETUnaryBooleanExpr
{
public:
    // Takes the operand over; a null one is refused (InvalidArgument).
    explicit ETNot(Support::AutoPtr<ETBooleanExpr> in_operand);

    ~ETNot() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_NOT; }
    Support::varav_wstring GetLogString() const override;

    ETBoolean Evaluate() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
