/*
 * Runs a catalog function against the data engine and holds the result it returns. Run first maps
 * the special forms of SQLTables to ids of their own, then turns the id into a metadata table,
 * asks the engine for the result and gives it to a new manager. The manager owns that result and
 * has no query executor.
 */
#include "ODBC/CatalogQueryManager.h"

#include "DSI/Client/IResult.h"
#include "DSI/DSIMetadataTableID.h"
#include "DSI/IDataEngine.h"
#include "ODBC/ODBCInternalException.h"

#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// One row of the SQLTables special cases: catalog, schema, table and table type ("*": any).
struct SpecialCase
{
    const char* catalog;
    const char* schema;
    const char* table;
    const char* tableType;
    CatalogFunctionId answer;
};

// No two rows can match the same arguments, since they differ in catalog or schema, so their order
// does not matter.
const SpecialCase kSpecialCases[] = {
    {"%", "", "", "*", CF_TABLES_CATALOGS},
    {"", "%", "", "*", CF_TABLES_SCHEMAS},
    {"", "", "", "%", CF_TABLES_TABLE_TYPES},
};

bool Matches(const std::vector<Variant>& in_arguments, size_t in_index, const char* in_expected)
{
    // This test comes before the range check, so "*" also matches an argument that is absent.
    if (0 == std::string(in_expected).compare("*"))
    {
        return true;
    }
    if (in_index >= in_arguments.size())
    {
        return false;
    }
    // A null name is no empty name.
    return in_arguments[in_index].GetWStringValue() == varav_wstring(in_expected);
}

} // namespace

CatalogQueryManager::CatalogQueryManager(AutoPtr<DSI::IResult> in_result) : m_result(std::move(in_result))
{
    // The member is tested because in_result has already been moved from. A manager therefore
    // never exists without a result.
    if (nullptr == m_result.Get())
    {
        throw ODBCInternalException(L"NoMoreDataToFetch");
    }
}

CatalogQueryManager::~CatalogQueryManager() {}

CatalogFunctionId CatalogQueryManager::CheckForSQLTablesSpecialCases(CatalogFunctionId in_id,
                                                                     const std::vector<Variant>& in_arguments,
                                                                     bool in_isMetadataId)
{
    // With the metadata id set, names are identifiers, so "%" is not a wildcard and no special
    // form applies.
    if ((CF_TABLES != in_id) || in_isMetadataId)
    {
        return in_id;
    }
    for (const SpecialCase& special : kSpecialCases)
    {
        if (Matches(in_arguments, 0, special.catalog) && Matches(in_arguments, 1, special.schema) &&
            Matches(in_arguments, 2, special.table) && Matches(in_arguments, 3, special.tableType))
        {
            return special.answer;
        }
    }
    return in_id;
}

std::unique_ptr<CatalogQueryManager> CatalogQueryManager::Run(DSI::IDataEngine& in_engine,
                                                              CatalogFunctionId in_id,
                                                              std::vector<Variant> in_arguments,
                                                              const Request& in_request)
{
    const CatalogFunctionId id = CheckForSQLTablesSpecialCases(in_id, in_arguments, in_request.isMetadataId);
    // Each catalog function reads the data engine's catalog kind of the same number.
    const DSI::DSIMetadataTableID table = static_cast<DSI::DSIMetadataTableID>(id);
    // The current catalog replaces whatever catalog was given. The list was passed by value, so
    // the caller's copy is unchanged, and the test for an empty list keeps index 0 valid.
    if ((DSI::SCHEMA_ONLY_METADATA == table) && !in_arguments.empty())
    {
        in_arguments[0] = Variant(in_request.currentCatalog);
    }
    AutoPtr<DSI::IResult> result(in_engine.MakeNewMetadataResult(table, in_arguments, in_request.escape,
                                                                 in_request.quote, in_request.isMetadataId));
    return std::unique_ptr<CatalogQueryManager>(new CatalogQueryManager(std::move(result)));
}

QueryExecutor& CatalogQueryManager::GetQueryExecutor()
{
    // There is no prepared query behind a catalog result, so callers must not ask for an executor;
    // doing so throws.
    throw ODBCInternalException(Support::varav_wstring("NoQueryExecutor"));
}

} // namespace ODBC
} // namespace Varav
