/*
 * Turns a column reference in the parse tree into an AEColumn value. A four-part reference and a
 * bare identifier arrive through separate visits, but both fill an AEQColumnName and end in
 * ResolveAndBuild, which has the query scope look the column up and builds the node from the
 * information it gives back. For the four-part form, GetQualifiedColumnName first copies the
 * written parts into the name and adjusts the catalog and schema.
 */
#include "SQLEngine/AEBuilder/Value/AEColumnBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#define AECOLUMNBUILDER_SOURCE "AEBuilder/Value/AEColumnBuilder"

namespace Varav
{
namespace SQLEngine
{

using Support::SharedPtr;
using Support::varav_wstring;

namespace
{

// A column reference has one child for each part of the name, in this order. The first three may
// be null nodes when the part is not written; the column must be an identifier.
const uint32_t COLREF_BUILDER_CHILD_COUNT = 4;
const uint32_t COLREF_BUILDER_CATALOG_CHILD = 0;
const uint32_t COLREF_BUILDER_SCHEMA_CHILD = 1;
const uint32_t COLREF_BUILDER_TABLE_CHILD = 2;
const uint32_t COLREF_BUILDER_COLUMN_CHILD = 3;

// The function and line come from the caller, so the exception names the check that failed and not
// this helper.
[[noreturn]] void ThrowColumnBuilderInvalidParseTree(const char* in_function, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, SEPlaceParams(in_function, AECOLUMNBUILDER_SOURCE, in_line));
}

bool IsColumnBuilderNullNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

} // namespace

AEColumnBuilder::AEColumnBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueExpr, SharedPtr<AEValueExpr>>(in_queryScope)
{
}

AEColumnBuilder::~AEColumnBuilder() {}

// Parts that are not written keep the value io_name came with, apart from what the adjustment does
// to catalog and schema. The children are fetched by position without a count check, so the caller
// must have made sure that there are four, as BuildColumnReference does.
void AEColumnBuilder::GetQualifiedColumnName(DSIExtDataEngineContext* in_context, PSParseNode* in_node,
                                             AEQColumnName& io_name)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(AECOLUMNBUILDER_SOURCE);
    }
    // Both parts are adjusted on copies so that a refused pair leaves the name as it was.
    varav_wstring catalog(io_name.m_qTableName.m_catalog);
    varav_wstring schema(io_name.m_qTableName.m_schema);
    PSParseNode* catalogNode = in_node->GetChild(COLREF_BUILDER_CATALOG_CHILD);
    if (!IsColumnBuilderNullNode(catalogNode))
    {
        catalog = catalogNode->ToString();
    }
    PSParseNode* schemaNode = in_node->GetChild(COLREF_BUILDER_SCHEMA_CHILD);
    if (!IsColumnBuilderNullNode(schemaNode))
    {
        schema = schemaNode->ToString();
    }
    // The adjustment works on the catalog and schema together, so both must have been read by now.
    AEUtils::AdjustCatalogAndSchema(in_context, catalog, schema, false);

    varav_wstring table(io_name.m_qTableName.m_table);
    PSParseNode* tableNode = in_node->GetChild(COLREF_BUILDER_TABLE_CHILD);
    if (!IsColumnBuilderNullNode(tableNode))
    {
        table = tableNode->ToString();
    }
    PSParseNode* columnNode = in_node->GetChild(COLREF_BUILDER_COLUMN_CHILD);
    // The last check before io_name is written; the assignments below wait for it so that a
    // refused node does not leave the name half filled.
    if (nullptr == columnNode)
    {
        SETHROW_INVALID_ARG_IN(AECOLUMNBUILDER_SOURCE);
    }
    io_name.m_qTableName.m_catalog = catalog;
    io_name.m_qTableName.m_schema = schema;
    io_name.m_qTableName.m_table = table;
    io_name.m_column = columnNode->ToString();
}

void AEColumnBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    if (PS_NT_COLUMN_REFERENCE != in_node->GetNonTerminalType())
    {
        ThrowColumnBuilderInvalidParseTree("VisitNonTerminalParseNode", __LINE__);
    }
    BuildColumnReference(in_node);
}

void AEColumnBuilder::VisitIdentifierParseNode(PSIdentifierParseNode* in_node)
{
    BuildColumnName(in_node);
}

void AEColumnBuilder::BuildColumnReference(PSNonTerminalParseNode* in_node)
{
    // The order of the tests matters: the count comes first so that child 3 exists when it is
    // fetched, and the null test comes before its type is read.
    if ((COLREF_BUILDER_CHILD_COUNT != in_node->GetChildCount()) ||
        IsColumnBuilderNullNode(in_node->GetChild(COLREF_BUILDER_COLUMN_CHILD)) ||
        (PS_DT_IDENTIFIER != in_node->GetChild(COLREF_BUILDER_COLUMN_CHILD)->GetDataType()))
    {
        ThrowColumnBuilderInvalidParseTree("BuildColumnReference", __LINE__);
    }
    // Holding a share keeps the context alive while the raw pointer is in use below.
    SharedPtr<DSIExtDataEngineContext> context = m_queryScope->GetDataEngine()->GetContext();
    AEQColumnName name;
    GetQualifiedColumnName(context.Get(), in_node, name);
    ResolveAndBuild(name);
}

// No catalog, schema or table is set, so the scope has just the column name to go by.
void AEColumnBuilder::BuildColumnName(PSIdentifierParseNode* in_node)
{
    AEQColumnName name;
    name.m_column = in_node->ToString();
    ResolveAndBuild(name);
}

void AEColumnBuilder::ResolveAndBuild(const AEQColumnName& in_name)
{
    // A zero-length delimited name ("") names no column; refused as one not found, shown as
    // written, rather than reaching the lookups, which take it for an internal fault.
    if (0 == in_name.m_column.GetLength())
    {
        const varav_wstring qualifier = AEUtils::GetQualifier(in_name.m_qTableName);
        // The error depends on whether a table was given: without one the name is shown as a bare
        // pair of quotes, and with the qualifier T it is shown as T."".
        if (0 == in_name.m_qTableName.m_table.GetLength())
        {
            throw SESqlErrorException(SESqlError(SE_ERR_COLUMN_NOT_FOUND),
                                      std::vector<varav_wstring>(1, varav_wstring(L"\"\"")));
        }
        throw SESqlErrorException(SESqlError(SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND),
                                  std::vector<varav_wstring>(1, qualifier + varav_wstring(L".\"\"")));
    }
    AEColumnInfo info;
    m_queryScope->ResolveColumn(in_name, info);
    // The earlier result goes only once the new column exists.
    SharedPtr<AEValueExpr> column(new AEColumn(info));
    m_result = column;
}

} // namespace SQLEngine
} // namespace Varav
