// The call of a stored procedure, a statement whose result is the procedure's own (not a row
// count). Child 0 the procedure.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEPROCEDURECALL_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEPROCEDURECALL_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AEProcedureCall final : public AEUnaryExprT<AEStatement, AEProcedure, Support::AutoPtr<AEProcedure>>
{
public:
    // Takes the procedure over (a null one throws SEInvalidArgumentException).
    explicit AEProcedureCall(Support::AutoPtr<AEProcedure> in_procedure);

    AEProcedureCall(const AEProcedureCall& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // A copy rebound to its own relations by the clone validator.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_PROCEDURE_CALL; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEProcedureCall"); }

    virtual AEProcedureCall* GetAsProcedureCall() { return this; }
    virtual const AEProcedureCall* GetAsProcedureCall() const { return this; }

    AEProcedure* GetProcedure() const { return GetOperand(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
