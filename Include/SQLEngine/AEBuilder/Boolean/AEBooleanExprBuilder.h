// Builds a search condition (WHERE, HAVING, ON, a searched WHEN) into AEAnd, AEOr and AENot over
// predicates; each predicate goes to the builder of its kind. A conjunction written on the left
// of AND or OR is built after its sibling and ends up on the right.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExprBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEBooleanExprBuilder(AEQueryScope* in_scope);
    ~AEBooleanExprBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // NOT over one condition.
    void BuildNot(PSNonTerminalParseNode* in_node);

    // AND or OR over two conditions.
    void BuildBinary(PSNonTerminalParseNode* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
