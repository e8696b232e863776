// The statement of a procedure call: it owns the procedure node, which runs the data engine's
// procedure and stands on one of its results at a time.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETPROCEDURECALL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETPROCEDURECALL_H

#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETProcedure;
class ETRelationalExpr;

class ETProcedureCall : public ETStatement
{
public:
    // Takes the procedure node over; a null node or one that is not a procedure node is
    // refused (InvalidArgument).
    explicit ETProcedureCall(Support::AutoPtr<ETRelationalExpr> in_procedure);
    ~ETProcedureCall() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_PROCEDURE_CALL; }
    Support::varav_wstring GetLogString() const override;

    // Index 0 is the procedure node (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;

    ETProcedureCall* GetAsProcedureCall() override { return this; }

    ETProcedure* GetProcedure() const;

private:
    Support::AutoPtr<ETRelationalExpr> m_procedure;
};

} // namespace SQLEngine
} // namespace Varav

#endif
