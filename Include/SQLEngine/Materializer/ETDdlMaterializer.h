// Builds the executable statements of CREATE TABLE, DROP TABLE, CREATE INDEX and DROP INDEX,
// each given the statement's data-engine context. Lives for one Materialize call.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETDDLMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETDDLMATERIALIZER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AERowCountStatement;
class ETMaterializer;
class ETRowCountStatement;

class ETDdlMaterializer : private AENodeVisitor
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETDdlMaterializer(ETMaterializer* in_materializer);
    ~ETDdlMaterializer() override;

    // The new statement, owned by the caller. A null statement is refused (InvalidArgument);
    // a statement other than the four definitions reaches the default visit (InvalidOperation).
    Support::AutoPtr<ETRowCountStatement> Materialize(AERowCountStatement* in_statement);

    ETDdlMaterializer(const ETDdlMaterializer&) = delete;
    ETDdlMaterializer& operator=(const ETDdlMaterializer&) = delete;

private:
    void VisitCreateIndex(AECreateIndex* in_node) override;
    void VisitCreateTable(AECreateTable* in_node) override;
    void VisitDropIndex(AEDropIndex* in_node) override;
    void VisitDropTable(AEDropTable* in_node) override;

    ETMaterializer* m_materializer;
    Support::AutoPtr<ETRowCountStatement> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
