// Builds IS NULL into an AENullPredicate; IS NOT NULL puts an AENot over it.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AENULLPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AENULLPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AENullPredicateBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AENullPredicateBuilder(AEQueryScope* in_scope);
    ~AENullPredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
