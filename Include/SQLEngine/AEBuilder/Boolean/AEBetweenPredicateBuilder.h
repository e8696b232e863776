// Builds BETWEEN as two comparisons of the tested value with the bounds: AEAnd of >= and <=, and
// for NOT BETWEEN AEOr of < and >, with no AENot.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBETWEENPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBETWEENPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBetweenPredicateBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEBetweenPredicateBuilder(AEQueryScope* in_scope);
    ~AEBetweenPredicateBuilder() override;

    // The four lists are the tested value twice (two separate copies), the lower and the upper
    // bound; each builds two comparisons and their connective into the result and takes the
    // lists over.
    void DoRegularTranslation(Support::AutoPtr<AEValueList> in_tested1,
                              Support::AutoPtr<AEValueList> in_tested2,
                              Support::AutoPtr<AEValueList> in_lower, Support::AutoPtr<AEValueList> in_upper);
    void DoDeMorgansTranslation(Support::AutoPtr<AEValueList> in_tested1,
                                Support::AutoPtr<AEValueList> in_tested2,
                                Support::AutoPtr<AEValueList> in_lower,
                                Support::AutoPtr<AEValueList> in_upper);

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
