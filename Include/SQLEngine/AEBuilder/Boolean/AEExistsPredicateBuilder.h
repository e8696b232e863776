// Builds EXISTS over a sub-query of any width into an AEExistsPredicate.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEEXISTSPREDICATEBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEEXISTSPREDICATEBUILDER_H

#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEExistsPredicateBuilder : public AEBuilderBaseT<AEExistsPredicate, Support::AutoPtr<AEExistsPredicate>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEExistsPredicateBuilder(AEQueryScope* in_scope);
    ~AEExistsPredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
