/*
 * Builds the list of grouping expressions of a GROUP BY clause. The constructor records the parse
 * nodes of the select list, so that the visit can replace a position number with the expression at
 * that place. Each item is built, checked and handed to the query scope, and the proxy the scope
 * returns goes into the result; for an item given as a position, a map also records which select
 * item it came from. The select list is kept as pointers into the parse tree, which must therefore
 * outlive the use of this builder.
 */
#include "SQLEngine/AEBuilder/Value/AEGroupListBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/NumberConversionException.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEGROUPLISTBUILDER_SOURCE = "AEBuilder/Value/AEGroupListBuilder";

[[noreturn]] void ThrowInvalidGroupListParseTree(const char* in_operation, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams(in_operation, AEGROUPLISTBUILDER_SOURCE, in_line));
}
} // namespace

AEGroupListBuilder::AEGroupListBuilder(AEQueryScope* in_queryScope, PSNonTerminalParseNode* in_selectList)
    : AEBuilderBaseT(in_queryScope), m_hasStar(false)
{
    if ((nullptr == in_queryScope) || (nullptr == in_selectList))
    {
        SETHROW_INVALID_ARG_IN(AEGROUPLISTBUILDER_SOURCE);
    }
    m_hasStar = PreProcessSelectList(in_selectList);
}

AEGroupListBuilder::~AEGroupListBuilder() = default;

// Returns whether the select list has a star. The expressions gathered before a star go unused,
// since the visit refuses position numbers once m_hasStar is set.
bool AEGroupListBuilder::PreProcessSelectList(PSNonTerminalParseNode* in_selectList)
{
    m_selectListExprs.clear();
    m_selectListExprs.reserve(in_selectList->GetChildCount());
    for (uint32_t i = 0; i < in_selectList->GetChildCount(); ++i)
    {
        PSParseNode* item = in_selectList->GetChild(i);
        if ((nullptr == item) || (PS_DT_NONTERMINAL != item->GetDataType()))
        {
            ThrowInvalidGroupListParseTree("PreProcessSelectList", __LINE__);
        }
        switch (item->GetNonTerminalType())
        {
        case PS_NT_COLUMN_REFERENCE:
            // A star: the positions after it are not known until the FROM columns are.
            return true;
        case PS_NT_DERIVED_COLUMN:
            if (2 != item->GetChildCount())
            {
                ThrowInvalidGroupListParseTree("PreProcessSelectList", __LINE__);
            }
            // Child 0 is the expression itself. One entry is added for each item, so the index
            // here is the position less one: in SELECT a, b the entry for b is at 1.
            m_selectListExprs.push_back(item->GetChild(0));
            break;
        default:
            ThrowInvalidGroupListParseTree("PreProcessSelectList", __LINE__);
        }
    }
    return false;
}

// Tells whether the item is a position, which means an unsigned integer literal, and gives it
// counted from zero: GROUP BY 2 yields 1. For anything else it returns false, leaves out_position
// alone, and the item is grouped by as an ordinary expression.
bool AEGroupListBuilder::ProcessColumnNumber(AEValueExpr* in_expr, uint16_t& out_position)
{
    if ((nullptr == in_expr) || (AE_NT_LITERAL != in_expr->GetNodeType()))
    {
        return false;
    }
    AELiteral* literal = in_expr->GetAsLiteral();
    if (PS_LT_USINT != literal->GetLiteralType())
    {
        return false;
    }
    uint16_t value = 0;
    try
    {
        value = NumberConverter::ConvertWStringToUInt16(literal->GetLiteralValue(), true);
    }
    catch (const NumberConversionException&)
    {
        // A number that cannot be converted is reported like a position outside the select list,
        // so the caller gets an SQL error and not a conversion failure.
        throw SESqlErrorException(SESqlError(SE_ERR_GROUP_BY_POSITION_NUMBER_OUT_OF_RANGE));
    }
    // Positions start at 1. Zero has to be refused before the subtraction, which would turn it
    // into 65535.
    if (0 == value)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_GROUP_BY_POSITION_NUMBER_OUT_OF_RANGE));
    }
    out_position = static_cast<uint16_t>(value - 1);
    return true;
}

void AEGroupListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    SECheckStackLeft();
    if (0 == in_node->GetChildCount())
    {
        ThrowInvalidGroupListParseTree("VisitNonTerminalParseNode", __LINE__);
    }
    // The result and the map are reset together because the map's keys are indexes into the
    // result.
    m_result = new AEValueList();
    m_groupingListOrdinalReferenceMap.clear();
    AEValueExprBuilder valueBuilder(m_queryScope);

    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        PSParseNode* item = in_node->GetChild(i);
        if (nullptr == item)
        {
            SETHROW_INVALID_ARG_IN(AEGROUPLISTBUILDER_SOURCE);
        }
        SharedPtr<AEValueExpr> expr = valueBuilder.Build(item);

        // A placeholder; the value is read only after isOrdinal has proved true.
        uint16_t ordinal = SE_INVALID_COLUMN_NUMBER;
        const bool isOrdinal = ProcessColumnNumber(expr.Get(), ordinal);
        if (isOrdinal)
        {
            if (m_hasStar)
            {
                throw SESqlErrorException(SESqlError(SE_ERR_GROUP_BY_POSITION_NUMBER_WITH_STAR));
            }
            // The ordinal counts from zero, so with three select items 0 to 2 are valid, and GROUP
            // BY 4, which gives 3, is refused.
            if (ordinal >= m_selectListExprs.size())
            {
                throw SESqlErrorException(SESqlError(SE_ERR_GROUP_BY_POSITION_NUMBER_OUT_OF_RANGE));
            }
            PSParseNode* target = m_selectListExprs[ordinal];
            if (nullptr == target)
            {
                SETHROW_INVALID_ARG_IN(AEGROUPLISTBUILDER_SOURCE);
            }
            // The literal is dropped and the select item's expression is built afresh in its
            // place, so the checks below treat it as if it had been written out in the clause.
            expr = valueBuilder.Build(target);
            // The whole tree is searched, so a parameter nested inside the select item is refused
            // too. The test applies to items given by position.
            if (nullptr != AEUtils::FindNextAENodeOfType(expr.Get(), AE_NT_PARAMETER))
            {
                throw SESqlErrorException(SESqlError(SE_ERR_DYN_PARAM_NOT_ALLOWED),
                                          std::vector<varav_wstring>(1, varav_wstring(L"GROUP BY")));
            }
        }

        if (AESemantics::FindSetFnsAndSubQueries(expr.Get()))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_AGGR_FN_AND_SUB_QUERY_IN_GROUP_BY));
        }
        // The scopes are compared by pointer: the one found for the expression must be the very
        // scope this builder works for.
        if (m_queryScope != AESemantics::FindUniqueQueryScope(expr.Get(), true))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_EXPR_IN_GROUP_BY_NOT_ROW_BASED));
        }

        // The scope takes the expression, and the result list gets the proxy that stands for it.
        SharedPtr<AEValueExpr> proxy = m_queryScope->AddGroupingExpr(expr);
        if (proxy.IsNull())
        {
            // An equal grouping expression is listed already and duplicates are coalesced.
            continue;
        }
        m_result->AddNode(proxy);
        if (isOrdinal)
        {
            // The key is the index in the result, not i, since coalesced duplicates shift the two
            // apart. For SELECT a, b with GROUP BY a, a, 2 the second a is skipped, so b lands at
            // index 1 and the map holds 1 for key 1, although i is 2.
            m_groupingListOrdinalReferenceMap[m_result->GetChildCount() - 1] = ordinal;
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
