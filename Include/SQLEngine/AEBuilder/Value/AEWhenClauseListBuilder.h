// Builds the WHEN clauses of a CASE: a searched list into AESearchedWhenClause nodes (condition,
// result), a simple list into AESimpleWhenClause nodes (comparison value, result), in order.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AEWHENCLAUSELISTBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AEWHENCLAUSELISTBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;
class PSParseNode;

class AEWhenClauseListBuilder : public AEBuilderBaseT<AEValueList, Support::AutoPtr<AEValueList>>
{
public:
    // Clauses are built in the scope (borrowed); a null scope throws SEInvalidArgumentException.
    explicit AEWhenClauseListBuilder(AEQueryScope* in_queryScope);

    ~AEWhenClauseListBuilder() override;

    // Build (inherited): PS_NT_SEARCHED_WHEN_CLAUSE_LIST or PS_NT_SIMPLE_WHEN_CLAUSE_LIST; any
    // other node throws SEInvalidParseTreeException.

protected:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    AEWhenClauseListBuilder(const AEWhenClauseListBuilder&) = delete;
    AEWhenClauseListBuilder& operator=(const AEWhenClauseListBuilder&) = delete;

    // A new list becomes the result; every child must be a clause of the list's kind
    // (SEInvalidParseTreeException otherwise) and is appended in order.
    void BuildSearchedWhenClauseList(PSNonTerminalParseNode* in_node);
    void BuildSimpleWhenClauseList(PSNonTerminalParseNode* in_node);

    // One clause of exactly two children (SEInvalidParseTreeException otherwise), appended to
    // the result.
    void BuildSearchedWhenClauseListItem(PSParseNode* in_node);
    void BuildSimpleWhenClauseListItem(PSParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
