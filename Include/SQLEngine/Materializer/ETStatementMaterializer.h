// The top of every materialization: records the statement in the executor context while it is
// materialized, and hands the statement to the materializer's operation for its kind.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETSTATEMENTMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETSTATEMENTMATERIALIZER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEStatement;
class ETMaterializer;
class ETStatement;

class ETStatementMaterializer : private AENodeVisitor
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETStatementMaterializer(ETMaterializer* in_materializer);
    ~ETStatementMaterializer() override;

    // The new executable statement. A null statement is refused (InvalidArgument); a second
    // statement while one is recorded in the executor context is refused by the context. The
    // record is cleared on every way out once it was made.
    Support::AutoPtr<ETStatement> Materialize(AEStatement* in_statement);

    ETStatementMaterializer(const ETStatementMaterializer&) = delete;
    ETStatementMaterializer& operator=(const ETStatementMaterializer&) = delete;

private:
    void VisitQuery(AEQuery* in_node) override;
    void VisitInsert(AEInsert* in_node) override;
    void VisitInsertDefaults(AEInsertDefaults* in_node) override;
    void VisitSearchedUpdate(AESearchedUpdate* in_node) override;
    void VisitSearchedDelete(AESearchedDelete* in_node) override;
    void VisitCreateTable(AECreateTable* in_node) override;
    void VisitCreateIndex(AECreateIndex* in_node) override;
    void VisitDropTable(AEDropTable* in_node) override;
    void VisitDropIndex(AEDropIndex* in_node) override;
    void VisitProcedureCall(AEProcedureCall* in_node) override;
    // Statements the engine never executes: InvalidOperation.
    void VisitAlterTable(AEAlterTable* in_node) override;
    void VisitCreateView(AECreateView* in_node) override;
    void VisitDropView(AEDropView* in_node) override;
    void VisitGrant(AEGrant* in_node) override;
    void VisitRevoke(AERevoke* in_node) override;
    void VisitSetCatalog(AESetCatalog* in_node) override;
    void VisitSetSchema(AESetSchema* in_node) override;

    void SetResult(Support::AutoPtr<ETStatement> in_result);

    ETMaterializer* m_materializer;
    Support::AutoPtr<ETStatement> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
