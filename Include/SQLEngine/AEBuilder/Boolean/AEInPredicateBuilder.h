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

class AEValueExpr;

class AEInPredicateBuilder : public AEBuilderBaseT<AEBooleanExpr, Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Resolves names in the scope (not owned).
    explicit AEInPredicateBuilder(AEQueryScope* in_scope);
    ~AEInPredicateBuilder() override;

private:
    void VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node) override;

    // Before the predicate is built over the tested value and its values (a list, or a
    // sub-query): the parameters a CASE (or the like) among them passes on, typed by nothing within
    // it, take the type a parameter at its place takes (AEParameter::TypeStandInsAtPlace).
    void TypeStandIns(AEValueExpr* in_tested, AENode* in_values);
};

} // namespace SQLEngine
} // namespace Varav

#endif
