// Builds the executable form of INSERT (from a query or a VALUES list), INSERT ... DEFAULT
// VALUES, searched UPDATE and searched DELETE, and of one SET clause. The search condition of
// UPDATE and DELETE is offered to the target table first; the statement keeps what the table
// does not take.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETDMLMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETDMLMATERIALIZER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AERowCountStatement;
class AESetClause;
class AETable;
class ETBooleanExpr;
class ETMaterializer;
class ETPushDownContainer;
class ETRelationalExpr;
class ETRowCountStatement;
class ETSetClause;
class IPushDownContainer;
class IPushDownFilter;

class ETDmlMaterializer : private AENodeVisitor
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETDmlMaterializer(ETMaterializer* in_materializer);
    ~ETDmlMaterializer() override;

    // The statement's executable form, owned by the caller. A null statement is refused
    // (InvalidArgument); a statement that is not INSERT, UPDATE or DELETE reaches the default
    // visit (InvalidOperation).
    Support::AutoPtr<ETRowCountStatement> Materialize(AERowCountStatement* in_statement);

    // The SET clause with its value converted to the target column's type; a new node without a
    // holder. A null clause is refused (InvalidArgument).
    ETSetClause* Materialize(AESetClause* in_clause);

    // The rows an INSERT inserts, in the types of its target columns: read whole before the
    // first insert when the source reads the target table itself and the connection does not
    // promise insensitive cursors.
    Support::AutoPtr<ETRelationalExpr> MaterializeInsertValues(AEInsert* in_node);

    ETDmlMaterializer(const ETDmlMaterializer&) = delete;
    ETDmlMaterializer& operator=(const ETDmlMaterializer&) = delete;

private:
    void VisitInsert(AEInsert* in_node) override;
    void VisitInsertDefaults(AEInsertDefaults* in_node) override;
    void VisitSearchedDelete(AESearchedDelete* in_node) override;
    void VisitSearchedUpdate(AESearchedUpdate* in_node) override;

    // The condition that remains after the target took its part: the materialized rest (handed
    // to the statement being materialized), or an always-true node.
    // The target of a searched UPDATE or DELETE, reopenable for each parameter set, materialized
    // with the parts of the condition offered to it through io_container; the offered filters
    // are kept in io_filters, which must outlive the container's use. With in_decidesFirst a
    // part that reads the target table is not offered: the target's walk must meet the same rows
    // again after the statement's first walk.
    Support::AutoPtr<ETRelationalExpr>
    MaterializeSearchedTarget(AETable* in_table, AEBooleanExpr* in_condition, bool in_decidesFirst,
                              Support::AutoVector<IPushDownFilter>& io_filters,
                              ETPushDownContainer& io_container);

    Support::AutoPtr<ETBooleanExpr> MaterializeRemainingCondition(AEBooleanExpr* in_condition,
                                                                  const IPushDownContainer& in_container);

    ETMaterializer* m_materializer;
    Support::AutoPtr<ETRowCountStatement> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
