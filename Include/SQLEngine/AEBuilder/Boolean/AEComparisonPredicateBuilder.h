// Builds a comparison of two row values (=, <>, >, >=, <, <=) into an AEComparison.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AECOMPARISONPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AECOMPARISONPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEComparisonPredicateBuilder : public AEBuilderBaseT<AEComparison, Support::AutoPtr<AEComparison>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEComparisonPredicateBuilder(AEQueryScope* in_scope);
    ~AEComparisonPredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
