/*
 * Acts as the data engine of one statement, turning SQL text into query executors and catalog
 * function calls into metadata sources. SQL goes through Prepare, which strips the catalog
 * qualifier and hands the client, the query time-out and the shared cancel flag to a new executor.
 * Catalog calls are adapted in two places: MakeNewMetadataResult normalises schema arguments
 * before the base class sees them, and MakeNewMetadataTable adjusts the restrictions before a
 * source is built on them. Both compare the schema with the same synthetic name,
 * PO_SYNTH_CATALOG_SCHEMA, so they must stay in step.
 */
#include "Vidovev/VEZoraVadeze.h"

#include "DSI/DSIEmptyMetadataSource.h"
#include "DSI/DSITableTypeOnlyMetadataSource.h"
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"
#include "Vidovev/Core/POColumnsMetadataSource.h"
#include "Vidovev/Core/POSchemaOnlyMetadataSource.h"
#include "Vidovev/Core/POTablesMetadataSource.h"
#include "Vidovev/Core/POTypeInfoMetadataSource.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Support/Variant.h"
#include "Support/varav_wstring.h"
#include "Vidovev/POQueryExecutor.h"
#include "Vidovev/POSqlRewriter.h"

#include <algorithm>
#include <cstdint>

namespace Varav
{
namespace Vidovev
{

VEZoraVadeze::VEZoraVadeze(DSI::IStatement& in_statement, IPOClient& in_client,
                           const VidovevSettings& in_settings, const POCancelFlag& in_cancelFlag)
    : DSIDataEngine(&in_statement), m_statement(in_statement), m_client(in_client), m_settings(in_settings),
      m_cancelFlag(in_cancelFlag)
{
}

VEZoraVadeze::~VEZoraVadeze() {}

// Returns a raw pointer to a new executor that the caller must own; PrepareQuery does so by
// wrapping it in an AutoPtr at once.
POQueryExecutor* VEZoraVadeze::Prepare(const Support::varav_wstring& in_sql)
{
    Support::ILogger* log = m_statement.GetLog();
    if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_DEBUG))
    {
        log->LogFunctionEntrance("Varav::Vidovev", "VEZoraVadeze", "Prepare");
    }
    // The query time-out bounds the prepare of a statement as it bounds its execution.
    uint32_t queryTimeout = 0;
    // A statement without this property keeps a time-out of 0, which is also the ODBC value for no
    // time limit.
    if (Support::AttributeData* value = m_statement.GetProperty(DSI::DSI_STMT_QUERY_TIMEOUT))
    {
        // The value is clamped before it is narrowed. Where SQLULEN has 64 bits, a plain cast
        // would turn 4294967296 into 0 and so lose the limit, while the clamp gives 4294967295.
        queryTimeout = static_cast<uint32_t>(std::min<SQLULEN>(value->GetUIntNativeValue(), UINT32_MAX));
    }
    return new POQueryExecutor(POSqlRewriter::StripCatalogQualifier(in_sql.GetAsUTF8()), m_client, *log,
                               queryTimeout, m_cancelFlag);
}

Support::AutoPtr<DSI::IQueryExecutor> VEZoraVadeze::PrepareQuery(const Support::varav_wstring& in_sqlQuery)
{
    return Support::AutoPtr<DSI::IQueryExecutor>(Prepare(in_sqlQuery));
}

DSI::IResult* VEZoraVadeze::MakeNewMetadataResult(DSI::DSIMetadataTableID in_tableId,
                                                  const std::vector<Support::Variant>& in_arguments,
                                                  const Support::varav_wstring& in_escape,
                                                  const Support::varav_wstring& in_quote, bool in_identifiers)
{
    // A catalog function answers like any statement on a connection counted as lost, whether
    // or not its answer would need the server.
    m_client.RefuseIfConnectionLost();
    // Where each kind takes a schema argument (SQLForeignKeys takes two).
    size_t positions[2] = {1, 1};
    // Kinds not named here keep index 1 for both entries, so the loop below visits the same
    // argument twice, which does no harm.
    switch (in_tableId)
    {
    // These four kinds leave early with their arguments as received, because the loop below would
    // treat whatever stands at index 1 as a schema name.
    case DSI::CATALOG_ONLY_METADATA:
    case DSI::SCHEMA_ONLY_METADATA:
    case DSI::TABLETYPE_ONLY_METADATA:
    case DSI::TYPE_INFO_METADATA:
        return DSIDataEngine::MakeNewMetadataResult(in_tableId, in_arguments, in_escape, in_quote,
                                                    in_identifiers);
    case DSI::SPECIAL_COLUMNS_METADATA:
        // SQLSpecialColumns has the identifier type in front of the catalog, which moves the
        // schema from index 1 to 2.
        positions[0] = positions[1] = 2;
        break;
    case DSI::FOREIGN_KEYS_METADATA:
        // The primary key table takes indexes 0 to 2 (catalog, schema, table) and the foreign key
        // table 3 to 5, so the schemas are at 1 and 4.
        positions[1] = 4;
        break;
    default:
        break;
    }
    // The caller's vector is const, so the rewrite works on a copy.
    std::vector<Support::Variant> arguments(in_arguments);
    const Support::varav_wstring synthetic(PO_SYNTH_CATALOG_SCHEMA);
    for (size_t position : positions)
    {
        // A shorter argument list is accepted: a position past its end is skipped, not read.
        if (position >= arguments.size())
        {
            continue;
        }
        const Support::varav_wstring schema = arguments[position].GetWStringValue();
        // A null schema argument stays null, and a name that does not match is passed on
        // unchanged. A match is replaced by the constant's own spelling, so later code sees one
        // form of it.
        if (!schema.IsNull() && schema.IsEqual(synthetic, false))
        {
            arguments[position] = Support::Variant(synthetic);
        }
    }
    return DSIDataEngine::MakeNewMetadataResult(in_tableId, arguments, in_escape, in_quote, in_identifiers);
}

DSI::DSIMetadataSource* VEZoraVadeze::MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableId,
                                                          DSI::DSIMetadataRestrictions& in_restrictions,
                                                          const Support::varav_wstring&, const Support::varav_wstring&,
                                                          bool)
{
    Support::ILogger* log = m_statement.GetLog();
    if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_DEBUG))
    {
        log->LogFunctionEntrance("Varav::Vidovev", "VEZoraVadeze", "MakeNewMetadataTable");
    }
    // The changes below are made to a copy, so the caller's restrictions keep their original
    // values.
    DSI::DSIMetadataRestrictions restrictions(in_restrictions);
    const auto schema = restrictions.find(DSI::TAG_TABLE_SCHEM);
    // Only a schema restriction that matches the synthetic name is replaced; a real schema name
    // still restricts the result. Using find also means that an absent restriction is not added to
    // the map.
    if ((restrictions.end() != schema) && schema->second.IsEqual(Support::varav_wstring(PO_SYNTH_CATALOG_SCHEMA), false))
    {
        schema->second = Support::varav_wstring(L"");
    }
    const auto catalog = restrictions.find(DSI::TAG_TABLE_CAT);
    // Unlike the schema, the catalog restriction is replaced whatever its value, so the catalog
    // name an application passes never reaches the sources below.
    if (restrictions.end() != catalog)
    {
        catalog->second = Support::varav_wstring(L"");
    }
    // Each source is built from the adjusted copy, never from in_restrictions. Those for tables,
    // schemas and columns also get the client and the cancel flag; the others are built without
    // either.
    switch (in_tableId)
    {
        case DSI::TABLES_METADATA:
            return new POTablesMetadataSource(restrictions, m_client, m_settings, m_cancelFlag);
        case DSI::CATALOG_ONLY_METADATA:
            return new POCatalogOnlyMetadataSource(restrictions);
        case DSI::SCHEMA_ONLY_METADATA:
            return new POSchemaOnlyMetadataSource(restrictions, m_client, m_settings, m_cancelFlag);
        case DSI::TABLETYPE_ONLY_METADATA:
            return new DSI::DSITableTypeOnlyMetadataSource(restrictions);
        case DSI::COLUMNS_METADATA:
            return new POColumnsMetadataSource(restrictions, m_client, m_settings, IsODBCVersion3(),
                                               m_cancelFlag);
        case DSI::TYPE_INFO_METADATA:
            return new POTypeInfoMetadataSource(restrictions, m_settings, IsODBCVersion3());
        default:
            // Kinds without a case of their own, such as foreign keys and special columns, get the
            // empty source instead of an error.
            return new DSI::DSIEmptyMetadataSource(restrictions);
    }
}

} // namespace Vidovev
} // namespace Varav
