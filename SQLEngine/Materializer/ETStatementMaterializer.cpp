/*
 * Turns a statement tree into its execution tree by double dispatch, with the Visit methods
 * leaving what ETMaterializer builds in m_result for Materialize to return. While the visit runs,
 * the executor context names the statement being built, so that code deeper down can find it.
 * Statement kinds with no execution form here end in an exception instead of a result.
 */
#include "SQLEngine/Materializer/ETStatementMaterializer.h"

#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETStatementMaterializer::ETStatementMaterializer(ETMaterializer* in_materializer)
    : m_materializer(in_materializer)
{
    if (nullptr == m_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETStatementMaterializer");
    }
}

ETStatementMaterializer::~ETStatementMaterializer() {}

AutoPtr<ETStatement> ETStatementMaterializer::Materialize(AEStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETStatementMaterializer");
    }
    DSIExtExecutorContext* context = m_materializer->GetExecutorContext();
    // Must precede the visit: MaterializeScreeningPredicates, for one, fetches this statement from
    // the context to store its cloned conditions, and throws when there is none.
    context->SetCurrentlyMaterializingStatement(in_statement);
    try
    {
        in_statement->AcceptVisitor(*this);
    }
    catch (...)
    {
        // The context must not keep pointing at a statement whose build failed, and a result set
        // before the throw must not survive into a later call. The exception itself goes on
        // unchanged.
        context->SetCurrentlyMaterializingStatement(nullptr);
        m_result.Clear();
        throw;
    }
    // The pointer goes back to null and not to an earlier value, so calls that share one executor
    // context must not be nested.
    context->SetCurrentlyMaterializingStatement(nullptr);
    return AutoPtr<ETStatement>(m_result.Detach());
}

void ETStatementMaterializer::SetResult(AutoPtr<ETStatement> in_result)
{
    m_result = std::move(in_result);
}

void ETStatementMaterializer::VisitQuery(AEQuery* in_node)
{
    SetResult(m_materializer->MaterializeQuery(in_node));
}

void ETStatementMaterializer::VisitInsert(AEInsert* in_node)
{
    SetResult(m_materializer->MaterializeInsert(in_node));
}

void ETStatementMaterializer::VisitInsertDefaults(AEInsertDefaults* in_node)
{
    SetResult(m_materializer->MaterializeInsertDefaults(in_node));
}

void ETStatementMaterializer::VisitSearchedUpdate(AESearchedUpdate* in_node)
{
    SetResult(m_materializer->MaterializeSearchedUpdate(in_node));
}

void ETStatementMaterializer::VisitSearchedDelete(AESearchedDelete* in_node)
{
    SetResult(m_materializer->MaterializeSearchedDelete(in_node));
}

void ETStatementMaterializer::VisitCreateTable(AECreateTable* in_node)
{
    SetResult(m_materializer->MaterializeCreateTable(in_node));
}

void ETStatementMaterializer::VisitCreateIndex(AECreateIndex* in_node)
{
    SetResult(m_materializer->MaterializeCreateIndex(in_node));
}

void ETStatementMaterializer::VisitDropTable(AEDropTable* in_node)
{
    SetResult(m_materializer->MaterializeDropTable(in_node));
}

void ETStatementMaterializer::VisitDropIndex(AEDropIndex* in_node)
{
    SetResult(m_materializer->MaterializeDropIndex(in_node));
}

void ETStatementMaterializer::VisitProcedureCall(AEProcedureCall* in_node)
{
    SetResult(m_materializer->MaterializeProcedureCall(in_node));
}

// This visit and the six after it build nothing and throw. The exception passes through the catch
// block in Materialize, so the context is reset for these statements as well.
void ETStatementMaterializer::VisitAlterTable(AEAlterTable*)
{
    SETHROW_INVALID_OPR_IN("VisitAlterTable", "Materializer/ETStatementMaterializer");
}

void ETStatementMaterializer::VisitCreateView(AECreateView*)
{
    SETHROW_INVALID_OPR_IN("VisitCreateView", "Materializer/ETStatementMaterializer");
}

void ETStatementMaterializer::VisitDropView(AEDropView*)
{
    SETHROW_INVALID_OPR_IN("VisitDropView", "Materializer/ETStatementMaterializer");
}

void ETStatementMaterializer::VisitGrant(AEGrant*)
{
    SETHROW_INVALID_OPR_IN("VisitGrant", "Materializer/ETStatementMaterializer");
}

void ETStatementMaterializer::VisitRevoke(AERevoke*)
{
    SETHROW_INVALID_OPR_IN("VisitRevoke", "Materializer/ETStatementMaterializer");
}

void ETStatementMaterializer::VisitSetCatalog(AESetCatalog*)
{
    SETHROW_INVALID_OPR_IN("VisitSetCatalog", "Materializer/ETStatementMaterializer");
}

void ETStatementMaterializer::VisitSetSchema(AESetSchema*)
{
    SETHROW_INVALID_OPR_IN("VisitSetSchema", "Materializer/ETStatementMaterializer");
}

} // namespace SQLEngine
} // namespace Varav
