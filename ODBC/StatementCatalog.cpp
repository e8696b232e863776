// The statement's catalog functions: their arguments checked and logged, the data engine asked for
// the result, and a cursor opened over it.
#include "ODBC/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/FeatureRefusal.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ImplicitAppDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "DSI/IConnection.h"
#include "ODBC/AppDescriptor.h"
#include "DSI/DSIPropertyUtilities.h"
#include "ODBC/CatalogArguments.h"
#include "ODBC/CatalogFunctionUtilities.h"
#include "ODBC/CatalogQueryManager.h"
#include "ODBC/DataAtExecValue.h"
#include "ODBC/ICatalogCheckContext.h"
#include "ODBC/DescValue.h"
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/InvalidCTypeException.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "ODBC/StatementAttributes.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "DSI/OperationCanceledException.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/EntryPointFrame.h"
#include "ODBC/ForwardOnlyCursor.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/QueryExecutor.h"
#include "ODBC/SQLQueryManager.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <climits>
#include <limits>
#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// What the catalog checks and the argument list read of a statement and its connection.
class StatementCatalogContext : public ICatalogCheckContext, public ICatalogContext
{
public:
    // Keeps a reference to the attributes and a raw pointer to the DSI connection, so it must not
    // outlive either. It is built on the stack for a single call.
    StatementCatalogContext(Connection& in_connection, StatementAttributes& in_attributes,
                            SQLUINTEGER in_odbcVersion)
        : m_connection(in_connection.GetDSIConnection()), m_attributes(in_attributes),
          m_odbcVersion(in_odbcVersion)
    {
    }

    // Hands out the property object itself, or null when there is no connection, so the caller has
    // to test it.
    const AttributeData* GetCatalogNameInfo() override
    {
        return GetConnectionProperty(DSI::DSI_CONN_CATALOG_NAME);
    }

    bool IsMetadataId() override { return SQL_TRUE == m_attributes.GetValue(SQL_ATTR_METADATA_ID); }

    varav_wstring GetCurrentCatalog() override { return GetText(DSI::DSI_CONN_CURRENT_CATALOG); }

    varav_wstring GetSearchPatternEscape() override { return GetText(DSI::DSI_CONN_SEARCH_PATTERN_ESCAPE); }

    // Not part of either interface: RunCatalogQuery calls it on the concrete type to fill the
    // request.
    varav_wstring GetIdentifierQuote() { return GetText(DSI::DSI_CONN_IDENTIFIER_QUOTE_CHAR); }

    SQLUINTEGER GetODBCVersion() override { return m_odbcVersion; }

    SQLUSMALLINT GetMaxNameLength(SQLUSMALLINT in_infoType) override
    {
        // The table name limit is the fallback: an info type without a case below is answered with
        // it, not with an error.
        DSI::DSIConnPropertyKey key = DSI::DSI_CONN_MAX_TABLE_NAME_LEN;
        switch (in_infoType)
        {
        case SQL_MAX_CATALOG_NAME_LEN:
            key = DSI::DSI_CONN_MAX_CATALOG_NAME_LEN;
            break;
        case SQL_MAX_SCHEMA_NAME_LEN:
            key = DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN;
            break;
        case SQL_MAX_COLUMN_NAME_LEN:
            key = DSI::DSI_CONN_MAX_COLUMN_NAME_LEN;
            break;
        case SQL_MAX_PROCEDURE_NAME_LEN:
            key = DSI::DSI_CONN_MAX_PROCEDURE_NAME_LEN;
            break;
        default:
            break;
        }
        AttributeData* const value = (nullptr == m_connection) ? nullptr : m_connection->GetProperty(key);
        // A missing property gives 0, the value ODBC uses for a length that is unlimited or
        // unknown.
        return (nullptr == value) ? 0 : value->GetUInt16Value();
    }

    bool HasCatalogs() override
    {
        AttributeData* const value =
            (nullptr == m_connection) ? nullptr : m_connection->GetProperty(DSI::DSI_CONN_CATALOG_NAME);
        // A data source that does not report the property is taken to have catalogs; one that does
        // must say exactly Y.
        return (nullptr == value) || (value->GetWStringValue() == varav_wstring("Y"));
    }

    SQLUINTEGER GetSchemaUsage() override
    {
        AttributeData* const value =
            (nullptr == m_connection) ? nullptr : m_connection->GetProperty(DSI::DSI_CONN_SCHEMA_USAGE);
        // This is a bit mask, so 0 for a missing property means schemas are usable in no kind of
        // statement.
        return (nullptr == value) ? 0 : value->GetUInt32Value();
    }

    bool HasSchemaSupport() override
    {
        return (nullptr != m_connection) && DSI::DSIPropertyUtilities::HasSchemaSupport(m_connection);
    }

    SQLULEN GetUseBookmarks() override { return m_attributes.GetValue(SQL_ATTR_USE_BOOKMARKS); }
    SQLULEN GetCursorType() override { return m_attributes.GetValue(SQL_ATTR_CURSOR_TYPE); }

private:
    AttributeData* GetConnectionProperty(DSI::DSIConnPropertyKey in_key)
    {
        return (nullptr == m_connection) ? nullptr : m_connection->GetProperty(in_key);
    }

    // An empty text when the data source has no value, or one that is no text.
    varav_wstring GetText(DSI::DSIConnPropertyKey in_key)
    {
        AttributeData* const value = GetConnectionProperty(in_key);
        // The type is tested before the text is read, so a property stored as a number gives an
        // empty text instead of a wrong conversion.
        return ((nullptr == value) || (ATTR_WSTRING != value->GetType())) ? varav_wstring("")
                                                                          : value->GetWStringValue();
    }

    DSI::IConnection* m_connection;
    StatementAttributes& m_attributes;
    SQLUINTEGER m_odbcVersion;
};

} // namespace

SQLRETURN Statement::RunCatalogFunction(uint32_t in_functionId, CatalogFunctionId in_id,
                                        const std::vector<varav_wstring>& in_names,
                                        const std::vector<uint16_t>& in_numbers)
{
    // The lambda captures the arguments by reference, so it may be run only while this call is
    // still active.
    return RunAsExecution([&]() { return RunCatalogQuery(in_functionId, in_id, in_names, in_numbers); });
}

// Works in two stages. The first checks the arguments and builds everything the query needs
// without touching the open result; the second drops that result, runs the query and opens the
// cursor. A step that can refuse the call on its arguments belongs in the first stage, or a
// refusal would cost the application its current result.
SQLRETURN Statement::RunCatalogQuery(uint32_t in_functionId, CatalogFunctionId in_id,
                                     const std::vector<varav_wstring>& in_names,
                                     const std::vector<uint16_t>& in_numbers)
{
    // Held to the end, so the state looked up next cannot be changed by another thread that takes
    // the same lock while the query runs.
    CriticalSectionGuard guard(m_lock);
    // The state table decides first, before the arguments are looked at, and supplies both the
    // SQLSTATE and the message key of a refusal.
    const StateCell& cell = StatementStateTable::Get(OP_CATALOG_FUNCTION, m_stateId);
    if (CELL_REFUSE == cell.kind)
    {
        m_diagnostics.PostError(cell.state, ODBC_COMPONENT_ID, varav_wstring(cell.key), -1, -1);
        return SQL_ERROR;
    }
    std::vector<Variant> arguments;
    CatalogQueryManager::Request request;
    try
    {
        StatementCatalogContext context(m_connection, *m_attributes, m_diagnostics.GetODBCVersion());
        // Read before the checks because they depend on it, and kept in the request so that the
        // query follows the same setting.
        request.isMetadataId = context.IsMetadataId();
        CatalogFunctionUtilities::ValidateParametersForCatalogFunction(context, in_id, in_names,
                                                                       request.isMetadataId);
        CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(context, in_id, in_names);
        arguments = BuildCatalogArguments(in_id, in_names, in_numbers);
        // Logging has to come before the second stage, where the arguments are moved away. A call
        // whose arguments were refused above is not logged here.
        LogCatalogCall(in_functionId, arguments);
        request.escape = context.GetSearchPatternEscape();
        request.quote = context.GetIdentifierQuote();
        request.currentCatalog = context.GetCurrentCatalog();
    }
    catch (ErrorException& e)
    {
        // A refused argument leaves the previous result and state as they were.
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    try
    {
        // From here on the previous result is gone, even if the engine turns out to be missing or
        // the query fails.
        DropResult();
        // The query is stored in the member before its result is asked for, so it lives on after
        // this call while the cursor reads from it.
        m_catalogQuery = CatalogQueryManager::Run(GetDataEngine(), in_id, std::move(arguments), request);
        DSI::IResult* const result = m_catalogQuery->GetCurrentResult();
        // A catalog result is always a result set: a cursor opens over it (S5).
        OpenResult(result);
    }
    catch (ErrorException& e)
    {
        // The statement is left without a query.
        m_cursor.reset();
        // The cursor was released first because it may still refer to the result being dropped
        // here.
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// Writes the call as one line of text. A text ab, a missing name and the number 1 come out as
// "ab", NULL, 1.
void Statement::LogCatalogCall(uint32_t in_functionId, const std::vector<Variant>& in_arguments)
{
    ILogger* log = m_connection.GetDSIConnection()->GetLog();
    // Tested first so that no text is built when the line would not be written.
    if ((nullptr == log) || (LOG_INFO > log->GetLogLevel()))
    {
        return;
    }
    const char* name = "Unknown";
    size_t count = 0;
    const ODBCFunctionsHelper::ExportedFunction* functions = ODBCFunctionsHelper::GetExportedFunctions(count);
    for (size_t i = 0; i < count; ++i)
    {
        // An id that is not in the exported list is still logged, under the name Unknown.
        if (functions[i].m_id == in_functionId)
        {
            name = functions[i].m_name;
            break;
        }
    }
    // Texts quoted (a NUL inside shown as \0), numbers bare, a missing name as NULL.
    std::string text;
    for (const Variant& argument : in_arguments)
    {
        // Compares addresses, not values, so an argument equal to the first one still gets its
        // comma. With no arguments the loop body never runs and front() is not called on an empty
        // vector.
        if (&argument != &in_arguments.front())
        {
            text += ", ";
        }
        const bool isText = (Variant::VARIANT_WSTRING == argument.GetValueType()) ||
                            (Variant::VARIANT_STRING == argument.GetValueType());
        // A null text is told apart from an empty one: the first is logged as NULL, the second as
        // a pair of quotes.
        if ((Variant::VARIANT_NULL == argument.GetValueType()) ||
            (isText && argument.GetWStringValue().IsNull()))
        {
            text += "NULL";
            continue;
        }
        std::string value;
        for (char c : argument.GetStringValue())
        {
            // The line is passed on as a C string, so a raw NUL would cut off everything after it.
            value += ('\0' == c) ? std::string("\\0") : std::string(1, c);
        }
        text += isText ? ("\"" + value + "\"") : value;
    }
    log->LogInfo("Varav::ODBC", "Connection", "ExecuteCatalogFunction", "%s(%s)", name, text.c_str());
}

// Creates the DSI statement and its engine on first use and keeps both for later calls. If no
// engine comes back, the DSI statement is still kept, so the next call asks it again without
// creating another.
DSI::IDataEngine& Statement::GetDataEngine()
{
    if (nullptr == m_engine.Get())
    {
        if (nullptr == m_dsiStatement.Get())
        {
            m_dsiStatement = m_connection.GetDSIConnection()->CreateStatement();
        }
        if (nullptr != m_dsiStatement.Get())
        {
            m_engine = m_dsiStatement->CreateDataEngine();
        }
        if (nullptr == m_engine.Get())
        {
            // A data store without a data engine runs no statement and answers no catalog call.
            throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, 2, varav_wstring("FuncNotSupported"));
        }
    }
    return *m_engine;
}

std::vector<Variant> Statement::BuildCatalogArguments(CatalogFunctionId in_id,
                                                      const std::vector<varav_wstring>& in_names,
                                                      const std::vector<uint16_t>& in_numbers)
{
    // Type information takes a single number and no names, so it skips the general builder.
    if (CF_GET_TYPE_INFO == in_id)
    {
        // The data type is signed (SQL_WCHAR is -8).
        const int16_t type =
            in_numbers.empty() ? int16_t(SQL_ALL_TYPES) : static_cast<int16_t>(in_numbers[0]);
        return std::vector<Variant>(1, Variant(type));
    }
    StatementCatalogContext context(m_connection, *m_attributes, m_diagnostics.GetODBCVersion());
    // The names for special columns carry an extra leading entry that holds the identifier type's
    // place. It is dropped here, so four names become the last three; the empty test keeps begin()
    // + 1 within the vector.
    if ((CF_SPECIAL_COLUMNS == in_id) && !in_names.empty())
    {
        // The checks see the names where the signature has them, after the identifier type.
        return CatalogArguments::Build(
            in_id, context, std::vector<varav_wstring>(in_names.begin() + 1, in_names.end()), in_numbers);
    }
    return CatalogArguments::Build(in_id, context, in_names, in_numbers);
}

} // namespace ODBC
} // namespace Varav
