/*
 * Stateless helpers with which the predicate builders check parse nodes, build operands and type
 * parameters. The checks either return quietly or throw, so a builder calls them first and may
 * then index children or elements without testing again. Errors in the shape of the tree are
 * reported with the path and line the caller passes in, whereas rows of the wrong width are
 * reported as SQL errors, because a user's statement can cause them.
 */
#include "AEPredicateBuilderUtils.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <algorithm>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool AEPredicateBuilderUtils::IsNullNode(PSParseNode* in_node)
{
    // A null pointer gives false: only a node that exists and has the null type counts. Callers
    // that may meet a missing pointer have to test for it themselves.
    return (nullptr != in_node) && (PS_DT_NULL == in_node->GetDataType());
}

void AEPredicateBuilderUtils::CheckChildren(PSNonTerminalParseNode* in_node, uint32_t in_count,
                                            uint32_t in_requiredCount, const char* in_path, int in_line)
{
    // The count is compared first and the loop stops at the first failure, so no child is fetched
    // from a node of the wrong size. This relies on in_requiredCount being no larger than
    // in_count. With 4 and 3, as for LIKE, children 0 to 2 are tested and child 3 may be the null
    // node.
    bool isValid = (in_count == in_node->GetChildCount());
    for (uint32_t i = 0; isValid && (i < in_requiredCount); ++i)
    {
        isValid = !IsNullNode(in_node->GetChild(i));
    }
    if (!isValid)
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(in_path, in_line));
    }
}

void AEPredicateBuilderUtils::CheckType(PSNonTerminalParseNode* in_node, PSNonTerminalType in_type,
                                        const char* in_path, int in_line)
{
    if (in_type != in_node->GetNonTerminalType())
    {
        throw SEInvalidOperationException(SI_EK_INVALID_OPR,
                                          SEPlaceParams("VisitNonTerminalParseNode", in_path, in_line));
    }
}

bool AEPredicateBuilderUtils::IsNegated(PSParseNode* in_flag)
{
    if (nullptr == in_flag)
    {
        SETHROW_INVALID_ARG_IN("AEBuilder/Boolean/AEPredicateBuilderUtils");
    }
    // Every flag value other than NOT counts as not negated.
    return PS_FLAG_NOT == in_flag->GetFlagValue();
}

DSIExtDataEngineContext* AEPredicateBuilderUtils::GetContext(AEQueryScope* in_scope)
{
    // A scope made by hand has no data engine: its nodes are typed without one.
    DSIExtSqlDataEngine* engine = in_scope->GetDataEngine();
    // The caller gets a plain pointer it does not own, and has to expect null.
    return (nullptr == engine) ? nullptr : engine->GetContext().Get();
}

AutoPtr<AEValueList> AEPredicateBuilderUtils::BuildRowValue(PSParseNode* in_node, AEQueryScope* in_scope)
{
    AERowValueListBuilder builder(in_scope);
    return builder.Build(in_node);
}

void AEPredicateBuilderUtils::CheckSameWidth(const AEValueList* in_left, const AEValueList* in_right)
{
    // Only the number of values matters here, not their types: a row of two against a row of three
    // is refused.
    if (in_left->GetChildCount() != in_right->GetChildCount())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ROW_CONSTRUCTOR_NOT_SUPPORTED));
    }
}

void AEPredicateBuilderUtils::CheckSingleValue(const AEValueList* in_row)
{
    // An empty row is refused as well as one of two or more values, so element 0 exists once this
    // returns.
    if (1 != in_row->GetChildCount())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ROW_CONSTRUCTOR_NOT_SUPPORTED));
    }
}

AutoPtr<AESubQuery> AEPredicateBuilderUtils::BuildSubQuery(PSParseNode* in_node, AEQueryScope* in_scope)
{
    // The builder is kept in a variable because it is asked after the build whether the query
    // turned out to be correlated.
    AERelationalExprBuilder builder(in_scope, true);
    AutoPtr<AERelationalExpr> query = builder.Build(in_node);
    return AutoPtr<AESubQuery>(
        new AESubQuery(std::move(query), varav_wstring(), builder.IsQueryCorrelated(), false));
}

void AEPredicateBuilderUtils::TypeStandInsCompared(AEValueList* in_left, AEValueList* in_right,
                                                   AEQueryScope* in_scope)
{
    DSIExtDataEngineContext* context = GetContext(in_scope);
    // Taking the smaller width keeps both GetElement calls in range even if the rows differ: with
    // widths 2 and 3 only the elements 0 and 1 are paired.
    const uint32_t count = std::min(in_left->GetChildCount(), in_right->GetChildCount());
    for (uint32_t i = 0; i < count; ++i)
    {
        // Each pair is handled in both directions, since the untyped parameter may be on either
        // side. The left element is typed from the right one first, then the right from the left.
        AEParameter::TypeStandInsAtPlace(in_left->GetElement(i), AE_NT_COMPARISON, in_right->GetElement(i), 0,
                                         context);
        AEParameter::TypeStandInsAtPlace(in_right->GetElement(i), AE_NT_COMPARISON, in_left->GetElement(i), 0,
                                         context);
    }
}

} // namespace SQLEngine
} // namespace Varav
