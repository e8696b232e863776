// Builds a comparison with ALL or ANY against a one-column sub-query into an
// AEQuantifiedComparison.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEQUANTIFIEDCOMPARISONPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEQUANTIFIEDCOMPARISONPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEQuantifiedComparisonPredicateBuilder
    : public AEBuilderBaseT<AEQuantifiedComparison, Support::AutoPtr<AEQuantifiedComparison>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEQuantifiedComparisonPredicateBuilder(AEQueryScope* in_scope);
    ~AEQuantifiedComparisonPredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
