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

// The refusal of an application buffer type this driver does not know (HY003), naming the type.
ErrorException UnknownCTypeError(SQLSMALLINT in_cType)
{
    return ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, ODBC_COMPONENT_ID,
                          varav_wstring("SqlCTypeNotSupported"),
                          std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_cType))), -1, -1);
}

} // namespace

Statement::Statement(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion)
    : m_connection(in_connection), m_handle(in_handle),
      m_diagnostics(DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource()), m_isAsyncEnabled(false)
{
    m_diagnostics.SetODBCVersion(in_odbcVersion);
    const std::string locale = in_connection.GetDiagManager().GetLocale();
    if (locale != m_diagnostics.GetLocale())
    {
        m_diagnostics.SetLocale(locale);
    }
    m_cursorName =
        varav_wstring(std::string("SQL_CUR") + std::to_string(reinterpret_cast<uintptr_t>(in_handle)));
    Driver* driver = Driver::GetDriver();
    ImplDescriptorHandleMap& implMap = driver->GetImplDescriptorMap();
    AppDescriptorHandleMap& appMap = driver->GetAppDescriptorMap();
    try
    {
        // Each descriptor is registered as soon as it exists, so that a failure part-way
        // unregisters exactly what was registered.
        SQLHANDLE handle = implMap.GenerateDescriptorHandle();
        try
        {
            m_implicitIPD.reset(new ImplParamDescriptor(in_connection, handle, in_odbcVersion));
        }
        catch (...)
        {
            implMap.ReturnUnusedHandle(handle);
            throw;
        }
        implMap.AddDescriptor(handle, m_implicitIPD.get());

        handle = implMap.GenerateDescriptorHandle();
        try
        {
            m_implicitIRD.reset(new ImplRowDescriptor(*this, in_connection, handle, in_odbcVersion));
        }
        catch (...)
        {
            implMap.ReturnUnusedHandle(handle);
            throw;
        }
        implMap.AddDescriptor(handle, m_implicitIRD.get());

        for (int i = 0; i < 2; ++i)
        {
            const bool isRow = (1 == i);
            handle = appMap.GenerateDescriptorHandle();
            std::unique_ptr<ImplicitAppDescriptor>& slot = isRow ? m_implicitARD : m_implicitAPD;
            try
            {
                slot.reset(new ImplicitAppDescriptor(in_connection, handle, in_odbcVersion, isRow));
            }
            catch (...)
            {
                appMap.ReturnUnusedHandle(handle);
                throw;
            }
            appMap.AddDescriptor(handle, slot.get());
        }
        m_ard = m_implicitARD.get();
        m_apd = m_implicitAPD.get();
        m_ird = m_implicitIRD.get();
        m_ipd = m_implicitIPD.get();
        // The data store's statement exists before the attributes, which keep some of their
        // values in it.
        m_dsiStatement = in_connection.GetDSIConnection()->CreateStatement();
        if (nullptr != m_dsiStatement.Get())
        {
            m_dsiStatement->RegisterWarningListener(&m_diagnostics);
            m_dsiStatement->NotifyCursorNameChange(m_cursorName);
        }
        m_attributes.reset(new StatementAttributes(*this, in_connection));
        CriticalSectionGuard connectionGuard(in_connection.GetLock());
        in_connection.GetAttributes().RegisterListener(m_attributes.get());
        if (in_connection.IsStatementAsyncEnabled())
        {
            // Asynchronous execution set on the connection holds for its new statements too.
            m_attributes->SetAttribute(SQL_ATTR_ASYNC_ENABLE,
                                       reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), SQL_IS_UINTEGER);
        }
    }
    catch (...)
    {
        ReleaseDescriptors();
        throw;
    }
}

Statement::~Statement()
{
    // Work still running on the statement, on a worker or in a call on another thread, is
    // told to stop and waited for: nothing is freed under it.
    CancelRunningWork();
    {
        CriticalSectionGuard taskGuard(GetTaskMutex());
    }
    ReleaseTask();
    if (nullptr != m_attributes)
    {
        // Under the connection lock, which a connection holds while it tells its statements
        // of a change: none is on its way to this statement afterwards.
        CriticalSectionGuard connectionGuard(m_connection.GetLock());
        m_connection.GetAttributes().UnregisterListener(m_attributes.get());
    }
    {
        CriticalSectionGuard guard(m_lock);
        Replace(m_ard, m_implicitARD.get());
        Replace(m_apd, m_implicitAPD.get());
    }
    ReleaseDescriptors();
}

void Statement::ReleaseDescriptors()
{
    Driver* driver = Driver::GetDriver();
    if (nullptr != m_implicitARD)
    {
        driver->GetAppDescriptorMap().RemoveDescriptor(m_implicitARD->GetHandle());
    }
    if (nullptr != m_implicitAPD)
    {
        driver->GetAppDescriptorMap().RemoveDescriptor(m_implicitAPD->GetHandle());
    }
    if (nullptr != m_implicitIRD)
    {
        driver->GetImplDescriptorMap().RemoveDescriptor(m_implicitIRD->GetHandle());
    }
    if (nullptr != m_implicitIPD)
    {
        driver->GetImplDescriptorMap().RemoveDescriptor(m_implicitIPD->GetHandle());
    }
}

void Statement::SetAsyncEnabled(bool in_isEnabled)
{
    // Atomic, without the task mutex: the connection sets it on all its statements while it
    // holds its own lock, and a call running on the caller's thread holds the task mutex and may
    // need the connection's lock. A call that has begun keeps the mode it began with.
    m_isAsyncEnabled = in_isEnabled;
}

bool Statement::AreBookmarksOn()
{
    return SQL_UB_OFF != m_attributes->GetValue(SQL_ATTR_USE_BOOKMARKS);
}

void Statement::Replace(AppDescriptor*& io_role, AppDescriptor* in_new)
{
    AppDescriptor* old = io_role;
    if (old == in_new)
    {
        return;
    }
    if (in_new->IsExplicit())
    {
        in_new->RegisterListener(this);
    }
    io_role = in_new;
    // Registered once however many roles the descriptor holds: only the last role given up
    // unregisters, so that freeing the descriptor still finds the statement.
    if (old->IsExplicit() && (m_ard != old) && (m_apd != old))
    {
        old->UnregisterListener(this);
    }
}

void Statement::SetAppDescriptor(bool in_isRow, SQLHDESC in_handle)
{
    CriticalSectionGuard guard(m_lock);
    AppDescriptor*& role = in_isRow ? m_ard : m_apd;
    AppDescriptor* own = in_isRow ? static_cast<AppDescriptor*>(m_implicitARD.get())
                                  : static_cast<AppDescriptor*>(m_implicitAPD.get());
    if (SQL_NULL_HDESC == in_handle)
    {
        Replace(role, own);
        return;
    }
    AppDescriptor* descriptor = Driver::GetDriver()->GetAppDescriptorMap().MapDescriptorHandle(in_handle);
    if (nullptr == descriptor)
    {
        throw ErrorException(DIAG_INVALID_ATTR_VALUE, ODBC_COMPONENT_ID, L"InvalidAttrVal");
    }
    if (!descriptor->IsExplicit())
    {
        if (descriptor != own)
        {
            throw ErrorException(DIAG_INVALID_USE_OF_AUTO_DESC, ODBC_COMPONENT_ID,
                                 L"ImplicitAppDescHandleNotOrig");
        }
    }
    else if (&descriptor->GetParentConnection() != &m_connection)
    {
        throw ErrorException(DIAG_INVALID_ATTR_VALUE, ODBC_COMPONENT_ID, L"ExplAppDescHandleNotFromSameConn");
    }
    Replace(role, descriptor);
}

void Statement::DropDescriptor(Descriptor* in_descriptor)
{
    CriticalSectionGuard guard(m_lock);
    // Both roles first, then one unregistration: the descriptor is going away.
    if (m_ard == in_descriptor)
    {
        m_ard = m_implicitARD.get();
    }
    if (m_apd == in_descriptor)
    {
        m_apd = m_implicitAPD.get();
    }
    in_descriptor->UnregisterListener(this);
}

SQLRETURN Statement::SQLFreeStmt(SQLUSMALLINT in_option)
{
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    m_diagnostics.Clear();
    if (IsNeedingData())
    {
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                -1);
        return SQL_ERROR;
    }
    switch (in_option)
    {
    case SQL_CLOSE:
    {
        // Closes the cursor if one is open; nothing to do otherwise.
        CriticalSectionGuard guard(m_lock);
        if (nullptr != m_result)
        {
            CloseResult();
        }
        return SQL_SUCCESS;
    }
    case SQL_UNBIND:
    case SQL_RESET_PARAMS:
    {
        // Every column (parameter) binding goes: the current ARD (APD) keeps no record.
        CriticalSectionGuard guard(m_lock);
        AppDescriptor& descriptor = (SQL_UNBIND == in_option) ? GetARD() : GetAPD();
        descriptor.SetHeaderValue(SQL_DESC_COUNT, DescValue::Number(0));
        return SQL_SUCCESS;
    }
    default:
        m_diagnostics.PostError(DIAG_INVALID_ATTR_OPT_ID, 1, L"InvalidFreeStmtOptionIdent", -1, -1);
        return SQL_ERROR;
    }
}

SQLRETURN Statement::SQLSetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length,
                                    bool in_isNarrow)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    // The attributes that shape a cursor are fixed from the prepare on; while data at
    // execution is awaited nothing can be set.
    const bool isCursorAttribute = StatementAttributesInfo::IsCursorAttribute(in_attribute);
    switch (m_stateId)
    {
    case STATE_S2:
    case STATE_S3:
        if (isCursorAttribute)
        {
            throw ErrorException(DIAG_ATTR_CANNOT_BE_SET_NOW, ODBC_COMPONENT_ID,
                                 varav_wstring("AttrCantBeSetNow"), -1, -1);
        }
        break;
    case STATE_S4:
    case STATE_S5:
    case STATE_S6:
    case STATE_S7:
        if (isCursorAttribute)
        {
            throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                 varav_wstring("InvalidCursorState"), -1, -1);
        }
        break;
    case STATE_S8:
    case STATE_S9:
    case STATE_S10:
        throw ErrorException(isCursorAttribute ? DIAG_ATTR_CANNOT_BE_SET_NOW : DIAG_FUNC_SEQUENCE_ERR,
                             ODBC_COMPONENT_ID,
                             varav_wstring(isCursorAttribute ? "AttrCantBeSetNow" : "FuncSeqErr"), -1, -1);
    default:
        break;
    }
    m_attributes->SetAttribute(in_attribute, in_value, in_length, in_isNarrow);
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::SQLGetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                                    SQLINTEGER* out_length, bool in_isNarrow)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_GET_STMT_ATTR);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (SQL_ATTR_ROW_NUMBER == in_attribute)
    {
        // The row number exists only while the cursor stands on a rowset (S6 and S7): the
        // number of rows fetched so far, a partial last rowset included.
        if ((STATE_S6 != m_stateId) && (STATE_S7 != m_stateId))
        {
            throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                 varav_wstring("InvalidCursorState"), -1, -1);
        }
        const SQLULEN row =
            ((nullptr == m_cursor) || (0 == m_cursor->GetRowsetFirstRow())) ? 0 : m_cursor->GetCurrentRow();
        if (0 == row)
        {
            throw ErrorException(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                 varav_wstring("InvalidCursorPos"), -1, -1);
        }
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &row, sizeof(row));
        }
        if (nullptr != out_length)
        {
            *out_length = sizeof(row);
        }
        return SQL_SUCCESS;
    }
    m_attributes->GetAttribute(in_attribute, out_value, in_bufferLength, out_length, in_isNarrow);
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::SQLBindCol(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER in_value,
                                SQLLEN in_bufferLength, SQLLEN* in_lengthOrIndicator)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const StateCell& cell = StatementStateTable::Get(OP_BIND_COL, m_stateId);
    if (CELL_REFUSE == cell.kind)
    {
        throw ErrorException(cell.state, ODBC_COMPONENT_ID, varav_wstring(cell.key), -1, -1);
    }
    if (0 == in_column)
    {
        throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ODBC_COMPONENT_ID,
                             varav_wstring("BookmarkColumnNotSupported"), -1, -1);
    }
    if (!TypeConversionInfo::s_instance.IsSupportedCType(in_cType))
    {
        throw UnknownCTypeError(in_cType);
    }
    // Without a result yet, the data source's limit on the columns of a SELECT is the limit.
    DSI::IConnection* const dsiConnection = m_connection.GetDSIConnection();
    AttributeData* const limit = (nullptr == dsiConnection)
                                     ? nullptr
                                     : dsiConnection->GetProperty(DSI::DSI_CONN_MAX_COLUMNS_IN_SELECT);
    const SQLULEN maximum = (nullptr == limit) ? 0 : static_cast<SQLULEN>(limit->GetUInt16Value());
    if (((0 != maximum) && (in_column > maximum)) || (in_column > static_cast<SQLUSMALLINT>(SHRT_MAX)))
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                             -1, -1);
    }
    if (IsPastResultColumns(in_column, maximum))
    {
        m_ard->DropRecord(static_cast<SQLSMALLINT>(in_column));
        throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                             -1, -1);
    }
    if (in_bufferLength < 0)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                             varav_wstring("InvalidStrOrBuffLen"), -1, -1);
    }
    const SQLSMALLINT record = static_cast<SQLSMALLINT>(in_column);
    if (nullptr == in_value)
    {
        m_ard->DropRecord(record);
        return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
    }
    try
    {
        m_ard->SetRecordValue(record, SQL_DESC_CONCISE_TYPE, DescValue::Number(in_cType));
        m_ard->SetRecordValue(record, SQL_DESC_OCTET_LENGTH, DescValue::Number(in_bufferLength));
        m_ard->SetRecordValue(record, SQL_DESC_DATA_PTR, DescValue::Pointer(in_value));
        m_ard->SetRecordValue(record, SQL_DESC_OCTET_LENGTH_PTR, DescValue::Pointer(in_lengthOrIndicator));
        m_ard->SetRecordValue(record, SQL_DESC_INDICATOR_PTR, DescValue::Pointer(in_lengthOrIndicator));
    }
    catch (InvalidCTypeException& e)
    {
        m_ard->DropRecord(record);
        throw ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, e.GetComponentId(), e.GetMessageKeyOrText(), -1,
                             -1);
    }
    catch (...)
    {
        m_ard->DropRecord(record);
        throw;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

namespace
{

bool IsIntegerCType(SQLSMALLINT in_type)
{
    switch (in_type)
    {
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
    case SQL_C_UTINYINT:
    case SQL_C_SHORT:
    case SQL_C_SSHORT:
    case SQL_C_USHORT:
    case SQL_C_LONG:
    case SQL_C_SLONG:
    case SQL_C_ULONG:
    case SQL_C_SBIGINT:
    case SQL_C_UBIGINT:
        return true;
    default:
        return false;
    }
}

} // namespace

SQLRETURN Statement::SQLBindParameter(SQLUSMALLINT in_parameter, SQLSMALLINT in_ioType,
                                      SQLSMALLINT in_valueType, SQLSMALLINT in_parameterType,
                                      SQLULEN in_columnSize, SQLSMALLINT in_decimalDigits,
                                      SQLPOINTER in_value, SQLLEN in_bufferLength,
                                      SQLLEN* in_lengthOrIndicator)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const StateCell& cell = StatementStateTable::Get(OP_BIND_PARAMETER, m_stateId);
    if (CELL_REFUSE == cell.kind)
    {
        throw ErrorException(cell.state, ODBC_COMPONENT_ID, varav_wstring(cell.key), -1, -1);
    }
    const TypeConversionInfo& info = TypeConversionInfo::s_instance;
    if (!info.IsSupportedCType(in_valueType))
    {
        throw UnknownCTypeError(in_valueType);
    }
    if (!info.IsSupportedSQLType(in_parameterType))
    {
        throw ErrorException(DIAG_INVALID_SQL_DATA_TYPE, ODBC_COMPONENT_ID,
                             varav_wstring("SqlTypeNotSupported"), -1, -1);
    }
    if (!DataAtExecValue::CanConvertCToSql(in_valueType, in_parameterType))
    {
        throw ErrorException(DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, ODBC_COMPONENT_ID,
                             varav_wstring("DataConvNotSupported"), -1, -1);
    }
    if ((0 == in_parameter) || (in_parameter > static_cast<SQLUSMALLINT>(SHRT_MAX)))
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                             -1, -1);
    }
    if (in_bufferLength < 0)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                             varav_wstring("InvalidStrOrBuffLen"), -1, -1);
    }
    const SQLSMALLINT record = static_cast<SQLSMALLINT>(in_parameter);
    CriticalSectionGuard apdGuard(m_apd->GetLock());
    CriticalSectionGuard ipdGuard(m_ipd->GetLock());
    DescValue count;
    m_apd->GetValue(0, SQL_DESC_COUNT, count);
    const SQLLEN apdCount = count.number;
    m_ipd->GetValue(0, SQL_DESC_COUNT, count);
    const SQLLEN ipdCount = count.number;
    try
    {
        m_apd->SetRecordValue(record, SQL_DESC_OCTET_LENGTH_PTR, DescValue::Pointer(in_lengthOrIndicator));
        m_apd->SetRecordValue(record, SQL_DESC_INDICATOR_PTR, DescValue::Pointer(in_lengthOrIndicator));
        m_apd->SetRecordValue(record, SQL_DESC_CONCISE_TYPE, DescValue::Number(in_valueType));
        m_apd->SetRecordValue(record, SQL_DESC_OCTET_LENGTH, DescValue::Number(in_bufferLength));
        m_ipd->SetRecordValue(record, SQL_DESC_CONCISE_TYPE, DescValue::Number(in_parameterType));
        m_ipd->SetRecordValue(record, SQL_DESC_PARAMETER_TYPE, DescValue::Number(in_ioType));
        switch (in_parameterType)
        {
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            m_ipd->SetRecordValue(record, SQL_DESC_PRECISION,
                                  DescValue::Number(static_cast<int16_t>(in_columnSize)));
            m_ipd->SetRecordValue(record, SQL_DESC_SCALE, DescValue::Number(in_decimalDigits));
            break;
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            if (IsIntegerCType(in_valueType))
            {
                // SQL_C_TINYINT, SQL_C_SHORT and SQL_C_LONG are signed: a negative value stays one.
                const bool isUnsigned = (SQL_C_ULONG == in_valueType) || (SQL_C_UBIGINT == in_valueType) ||
                                        (SQL_C_USHORT == in_valueType) || (SQL_C_UTINYINT == in_valueType);
                m_ipd->SetRecordValue(record, SQL_DESC_UNSIGNED,
                                      DescValue::Number(isUnsigned ? SQL_TRUE : SQL_FALSE));
            }
            break;
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
            m_ipd->SetRecordValue(record, SQL_DESC_PRECISION,
                                  DescValue::Number(static_cast<int16_t>(in_columnSize)));
            break;
        case SQL_TIME:
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case SQL_INTERVAL_SECOND:
        case SQL_INTERVAL_DAY_TO_SECOND:
        case SQL_INTERVAL_HOUR_TO_SECOND:
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            m_ipd->SetRecordValue(record, SQL_DESC_PRECISION, DescValue::Number(in_decimalDigits));
            break;
        default:
            if (SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(in_parameterType))
            {
                m_ipd->SetRecordValue(record, SQL_DESC_LENGTH,
                                      DescValue::Number(static_cast<SQLLEN>(in_columnSize)));
            }
            break;
        }
        m_apd->SetRecordValue(record, SQL_DESC_DATA_PTR, DescValue::Pointer(in_value));
    }
    catch (...)
    {
        // A record this call created goes again.
        m_apd->GetValue(0, SQL_DESC_COUNT, count);
        if (count.number != apdCount)
        {
            m_apd->DropRecord(record);
        }
        m_ipd->GetValue(0, SQL_DESC_COUNT, count);
        if (count.number != ipdCount)
        {
            m_ipd->DropRecord(record);
        }
        throw;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

namespace
{

// What the catalog checks and the argument list read of a statement and its connection.
class StatementCatalogContext : public ICatalogCheckContext, public ICatalogContext
{
public:
    StatementCatalogContext(Connection& in_connection, StatementAttributes& in_attributes,
                            SQLUINTEGER in_odbcVersion)
        : m_connection(in_connection.GetDSIConnection()), m_attributes(in_attributes),
          m_odbcVersion(in_odbcVersion)
    {
    }

    const AttributeData* GetCatalogNameInfo() override
    {
        return GetConnectionProperty(DSI::DSI_CONN_CATALOG_NAME);
    }

    bool IsMetadataId() override { return SQL_TRUE == m_attributes.GetValue(SQL_ATTR_METADATA_ID); }

    varav_wstring GetCurrentCatalog() override { return GetText(DSI::DSI_CONN_CURRENT_CATALOG); }

    varav_wstring GetSearchPatternEscape() override { return GetText(DSI::DSI_CONN_SEARCH_PATTERN_ESCAPE); }

    varav_wstring GetIdentifierQuote() { return GetText(DSI::DSI_CONN_IDENTIFIER_QUOTE_CHAR); }

    SQLUINTEGER GetODBCVersion() override { return m_odbcVersion; }

    SQLUSMALLINT GetMaxNameLength(SQLUSMALLINT in_infoType) override
    {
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
        return (nullptr == value) ? 0 : value->GetUInt16Value();
    }

    bool HasCatalogs() override
    {
        AttributeData* const value =
            (nullptr == m_connection) ? nullptr : m_connection->GetProperty(DSI::DSI_CONN_CATALOG_NAME);
        return (nullptr == value) || (value->GetWStringValue() == varav_wstring("Y"));
    }

    SQLUINTEGER GetSchemaUsage() override
    {
        AttributeData* const value =
            (nullptr == m_connection) ? nullptr : m_connection->GetProperty(DSI::DSI_CONN_SCHEMA_USAGE);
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
    return RunAsExecution([&]() { return RunCatalogQuery(in_functionId, in_id, in_names, in_numbers); });
}

SQLRETURN Statement::RunCatalogQuery(uint32_t in_functionId, CatalogFunctionId in_id,
                                     const std::vector<varav_wstring>& in_names,
                                     const std::vector<uint16_t>& in_numbers)
{
    CriticalSectionGuard guard(m_lock);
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
        request.isMetadataId = context.IsMetadataId();
        CatalogFunctionUtilities::ValidateParametersForCatalogFunction(context, in_id, in_names,
                                                                       request.isMetadataId);
        CatalogFunctionUtilities::CheckOptionalFeaturesSupportedForCatalogFunction(context, in_id, in_names);
        arguments = BuildCatalogArguments(in_id, in_names, in_numbers);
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
        DropResult();
        m_catalogQuery = CatalogQueryManager::Run(GetDataEngine(), in_id, std::move(arguments), request);
        DSI::IResult* const result = m_catalogQuery->GetCurrentResult();
        // A catalog result is always a result set: a cursor opens over it (S5).
        OpenResult(result);
    }
    catch (ErrorException& e)
    {
        // The statement is left without a query.
        m_cursor.reset();
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

void Statement::LogCatalogCall(uint32_t in_functionId, const std::vector<Variant>& in_arguments)
{
    ILogger* log = m_connection.GetDSIConnection()->GetLog();
    if ((nullptr == log) || (LOG_INFO > log->GetLogLevel()))
    {
        return;
    }
    const char* name = "Unknown";
    size_t count = 0;
    const ODBCFunctionsHelper::ExportedFunction* functions = ODBCFunctionsHelper::GetExportedFunctions(count);
    for (size_t i = 0; i < count; ++i)
    {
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
        if (&argument != &in_arguments.front())
        {
            text += ", ";
        }
        const bool isText = (Variant::VARIANT_WSTRING == argument.GetValueType()) ||
                            (Variant::VARIANT_STRING == argument.GetValueType());
        if ((Variant::VARIANT_NULL == argument.GetValueType()) ||
            (isText && argument.GetWStringValue().IsNull()))
        {
            text += "NULL";
            continue;
        }
        std::string value;
        for (char c : argument.GetStringValue())
        {
            value += ('\0' == c) ? std::string("\\0") : std::string(1, c);
        }
        text += isText ? ("\"" + value + "\"") : value;
    }
    log->LogInfo("Varav::ODBC", "Connection", "ExecuteCatalogFunction", "%s(%s)", name, text.c_str());
}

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
    if (CF_GET_TYPE_INFO == in_id)
    {
        // The data type is signed (SQL_WCHAR is -8).
        const int16_t type =
            in_numbers.empty() ? int16_t(SQL_ALL_TYPES) : static_cast<int16_t>(in_numbers[0]);
        return std::vector<Variant>(1, Variant(type));
    }
    StatementCatalogContext context(m_connection, *m_attributes, m_diagnostics.GetODBCVersion());
    if ((CF_SPECIAL_COLUMNS == in_id) && !in_names.empty())
    {
        // The checks see the names where the signature has them, after the identifier type.
        return CatalogArguments::Build(
            in_id, context, std::vector<varav_wstring>(in_names.begin() + 1, in_names.end()), in_numbers);
    }
    return CatalogArguments::Build(in_id, context, in_names, in_numbers);
}

SQLRETURN Statement::SQLSetCursorName(const varav_wstring& in_name)
{
    m_diagnostics.Clear();
    {
        CriticalSectionGuard guard(m_lock);
        const StateCell& cell = StatementStateTable::Get(OP_SET_CURSOR_NAME, m_stateId);
        if (CELL_REFUSE == cell.kind)
        {
            throw ErrorException(cell.state, ODBC_COMPONENT_ID, varav_wstring(cell.key), -1, -1);
        }
    }
    if (in_name.IsNull())
    {
        throw ErrorException(DIAG_INVALID_USE_OF_NULL_PTR, ODBC_COMPONENT_ID,
                             varav_wstring("InvalidNullParam"), -1, -1);
    }
    // Generated names start with these; the comparison is exact, letter case included.
    static const char* const kReservedPrefixes[] = {"SQL_CUR", "SQLCUR"};
    const std::string name = in_name.GetAsUTF8();
    for (const char* prefix : kReservedPrefixes)
    {
        if (0 == name.compare(0, std::strlen(prefix), prefix))
        {
            throw ErrorException(DIAG_INVALID_CURSOR_NAME, ODBC_COMPONENT_ID,
                                 varav_wstring("CursorNameBeginWithReservedPrefix"), -1, -1);
        }
    }
    // The connection takes its statement list's lock and then this statement's.
    m_connection.SetCursorNameForStatement(in_name, *this);
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

void Statement::SetCursorName(const varav_wstring& in_name)
{
    if (nullptr != m_dsiStatement.Get())
    {
        m_dsiStatement->NotifyCursorNameChange(in_name);
    }
    m_cursorName = in_name;
}

SQLRETURN Statement::SQLGetCursorName(EncodingType in_encoding, SQLPOINTER out_name,
                                      SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_GET_CURSOR_NAME);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    // Written under both the statement list's lock and this one: this one is enough to read.
    const varav_wstring name = m_cursorName;
    SQLLEN length = 0;
    bool isTruncated = EncodedTextWriter::Write(name, in_encoding, out_name, in_bufferLength, false, length);
    if (nullptr != out_length)
    {
        *out_length = EncodedTextWriter::ToSmallLength(length, isTruncated);
    }
    if (isTruncated && (nullptr != out_name))
    {
        m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                  varav_wstring("StrRightTruncWarn"), -1, -1);
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::SQLCancel()
{
    {
        CriticalSectionGuard cancelGuard(m_cancelLock);
        m_isCanceled = true;
        if (m_isCancelable)
        {
            // The running work decides what follows and reports the cancel itself.
            try
            {
                if (nullptr != m_dsiStatement.Get())
                {
                    m_dsiStatement->OnCancel();
                }
            }
            catch (...)
            {
                EntryPointFrame::LogCaughtText("SQLCancel", CaughtExceptionText::Get());
                return SQL_ERROR;
            }
            return SQL_SUCCESS;
        }
    }
    {
        // A finished asynchronous call not yet collected keeps its result and its records.
        CriticalSectionGuard taskGuard(GetTaskMutex());
        if (nullptr != GetTask())
        {
            return SQL_SUCCESS;
        }
    }
    m_diagnostics.Clear();
    // Nothing cancelable runs (a running execution took the path above): the statement lock is
    // held at most by a short call such as SQLFreeStmt.
    CriticalSectionGuard guard(m_lock);
    if (IsNeedingData())
    {
        // Back where the execution began; the values sent so far are dropped.
        LeaveNeedData();
        return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
    }
    if (!m_diagnostics.IsAtLeastODBCVersion(SQL_OV_ODBC3) &&
        ((STATE_S5 == m_stateId) || (STATE_S6 == m_stateId) || (STATE_S7 == m_stateId)))
    {
        // ODBC 2: a cancel with nothing running closes the cursor.
        m_diagnostics.PostWarning(DIAG_CANCEL_TREATED_AS_CLOSE, ODBC_COMPONENT_ID,
                                  varav_wstring("CancelTreatedAsCloseWarn"), -1, -1);
        CloseResult();
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

void Statement::BeginCancelableWork()
{
    // The data-store statement is made with the statement and lives as long: a cancel always
    // finds it.
    CriticalSectionGuard cancelGuard(m_cancelLock);
    if (m_isCanceled)
    {
        m_isCanceled = false;
        if (nullptr != m_dsiStatement.Get())
        {
            m_dsiStatement->ClearCancel();
        }
    }
    m_isCancelable = true;
}

void Statement::EndCancelableWork()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    m_isCancelable = false;
}

bool Statement::IsInCancelableFunction()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    return m_isCancelable;
}

void Statement::CheckAndThrowCanceledOperation()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    if (m_isCancelable && m_isCanceled)
    {
        throw DSI::OperationCanceledException(ODBC_COMPONENT_ID, varav_wstring("OperationCanceled"));
    }
}

SQLRETURN Statement::SetPos()
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_SET_POS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    // A forward-only cursor neither positions nor changes rows, whatever is asked.
    if (SQL_CURSOR_FORWARD_ONLY != m_attributes->GetValue(SQL_ATTR_CURSOR_TYPE))
    {
        m_diagnostics.PostError(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, varav_wstring("InvalidCursorType"), -1, -1);
        return SQL_ERROR;
    }
    const bool isOnRow = (nullptr != m_cursor) && m_cursor->IsOnRow();
    m_diagnostics.PostError(DIAG_INVALID_CURSOR_POSITION, ODBC_COMPONENT_ID,
                            varav_wstring(isOnRow ? "InvalidForwardSetPosOper" : "InvalidCursorPos"), -1, -1);
    return SQL_ERROR;
}

bool Statement::HasPendingTask()
{
    CriticalSectionGuard taskGuard(GetTaskMutex());
    return nullptr != GetTask();
}

void Statement::CancelRunningWork()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    if (!m_isCancelable)
    {
        return;
    }
    m_isCanceled = true;
    try
    {
        if (nullptr != m_dsiStatement.Get())
        {
            m_dsiStatement->OnCancel();
        }
    }
    catch (...)
    {
        // The work then runs to its end, which is waited for all the same.
    }
}

SQLRETURN Statement::Refuse(uint32_t in_functionId)
{
    m_diagnostics.Clear();
    return AnswerUnbuilt(in_functionId);
}

SQLRETURN Statement::AnswerUnbuilt(uint32_t in_functionId)
{
    const StatementOperation operation = StatementStateTable::GetOperation(in_functionId);
    if (OP_COUNT != operation)
    {
        const StateCell& cell = StatementStateTable::Get(operation, m_stateId);
        if (CELL_REFUSE == cell.kind)
        {
            m_diagnostics.PostError(cell.state, ODBC_COMPONENT_ID, varav_wstring(cell.key), -1, -1);
            return SQL_ERROR;
        }
        if (CELL_NO_DATA == cell.kind)
        {
            return SQL_NO_DATA;
        }
    }
    return FeatureRefusal::RefuseOnWorker(m_diagnostics);
}

SQLRETURN Statement::CheckState(StatementOperation in_operation)
{
    const StateCell& cell = StatementStateTable::Get(in_operation, m_stateId);
    if (CELL_REFUSE == cell.kind)
    {
        m_diagnostics.PostError(cell.state, ODBC_COMPONENT_ID, varav_wstring(cell.key), -1, -1);
        return SQL_ERROR;
    }
    if (CELL_NO_DATA == cell.kind)
    {
        return SQL_NO_DATA;
    }
    return SQL_SUCCESS;
}

void Statement::CloseResult()
{
    // Only a result set has a cursor to close; a count of rows has none.
    if (nullptr != m_cursor)
    {
        m_cursor.reset();
        m_result->CloseCursor();
        // The row descriptor keeps no column of a result that goes.
        GetIRD().PopulateRecords(nullptr);
        // Values the data store substituted served this cursor only.
        m_attributes->RevertToSavedSettings();
    }
    m_result = nullptr;
    m_catalogQuery.reset();
    if (m_isPrepared)
    {
        m_stateId = m_preparedState;
        DescribePrepared();
        return;
    }
    GetIRD().PopulateRecords(nullptr);
    m_executor = AutoPtr<DSI::IQueryExecutor>();
    m_stateId = STATE_S1;
}

void Statement::DropResult()
{
    m_isPrepared = false;
    CloseResult();
}

void Statement::PrepareText(const varav_wstring& in_text)
{
    GetDataEngine();
    // Statement texts can carry data: logged at trace level only.
    ILogger* log = Driver::GetDriver()->GetDSILog();
    if ((nullptr != log) && (LOG_TRACE <= log->GetLogLevel()))
    {
        log->LogTrace("Varav::ODBC", "Statement", "PrepareText", "%s", in_text.GetAsUTF8().c_str());
    }
    // A store that asks for it prepares its native form of the text.
    const Support::AttributeData* nativeOnPrepare =
        DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(DSI::DSI_NATIVE_SQL_ON_PREPARE);
    if ((nullptr != nativeOnPrepare) && (1 == nativeOnPrepare->GetInt32Value()))
    {
        varav_wstring native;
        m_connection.GetDSIConnection()->ToNativeSQL(in_text, native);
        m_executor = m_engine->PrepareQuery(native);
        return;
    }
    m_executor = m_engine->PrepareQuery(in_text);
}

void Statement::WriteDiagnosticRowCounts(DSI::IResult* in_result)
{
    DiagHeader& header = m_diagnostics.GetHeader();
    if (nullptr == in_result)
    {
        // No result: no count is known.
        header.SetRowCount(-1);
        header.SetCursorRowCount(-1);
        return;
    }
    SQLLEN count = -1;
    if (in_result->HasRowCount())
    {
        const uint64_t known = in_result->GetRowCount();
        if (UINT64_MAX != known)
        {
            count = (known > static_cast<uint64_t>(std::numeric_limits<SQLLEN>::max()))
                        ? std::numeric_limits<SQLLEN>::max()
                        : static_cast<SQLLEN>(known);
        }
    }
    // A result set changes no row; its own count of rows, when known, is the cursor's.
    const bool isResultSet = (DSI::DSI_RESULT_SET == in_result->GetResultType());
    header.SetRowCount(isResultSet ? -1 : count);
    header.SetCursorRowCount(isResultSet ? count : -1);
}

SQLRETURN Statement::RunExecutor()
{
    // The columns described at prepare belong to results that the run replaces.
    GetIRD().PopulateRecords(nullptr);
    SQLQueryManager& manager = GetQueryManager();
    manager.GetDSIExecutor().SetQueryTimeout(
        static_cast<uint32_t>(m_attributes->GetValue(SQL_ATTR_QUERY_TIMEOUT)));
    const SQLRETURN code = manager.GetQueryExecutor().Execute();
    DSI::IResult* result = manager.GetCurrentResult();
    if (nullptr == result)
    {
        WriteDiagnosticRowCounts(nullptr);
        m_stateId = STATE_S4;
        m_result = nullptr;
        return code;
    }
    OpenResult(result);
    return code;
}

std::unique_ptr<CriticalSectionGuard> Statement::HoldConnectionIfOneAtATime()
{
    std::unique_ptr<CriticalSectionGuard> connectionGuard;
    if (!Driver::s_allowIncreasedStmtConc)
    {
        connectionGuard.reset(new CriticalSectionGuard(m_connection.GetLock()));
    }
    return connectionGuard;
}

SQLRETURN Statement::RunAsExecution(const std::function<SQLRETURN()>& in_run)
{
    // A data store that cannot run statements of one connection side by side gets its
    // executions one at a time: each holds the connection for its whole run.
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    // An execution starts the connection's diagnostics afresh, as it does the statement's. On a
    // worker the caller's thread did so before posting: the application may meanwhile have
    // called a function on the connection whose records must stay.
    if (nullptr == GetTask())
    {
        m_connection.GetDiagManager().Clear();
    }
    const SQLRETURN code = in_run();
    if (SQL_ERROR != code)
    {
        // A commit or rollback the data store made while the statement ran reaches every
        // statement of the connection, outside this statement's lock.
        m_connection.CompleteStatementTransactions();
    }
    return code;
}

SQLRETURN Statement::ExecuteDirect(const varav_wstring& in_text)
{
    return RunAsExecution([&]() { return ExecuteText(in_text); });
}

SQLRETURN Statement::ExecuteText(const varav_wstring& in_text)
{
    // Manual commit: the first statement to run begins the transaction.
    if (!m_connection.BeginStatementTransaction(m_diagnostics))
    {
        return SQL_ERROR;
    }
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_EXEC_DIRECT);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (in_text.IsNull())
    {
        m_diagnostics.PostError(DIAG_INVALID_USE_OF_NULL_PTR, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidNullParam"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        DropResult();
        PrepareText(in_text);
        return m_diagnostics.AdjustReturnCode(StartExecution());
    }
    catch (ErrorException& e)
    {
        m_cursor.reset();
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

SQLRETURN Statement::Prepare(const varav_wstring& in_text)
{
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_PREPARE);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (in_text.IsNull())
    {
        m_diagnostics.PostError(DIAG_INVALID_USE_OF_NULL_PTR, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidNullParam"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        DropResult();
        PrepareText(in_text);
        if (SQL_TRUE == m_attributes->GetValue(SQL_ATTR_ENABLE_AUTO_IPD))
        {
            // The data store describes the parameters it knows; what it described for an
            // earlier statement goes first, what the application bound stays.
            GetIPD().DropDescribedRecords();
            GetIPD().PopulateParameters(*m_executor);
        }
        m_isPrepared = true;
        m_preparedState = m_executor->HasResultSet() ? STATE_S3 : STATE_S2;
        m_stateId = m_preparedState;
        DescribePrepared();
    }
    catch (ErrorException& e)
    {
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::Execute()
{
    return RunAsExecution([&]() { return ExecutePrepared(); });
}

SQLRETURN Statement::ExecutePrepared()
{
    // Manual commit: the first statement to run begins the transaction.
    if (!m_connection.BeginStatementTransaction(m_diagnostics))
    {
        return SQL_ERROR;
    }
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_EXECUTE);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (!m_isPrepared)
    {
        // Run at once (S4 to S7 without SQLPrepare): nothing prepared to run again.
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1, -1);
        return SQL_ERROR;
    }
    if (nullptr != m_cursor)
    {
        m_diagnostics.PostError(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidCursorState"), -1, -1);
        return SQL_ERROR;
    }
    if (nullptr == m_executor.Get())
    {
        // Never run without a prepared statement: it is gone, so the statement is back in S1.
        DropResult();
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                -1);
        return SQL_ERROR;
    }
    try
    {
        CloseResult();
        return m_diagnostics.AdjustReturnCode(StartExecution());
    }
    catch (ErrorException& e)
    {
        m_cursor.reset();
        CloseResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

SQLRETURN Statement::NumResultCols(SQLSMALLINT* out_count)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_NUM_RESULT_COLS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (nullptr != out_count)
    {
        DSI::IColumns* columns = GetCurrentColumns();
        *out_count = (nullptr == columns) ? 0 : static_cast<SQLSMALLINT>(columns->GetColumnCount());
    }
    return SQL_SUCCESS;
}

SQLRETURN Statement::RowCount(SQLLEN* out_count)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_ROW_COUNT);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (nullptr != out_count)
    {
        const bool known = (nullptr != m_result) && m_result->HasRowCount();
        const uint64_t count = known ? m_result->GetRowCount() : UINT64_MAX;
        if ((UINT64_MAX != count) && (count > static_cast<uint64_t>(std::numeric_limits<SQLLEN>::max())))
        {
            // A count SQLLEN cannot hold (32-bit builds) is reported as the largest it can.
            *out_count = std::numeric_limits<SQLLEN>::max();
            m_diagnostics.PostWarning(DIAG_GENERAL_WARNING, ODBC_COMPONENT_ID, varav_wstring("RowCountTooLarge"),
                                      -1, -1);
            return SQL_SUCCESS_WITH_INFO;
        }
        *out_count = (UINT64_MAX == count) ? static_cast<SQLLEN>(-1) : static_cast<SQLLEN>(count);
    }
    return SQL_SUCCESS;
}

SQLRETURN Statement::Fetch()
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_FETCH);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DescValue value;
    GetARD().GetValue(0, SQL_DESC_ARRAY_SIZE, value);
    const SQLULEN rowsetSize = static_cast<SQLULEN>(value.number);
    GetIRD().GetValue(0, SQL_DESC_ARRAY_STATUS_PTR, value);
    SQLUSMALLINT* const rowStatus = static_cast<SQLUSMALLINT*>(value.pointer);
    GetIRD().GetValue(0, SQL_DESC_ROWS_PROCESSED_PTR, value);
    return FetchRows(rowsetSize, rowStatus, static_cast<SQLULEN*>(value.pointer), STATE_S6);
}

SQLRETURN Statement::GetData(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER out_value,
                             SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_GET_DATA);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if ((SQL_C_DEFAULT != in_cType) && (SQL_ARD_TYPE != in_cType) &&
        !TypeConversionInfo::s_instance.IsSupportedCType(in_cType))
    {
        ErrorException error = UnknownCTypeError(in_cType);
        m_diagnostics.PostError(error);
        return SQL_ERROR;
    }
    if (in_bufferLength < 0)
    {
        m_diagnostics.PostError(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidStrOrBuffLen"), -1, -1);
        return SQL_ERROR;
    }
    if ((nullptr == m_cursor) || !m_cursor->IsOnRow())
    {
        m_diagnostics.PostError(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidCursorState"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        SqlCData target(in_cType);
        target.GetMetadata()->SetOctetLength(in_bufferLength);
        target.SetDataPointer(out_value);
        m_cursor->GetData(in_column, target, out_lengthOrIndicator);
    }
    catch (NoDataException&)
    {
        return SQL_NO_DATA;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::CloseCursor()
{
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_CLOSE_CURSOR);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    CloseResult();
    return SQL_SUCCESS;
}

SQLRETURN Statement::DescribeCol(EncodingType in_encoding, SQLUSMALLINT in_column, SQLPOINTER out_name,
                                 SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength,
                                 SQLSMALLINT* out_type, SQLULEN* out_size, SQLSMALLINT* out_digits,
                                 SQLSMALLINT* out_nullable)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_DESCRIBE_COL);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DSI::IColumns* columns = GetCurrentColumns();
    if ((0 == in_column) || (nullptr == columns) || (in_column > columns->GetColumnCount()))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                                -1, -1);
        return SQL_ERROR;
    }
    DSI::IColumn* column = columns->GetColumn(static_cast<uint16_t>(in_column - 1));
    varav_wstring name;
    DescriptorHelper::GetColumnName(*column, name);
    SQLLEN length = 0;
    bool isTruncated = EncodedTextWriter::Write(name, in_encoding, out_name, in_bufferLength, false, length);
    if (nullptr != out_nameLength)
    {
        *out_nameLength = EncodedTextWriter::ToSmallLength(length, isTruncated);
    }
    SqlTypeMetadata* metadata = column->GetMetadata();
    const int16_t type = metadata->GetSqlType();
    if (nullptr != out_type)
    {
        *out_type = type;
    }
    if (nullptr != out_size)
    {
        *out_size = static_cast<SQLULEN>(column->GetColumnSize());
    }
    if (nullptr != out_digits)
    {
        SQLSMALLINT digits = 0;
        if ((SQL_DECIMAL == type) || (SQL_NUMERIC == type))
        {
            digits = metadata->GetScale();
        }
        else if ((SQL_TYPE_TIME == type) || (SQL_TYPE_TIMESTAMP == type) || (SQL_TIME == type) ||
                 (SQL_TIMESTAMP == type) || (SQL_INTERVAL_SECOND == type) ||
                 (SQL_INTERVAL_DAY_TO_SECOND == type) || (SQL_INTERVAL_HOUR_TO_SECOND == type) ||
                 (SQL_INTERVAL_MINUTE_TO_SECOND == type))
        {
            digits = metadata->GetPrecision();
        }
        *out_digits = digits;
    }
    if (nullptr != out_nullable)
    {
        *out_nullable = static_cast<SQLSMALLINT>(column->IsNullable());
    }
    if (isTruncated && (nullptr != out_name))
    {
        m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                  varav_wstring("StrRightTruncWarn"), -1, -1);
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLQueryManager& Statement::GetQueryManager()
{
    if ((nullptr == m_queryManager) || (m_queryManagerFor != m_executor.Get()))
    {
        if (nullptr == m_executor.Get())
        {
            throw ErrorException(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                 -1);
        }
        m_queryManager.reset(new SQLQueryManager(
            *m_executor, m_diagnostics, [this]() -> AppDescriptor& { return GetAPD(); },
            [this]() -> ImplParamDescriptor& { return GetIPD(); }));
        m_queryManagerFor = m_executor.Get();
    }
    return *m_queryManager;
}

QueryExecutor& Statement::GetQueryExecutor()
{
    return GetQueryManager().GetQueryExecutor();
}

SQLRETURN Statement::StartExecution()
{
    QueryExecutor& executor = GetQueryExecutor();
    {
        CriticalSectionGuard apdGuard(GetAPD().GetLock());
        CriticalSectionGuard ipdGuard(GetIPD().GetLock());
        executor.Reset();
        executor.CheckExecuteErrors();
        if (executor.FindNextNeedDataParam())
        {
            m_stateId = STATE_S8;
            return SQL_NEED_DATA;
        }
    }
    return RunExecutor();
}

void Statement::LeaveNeedData()
{
    if ((nullptr != m_queryManager) && (m_queryManagerFor == m_executor.Get()))
    {
        m_queryManager->CancelOperation();
    }
    m_cursor.reset();
    // A prepared statement goes back to its prepared state, a direct one to S1.
    CloseResult();
}

SQLRETURN Statement::NumParams(SQLSMALLINT* out_count)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_NUM_PARAMS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (nullptr == m_executor.Get())
    {
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                -1);
        return SQL_ERROR;
    }
    const uint16_t count = GetQueryManager().GetNumParams();
    if (nullptr != out_count)
    {
        *out_count = static_cast<SQLSMALLINT>(count);
    }
    return SQL_SUCCESS;
}

SQLRETURN Statement::DescribeParam(SQLUSMALLINT in_number, SQLSMALLINT* out_type, SQLULEN* out_size,
                                   SQLSMALLINT* out_digits, SQLSMALLINT* out_nullable)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_DESCRIBE_PARAM);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if ((nullptr == m_executor.Get()) || (0 == in_number) || (in_number > GetQueryManager().GetNumParams()))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                                -1, -1);
        return SQL_ERROR;
    }
    ImplParamDescriptor& ipd = GetIPD();
    const SQLSMALLINT record = static_cast<SQLSMALLINT>(in_number);
    SQLSMALLINT type = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    if (ipd.HasRecord(record))
    {
        DescValue value;
        ipd.GetValue(record, SQL_DESC_CONCISE_TYPE, value);
        type = static_cast<SQLSMALLINT>(value.number);
        ipd.GetValue(record, SQL_DESC_NULLABLE, value);
        nullable = static_cast<SQLSMALLINT>(value.number);
        const bool isExact = (SQL_NUMERIC == type) || (SQL_DECIMAL == type);
        // The column size: the length of character and binary types, the precision of numbers.
        const SqlTypeMetadata* metadata = ipd.FindRecord(record)->GetMetadata();
        size = static_cast<SQLULEN>(metadata->GetColumnSize(metadata->GetLengthOrIntervalPrecision()));
        if ((SQL_TIME == type) || (SQL_TYPE_TIME == type) || (SQL_TIMESTAMP == type) ||
            (SQL_TYPE_TIMESTAMP == type) || (SQL_INTERVAL_SECOND == type) ||
            (SQL_INTERVAL_DAY_TO_SECOND == type) || (SQL_INTERVAL_HOUR_TO_SECOND == type) ||
            (SQL_INTERVAL_MINUTE_TO_SECOND == type))
        {
            ipd.GetValue(record, SQL_DESC_PRECISION, value);
            digits = static_cast<SQLSMALLINT>(value.number);
        }
        else if (isExact)
        {
            ipd.GetValue(record, SQL_DESC_SCALE, value);
            digits = static_cast<SQLSMALLINT>(value.number);
        }
    }
    if (nullptr != out_type)
    {
        *out_type = type;
    }
    if (nullptr != out_size)
    {
        *out_size = size;
    }
    if (nullptr != out_digits)
    {
        *out_digits = digits;
    }
    if (nullptr != out_nullable)
    {
        *out_nullable = nullable;
    }
    return SQL_SUCCESS;
}

SQLRETURN Statement::ParamData(SQLPOINTER* out_token)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_PARAM_DATA);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    try
    {
        QueryExecutor& executor = GetQueryExecutor();
        if ((STATE_S10 == m_stateId) && !executor.FindNextNeedDataParam())
        {
            // Every value came: the execution runs and finishes as any execution does.
            m_diagnostics.Clear();
            return m_diagnostics.AdjustReturnCode(RunExecutor());
        }
        const SQLPOINTER token = executor.GetNeedDataPtr();
        if (nullptr != out_token)
        {
            *out_token = token;
        }
        m_stateId = STATE_S9;
        return SQL_NEED_DATA;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        LeaveNeedData();
        return SQL_ERROR;
    }
}

SQLRETURN Statement::PutData(SQLPOINTER in_data, SQLLEN in_lengthOrIndicator)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_PUT_DATA);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    try
    {
        GetQueryExecutor().PutData(in_data, in_lengthOrIndicator);
        m_stateId = STATE_S10;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        LeaveNeedData();
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// ---- Results and the cursor over them ----

namespace
{

// Fields an application may not ask of a result column.
bool IsColumnAttributeField(SQLUSMALLINT in_field)
{
    switch (in_field)
    {
    case SQL_DESC_ARRAY_STATUS_PTR:
    case SQL_DESC_DATETIME_INTERVAL_PRECISION:
    case SQL_DESC_ROWS_PROCESSED_PTR:
    case SQL_DESC_DATETIME_INTERVAL_CODE:
    case SQL_DESC_ALLOC_TYPE:
        return false;
    default:
        return true;
    }
}

// The ODBC 2 column attributes that have no field of the same number.
SQLUSMALLINT MapOdbc2Field(SQLUSMALLINT in_field, SQLSMALLINT in_type)
{
    switch (in_field)
    {
    case SQL_COLUMN_COUNT:
        return SQL_DESC_COUNT;
    case SQL_COLUMN_NAME:
        return SQL_DESC_NAME;
    case SQL_COLUMN_NULLABLE:
        return SQL_DESC_NULLABLE;
    case SQL_COLUMN_LENGTH:
        return SQL_DESC_OCTET_LENGTH;
    case SQL_COLUMN_PRECISION:
        return SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(in_type) ? SQL_DESC_LENGTH : SQL_DESC_PRECISION;
    case SQL_COLUMN_SCALE:
        return SQL_DESC_SCALE;
    default:
        return in_field;
    }
}

} // namespace

DSI::IColumns* Statement::GetCurrentColumns()
{
    if ((nullptr != m_cursor) && (nullptr != m_result))
    {
        return m_result->GetSelectColumns();
    }
    if ((STATE_S3 != m_stateId) || (nullptr == m_executor.Get()) || (nullptr == m_executor->GetResults()))
    {
        return nullptr;
    }
    DSI::IResult* result = m_executor->GetResults()->GetCurrentResult();
    if ((nullptr == result) || (DSI::DSI_RESULT_SET != result->GetResultType()))
    {
        return nullptr;
    }
    return result->GetSelectColumns();
}

bool Statement::IsPastResultColumns(SQLUSMALLINT in_column, SQLULEN in_maximum)
{
    DSI::IColumns* columns = GetCurrentColumns();
    if (nullptr != columns)
    {
        // A result set, open or described: its columns, within the data source's limit.
        SQLULEN limit = columns->GetColumnCount();
        if ((0 != in_maximum) && (in_maximum <= limit))
        {
            limit = in_maximum;
        }
        return in_column > limit;
    }
    // A statement that makes no result set has no column to bind, where the data source
    // limits columns at all.
    return (nullptr != m_executor.Get()) && (0 != in_maximum);
}

void Statement::DescribePrepared()
{
    DSI::IResults* results = (nullptr == m_executor.Get()) ? nullptr : m_executor->GetResults();
    DSI::IResult* result = nullptr;
    if (nullptr != results)
    {
        // The first result is the one the next run opens.
        results->Reset();
        result = results->GetCurrentResult();
    }
    GetIRD().PopulateRecords(((nullptr != result) && (DSI::DSI_RESULT_SET == result->GetResultType()))
                                 ? result->GetSelectColumns()
                                 : nullptr);
}

void Statement::OpenResult(DSI::IResult* in_result)
{
    if (DSI::DSI_RESULT_SET == in_result->GetResultType())
    {
        m_cursor.reset(
            new ForwardOnlyCursor(in_result, m_diagnostics, m_attributes->GetValue(SQL_ATTR_MAX_ROWS),
                                  !m_connection.IsGetDataInAnyOrder(),
                                  m_connection.GetDSIConnection()->GetSqlToCBulkConverterFactory()));
        GetIRD().PopulateRecords(in_result->GetSelectColumns());
        m_stateId = STATE_S5;
    }
    else
    {
        GetIRD().PopulateRecords(nullptr);
        m_stateId = STATE_S4;
    }
    m_result = in_result;
    // Every way into S4 or S5 (an execution, a catalog function, the next result) leaves the
    // counts of the result it reached, not those of an earlier one.
    WriteDiagnosticRowCounts(in_result);
}

SQLRETURN Statement::FetchRows(SQLULEN in_rowsetSize, SQLUSMALLINT* in_rowStatus, SQLULEN* in_rowsFetched,
                               StatementStateId in_nextState)
{
    if (nullptr == m_cursor)
    {
        m_diagnostics.PostError(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidCursorState"), -1, -1);
        return SQL_ERROR;
    }
    RowsetRequest request;
    DescValue value;
    AppDescriptor& ard = GetARD();
    CriticalSectionGuard ardGuard(ard.GetLock());
    request.rowsetSize = in_rowsetSize;
    ard.GetValue(0, SQL_DESC_BIND_TYPE, value);
    request.bindType = static_cast<SQLULEN>(value.number);
    ard.GetValue(0, SQL_DESC_BIND_OFFSET_PTR, value);
    request.bindOffset = static_cast<const SQLLEN*>(value.pointer);
    request.rowStatus = in_rowStatus;
    request.rowsFetched = in_rowsFetched;
    ard.GetValue(0, SQL_DESC_COUNT, value);
    const SQLSMALLINT count = static_cast<SQLSMALLINT>(value.number);
    for (SQLSMALLINT column = 1; column <= count; ++column)
    {
        ard.GetValue(column, SQL_DESC_DATA_PTR, value);
        const SQLPOINTER data = value.pointer;
        ard.GetValue(column, SQL_DESC_OCTET_LENGTH_PTR, value);
        SQLLEN* const octetLength = static_cast<SQLLEN*>(value.pointer);
        ard.GetValue(column, SQL_DESC_INDICATOR_PTR, value);
        SQLLEN* const indicator = static_cast<SQLLEN*>(value.pointer);
        if ((nullptr == data) && (nullptr == octetLength) && (nullptr == indicator))
        {
            continue; // not bound
        }
        ColumnBinding binding = {static_cast<uint16_t>(column), 0, data, 0, octetLength, indicator};
        ard.GetValue(column, SQL_DESC_CONCISE_TYPE, value);
        binding.cType = static_cast<int16_t>(value.number);
        ard.GetValue(column, SQL_DESC_OCTET_LENGTH, value);
        binding.bufferLength = value.number;
        request.bindings.push_back(binding);
    }
    try
    {
        const SQLRETURN code = m_cursor->FetchRowset(request);
        // A fetch that answers, past the end included, leaves the cursor positioned.
        m_stateId = in_nextState;
        return code;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

SQLRETURN Statement::FetchScroll(SQLSMALLINT in_orientation, SQLLEN)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_FETCH_SCROLL);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (SQL_FETCH_NEXT != in_orientation)
    {
        // The cursor only moves forward.
        m_diagnostics.PostError(DIAG_FETCH_TYPE_OUT_OF_RANGE, ODBC_COMPONENT_ID,
                                varav_wstring("FetchTypeNotSupported"), -1, -1);
        return SQL_ERROR;
    }
    DescValue value;
    GetARD().GetValue(0, SQL_DESC_ARRAY_SIZE, value);
    const SQLULEN rowsetSize = static_cast<SQLULEN>(value.number);
    GetIRD().GetValue(0, SQL_DESC_ARRAY_STATUS_PTR, value);
    SQLUSMALLINT* const rowStatus = static_cast<SQLUSMALLINT*>(value.pointer);
    GetIRD().GetValue(0, SQL_DESC_ROWS_PROCESSED_PTR, value);
    return FetchRows(rowsetSize, rowStatus, static_cast<SQLULEN*>(value.pointer), STATE_S6);
}

SQLRETURN Statement::ExtendedFetch(SQLUSMALLINT in_orientation, SQLLEN, SQLULEN* out_rowCount,
                                   SQLUSMALLINT* out_rowStatus)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_EXTENDED_FETCH);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (SQL_FETCH_NEXT != in_orientation)
    {
        m_diagnostics.PostError(DIAG_FETCH_TYPE_OUT_OF_RANGE, ODBC_COMPONENT_ID,
                                varav_wstring("FetchTypeNotSupported"), -1, -1);
        return SQL_ERROR;
    }
    SQLULEN fetched = 0;
    const SQLRETURN code =
        FetchRows(m_attributes->GetValue(SQL_ROWSET_SIZE), out_rowStatus, &fetched, STATE_S7);
    if (nullptr != out_rowCount)
    {
        *out_rowCount = fetched;
    }
    return code;
}

SQLRETURN Statement::ColAttribute(EncodingType in_encoding, SQLUSMALLINT in_column, SQLUSMALLINT in_field,
                                  SQLPOINTER out_text, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                                  SQLLEN* out_number)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_COL_ATTRIBUTE);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DSI::IColumns* columns = GetCurrentColumns();
    const SQLSMALLINT count = (nullptr == columns) ? 0 : static_cast<SQLSMALLINT>(columns->GetColumnCount());
    if ((SQL_DESC_COUNT == in_field) || (SQL_COLUMN_COUNT == in_field))
    {
        if (nullptr != out_number)
        {
            *out_number = count;
        }
        if (nullptr != out_length)
        {
            *out_length = 4;
        }
        return SQL_SUCCESS;
    }
    if ((STATE_S2 == m_stateId) || (STATE_S4 == m_stateId))
    {
        // Only the count describes a statement without a result set.
        m_diagnostics.PostError(DIAG_PREP_STMT_NOT_CURSOR_SPEC, ODBC_COMPONENT_ID,
                                varav_wstring("PreparedStmtNotCursorSpec"), -1, -1);
        return SQL_ERROR;
    }
    if (!IsColumnAttributeField(in_field))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidColAttrFieldIdent"), -1, -1);
        return SQL_ERROR;
    }
    if ((0 == in_column) || (in_column > count))
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"),
                                -1, -1);
        return SQL_ERROR;
    }
    DSI::IColumn* column = columns->GetColumn(static_cast<uint16_t>(in_column - 1));
    const SQLSMALLINT type = column->GetMetadata()->GetSqlType();
    SQLUSMALLINT field = MapOdbc2Field(in_field, type);
    if ((SQL_DESC_LENGTH == field) && SqlDataTypeUtilities::GetInstance().IsApproximateNumericType(type))
    {
        field = SQL_DESC_PRECISION;
    }
    else if ((SQL_DESC_OCTET_LENGTH == field) && ((SQL_DECIMAL == type) || (SQL_NUMERIC == type)))
    {
        field = SQL_DESC_DISPLAY_SIZE;
    }
    const DescriptorFieldInfo* info = DescriptorFieldTable::Find(static_cast<SQLSMALLINT>(field));
    if ((nullptr == info) || (DESC_FIELD_POINTER == info->type) || info->isHeader)
    {
        m_diagnostics.PostError(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidDescFieldIdent"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        DescValue value;
        ImplRowDescriptor::GetRecordField(*column, static_cast<SQLSMALLINT>(field), value);
        SQLSMALLINT length = 4;
        if (DESC_FIELD_STRING == info->type)
        {
            SQLLEN fullLength = 0;
            bool isTruncated = EncodedTextWriter::Write(value.text, in_encoding, out_text, in_bufferLength,
                                                        true, fullLength);
            length = EncodedTextWriter::ToSmallLength(fullLength, isTruncated);
            if (isTruncated && (nullptr != out_text))
            {
                m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                          varav_wstring("StrRightTruncWarn"), -1, -1);
            }
        }
        else if (nullptr != out_number)
        {
            *out_number = value.number;
        }
        if (nullptr != out_length)
        {
            *out_length = length;
        }
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::MoreResults()
{
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    {
        CriticalSectionGuard guard(m_lock);
        const SQLRETURN stateCode = CheckState(OP_MORE_RESULTS);
        if (SQL_SUCCESS != stateCode)
        {
            return stateCode;
        }
    }
    // Outside the statement lock: the connection's lock comes first.
    if (!m_connection.BeginStatementTransaction(m_diagnostics))
    {
        return SQL_ERROR;
    }
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_MORE_RESULTS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    DSI::IResults* results = (nullptr == m_executor.Get()) ? nullptr : m_executor->GetResults();
    if (nullptr == results)
    {
        // A catalog result is the only one: it closes, as a last result does.
        if (nullptr != m_catalogQuery)
        {
            CloseResult();
        }
        return SQL_NO_DATA;
    }
    const bool wasCursor = (nullptr != m_cursor);
    try
    {
        if (wasCursor)
        {
            m_cursor.reset();
            m_result->CloseCursor();
        }
        GetIRD().PopulateRecords(nullptr);
        m_result = nullptr;
        DSI::IResult* next = results->Next() ? results->GetCurrentResult() : nullptr;
        if (nullptr == next)
        {
            if (m_isPrepared)
            {
                m_stateId = wasCursor ? STATE_S3 : STATE_S2;
                DescribePrepared();
            }
            else
            {
                m_executor = AutoPtr<DSI::IQueryExecutor>();
                m_stateId = STATE_S1;
            }
            return SQL_NO_DATA;
        }
        OpenResult(next);
    }
    catch (ErrorException& e)
    {
        m_cursor.reset();
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

void Statement::EndTransaction(SQLSMALLINT, SQLUSMALLINT in_behavior, bool in_isEndedByDataStore)
{
    CriticalSectionGuard guard(m_lock);
    if ((STATE_S1 == m_stateId) || (STATE_S8 <= m_stateId))
    {
        return;
    }
    if (SQL_CB_DELETE == in_behavior)
    {
        // Prepared statements go too.
        m_cursor.reset();
        DropResult();
        return;
    }
    if ((SQL_CB_CLOSE == in_behavior) && in_isEndedByDataStore)
    {
        // The data store ended the transaction while a statement ran: open cursors close, and
        // each statement stays executed (S4); counts stay as they are.
        if (nullptr != m_cursor)
        {
            m_cursor.reset();
            m_result->CloseCursor();
            GetIRD().PopulateRecords(nullptr);
            m_attributes->RevertToSavedSettings();
            m_stateId = STATE_S4;
        }
        return;
    }
    if ((SQL_CB_CLOSE == in_behavior) && (STATE_S2 != m_stateId) && (STATE_S3 != m_stateId))
    {
        CloseResult();
    }
}

} // namespace ODBC
} // namespace Varav
