/*
 * Wraps a procedure node as a statement with that node as its only child. The constructor accepts
 * no other node type, and GetProcedure relies on this.
 */
#include "SQLEngine/Executor/ETree/Statement/ETProcedureCall.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"

namespace Varav
{
namespace SQLEngine
{

ETProcedureCall::ETProcedureCall(Support::AutoPtr<ETRelationalExpr> in_procedure)
    : m_procedure(std::move(in_procedure))
{
    if (m_procedure.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETProcedureCall");
    }
    if (ET_NT_PROCEDURE != m_procedure->GetNodeType())
    {
        // A destructor does not run for an object whose constructor throws, so the child has to be
        // released here.
        ReleaseChild(m_procedure);
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETProcedureCall");
    }
}

ETProcedureCall::~ETProcedureCall()
{
    ReleaseChild(m_procedure);
}

void ETProcedureCall::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitProcedureCall(this);
}

Support::varav_wstring ETProcedureCall::GetLogString() const
{
    return Support::varav_wstring("ETProcedureCall");
}

ETNode* ETProcedureCall::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETProcedureCall");
    }
    return m_procedure.Get();
}

ETProcedure* ETProcedureCall::GetProcedure() const
{
    // The node type was checked on construction, so the static cast needs no test of its own.
    return static_cast<ETProcedure*>(m_procedure.Get());
}

} // namespace SQLEngine
} // namespace Varav
