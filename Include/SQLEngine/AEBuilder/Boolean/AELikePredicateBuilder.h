// Builds LIKE with its optional escape character into an AELikePredicate; NOT LIKE puts an AENot
// over it.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AELIKEPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AELIKEPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AELikePredicateBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AELikePredicateBuilder(AEQueryScope* in_scope);
    ~AELikePredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
