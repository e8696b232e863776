/*
 * Turns a CREATE or DROP statement for a table or index from the algebra tree into the execution
 * node that carries it out. Materialize lets the statement dispatch itself to the matching Visit
 * method, which leaves its node in m_result, and Materialize then hands that node to the caller.
 * The nodes are built directly from what the tree node supplies and the data engine context, so
 * nothing below the statement is materialized. Since m_result is shared by the calls, one object
 * handles one statement at a time.
 */
#include "SQLEngine/Materializer/ETDdlMaterializer.h"

#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Statement/ETCreateIndexStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETCreateTableStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETDropIndexStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETDropTableStatement.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDdlMaterializer::ETDdlMaterializer(ETMaterializer* in_materializer) : m_materializer(in_materializer)
{
    // The Visit methods dereference the materializer without a check of their own, so null is
    // refused here.
    if (nullptr == m_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETDdlMaterializer");
    }
}

ETDdlMaterializer::~ETDdlMaterializer() {}

AutoPtr<ETRowCountStatement> ETDdlMaterializer::Materialize(AERowCountStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETDdlMaterializer");
    }
    // Empties the shared slot, so that a visit which stores nothing cannot return the node of an
    // earlier call.
    m_result.Clear();
    in_statement->AcceptVisitor(*this);
    // Detach passes ownership to the caller and leaves m_result empty.
    return AutoPtr<ETRowCountStatement>(m_result.Detach());
}

void ETDdlMaterializer::VisitCreateIndex(AECreateIndex* in_node)
{
    m_result = AutoPtr<ETRowCountStatement>(new ETCreateIndexStatement(
        in_node->GetName(), in_node->GetColumns(), in_node->IsUnique(), in_node->GetTable(),
        m_materializer->GetExecutorContext()->GetDataEngineContext()));
}

void ETDdlMaterializer::VisitCreateTable(AECreateTable* in_node)
{
    m_result = AutoPtr<ETRowCountStatement>(new ETCreateTableStatement(
        m_materializer->GetExecutorContext()->GetDataEngineContext(), in_node->GetTableSpecification()));
}

void ETDdlMaterializer::VisitDropIndex(AEDropIndex* in_node)
{
    m_result = AutoPtr<ETRowCountStatement>(
        new ETDropIndexStatement(in_node->GetName(), in_node->GetTable(),
                                 m_materializer->GetExecutorContext()->GetDataEngineContext()));
}

void ETDdlMaterializer::VisitDropTable(AEDropTable* in_node)
{
    m_result = AutoPtr<ETRowCountStatement>(
        new ETDropTableStatement(in_node->GetCatalog(), in_node->GetSchema(), in_node->GetTable(),
                                 m_materializer->GetExecutorContext()->GetDataEngineContext()));
}

} // namespace SQLEngine
} // namespace Varav
