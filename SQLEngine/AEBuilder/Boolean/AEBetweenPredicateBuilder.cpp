/*
 * Rewrites a BETWEEN predicate as two plain comparisons, so that the resulting tree has no node of
 * its own for it. The visit builds the tested value twice and each bound once, checks their widths
 * and gives untyped operands a type. It then passes all four lists to one of two translations,
 * chosen by whether the predicate is negated. Ownership of the lists moves along with them into
 * the comparisons.
 */
#include "SQLEngine/AEBuilder/Boolean/AEBetweenPredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEBetweenPredicateBuilder::AEBetweenPredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEBooleanExpr, AutoPtr<AEBooleanExpr>>(in_scope)
{
}

AEBetweenPredicateBuilder::~AEBetweenPredicateBuilder() {}

namespace
{

const char* const kBetweenPredicateBuilderPath = "AEBuilder/Boolean/AEBetweenPredicateBuilder";

} // namespace

// Expects three children: the tested value, the negation mark and a node holding the two bounds.
// Operands are built in the order tested value, lower bound, upper bound, and m_result is set only
// at the end.
void AEBetweenPredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEPredicateBuilderUtils::CheckType(in_node, PS_NT_BETWEEN, kBetweenPredicateBuilderPath, __LINE__);
    AEPredicateBuilderUtils::CheckChildren(in_node, 3, 3, kBetweenPredicateBuilderPath, __LINE__);
    // The tested value is compared twice: each comparison gets a list of its own.
    AutoPtr<AEValueList> tested1 = AEPredicateBuilderUtils::BuildRowValue(in_node->GetChild(0), m_queryScope);
    AutoPtr<AEValueList> tested2 = AEPredicateBuilderUtils::BuildRowValue(in_node->GetChild(0), m_queryScope);

    // The bounds node is checked by hand: it must exist before its children are counted, and must
    // have exactly a lower and an upper bound, neither of them a null node.
    PSParseNode* bounds = in_node->GetChild(2);
    if (nullptr == bounds)
    {
        SETHROW_INVALID_ARG_IN(kBetweenPredicateBuilderPath);
    }
    if ((2 != bounds->GetChildCount()) || AEPredicateBuilderUtils::IsNullNode(bounds->GetChild(0)) ||
        AEPredicateBuilderUtils::IsNullNode(bounds->GetChild(1)))
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                          AEPlaceParams(kBetweenPredicateBuilderPath, __LINE__));
    }
    AutoPtr<AEValueList> lower = AEPredicateBuilderUtils::BuildRowValue(bounds->GetChild(0), m_queryScope);
    AutoPtr<AEValueList> upper = AEPredicateBuilderUtils::BuildRowValue(bounds->GetChild(1), m_queryScope);

    // Checking the first copy is enough, as the second is built from the same parse node and so
    // has the same width.
    AEPredicateBuilderUtils::CheckSameWidth(tested1.Get(), lower.Get());
    AEPredicateBuilderUtils::CheckSameWidth(tested1.Get(), upper.Get());
    // Each copy is matched with the bound it will be compared with: the first with the lower, the
    // second with the upper. This has to happen before the lists are moved into the translation.
    AEPredicateBuilderUtils::TypeStandInsCompared(tested1.Get(), lower.Get(), m_queryScope);
    AEPredicateBuilderUtils::TypeStandInsCompared(tested2.Get(), upper.Get(), m_queryScope);

    if (AEPredicateBuilderUtils::IsNegated(in_node->GetChild(1)))
    {
        DoDeMorgansTranslation(std::move(tested1), std::move(tested2), std::move(lower), std::move(upper));
    }
    else
    {
        DoRegularTranslation(std::move(tested1), std::move(tested2), std::move(lower), std::move(upper));
    }
}

// Builds the plain form: x BETWEEN 1 AND 5 becomes x >= 1 AND x <= 5, so both bounds are included.
// The bounds are not put in order, so x BETWEEN 5 AND 1 asks for x >= 5 AND x <= 1, which no
// number meets.
void AEBetweenPredicateBuilder::DoRegularTranslation(AutoPtr<AEValueList> in_tested1,
                                                     AutoPtr<AEValueList> in_tested2,
                                                     AutoPtr<AEValueList> in_lower,
                                                     AutoPtr<AEValueList> in_upper)
{
    DSIExtDataEngineContext* context = AEPredicateBuilderUtils::GetContext(m_queryScope);
    AutoPtr<AEBooleanExpr> atLeast(
        new AEComparison(context, SE_COMP_GE, std::move(in_tested1), std::move(in_lower)));
    AutoPtr<AEBooleanExpr> atMost(
        new AEComparison(context, SE_COMP_LE, std::move(in_tested2), std::move(in_upper)));
    m_result = AutoPtr<AEBooleanExpr>(new AEAnd(std::move(atLeast), std::move(atMost)));
}

// Builds the negated form without a NOT node, by reversing both comparisons and joining them with
// OR. x NOT BETWEEN 1 AND 5 becomes x < 1 OR x > 5: 7 passes by the second half, while 1 and 5
// fail both. Any change to the operators of the plain form must be mirrored here.
void AEBetweenPredicateBuilder::DoDeMorgansTranslation(AutoPtr<AEValueList> in_tested1,
                                                       AutoPtr<AEValueList> in_tested2,
                                                       AutoPtr<AEValueList> in_lower,
                                                       AutoPtr<AEValueList> in_upper)
{
    DSIExtDataEngineContext* context = AEPredicateBuilderUtils::GetContext(m_queryScope);
    AutoPtr<AEBooleanExpr> below(
        new AEComparison(context, SE_COMP_LT, std::move(in_tested1), std::move(in_lower)));
    AutoPtr<AEBooleanExpr> above(
        new AEComparison(context, SE_COMP_GT, std::move(in_tested2), std::move(in_upper)));
    m_result = AutoPtr<AEBooleanExpr>(new AEOr(std::move(below), std::move(above)));
}

} // namespace SQLEngine
} // namespace Varav
