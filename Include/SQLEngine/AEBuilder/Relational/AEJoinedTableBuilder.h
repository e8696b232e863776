// Turns a joined table of a FROM clause into a join (inner, left, right or full outer, with its
// ON condition) or a cross join. An ON condition sees the columns of its own join's operands
// and of the enclosing queries, never the other entries of the same FROM list.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AEJOINEDTABLEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AEJOINEDTABLEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AEJoinedTableBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // A null scope throws SEInvalidArgumentException.
    explicit AEJoinedTableBuilder(AEQueryScope* in_scope);

    ~AEJoinedTableBuilder() override;

private:
    AEJoinedTableBuilder(const AEJoinedTableBuilder&) = delete;
    AEJoinedTableBuilder& operator=(const AEJoinedTableBuilder&) = delete;

    // Dispatches on the kind of join; any other kind is an invalid parse tree.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Left operand, right operand, ON condition, none of them missing. The condition is built
    // while the scope names the new join as its current join; the scope forgets it again on
    // every way out, a failed condition included.
    void BuildJoin(PSNonTerminalType in_type, PSNonTerminalParseNode* in_node);

    // Two operands, no condition.
    void BuildCrossJoin(PSNonTerminalParseNode* in_node);

    // The ODBC escape {oj ...}: the joined table inside, with no node of its own.
    void BuildVSOuterJoin(PSNonTerminalParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
