/*
 * Turns the parse node of a select list into an AEValueList, walking the items in written order
 * and appending to m_result as it goes. A star item is expanded into one AEColumn per column the
 * query scope hands out, while a derived column is built by AEValueExprBuilder and wrapped in an
 * AERename when it has an alias. The list under construction is shared state: its current length
 * gives the position reported for an empty alias, so an item must be appended only after it has
 * been built.
 */
#include "SQLEngine/AEBuilder/Value/AESelectListBuilder.h"

#include "SQLEngine/AEBuilder/AEColumnIterator.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEQTableName.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "Support/NumberConverter.h"

#define AESELECTLISTBUILDER_SOURCE "AEBuilder/Value/AESelectListBuilder"

namespace Varav
{
namespace SQLEngine
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

namespace
{

// A star item must have four children, of which the first three are read as catalog, schema and
// table; the fourth is merely counted.
const uint32_t SELLIST_STAR_CHILD_COUNT = 4;
const uint32_t SELLIST_STAR_CATALOG_CHILD = 0;
const uint32_t SELLIST_STAR_SCHEMA_CHILD = 1;
const uint32_t SELLIST_STAR_TABLE_CHILD = 2;
const uint32_t SELLIST_DERIVED_CHILD_COUNT = 2;
const uint32_t SELLIST_DERIVED_VALUE_CHILD = 0;
const uint32_t SELLIST_DERIVED_ALIAS_CHILD = 1;

// The caller passes its own function name and __LINE__, so the exception records the place of the
// failed check and not this helper.
[[noreturn]] void ThrowSelectListInvalidParseTree(const char* in_function, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams(in_function, AESELECTLISTBUILDER_SOURCE, in_line));
}

// Optional parts such as a qualifier or an alias may be absent as a null pointer or as an explicit
// null node; both count as missing.
bool IsSelectListNullNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

} // namespace

AESelectListBuilder::AESelectListBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueList, AutoPtr<AEValueList>>(in_queryScope)
{
}

AESelectListBuilder::~AESelectListBuilder() {}

void AESelectListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    SECheckStackLeft();
    // A fresh list for each visit, so nothing from an earlier visit of the same builder remains in
    // the result.
    m_result = AutoPtr<AEValueList>(new AEValueList());
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* item = in_node->GetChild(i);
        if (nullptr == item)
        {
            SETHROW_INVALID_ARG_IN(AESELECTLISTBUILDER_SOURCE);
        }
        switch (item->GetNonTerminalType())
        {
        // A column reference directly under the list is read as a star. A single named column has
        // to come inside a derived column to reach the value builder.
        case PS_NT_COLUMN_REFERENCE:
            BuildStarColumns(item->GetAsNonTerminalParseNode());
            break;
        case PS_NT_DERIVED_COLUMN:
            BuildSelListItem(item->GetAsNonTerminalParseNode());
            break;
        default:
            ThrowSelectListInvalidParseTree("VisitNonTerminalParseNode", __LINE__);
        }
    }
    // Besides a list node without items, this catches a star whose tables give no columns, because
    // ConstructColumns then appends nothing.
    if (0 == m_result->GetChildCount())
    {
        ThrowSelectListInvalidParseTree("VisitNonTerminalParseNode", __LINE__);
    }
}

void AESelectListBuilder::BuildStarColumns(PSNonTerminalParseNode* in_node)
{
    if (SELLIST_STAR_CHILD_COUNT != in_node->GetChildCount())
    {
        ThrowSelectListInvalidParseTree("BuildStarColumns", __LINE__);
    }
    PSParseNode* catalogNode = in_node->GetChild(SELLIST_STAR_CATALOG_CHILD);
    PSParseNode* schemaNode = in_node->GetChild(SELLIST_STAR_SCHEMA_CHILD);
    PSParseNode* tableNode = in_node->GetChild(SELLIST_STAR_TABLE_CHILD);
    if (IsSelectListNullNode(tableNode))
    {
        // A catalog or schema without a table cannot qualify a star, so such a node is malformed.
        // With no qualifier at all, the star covers the columns of the whole scope.
        if (!IsSelectListNullNode(catalogNode) || !IsSelectListNullNode(schemaNode))
        {
            ThrowSelectListInvalidParseTree("BuildStarColumns", __LINE__);
        }
        // A query without FROM has no column for the star to stand for; refused as a name
        // that is not there rather than as an internal error.
        if (0 == m_queryScope->GetTableSymbolCount())
        {
            throw SESqlErrorException(SESqlError(SE_ERR_COLUMN_NOT_FOUND),
                                      std::vector<varav_wstring>(1, varav_wstring(L"*")));
        }
        ConstructColumns(m_queryScope->GetColumns());
        return;
    }

    AEQTableName name;
    if (!IsSelectListNullNode(catalogNode))
    {
        name.m_catalog = catalogNode->ToString();
    }
    if (!IsSelectListNullNode(schemaNode))
    {
        name.m_schema = schemaNode->ToString();
    }
    SharedPtr<DSIExtDataEngineContext> context = m_queryScope->GetDataEngine()->GetContext();
    // Must come before the lookup: GetColumns searches with the catalog and schema as this call
    // leaves them. Parts not written in the statement go in as default-constructed strings.
    AEUtils::AdjustCatalogAndSchema(context.Get(), name.m_catalog, name.m_schema, false);
    name.m_table = tableNode->ToString();
    ConstructColumns(m_queryScope->GetColumns(name));
}

void AESelectListBuilder::ConstructColumns(AEColumnIterator in_iterator)
{
    while (in_iterator.HasNext())
    {
        AEColumnInfo info = in_iterator.Next();
        // Set on the local copy before the AEColumn is made from it, so the new column carries the
        // scope of the query whose list is being built.
        info.m_queryScope = m_queryScope;
        m_result->AddNode(SharedPtr<AEValueExpr>(new AEColumn(info)));
    }
}

SharedPtr<AEValueExpr> AESelectListBuilder::BuildDerivedColumn(PSNonTerminalParseNode* in_node)
{
    if (SELLIST_DERIVED_CHILD_COUNT != in_node->GetChildCount())
    {
        ThrowSelectListInvalidParseTree("BuildDerivedColumn", __LINE__);
    }
    // The value is built before the alias is examined, so an error inside the expression is
    // reported ahead of an empty alias.
    AEValueExprBuilder valueBuilder(m_queryScope);
    SharedPtr<AEValueExpr> item = valueBuilder.Build(in_node->GetChild(SELLIST_DERIVED_VALUE_CHILD));
    PSParseNode* aliasNode = in_node->GetChild(SELLIST_DERIVED_ALIAS_CHILD);
    if (!IsSelectListNullNode(aliasNode))
    {
        // A zero-length delimited alias ("") names nothing: the column at this position of the
        // select list would have no name.
        if (0 == aliasNode->ToString().GetLength())
        {
            std::vector<varav_wstring> params;
            // The current item is not in the list yet, hence the + 1. After a star that gave five
            // columns, an item with an empty alias is reported as column 6, though it is the
            // second item written.
            params.push_back(Support::NumberConverter::ConvertUInt32ToWString(m_result->GetChildCount() + 1));
            params.push_back(varav_wstring(L""));
            throw SESqlErrorException(SESqlError(SE_ERR_NO_COLUMN_NAME_SPECIFIED), params);
        }
        item = SharedPtr<AEValueExpr>(new AERename(item, aliasNode->ToString()));
    }
    return item;
}

void AESelectListBuilder::BuildSelListItem(PSNonTerminalParseNode* in_node)
{
    SharedPtr<AEValueExpr> item = BuildDerivedColumn(in_node);
    m_result->AddNode(item);
}

} // namespace SQLEngine
} // namespace Varav
