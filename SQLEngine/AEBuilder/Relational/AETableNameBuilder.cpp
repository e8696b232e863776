/*
 * Resolves a table name from the parse tree to an opened table and wraps it in an AETable. The
 * name is split into catalog, schema and table, the first two are adjusted for the connection, and
 * the data engine is asked to open the result. A table without a correlation name is registered in
 * the query scope here; one with a correlation name is left for the caller to name and register. A
 * table that cannot be opened is reported as not found.
 */
#include "SQLEngine/AEBuilder/Relational/AETableNameBuilder.h"

#include "DSI/DSIConnPropertyKey.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "Support/AttributeData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AETABLENAMEBUILDER_SOURCE = "AEBuilder/Relational/AETableNameBuilder";

// A part that is not written can be a null pointer or a node of the null type.
bool IsTableNamePartAbsent(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// The text of a catalog or schema part, empty when it is not written.
varav_wstring TableNamePartText(PSParseNode* in_node)
{
    return IsTableNamePartAbsent(in_node) ? varav_wstring(L"") : in_node->ToString();
}

// The connection's separator between catalog, schema and table, empty when it has none.
varav_wstring CatalogSeparator(DSIExtDataEngineContext* in_context)
{
    AttributeData* value = in_context->GetProperty(Varav::DSI::DSI_CONN_CATALOG_NAME_SEPARATOR);
    // A missing property, one that is not a wide string and a null string are treated alike, so
    // the caller can join the name parts without further checks.
    if ((nullptr == value) || (ATTR_WSTRING != value->GetType()) || value->GetWStringValue().IsNull())
    {
        return varav_wstring(L"");
    }
    return value->GetWStringValue();
}

} // namespace

AETableNameBuilder::AETableNameBuilder(AEQueryScope* in_scope, bool in_hasCorrelationName)
    : AEBuilderBaseT(in_scope), m_hasCorrelationName(in_hasCorrelationName)
{
    // The data engine is checked together with the scope because the context is taken from it just
    // below, and the visitor needs both.
    if ((nullptr == m_queryScope) || (nullptr == m_queryScope->GetDataEngine()))
    {
        SETHROW_INVALID_ARG_IN(AETABLENAMEBUILDER_SOURCE);
    }
    m_context = m_queryScope->GetDataEngine()->GetContext();
}

AETableNameBuilder::~AETableNameBuilder() = default;

void AETableNameBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    if (2 != in_node->GetChildCount())
    {
        throw SEInvalidParseTreeException(
            SE_EK_INVALID_PT,
            SEPlaceParams("VisitNonTerminalParseNode", AETABLENAMEBUILDER_SOURCE, __LINE__));
    }
    PSParseNode* tableNode = in_node->GetChild(1);
    // Child 1 holds the table name and must be a plain identifier; child 0 holds the optional
    // catalog and schema.
    if ((nullptr == tableNode) || (PS_DT_IDENTIFIER != tableNode->GetDataType()))
    {
        throw SEInvalidParseTreeException(
            SE_EK_INVALID_PT,
            SEPlaceParams("VisitNonTerminalParseNode", AETABLENAMEBUILDER_SOURCE, __LINE__));
    }
    const varav_wstring tableName = tableNode->ToString();
    varav_wstring catalog(L"");
    varav_wstring schema(L"");

    // The parser writes an unqualified name with a schema part of two absent names; such a
    // name is reported bare when it is missing, as one with no schema part at all.
    bool isQualified = false;
    PSParseNode* schemaNode = in_node->GetChild(0);
    if (!IsTableNamePartAbsent(schemaNode))
    {
        if (2 != schemaNode->GetChildCount())
        {
            throw SEInvalidParseTreeException(
                SE_EK_INVALID_PT,
                SEPlaceParams("VisitNonTerminalParseNode", AETABLENAMEBUILDER_SOURCE, __LINE__));
        }
        // Decided from the nodes and not from the strings, so whatever the adjustment below leaves
        // in catalog and schema cannot make a bare name look qualified.
        isQualified = !IsTableNamePartAbsent(schemaNode->GetChild(0)) ||
                      !IsTableNamePartAbsent(schemaNode->GetChild(1));
        catalog = TableNamePartText(schemaNode->GetChild(0));
        schema = TableNamePartText(schemaNode->GetChild(1));
    }

    AEUtils::AdjustCatalogAndSchema(m_context.Get(), catalog, schema, true);

    // The open type comes from the scope, so the statement that set up the scope decides how its
    // tables are opened.
    SharedPtr<DSIExtResultSet> table = m_queryScope->GetDataEngine()->OpenTable(
        catalog, schema, tableName, m_queryScope->GetTableOpenType());
    if (table.IsNull())
    {
        varav_wstring name = tableName;
        if (isQualified)
        {
            const varav_wstring separator = CatalogSeparator(m_context.Get());
            // With the separator ".", catalog c, schema s and table t are reported as "c.s.t".
            name = catalog + separator + schema + separator + tableName;
        }
        throw SESqlErrorException(SESqlError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND),
                                  std::vector<varav_wstring>{name});
    }

    AutoPtr<AETable> built(new AETable(table));
    // With a correlation name the registration waits until AETableRefBuilder has set that name;
    // registering here as well would enter the table twice.
    if (!m_hasCorrelationName)
    {
        m_queryScope->AddTableSymbol(built.Get());
    }
    // Detach passes ownership to m_result without moving the node, so the pointer given to the
    // scope above still points to it.
    m_result = AutoPtr<AERelationalExpr>(built.Detach());
}

} // namespace SQLEngine
} // namespace Varav
