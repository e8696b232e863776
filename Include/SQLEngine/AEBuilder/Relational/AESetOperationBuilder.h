// Builds the two operands of a UNION [ALL] or EXCEPT [ALL] and combines them. The right operand
// never sees the tables of the left one: when the left operand is built in the given scope, the
// right one gets a scope of its own beside it.
#ifndef VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AESETOPERATIONBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_RELATIONAL_AESETOPERATIONBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQueryScope;
class PSNonTerminalParseNode;

class AESetOperationBuilder : public AEBuilderBaseT<AERelationalExpr, Support::AutoPtr<AERelationalExpr>>
{
public:
    // in_isNestedScope applies to the left operand as in AERelationalExprBuilder. A null scope
    // throws SEInvalidArgumentException; the scope stays the caller's.
    AESetOperationBuilder(AEQueryScope* in_scope, bool in_isNestedScope);

    ~AESetOperationBuilder() override;

    // Whether either operand refers to columns of an enclosing query.
    bool IsQueryCorrelated() const { return m_isQueryCorrelated; }

protected:
    // Two present operands, else SEInvalidParseTreeException; operands of different widths or
    // incompatible types are refused as AESemantics::ValidateSetOpSelLists refuses them.
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

private:
    AESetOperationBuilder(const AESetOperationBuilder&) = delete;
    AESetOperationBuilder& operator=(const AESetOperationBuilder&) = delete;

    bool m_isNestedScope;
    bool m_isQueryCorrelated;
};

} // namespace SQLEngine
} // namespace Varav

#endif
