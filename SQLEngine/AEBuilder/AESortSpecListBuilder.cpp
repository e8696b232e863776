/*
 * Translates an ORDER BY parse tree into two lists: the key expressions, kept as the build result,
 * and the sort specifications, fetched with TakeSortSpecs. A key that is a column reference is
 * first tried as the name of a select item; other keys are built as value expressions, where an
 * unsigned integer literal counts as a one-based column position. Sort specifications hold
 * zero-based columns, and SE_INVALID_COLUMN_NUMBER stands for a key that is neither a position nor
 * a matching select item.
 */
#include "SQLEngine/AEBuilder/AESortSpecListBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEColumnBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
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
const char* const AESORTSPECLISTBUILDER_SOURCE = "AEBuilder/AESortSpecListBuilder";

[[noreturn]] void ThrowInvalidSortListParseTree(const char* in_operation, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams(in_operation, AESORTSPECLISTBUILDER_SOURCE, in_line));
}

bool IsNullParseNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}
} // namespace

AESortSpecListBuilder::AESortSpecListBuilder(AEQueryScope* in_queryScope, AEValueList* in_selectList)
    : AEBuilderBaseT(in_queryScope), m_selectList(in_selectList)
{
}

AESortSpecListBuilder::~AESortSpecListBuilder() = default;

// Works once per build: it throws before the list has been visited and again after the
// specifications have been detached.
AutoPtr<std::vector<SESortSpec>> AESortSpecListBuilder::TakeSortSpecs()
{
    if (m_sortSpecs.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeSortSpecs", AESORTSPECLISTBUILDER_SOURCE);
    }
    return AutoPtr<std::vector<SESortSpec>>(m_sortSpecs.Detach());
}

void AESortSpecListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    SECheckStackLeft();
    if (PS_NT_SORT_SPECIFICATION_LIST != in_node->GetNonTerminalType())
    {
        ThrowInvalidSortListParseTree("VisitNonTerminalParseNode", __LINE__);
    }
    AESemantics::RejectDynParamsInList(in_node, varav_wstring(L"ORDER BY"));

    m_sortSpecs = new std::vector<SESortSpec>();
    m_sortSpecs->reserve(in_node->GetChildCount());
    m_result = new AEValueList();
    AEValueExprBuilder valueBuilder(m_queryScope);

    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        PSParseNode* item = in_node->GetChild(i);
        if ((nullptr == item) || (PS_DT_NONTERMINAL != item->GetDataType()) ||
            (PS_NT_SORT_SPECIFICATION != item->GetNonTerminalType()) || (2 != item->GetChildCount()))
        {
            ThrowInvalidSortListParseTree("VisitNonTerminalParseNode", __LINE__);
        }
        uint16_t column = SE_INVALID_COLUMN_NUMBER;
        SharedPtr<AEValueExpr> key;

        PSParseNode* keyNode = item->GetChild(0);
        uint16_t position = SE_INVALID_COLUMN_NUMBER;
        // A failed match is not an error: the name may be a table column that is not selected, and
        // the else branch builds it as a value expression. Two matching items throw inside
        // FindColumnInSelList.
        if ((nullptr != keyNode) && (PS_DT_NONTERMINAL == keyNode->GetDataType()) &&
            (PS_NT_COLUMN_REFERENCE == keyNode->GetNonTerminalType()) &&
            FindColumnInSelList(keyNode->GetAsNonTerminalParseNode(), position))
        {
            // The key names a select item: it sorts on that column, which is already there.
            column = position;
            key = new AELiteral(PS_LT_USINT, NumberConverter::ConvertUInt16ToWString(position), false, true);
        }
        else
        {
            if (nullptr == keyNode)
            {
                SETHROW_INVALID_ARG_IN(AESORTSPECLISTBUILDER_SOURCE);
            }
            key = valueBuilder.Build(keyNode);
            // A position is decoded first: one too large for any column is out of range, not a
            // failed number conversion.
            const bool isPosition = (AE_NT_LITERAL == key->GetNodeType()) &&
                                    (PS_LT_USINT == key->GetAsLiteral()->GetLiteralType());
            if (isPosition)
            {
                column = DecodeColumnNumber(key->GetAsLiteral());
            }
            // These checks apply to built keys; a key matched by name has had its sortability
            // tested in FindColumnInSelList.
            AESemantics::CheckSortKey(m_selectList, key);
            AESemantics::RejectLongVarBinInValExpr(key.Get());
            // A literal of any other type cannot be a position, so this call throws for ORDER BY
            // 'x'; it runs last so that the two checks above report first.
            if (!isPosition && (AE_NT_LITERAL == key->GetNodeType()))
            {
                column = DecodeColumnNumber(key->GetAsLiteral());
            }
        }

        const bool isAscending = IsOrderSpecAscending(item->GetChild(1));
        // One push to each list per item keeps entry i of both describing the same key.
        m_sortSpecs->push_back(SESortSpec(column, isAscending));
        m_result->AddNode(key);
    }
}

bool AESortSpecListBuilder::FindColumnInSelList(PSNonTerminalParseNode* in_columnReference,
                                                uint16_t& out_position)
{
    // Without a select list no name can match, so the key is built as an ordinary expression.
    if ((nullptr == m_selectList) || (0 == m_selectList->GetChildCount()))
    {
        return false;
    }
    AEQColumnName name;
    SharedPtr<DSIExtDataEngineContext> context = m_queryScope->GetDataEngine()->GetContext();
    AEColumnBuilder::GetQualifiedColumnName(context.Get(), in_columnReference, name);

    const bool isCaseSensitive = m_queryScope->IsCaseSensitive();
    uint32_t matches = 0;
    uint16_t found = SE_INVALID_COLUMN_NUMBER;
    for (uint32_t i = 0; i < m_selectList->GetChildCount(); ++i)
    {
        AEValueExpr* item = m_selectList->GetElement(i);
        if (!item->MatchName(name, isCaseSensitive))
        {
            continue;
        }
        // Tested only for items whose name matched, so unsortable columns elsewhere in the select
        // list do no harm. The error names the select item, not the reference as written.
        if (!item->IsSortable())
        {
            AEQColumnName itemName;
            item->GetQColName(itemName);
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ORDER_BY_COLUMN),
                                      std::vector<varav_wstring>(1, AEUtils::GetQColString(itemName)));
        }
        ++matches;
        found = static_cast<uint16_t>(i);
    }
    // SELECT a AS x, b AS x ORDER BY x counts two matches; picking either would be arbitrary, so
    // it is refused.
    if (1 < matches)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_NON_UNIQUE_COL_REF),
                                  std::vector<varav_wstring>(1, AEUtils::GetQColString(name)));
    }
    if (1 == matches)
    {
        out_position = found;
        return true;
    }
    return false;
}

// Maps a one-based position to a zero-based column: 3 becomes 2. Zero is refused because
// subtracting one would wrap round to 65535, and 70000 is refused because it does not fit in 16
// bits. The value is not compared with the number of select items here.
uint16_t AESortSpecListBuilder::DecodeColumnNumber(AELiteral* in_literal)
{
    if (PS_LT_USINT != in_literal->GetLiteralType())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_ORDER_BY_EXPRESSION));
    }
    uint16_t value = 0;
    try
    {
        value = NumberConverter::ConvertWStringToUInt16(in_literal->GetLiteralValue(), true);
    }
    catch (const NumberConversionException&)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ORDER_BY_POSITION_NUMBER_OUT_OF_RANGE));
    }
    if (0 == value)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ORDER_BY_POSITION_NUMBER_OUT_OF_RANGE));
    }
    return static_cast<uint16_t>(value - 1);
}

// No ordering given means ascending, the SQL default. A flag other than PS_FLAG_ASC counts as
// descending.
bool AESortSpecListBuilder::IsOrderSpecAscending(PSParseNode* in_ordering)
{
    if (IsNullParseNode(in_ordering))
    {
        return true;
    }
    if (PS_DT_FLAG != in_ordering->GetDataType())
    {
        ThrowInvalidSortListParseTree("IsOrderSpecAscending", __LINE__);
    }
    return PS_FLAG_ASC == in_ordering->GetFlagValue();
}

} // namespace SQLEngine
} // namespace Varav
