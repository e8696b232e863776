/*
 * Builds metadata results for a statement, fitted to the ODBC version and client API read from the
 * environment when the engine is constructed. A request turns its arguments into filters, derives
 * restrictions from both and asks for a metadata source; the source, the output columns and the
 * filters then go into one result, which is adapted to the client API. Raw pointers travel between
 * these steps, so ownership is handed over on the way and what is left is freed on failure.
 * Preparing a query is refused here.
 */
#include "DSI/DSIDataEngine.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIOutputMetadataColumn.h"
#include "DSI/Client/FilteredMetadataResult.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/OLEDB/SchemaResultAdapterFactory.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/DSIEmptyMetadataSource.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/DSIException.h"
#include "DSI/DSIMetadataFilter.h"
#include "DSI/DSIMetadataFilterFactory.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "DSI/DSIMetadataSource.h"
#include "DSI/DSIOutputMetadataColumnFactory.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <exception>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

// A text column the source can serve longer values of than the catalog's length is described
// with the source's length: a result never serves more than its description says.
void DescribeLongerTexts(DSIMetadataSource& in_source, std::vector<DSIOutputMetadataColumn*>& io_columns)
{
    for (DSIOutputMetadataColumn* column : io_columns)
    {
        SqlTypeMetadata* metadata = column->GetMetadata();
        // Derived columns and columns that hold no text keep their catalog description.
        if ((DERIVED_COLUMN_NONE != column->GetDerivedColumnID()) || !metadata->IsAnyCharacterType())
        {
            continue;
        }
        const uint32_t length = in_source.GetMaxTextLength(column->GetColumnTag());
        // Lengths are raised but not lowered: 128 in the catalog and 256 in the source gives 256,
        // and the reverse leaves 256. Both records of the length must change together.
        if (length > metadata->GetLengthOrIntervalPrecision())
        {
            metadata->SetLengthOrIntervalPrecision(length);
            column->GetColumnMetadata()->m_columnLength = length;
        }
    }
}

void LogFailure(ILogger* in_log)
{
    // Logging is skipped at LOG_FATAL and at levels that compare lower.
    if ((nullptr == in_log) || (in_log->GetLogLevel() <= LOG_FATAL))
    {
        return;
    }
    const char* const ns = "Varav::DSI";
    const char* const cls = "DSIDataEngine";
    const char* const fn = "MakeNewMetadataResult";
    try
    {
        // Rethrows the exception being handled so that the handlers below can sort it by type.
        // This must run inside a catch block: with no current exception, a bare throw ends the
        // program.
        throw;
    }
    catch (const ErrorException& e)
    {
        in_log->LogError(ns, cls, fn, e);
    }
    catch (const std::exception& e)
    {
        in_log->LogError(ns, cls, fn, "%s", e.what());
    }
    catch (const varav_wstring& e)
    {
        in_log->LogError(ns, cls, fn, "%s", e.GetAsUTF8().c_str());
    }
    catch (const std::string& e)
    {
        in_log->LogError(ns, cls, fn, "%s", e.c_str());
    }
    catch (...)
    {
        in_log->LogError(ns, cls, fn, "%s", "Unknown exception.");
    }
}

} // namespace

DSIDataEngine::DSIDataEngine(IStatement* in_statement)
    : m_statement(in_statement), m_isDirectExecute(false), m_isODBCVersion3(true), m_clientAPI(0)
{
    DetermineODBCVer();
    IConnection* connection = m_statement->GetParentConnection();
    IEnvironment* environment = (nullptr == connection) ? nullptr : connection->GetParentEnvironment();
    try
    {
        AttributeData* kind =
            (nullptr == environment) ? nullptr : environment->GetProperty(DSI_ENV_CLIENT_API);
        // A missing connection, environment or property gives 0, the same kind as a failed lookup.
        m_clientAPI = (nullptr == kind) ? 0 : kind->GetInt32Value();
    }
    catch (const ErrorException&)
    {
        // An environment that never set the kind serves ODBC.
        m_clientAPI = 0;
    }
}

AutoPtr<IQueryExecutor> DSIDataEngine::PrepareQuery(const varav_wstring& /* in_sqlQuery */)
{
    throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, 2, varav_wstring("FuncNotSupported"));
}

void DSIDataEngine::DetermineODBCVer()
{
    IConnection* connection = m_statement->GetParentConnection();
    IEnvironment* environment = (nullptr == connection) ? nullptr : connection->GetParentEnvironment();
    AttributeData* version =
        (nullptr == environment) ? nullptr : environment->GetProperty(DSI_ENV_ODBC_VERSION);
    // Just a stored value of 2 selects the older behaviour; a missing version counts as 3.
    m_isODBCVersion3 = (nullptr == version) || (2 != version->GetInt32Value());
}

ILogger* DSIDataEngine::GetLog()
{
    return m_statement->GetLog();
}

bool DSIDataEngine::ShouldPerformFiltering()
{
    IConnection* connection = m_statement->GetParentConnection();
    IEnvironment* environment = (nullptr == connection) ? nullptr : connection->GetParentEnvironment();
    IDriver* driver = (nullptr == environment) ? nullptr : environment->GetParentDriver();
    AttributeData* filtering = (nullptr == driver) ? nullptr : driver->GetProperty(DSI_PERFORM_FILTERING);
    // Filtering is on unless the driver has the property with a value other than 1.
    return (nullptr == filtering) || (1 == filtering->GetUInt32Value());
}

// Maps 9, 10 and 11 to 91, 92 and 93 for version 3, and back otherwise. Values already in the
// wanted form pass through, so mapping twice changes nothing more.
int16_t DSIDataEngine::ProcessFilterValue(int16_t in_value)
{
    if (IsODBCVersion3())
    {
        switch (in_value)
        {
        case 9:
            return 91;
        case 10:
            return 92;
        case 11:
            return 93;
        default:
            return in_value;
        }
    }
    switch (in_value)
    {
    case 91:
        return 9;
    case 92:
        return 10;
    case 93:
        return 11;
    default:
        return in_value;
    }
}

std::vector<Variant> DSIDataEngine::MapTypeValuesIfNecessary(const std::vector<Variant>& in_arguments)
{
    std::vector<Variant> mapped;
    for (const Variant& argument : in_arguments)
    {
        // Each argument is read as a 16-bit integer, which is why the caller uses this just for
        // type info requests.
        mapped.push_back(Variant(ProcessFilterValue(argument.GetInt16Value())));
    }
    return mapped;
}

IResult* DSIDataEngine::MakeNewMetadataResult(DSIMetadataTableID in_tableId,
                                              const std::vector<Variant>& in_arguments,
                                              const varav_wstring& in_escape, const varav_wstring& in_quote,
                                              bool in_identifiers)
{
    // Declared outside the try block so that the handler can free what they hold when a step
    // fails.
    std::vector<DSIMetadataFilter*> filters;
    std::vector<DSIOutputMetadataColumn*> columns;
    DSIMetadataSource* source = nullptr;
    // Only identifier arguments are adapted to the client API.
    const int32_t apiKind = in_identifiers ? m_clientAPI : 0;
    try
    {
        std::vector<Variant> arguments;
        if (TYPE_INFO_METADATA != in_tableId)
        {
            arguments = in_arguments;
        }
        else if (DSI_CLIENT_API_OLEDB == apiKind)
        {
            // The adapter restricts by type itself: the source offers all types.
            arguments.push_back(Variant(int16_t(0)));
        }
        else
        {
            arguments = MapTypeValuesIfNecessary(in_arguments);
        }
        DSIMetadataFilterFactory::PopulateDSIMetadataFilterList(arguments, in_tableId, in_escape, in_quote,
                                                                in_identifiers, IsODBCVersion3(), filters);
        DSIMetadataRestrictions restrictions;
        DSIMetadataRestrictionGenerator generator(restrictions, ShouldPerformFiltering());
        generator.PopulateDSIInputFilterMap(in_tableId, arguments, filters);
        // Needs the restrictions filled by the generator above. A null source is allowed and ends
        // in an empty result.
        source = MakeNewMetadataTable(in_tableId, restrictions, in_escape, in_quote, in_identifiers);
        DSIOutputMetadataColumnFactory::PopulateDSIOutputMetadataColumnList(m_statement, in_tableId,
                                                                            IsOLEDB(), columns);
        if (nullptr != source)
        {
            DescribeLongerTexts(*source, columns);
        }
        // From here the result owns the source, even when it fails.
        DSIMetadataSource* handed = source;
        // Cleared before the call, not after: the callee deletes the source when it throws for a
        // bad table ID, and the handler below would delete it a second time.
        source = nullptr;
        AutoPtr<IResult> result(
            GetMetadataResultImplementation(in_tableId, restrictions, handed, columns, filters));
        // The adapter is given the arguments as the caller gave them.
        return SchemaResultAdapterFactory::AdaptResultForAPI(apiKind, in_tableId, in_arguments,
                                                             std::move(result))
            .Detach();
    }
    catch (...)
    {
        LogFailure(GetLog());
        // Elements still in the two vectors are freed here, so a result that takes them over has
        // to empty the vectors, or a failure in the adapter would free them twice.
        for (DSIMetadataFilter* filter : filters)
        {
            delete filter;
        }
        for (DSIOutputMetadataColumn* column : columns)
        {
            delete column;
        }
        delete source;
        throw;
    }
}

IResult* DSIDataEngine::GetMetadataResultImplementation(DSIMetadataTableID in_tableId,
                                                        DSIMetadataRestrictions& in_restrictions,
                                                        DSIMetadataSource* in_source,
                                                        std::vector<DSIOutputMetadataColumn*>& io_columns,
                                                        std::vector<DSIMetadataFilter*>& io_filters)
{
    if (nullptr == in_source)
    {
        // The last argument is true whatever the driver property says, unlike in the call at the
        // end.
        return new FilteredMetadataResult(new DSIEmptyMetadataSource(in_restrictions), io_columns, io_filters,
                                          GetLog(), true);
    }
    // The cast makes a negative ID a large number, so one comparison rejects both ends of the
    // range.
    if (static_cast<uint32_t>(in_tableId) > CATALOG_SCHEMA_ONLY_METADATA)
    {
        // The caller has already given up the source, so it must be freed before the throw.
        delete in_source;
        throw DSIException(L"InvalidMetadataTableID",
                           std::vector<varav_wstring>(
                               1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tableId))),
                           -1, -1);
    }
    return new FilteredMetadataResult(in_source, io_columns, io_filters, GetLog(), ShouldPerformFiltering());
}

} // namespace DSI
} // namespace Varav
