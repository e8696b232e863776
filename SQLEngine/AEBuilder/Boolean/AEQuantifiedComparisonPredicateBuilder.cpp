/*
 * Builds a comparison of one value with the rows of a sub-query under a quantifier. The parse node
 * holds the comparison and the quantifier flag, and the comparison node in turn holds the row
 * value and the sub-query, so the operator and the quantifier are read from different levels. Both
 * operands are built and checked, parameters in the left one are typed from the sub-query, and
 * only then does the new node in m_result take ownership of both.
 */
#include "SQLEngine/AEBuilder/Boolean/AEQuantifiedComparisonPredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEQuantifiedComparisonPredicateBuilder::AEQuantifiedComparisonPredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEQuantifiedComparison, AutoPtr<AEQuantifiedComparison>>(in_scope)
{
}

AEQuantifiedComparisonPredicateBuilder::~AEQuantifiedComparisonPredicateBuilder() {}

namespace
{

const char* const kQuantifiedComparisonBuilderPath =
    "AEBuilder/Boolean/AEQuantifiedComparisonPredicateBuilder";

} // namespace

void AEQuantifiedComparisonPredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEPredicateBuilderUtils::CheckChildren(in_node, 2, 2, kQuantifiedComparisonBuilderPath, __LINE__);
    PSParseNode* comparison = in_node->GetChild(0);
    // CheckChildren rejects null nodes but lets a null pointer through, so the pointer is tested
    // before it is used.
    if (nullptr == comparison)
    {
        SETHROW_INVALID_ARG_IN(kQuantifiedComparisonBuilderPath);
    }
    // The comparison node holds the row value and the sub-query; its shape is checked before
    // anything is built.
    PSParseNode* rowValue = (2 == comparison->GetChildCount()) ? comparison->GetChild(0) : nullptr;
    // With a child count other than two rowValue is null, and the first test then ends the
    // condition before GetChild(1) is reached.
    if ((nullptr == rowValue) || (PS_DT_NONTERMINAL != rowValue->GetDataType()) ||
        (PS_NT_ROW_VALUE_LIST != rowValue->GetNonTerminalType()) ||
        AEPredicateBuilderUtils::IsNullNode(comparison->GetChild(1)))
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                          AEPlaceParams(kQuantifiedComparisonBuilderPath, __LINE__));
    }
    AutoPtr<AEValueList> left = AEPredicateBuilderUtils::BuildRowValue(rowValue, m_queryScope);
    // Guarantees the element 0 that is typed further down.
    AEPredicateBuilderUtils::CheckSingleValue(left.Get());
    AutoPtr<AESubQuery> subQuery =
        AEPredicateBuilderUtils::BuildSubQuery(comparison->GetChild(1), m_queryScope);
    // Checked before the typing step, which treats the sub-query as having one column whose type a
    // parameter can take.
    AESemantics::RejectSQWithMultiExprs(subQuery.Get());
    // Parameters a CASE (or the like) passes on, typed by nothing within it, take the sub-query's
    // column's type, as a parameter there does.
    AEParameter::TypeStandInsAtPlace(left->GetElement(0), AE_NT_QUANTIFIED_COMPARISON, subQuery.Get(), 0,
                                     AEPredicateBuilderUtils::GetContext(m_queryScope));
    // The quantifier is the flag in the second child of the outer node.
    const SEQuantifierType quantifier =
        AEUtils::TranslatePTQuantifierFlag(in_node->GetChild(1)->GetFlagValue());
    // The operator is not a flag: it is given by the kind of the comparison node itself.
    const SEComparisonType comparisonType =
        AEUtils::TranslatePTComparisonType(comparison->GetNonTerminalType());
    // Both operands are moved from here, so all checks and the typing have to be finished by now.
    // The sub-query is handed over as a general relational expression.
    m_result = AutoPtr<AEQuantifiedComparison>(new AEQuantifiedComparison(
        AEPredicateBuilderUtils::GetContext(m_queryScope), comparisonType, quantifier, std::move(left),
        AutoPtr<AERelationalExpr>(std::move(subQuery))));
}

} // namespace SQLEngine
} // namespace Varav
