// Builds IN over a value list or a one-column sub-query into an AEInPredicate; NOT IN puts an
// AENot over it.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEINPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEINPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEInPredicateBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEInPredicateBuilder(AEQueryScope* in_scope);
    ~AEInPredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
