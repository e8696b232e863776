// Builds the statement of a query: an AEQuery over the query's relational expression, with the
// statement-level ORDER BY as an AESort over it, or as an AETopNSort when the ORDER BY meets a
// TOP of the same select. It owns the outermost query scope of the statement while it builds.
#ifndef VARAV_SQLENGINE_AEBUILDER_AEQUERYBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_AEQUERYBUILDER_H

#include "SQLEngine/AEBuilder/AEStatementBuilderBase.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AEQueryBuilder : public AEStatementBuilderBase
{
public:
    // A null data engine throws SEInvalidArgumentException.
    explicit AEQueryBuilder(DSIExtSqlDataEngine* in_dataEngine);

    ~AEQueryBuilder() override;

protected:
    // Builds the query of any query-kind root in a new outermost scope.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // A query followed by ORDER BY (two children, the second an ORDER BY with one child; any
    // other shape throws SEInvalidParseTreeException before anything is built): the sort is
    // registered in the scope, the query built in it, and the result is the sorted query.
    void BuildTopLevelSelectStatement(PSNonTerminalParseNode* in_node, AEQueryScope* in_scope);
};

} // namespace SQLEngine
} // namespace Varav

#endif
