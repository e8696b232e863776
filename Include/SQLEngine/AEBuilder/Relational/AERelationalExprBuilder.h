// Builds whatever stands where a table of rows is expected (a query specification, a sorted
// query specification with TOP, a set operation, a VALUES list) into a relational expression,
// and decides for each query specification whether it gets a scope of its own.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AERELATIONALEXPRBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AERELATIONALEXPRBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AERelationalExprBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // With in_isNestedScope every query specification is built in a new scope whose parent is
    // in_scope (sub-queries, derived tables, a query without statement-level ORDER BY); without,
    // the query specification (or the left operand of a set operation) is built in in_scope
    // itself. A null scope throws SEInvalidArgumentException; the scope stays the caller's.
    AERelationalExprBuilder(AEQueryScope* in_scope, bool in_isNestedScope);

    ~AERelationalExprBuilder() override;

    // Whether the query built last refers to columns of an enclosing query.
    bool IsQueryCorrelated() const { return m_isQueryCorrelated; }

protected:
    // Query specifications, sorted query specifications, UNION [ALL], EXCEPT [ALL] and VALUES
    // lists; any other kind throws SEInvalidParseTreeException.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    void BuildSelectStatement(PSNonTerminalParseNode* in_node);

    // A nested query specification with ORDER BY: refused without TOP
    // ("OrderByInSubQueryWithoutTop", 42000), otherwise an AETopNSort over it.
    void BuildSortedSelectStatement(PSNonTerminalParseNode* in_node);

private:
    AERelationalExprBuilder(const AERelationalExprBuilder&) = delete;
    AERelationalExprBuilder& operator=(const AERelationalExprBuilder&) = delete;

    bool m_isNestedScope;
    bool m_isQueryCorrelated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
