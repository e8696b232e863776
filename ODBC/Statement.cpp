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
#include "ODBC/HandleCall.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/QueryExecutor.h"
#include "ODBC/SQLQueryManager.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/StepUtilities.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <chrono>
#include <climits>
#include <limits>
#include <cstring>
#include <string>
#include <thread>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// The refusal of an application buffer type this driver does not know (HY003), naming the type.
ErrorException Statement::UnknownCTypeError(SQLSMALLINT in_cType)
{
    return ErrorException(DIAG_INVALID_APP_BUFFER_TYPE, ODBC_COMPONENT_ID,
                          varav_wstring("SqlCTypeNotSupported"),
                          std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_cType))), -1, -1);
}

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
    // No call is inside the statement any more (a free waits for them, a disconnect refuses
    // while one runs), and its task mutex is not taken here: the disconnect that deletes it
    // holds the connection lock, which a call takes after the task mutex. Work still running on
    // a worker is told to stop and waited for: nothing is freed under it.
    CancelRunningWork();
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
        throw InvalidParameterNumber();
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

SQLRETURN Statement::SQLCancel(const HandleCall& in_call)
{
    // A harness that follows the driver through its steps may hold the cancel here: it has
    // arrived on the statement.
    StepUtilities::SendStepMessage("CancelArrived");
    // The cancel's entry orders it among the calls on the statement: it cancels calls that
    // entered before it, and a call that enters after it is none of its business.
    const uint64_t cancelEntry = in_call.GetEntry();
    CriticalSection& taskMutex = GetTaskMutex();
    {
        CriticalSectionGuard cancelGuard(m_cancelLock);
        // A call that entered before the cancel and begins its work later ends as it begins.
        if (m_cancelEntry < cancelEntry)
        {
            m_cancelEntry = cancelEntry;
        }
        if (m_isCancelable)
        {
            // A call of a need-data phase whose execution entered before this cancel goes on in
            // a phase that this cancel ends, even when the call entered after it.
            const bool isInPhaseBeforeCancel =
                (0 != m_workNeedDataEntry) && (m_workNeedDataEntry < cancelEntry);
            if ((cancelEntry < m_workEntry) && !isInPhaseBeforeCancel)
            {
                // The work of a call made after this cancel: nothing of this cancel's to stop.
                return SQL_SUCCESS;
            }
            m_isCanceled = true;
            // The records of an asynchronous call wait for the call made again, which returns
            // the call's end (SQL_ERROR with HY008 when the cancel stopped it) with its records:
            // so between the two the application reads none of the cancelled call's records,
            // however soon its worker ends. They are set aside, and what the worker posts from
            // now on goes there too.
            if (m_isWorkPosted)
            {
                m_diagnostics.SetAside(m_worker);
            }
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
        // Nothing cancelable runs. The statement's functions take the task mutex as they begin
        // (one run here holds it until it returns), and nothing else takes it while a call is
        // inside the statement: another thread holding it is inside a call that this cancel
        // meets, before its cancelable work (which the entry above ends as it begins) or after
        // it, or a call of a need-data phase that began before the cancel, which it ends. The
        // cancel waits for nothing: a need-data phase that such a call leads into or goes on in
        // is the holder's to end as it lets the mutex go (UnlockTask), which it does under the
        // cancel lock, so that it sees this cancel's entry whenever the try fails.
        if (!taskMutex.TryLock())
        {
            return SQL_SUCCESS;
        }
    }
    SQLRETURN code = SQL_SUCCESS;
    try
    {
        code = CancelAlone(in_call);
    }
    catch (...)
    {
        UnlockTask();
        throw;
    }
    // A call that entered before the cancel and has let the task mutex go, but not left the
    // statement, may have led into a need-data phase, and calls that entered after the cancel
    // may have gone on in a phase begun before it: such a phase ends here.
    UnlockTask();
    return code;
}

void Statement::UnlockTask()
{
    {
        CriticalSectionGuard cancelGuard(m_cancelLock);
        if (!IsNeedDataCancelled())
        {
            GetTaskMutex().Unlock();
            return;
        }
    }
    // Still holding the task mutex, no work runs and no other phase can begin: a cancel that
    // comes from here on finds nothing left to end.
    EndCancelledNeedData();
    GetTaskMutex().Unlock();
}

bool Statement::IsNeedDataCancelled() const
{
    // Posted work may still run on its worker with the phase it entered: the poll that collects
    // it, or a cancel once it is done, ends the phase.
    return IsNeedingData() && !m_isCancelable && (m_needDataEntry < m_cancelEntry);
}

void Statement::EndCancelledNeedData()
{
    try
    {
        CriticalSectionGuard guard(m_lock);
        if (IsNeedingData())
        {
            LeaveNeedData();
        }
    }
    catch (...)
    {
        EntryPointFrame::LogCaughtText("SQLCancel", CaughtExceptionText::Get());
    }
}

void Statement::BeginNeedData()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    m_needDataEntry = m_workEntry;
    m_stateId = STATE_S8;
}

void Statement::GoOnInNeedData(StatementStateId in_state)
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    m_stateId = in_state;
}

SQLRETURN Statement::CancelAlone(const HandleCall& in_call)
{
    // An ODBC 3 application's records stay: a cancel from another thread that finds no call on
    // the statement may meet one that has left it and not returned yet, whose records the
    // application is about to read. An ODBC 2 application's cancel is a close, which clears them.
    const bool isOdbc3 = m_diagnostics.IsAtLeastODBCVersion(SQL_OV_ODBC3);
    {
        // A call that entered the statement after this cancel may have ended before it took the
        // task mutex: its records are as whole as those of one still inside. The look and what
        // follows happen under the map's lock, which a call takes to enter: one that comes later
        // starts its records afresh after the cancel has cleared them, and waits for the task
        // mutex before it changes anything.
        CriticalSectionGuard mapGuard(Driver::GetDriver()->GetStatementMap().GetLock());
        if (!in_call.HasBeenAlone())
        {
            return SQL_SUCCESS;
        }
        if (nullptr != GetTask())
        {
            // A finished asynchronous call not yet collected keeps its result, and its records
            // wait for the poll that collects it.
            m_diagnostics.SetAside(std::thread::id());
            return SQL_SUCCESS;
        }
        if (!isOdbc3)
        {
            m_diagnostics.Clear();
        }
    }
    // No call runs in the statement (its lock is held at most briefly), and the task mutex keeps
    // the statement's calls from changing anything until the cancel is done.
    CriticalSectionGuard guard(m_lock);
    if (IsNeedingData())
    {
        // Back where the execution began; the values sent so far are dropped.
        LeaveNeedData();
    }
    else if (!isOdbc3 && ((STATE_S5 == m_stateId) || (STATE_S6 == m_stateId) || (STATE_S7 == m_stateId)))
    {
        // ODBC 2: a cancel with nothing running closes the cursor.
        m_diagnostics.PostWarning(DIAG_CANCEL_TREATED_AS_CLOSE, ODBC_COMPONENT_ID,
                                  varav_wstring("CancelTreatedAsCloseWarn"), -1, -1);
        CloseResult();
    }
    // Of an ODBC 3 application the warnings left are an earlier call's, not the cancel's.
    return isOdbc3 ? SQL_SUCCESS : m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

void Statement::BeginCancelableWork(const HandleCall& in_call, bool in_isPosted)
{
    // A harness may hold the call here: it has begun, and its work has not; a cancel that
    // arrives now ends it as its work begins.
    StepUtilities::SendStepMessage("CancelableWorkBegins");
    const uint64_t entry = in_call.GetEntry();
    // The state changes only under the task mutex, which this call holds.
    const bool isInNeedData = IsNeedingData();
    bool isCanceled = false;
    {
        // The data-store statement is made with the statement and lives as long: a cancel
        // always finds it.
        CriticalSectionGuard cancelGuard(m_cancelLock);
        if (m_cancelEntry <= entry)
        {
            if (m_isCanceled)
            {
                m_isCanceled = false;
                if (nullptr != m_dsiStatement.Get())
                {
                    m_dsiStatement->ClearCancel();
                }
            }
            m_isCancelable = true;
            m_isWorkPosted = in_isPosted;
            m_worker = std::thread::id();
            m_workEntry = entry;
            m_workNeedDataEntry = isInNeedData ? m_needDataEntry : 0;
        }
        else
        {
            isCanceled = true;
        }
    }
    if (!isCanceled)
    {
        // A harness may hold the call here: its work has begun, and a cancel reaches it.
        StepUtilities::SendStepMessage("CancelableWorkRuns");
        return;
    }
    // A cancel arrived after this call entered the statement, while the call made its way here
    // (to the task mutex, reading its arguments): it found nothing running and left the call to
    // end here, as running work ends. Nothing of the work has begun; a need-data phase ends as
    // the cancel would have ended it.
    if (IsNeedingData())
    {
        CriticalSectionGuard guard(m_lock);
        LeaveNeedData();
    }
    throw DSI::OperationCanceledException(ODBC_COMPONENT_ID, varav_wstring("OperationCanceled"));
}

void Statement::EndCancelableWork()
{
    {
        CriticalSectionGuard cancelGuard(m_cancelLock);
        m_isCancelable = false;
        if (m_isWorkPosted)
        {
            // The worker posts nothing more; what a cancel set aside stays there until collected.
            m_diagnostics.EndDiversion();
            m_isWorkPosted = false;
            m_worker = std::thread::id();
        }
    }
    // A harness may hold the call here: no cancel reaches its work any more, and it has not
    // returned yet.
    StepUtilities::SendStepMessage("CancelableWorkEnded");
}

void Statement::CheckAndThrowCanceledOperation()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    if (m_isCancelable && m_isCanceled)
    {
        throw DSI::OperationCanceledException(ODBC_COMPONENT_ID, varav_wstring("OperationCanceled"));
    }
}

void Statement::CheckAndThrowCanceledNeedData()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    if ((m_isCancelable && m_isCanceled) || (m_needDataEntry < m_cancelEntry))
    {
        throw DSI::OperationCanceledException(ODBC_COMPONENT_ID, varav_wstring("OperationCanceled"));
    }
}

void Statement::EnterWorker()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    m_worker = std::this_thread::get_id();
    if (m_isCanceled && m_isCancelable)
    {
        // Cancelled before it started: even the cancel's record goes aside.
        m_diagnostics.DivertWorker(m_worker);
        throw DSI::OperationCanceledException(ODBC_COMPONENT_ID, varav_wstring("OperationCanceled"));
    }
}

void Statement::CollectPostedWork()
{
    m_diagnostics.TakeBackHeld();
    // A harness may hold the poll here: it has its call's records and has not returned yet.
    StepUtilities::SendStepMessage("PostedWorkCollected");
}

bool Statement::IsInCancelableFunction()
{
    CriticalSectionGuard cancelGuard(m_cancelLock);
    return m_isCancelable;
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
    GetTaskMutex().Lock();
    const bool isPending = (nullptr != GetTask());
    UnlockTask();
    return isPending;
}

uint32_t Statement::CountCallsInside()
{
    Driver* driver = Driver::GetDriver();
    uint32_t calls = driver->GetStatementMap().GetCalls(m_handle);
    for (AppDescriptor* descriptor : {static_cast<AppDescriptor*>(m_implicitARD.get()),
                                      static_cast<AppDescriptor*>(m_implicitAPD.get())})
    {
        calls += driver->GetAppDescriptorMap().GetCalls(descriptor->GetHandle());
    }
    for (Descriptor* descriptor : {static_cast<Descriptor*>(m_implicitIRD.get()),
                                   static_cast<Descriptor*>(m_implicitIPD.get())})
    {
        calls += driver->GetImplDescriptorMap().GetCalls(descriptor->GetHandle());
    }
    return calls;
}

void Statement::SetRetired(bool in_isRetired)
{
    Driver* driver = Driver::GetDriver();
    driver->GetStatementMap().SetRetired(m_handle, in_isRetired);
    driver->GetAppDescriptorMap().SetRetired(m_implicitARD->GetHandle(), in_isRetired);
    driver->GetAppDescriptorMap().SetRetired(m_implicitAPD->GetHandle(), in_isRetired);
    driver->GetImplDescriptorMap().SetRetired(m_implicitIRD->GetHandle(), in_isRetired);
    driver->GetImplDescriptorMap().SetRetired(m_implicitIPD->GetHandle(), in_isRetired);
}

bool Statement::IsBusyOutsideCalls()
{
    CriticalSection& taskMutex = GetTaskMutex();
    if (!taskMutex.TryLock())
    {
        return true;
    }
    ODBCTaskBase* task = GetTask();
    const bool isRunning = (nullptr != task) && !task->IsFinished();
    taskMutex.Unlock();
    return isRunning || IsNeedingData();
}

bool Statement::RetireAndWaitForOtherCalls()
{
    Driver* driver = Driver::GetDriver();
    {
        CriticalSectionGuard statementMapGuard(driver->GetStatementMap().GetLock());
        CriticalSectionGuard appMapGuard(driver->GetAppDescriptorMap().GetLock());
        CriticalSectionGuard implMapGuard(driver->GetImplDescriptorMap().GetLock());
        if (driver->GetStatementMap().IsRetired(m_handle))
        {
            // Another thread frees it already (and waits for this call to end).
            return false;
        }
        SetRetired(true);
    }
    // The freeing call itself is the one left inside. Work that other calls begin meanwhile is
    // told to stop too.
    for (;; std::this_thread::sleep_for(std::chrono::milliseconds(1)))
    {
        CancelRunningWork();
        {
            CriticalSectionGuard statementMapGuard(driver->GetStatementMap().GetLock());
            CriticalSectionGuard appMapGuard(driver->GetAppDescriptorMap().GetLock());
            CriticalSectionGuard implMapGuard(driver->GetImplDescriptorMap().GetLock());
            if (CountCallsInside() <= 1)
            {
                return true;
            }
        }
    }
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

} // namespace ODBC
} // namespace Varav
