/*
 * Builds an IN predicate, whose right side is either a list of values or a sub-query. The tested
 * side must be a single value, and a sub-query must deliver a single column. Once both sides
 * exist, values without a type of their own are given one from the other side or from the list.
 * Negation is added last, as a NOT around the finished predicate.
 */
#include "SQLEngine/AEBuilder/Boolean/AEInPredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEInPredicateBuilder::AEInPredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEBooleanExpr, AutoPtr<AEBooleanExpr>>(in_scope)
{
}

AEInPredicateBuilder::~AEInPredicateBuilder() {}

namespace
{

const char* const kInPredicateBuilderPath = "AEBuilder/Boolean/AEInPredicateBuilder";

} // namespace

void AEInPredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEPredicateBuilderUtils::CheckType(in_node, PS_NT_IN, kInPredicateBuilderPath, __LINE__);
    AEPredicateBuilderUtils::CheckChildren(in_node, 3, 3, kInPredicateBuilderPath, __LINE__);
    AutoPtr<AEValueList> tested = AEPredicateBuilderUtils::BuildRowValue(in_node->GetChild(0), m_queryScope);
    // A row such as (a, b) IN ... is refused here. The call of TypeStandIns below relies on this
    // when it takes element 0 as the whole tested side.
    AEPredicateBuilderUtils::CheckSingleValue(tested.Get());

    PSParseNode* values = in_node->GetChild(2);
    AutoPtr<AENode> right;
    // The data type is tested before the nonterminal type, as only a nonterminal node can be a
    // value list. Anything else, a null child included, is left to BuildSubQuery.
    if ((nullptr != values) && (PS_DT_NONTERMINAL == values->GetDataType()) &&
        (PS_NT_VALUE_LIST == values->GetNonTerminalType()))
    {
        AutoPtr<AEValueList> list(new AEValueList());
        const uint32_t count = values->GetChildCount();
        for (uint32_t i = 0; i < count; ++i)
        {
            // Each value gets a fresh builder, and the list keeps the order of the statement, on
            // which the choice of type in TypeStandIns depends.
            AEValueExprBuilder valueBuilder(m_queryScope);
            list->AddNode(valueBuilder.Build(values->GetChild(i)));
        }
        right = std::move(list);
    }
    else
    {
        AutoPtr<AESubQuery> subQuery = AEPredicateBuilderUtils::BuildSubQuery(values, m_queryScope);
        // x IN (SELECT a, b ...) compares one value with two: refused.
        AESemantics::RejectSQWithMultiExprs(subQuery.Get());
        right = std::move(subQuery);
    }

    // Must come before both sides are moved into the predicate, since the local pointers are empty
    // after that.
    TypeStandIns(tested->GetElement(0), right.Get());
    AutoPtr<AEBooleanExpr> predicate(new AEInPredicate(AEPredicateBuilderUtils::GetContext(m_queryScope),
                                                       std::move(tested), std::move(right)));
    if (AEPredicateBuilderUtils::IsNegated(in_node->GetChild(1)))
    {
        // x NOT IN (1, 2) becomes NOT (x IN (1, 2)), so the predicate itself has no negated form.
        predicate = AutoPtr<AEBooleanExpr>(new AENot(std::move(predicate)));
    }
    m_result = std::move(predicate);
}

// Settles the types of parameters on both sides. In ? IN (NULL, ?, 5) the first two list values
// are passed over, 5 is chosen, and both parameters are typed from it. In x IN (?, ?) the list
// offers no type, so both parameters are typed from x.
void AEInPredicateBuilder::TypeStandIns(AEValueExpr* in_tested, AENode* in_values)
{
    DSIExtDataEngineContext* context = AEPredicateBuilderUtils::GetContext(m_queryScope);
    if (AE_NT_VALUE_LIST != in_values->GetNodeType())
    {
        // A sub-query's column.
        AEParameter::TypeStandInsAtPlace(in_tested, AE_NT_IN_PREDICATE, in_values, 0, context);
        return;
    }
    // As a parameter of the list takes the type of the first other value of the list with one of
    // its own, else the tested value's; and a tested parameter the first value of the list's.
    AEValueList* list = in_values->GetAsValueList();
    AEValueExpr* typed = nullptr;
    // Stops at the first value that fits, so with several typed values the earliest decides for
    // all parameters.
    for (uint32_t i = 0; (nullptr == typed) && (i < list->GetChildCount()); ++i)
    {
        AEValueExpr* value = list->GetElement(i);
        if ((AE_NT_NULL != value->GetNodeType()) && !AEUtils::IsDynamicParameter(value) &&
            (nullptr != value->GetMetadata()) && !AEUtils::HasStandInType(value))
        {
            typed = value;
        }
    }
    for (uint32_t i = 0; i < list->GetChildCount(); ++i)
    {
        AEParameter::TypeStandInsAtPlace(list->GetElement(i), AE_NT_IN_PREDICATE,
                                         (nullptr == typed) ? in_tested : typed, 0, context);
    }
    // Without a typed value in the list there is nothing to type the tested value from, so it is
    // left alone.
    if (nullptr != typed)
    {
        AEParameter::TypeStandInsAtPlace(in_tested, AE_NT_IN_PREDICATE, typed, 0, context);
    }
}

} // namespace SQLEngine
} // namespace Varav
