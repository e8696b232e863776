/*
 * Implements the part of an ODBC connection handle that answers information, function, attribute,
 * native SQL and cancel calls on top of a data-store connection. The public SQL functions clear
 * the diagnostics, check the connection state under the connection lock and then delegate to
 * helpers, which report refusals by throwing; the public function turns those into diagnostic
 * records and a return code. Attributes are routed by a static table either to values kept here or
 * to properties of the data store, and accepted changes are announced to the statements.
 * SQLCancelHandle stands apart: it uses its own lock, so that it can run while another thread is
 * busy inside the connection.
 */
#include "ODBC/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIEnvProperties.h"
#include "DSI/DSIXmlMessageReader.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AttributeLogNames.h"
#include "ODBC/ExplicitAppDescriptor.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ConnectionSettings.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/ITransactionHost.h"
#include "ODBC/Statement.h"
#include "ODBC/StatementAttributes.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

varav_wstring Decimal(SQLINTEGER in_number)
{
    return NumberConverter::ConvertInt32ToWString(in_number);
}

// Where a connection attribute lives and what it holds.
struct ConnectionAttributeInfo
{
    SQLINTEGER m_attribute;
    // Decides which kind of AttributeData MakeValue builds when the attribute is set.
    AttributeType m_type;
    // SetConnectionAttribute refuses such an attribute before anything is stored.
    bool m_isReadOnly;
    // Kept by the ODBC layer rather than handed to the data-store connection.
    bool m_isOdbcLayer;
};

// A number listed here is treated as a connection attribute even if the statement table has it
// too. A row that is neither read-only nor kept by the ODBC layer also needs a mapping in
// DSIConnProperties, because SetConnectionAttribute throws UnknownAttribute without one.
const ConnectionAttributeInfo CONNECTION_ATTRIBUTES[] = {
    {SQL_ATTR_ASYNC_ENABLE, ATTR_UINT_NATIVE, false, true},
    {SQL_ATTR_ACCESS_MODE, ATTR_UINT32, false, false},
    {SQL_ATTR_AUTOCOMMIT, ATTR_UINT32, false, false},
    {SQL_ATTR_LOGIN_TIMEOUT, ATTR_UINT32, false, false},
    {SQL_ATTR_TXN_ISOLATION, ATTR_UINT32, false, false},
    {SQL_ATTR_CURRENT_CATALOG, ATTR_WSTRING, false, false},
    {SQL_ATTR_QUIET_MODE, ATTR_UINT_NATIVE, false, false},
    {SQL_ATTR_PACKET_SIZE, ATTR_UINT32, false, false},
    {SQL_ATTR_CONNECTION_TIMEOUT, ATTR_UINT32, false, false},
    {SQL_ATTR_ANSI_APP, ATTR_INT32, false, false},
    {SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, ATTR_UINT32, false, true},
    {SQL_ATTR_CONNECTION_DEAD, ATTR_UINT32, true, false},
    {SQL_ATTR_AUTO_IPD, ATTR_UINT32, true, false},
    {SQL_ATTR_METADATA_ID, ATTR_UINT32, false, true},
};

// Returns null for a number outside the table, which callers take as a sign to try statement
// attributes or the store's custom properties. The result points into the static table and stays
// valid.
const ConnectionAttributeInfo* FindConnectionAttribute(SQLINTEGER in_attribute)
{
    for (const ConnectionAttributeInfo& info : CONNECTION_ATTRIBUTES)
    {
        if (info.m_attribute == in_attribute)
        {
            return &info;
        }
    }
    return nullptr;
}

// A statement attribute an application may set on a connection as a default for its
// statements: the statement table's, as long as the number is no connection attribute itself.
const StatementAttributeInfo* FindStatementAttribute(SQLINTEGER in_attribute)
{
    return (nullptr != FindConnectionAttribute(in_attribute))
               ? nullptr
               : StatementAttributesInfo::FindOnConnection(in_attribute);
}

// Statement defaults are held native-sized, so SQLGetConnectAttr later writes them back at pointer
// width.
AttributeType StatementAttributeType(const StatementAttributeInfo& in_info)
{
    return in_info.isPointer ? ATTR_POINTER : ATTR_UINT_NATIVE;
}

// Builds a fresh value for Keep, SetProperty or SetCustomProperty. ODBC passes integers inside the
// pointer argument itself, so in_value is reinterpreted as a number and not dereferenced; text
// arrives separately in in_text. The narrowing casts keep the low bits: 0x100000001 stored as
// ATTR_UINT32 becomes 1.
AttributeData* MakeValue(AttributeType in_type, SQLPOINTER in_value, const varav_wstring* in_text)
{
    const SQLULEN number = reinterpret_cast<SQLULEN>(in_value);
    switch (in_type)
    {
    case ATTR_WSTRING:
        // The throw happens while the setter's argument is still being built, so the old value
        // stays in place.
        if (nullptr == in_text)
        {
            throw ErrorException(DIAG_INVALID_USE_OF_NULL_PTR, 1, varav_wstring(L"InvalidNullParam"),
                                 std::vector<varav_wstring>());
        }
        return AttributeData::MakeNewWStringAttributeData(*in_text);
    case ATTR_INT32:
        return AttributeData::MakeNewInt32AttributeData(static_cast<int32_t>(number));
    case ATTR_UINT32:
        return AttributeData::MakeNewUInt32AttributeData(static_cast<uint32_t>(number));
    case ATTR_INT16:
        return AttributeData::MakeNewInt16AttributeData(static_cast<int16_t>(number));
    case ATTR_UINT16:
        return AttributeData::MakeNewUInt16AttributeData(static_cast<uint16_t>(number));
    case ATTR_INT_NATIVE:
        return AttributeData::MakeNewIntNativeAttributeData(static_cast<SQLLEN>(number));
    case ATTR_POINTER:
        return AttributeData::MakeNewPointerAttributeData(number);
    // ATTR_UINT_NATIVE lands here, along with types that have no case of their own.
    default:
        return AttributeData::MakeNewUIntNativeAttributeData(number);
    }
}

// Connection attributes the DataDirect driver manager sets on its drivers.
const SQLINTEGER ATTR_DATADIRECT_1041 = 1041;
const SQLINTEGER ATTR_DATADIRECT_1042 = 1042;

// Information types that only a driver manager answers, or that have no value at all.
bool IsManagerInfoType(SQLUSMALLINT in_infoType)
{
    switch (in_infoType)
    {
    case SQL_DRIVER_HDBC:
    case SQL_DRIVER_HENV:
    case SQL_DRIVER_HSTMT:
    case SQL_ODBC_VER:
    case SQL_DRIVER_HLIB:
    case SQL_DRIVER_HDESC:
    case SQL_DM_VER:
    case 10024: // SQL_DRIVER_AWARE_POOLING_SUPPORTED
    case 10025: // SQL_ASYNC_NOTIFICATION
        return true;
    default:
        return false;
    }
}

} // namespace

// Posts the error and hands back SQL_ERROR, so that a public function can refuse a call in a
// single return statement.
SQLRETURN Connection::Fail(DiagManager& io_diagnostics, DiagState in_state, const wchar_t* in_key,
                             const std::vector<varav_wstring>& in_params)
{
    io_diagnostics.PostError(in_state, 1, in_key, in_params, -1, -1);
    return SQL_ERROR;
}

// Counterpart of Fail for helpers that cannot return a code; SQLGetConnectAttr and
// SQLSetConnectAttr catch the exception and post it. It must not return normally, because
// GetAttributeValue ends with a call to it and has no value to return after that.
void Connection::Throw(DiagState in_state, const wchar_t* in_key, const std::vector<varav_wstring>& in_params)
{
    throw ErrorException(in_state, 1, varav_wstring(in_key), in_params);
}

// The value as an unsigned number, whatever integer type it has.
SQLULEN Connection::AsNumber(const AttributeData& in_value)
{
    switch (in_value.GetType())
    {
    case ATTR_INT16:
        // Negative numbers are sign-extended, so casting the result back to 16 or 32 bits restores
        // them: -1 becomes all one bits here and is 0xFFFF again in SQLGetInfo.
        return static_cast<SQLULEN>(in_value.GetInt16Value());
    case ATTR_UINT16:
        return in_value.GetUInt16Value();
    case ATTR_INT32:
        // The step through SQLLEN spells out the sign extension to native width before the value
        // becomes unsigned.
        return static_cast<SQLULEN>(static_cast<SQLLEN>(in_value.GetInt32Value()));
    case ATTR_UINT32:
        return in_value.GetUInt32Value();
    case ATTR_INT_NATIVE:
        return static_cast<SQLULEN>(in_value.GetIntNativeValue());
    case ATTR_POINTER:
        return in_value.GetPointerValue();
    case ATTR_UINT_NATIVE:
        return in_value.GetUIntNativeValue();
    default:
        // Text and other non-integer types read as 0, so callers that may meet text check the type
        // first.
        return 0;
    }
}

// Opens the stretch of work during which SQLCancelHandle passes a cancel on to the data store. A
// cancel still marked as pending is cleared first, so that it cannot stop the work about to begin.
Connection::CancelableSection::CancelableSection(Connection& io_connection) : m_connection(io_connection)
{
    CriticalSectionGuard guard(m_connection.m_cancelLock);
    if (m_connection.m_isCancelPending)
    {
        m_connection.m_dsiConnection->ClearCancel();
        m_connection.m_isCancelPending = false;
    }
    m_connection.m_isCancelable = true;
}

// Closes the section under the same lock SQLCancelHandle takes. After the flag drops no further
// cancel reaches the store, and one that came in during the section is cleared, so it does not
// carry over to the next function.
Connection::CancelableSection::~CancelableSection()
{
    CriticalSectionGuard guard(m_connection.m_cancelLock);
    m_connection.m_isCancelable = false;
    if (m_connection.m_isCancelPending)
    {
        m_connection.m_dsiConnection->ClearCancel();
        m_connection.m_isCancelPending = false;
    }
}

// Gives the transaction manager access to the store connection, the environment and the statements
// without tying it to the Connection class. It holds only a reference, so it must not be used once
// the connection is gone.
class Connection::TransactionHost : public ITransactionHost
{
public:
    explicit TransactionHost(Connection& in_connection) : m_connection(in_connection) {}

    DSI::IConnection& GetDSIConnection() override { return *m_connection.m_dsiConnection; }
    bool IsTransactionsSupported() override { return m_connection.IsTransactionsSupported(); }
    // The environment counts its connections' open transactions.
    void BeginEnvironmentTransaction() override
    {
        // Only the text "Y" lets other connections have transactions open at the same time. A
        // missing value, a value of another type or "N" gives false.
        AttributeData* multiple = m_connection.FindInfo(SQL_MULTIPLE_ACTIVE_TXN);
        const bool allowsOthers = (nullptr != multiple) && (ATTR_WSTRING == multiple->GetType()) &&
                                  (varav_wstring("Y") == multiple->GetWStringValue());
        m_connection.m_environment.BeginTransaction(allowsOthers);
    }
    void FinishEnvironmentTransaction() override { m_connection.m_environment.FinishTransaction(); }
    void EndStatementTransactions(SQLSMALLINT in_completionType, bool in_flag) override
    {
        m_connection.EndStatementTransactions(in_completionType, in_flag);
    }

private:
    Connection& m_connection;
};

// Takes over the store connection, which must not be null because the body uses it at once. The
// driver singleton must already exist, since the diagnostics take their message source from it.
Connection::Connection(Environment& in_environment, AutoPtr<DSI::IConnection> in_dsiConnection,
                       SQLUINTEGER in_odbcVersion, AutoPtr<ICredentials> in_credentials)
    : m_environment(in_environment), m_credentials(std::move(in_credentials)),
      m_dsiConnection(std::move(in_dsiConnection)),
      m_diagnostics(DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource()), m_isConnected(false),
      m_isNeedData(false), m_isDelayedAutocommitOff(false), m_isCancelable(false), m_isCancelPending(false),
      m_odbcVersion(in_odbcVersion), m_attributes(*this, &m_diagnostics)
{
    m_diagnostics.SetODBCVersion(in_odbcVersion);
    // Warnings raised by the store go straight into this connection's diagnostics, which is why
    // functions that call the store finish with AdjustReturnCode.
    m_dsiConnection->RegisterWarningListener(&m_diagnostics);
    // The host has to exist before the manager, which is constructed with a reference to it.
    m_transactionHost.reset(new TransactionHost(*this));
    m_transactions.reset(new ConnectionTransactionManager(*m_transactionHost));
    // The data store reports the transactions it begins or ends itself.
    m_dsiConnection->RegisterTransactionStateListener(m_transactions.get());
    // These defaults must be present from the start: IsAsyncEnabled and IsStatementAsyncEnabled
    // dereference what Find returns without a null check.
    m_attributes.Keep(SQL_ATTR_ASYNC_ENABLE,
                      AttributeData::MakeNewUIntNativeAttributeData(SQL_ASYNC_ENABLE_OFF));
    m_attributes.Keep(SQL_ATTR_METADATA_ID, AttributeData::MakeNewUInt32AttributeData(SQL_FALSE));
    m_attributes.Keep(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE,
                      AttributeData::MakeNewUInt32AttributeData(SQL_ASYNC_DBC_ENABLE_OFF));
    AddFixedInfo();
}

// Tears down in order: the running task first, then the store's link to the transaction manager,
// then statements and descriptors, while the members they may rely on still exist.
Connection::~Connection()
{
    ReleaseTask();
    // The manager is destroyed with this object, so the store must stop reporting to it
    // beforehand.
    m_dsiConnection->RegisterTransactionStateListener(nullptr);
    DeleteAllStatements();
    DeleteAllDescriptors();
    // The map owns its raw pointers. Values that FindInfo fetches from the driver, the environment
    // or the store connection are not in it and are not deleted here.
    for (auto& entry : m_info)
    {
        delete entry.second;
    }
}

// Fills in information values that do not come from a store property. FindInfo consults this map
// last, so a property mapped to the same type wins. The type chosen for each value matters,
// because SQLGetInfo derives the written width from it: two bytes for the 16-bit values, four for
// the 32-bit ones.
void Connection::AddFixedInfo()
{
    m_info[SQL_NEED_LONG_DATA_LEN] = AttributeData::MakeNewWStringAttributeData(varav_wstring("N"));
    m_info[SQL_SCROLL_OPTIONS] = AttributeData::MakeNewUInt32AttributeData(SQL_SO_FORWARD_ONLY);
    m_info[SQL_FETCH_DIRECTION] = AttributeData::MakeNewInt32AttributeData(SQL_FD_FETCH_NEXT);
    m_info[SQL_LOCK_TYPES] = AttributeData::MakeNewInt32AttributeData(SQL_LCK_UNLOCK);
    m_info[SQL_ODBC_API_CONFORMANCE] = AttributeData::MakeNewInt16AttributeData(SQL_OAC_LEVEL2);
    m_info[SQL_POS_OPERATIONS] = AttributeData::MakeNewInt32AttributeData(0);
    m_info[SQL_POSITIONED_STATEMENTS] = AttributeData::MakeNewInt32AttributeData(0);
    m_info[SQL_SCROLL_CONCURRENCY] = AttributeData::MakeNewInt32AttributeData(3);
    m_info[SQL_STATIC_SENSITIVITY] = AttributeData::MakeNewInt32AttributeData(3);
    m_info[SQL_ODBC_SAG_CLI_CONFORMANCE] = AttributeData::MakeNewInt16AttributeData(SQL_OSCC_NOT_COMPLIANT);
    // Any column in any order only when the data store allows it.
    bool isAnyOrder = false;
    try
    {
        AttributeData* property =
            DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(static_cast<DSI::DSIDriverPropertyKey>(12));
        // Only the number 1 switches this on; a missing property, 0 or 2 leaves it off. A driver
        // that throws for the key is treated the same way.
        isAnyOrder = (nullptr != property) && (1 == static_cast<int16_t>(AsNumber(*property)));
    }
    catch (ErrorException&)
    {
        isAnyOrder = false;
    }
    // As the cursor reads: never on a rowset of several rows (HY109), and any column in any
    // order, bound ones included, only when the data store allows it.
    m_isGetDataInAnyOrder = isAnyOrder;
    // Built from the same flag that IsGetDataInAnyOrder returns, so what applications are told and
    // what statements do agree. When allowed, the mask is 1 | 2 | 8 = 11.
    m_info[SQL_GETDATA_EXTENSIONS] = AttributeData::MakeNewUInt32AttributeData(
        isAnyOrder ? (SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND) : 0);
}

// Takes the connection lock for callers that do not hold it yet, such as SQLGetFunctions. Code
// already under the lock reads the flag directly.
bool Connection::IsConnected()
{
    CriticalSectionGuard guard(m_lock);
    return m_isConnected;
}

bool Connection::IsAsyncEnabled()
{
    CriticalSectionGuard guard(m_lock);
    return SQL_ASYNC_DBC_ENABLE_ON == AsNumber(*m_attributes.Find(SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE));
}

bool Connection::IsStatementAsyncEnabled()
{
    CriticalSectionGuard guard(m_lock);
    return SQL_ASYNC_ENABLE_ON == AsNumber(*m_attributes.Find(SQL_ATTR_ASYNC_ENABLE));
}

bool Connection::IsGetDataInAnyOrder() const
{
    // Fixed when the connection is made; read without the connection lock, which statements
    // may not take under their own.
    return m_isGetDataInAnyOrder;
}

bool Connection::IsTransactionInProgress()
{
    return m_transactions->GetTransactionInProgress();
}

// A store that gives no value for SQL_TXN_CAPABLE counts as having no transactions. The answer can
// therefore differ before and after connecting, which the auto-commit handling in
// SetConnectionAttribute allows for.
bool Connection::IsTransactionsSupported()
{
    AttributeData* capable = FindInfo(SQL_TXN_CAPABLE);
    return (nullptr != capable) && (SQL_TC_NONE != AsNumber(*capable));
}

// Looks an information type up in the driver's properties, then the environment's, then the store
// connection's, and finally in m_info. The first mapping that matches decides, even if its
// property then turns out to be missing. Callers only read the result and do not delete it; null
// means there is no value.
AttributeData* Connection::FindInfo(SQLUSMALLINT in_infoType)
{
    // Leads SQLGetInfo to report an invalid information type, even if a property map knew the
    // number.
    if (IsManagerInfoType(in_infoType))
    {
        return nullptr;
    }
    try
    {
        DSI::DSIDriverPropertyKey driverKey;
        if (DSI::DSIDriverProperties::GetInstance().MapDriverInfoKeyToDSIDriverPropKey(in_infoType,
                                                                                       driverKey))
        {
            return DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(driverKey);
        }
        DSI::DSIEnvPropertyKey environmentKey;
        if (DSI::DSIEnvProperties::GetInstance().MapEnvInfoKeyToDSIEnvPropKey(in_infoType, environmentKey))
        {
            return m_environment.GetDSIEnvironment()->GetProperty(environmentKey);
        }
        DSI::DSIConnPropertyKey connectionKey;
        // The data source name skips the store's mapping and is answered from m_info.
        if ((SQL_DATA_SOURCE_NAME != in_infoType) &&
            DSI::DSIConnProperties::GetInstance().MapConnInfoKeyToDSIConnPropKey(in_infoType, connectionKey))
        {
            return m_dsiConnection->GetProperty(connectionKey);
        }
    }
    catch (ErrorException&)
    {
        return nullptr; // a property the store does not hold: the info type has no value
    }
    // Reached only when none of the three property maps claimed the type.
    std::map<SQLUSMALLINT, AttributeData*>::const_iterator found = m_info.find(in_infoType);
    return (m_info.end() == found) ? nullptr : found->second;
}

// Writes one information value in the form its stored type calls for: encoded text, a 16-bit
// number or a 32-bit number, with native width left for the remaining types. Either output pointer
// may be null, in which case that part is skipped.
SQLRETURN Connection::SQLGetInfo(SQLUSMALLINT in_infoType, EncodingType in_encoding, SQLPOINTER out_value,
                                 SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        // The values belong to the data source connected to.
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    AttributeData* value = FindInfo(in_infoType);
    if (nullptr == value)
    {
        return Fail(m_diagnostics, DIAG_INVALID_INFO_TYPE, L"GetInfoPropNotFound",
                    {NumberConverter::ConvertUInt32ToWString(in_infoType)});
    }
    SQLLEN length = 0;
    switch (value->GetType())
    {
    case ATTR_WSTRING:
    {
        // Checked for text alone, as numbers are written at a fixed size and ignore the buffer
        // length.
        if (in_bufferLength < 0)
        {
            return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
        }
        bool isTruncated = EncodedTextWriter::Write(value->GetWStringValue(), in_encoding, out_value,
                                                    in_bufferLength, true, length);
        // The caller's length field has only 16 bits here, so the full length is converted before
        // truncation is judged.
        SQLSMALLINT shortLength = EncodedTextWriter::ToSmallLength(length, isTruncated);
        if (nullptr != out_length)
        {
            *out_length = shortLength;
        }
        // With no output buffer the application is only asking for the length, so cut-off text is
        // not worth a warning.
        if (isTruncated && (nullptr != out_value))
        {
            PostTruncation();
        }
        return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
    }
    case ATTR_INT16:
    case ATTR_UINT16:
    {
        const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(AsNumber(*value));
        if (nullptr != out_value)
        {
            // Copies exactly two bytes and makes no demand on the alignment of the application's
            // buffer.
            std::memcpy(out_value, &number, sizeof(number));
        }
        length = sizeof(number);
        break;
    }
    case ATTR_INT32:
    case ATTR_UINT32:
    case ATTR_INT_NATIVE:
    case ATTR_UINT_NATIVE:
    {
        // Every number SQLGetInfo answers is 16 or 32 bits wide for the application, also one the
        // store keeps native-sized (SQL_CURSOR_SENSITIVITY): 64 bits would run past its buffer.
        const SQLUINTEGER number = static_cast<SQLUINTEGER>(AsNumber(*value));
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &number, sizeof(number));
        }
        length = sizeof(number);
        break;
    }
    default:
    {
        const SQLULEN number = AsNumber(*value);
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &number, sizeof(number));
        }
        length = sizeof(number);
        break;
    }
    }
    // For numbers this is the size just written: 2, 4 or the native width.
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLSMALLINT>(length);
    }
    return SQL_SUCCESS;
}

// Answers for one function or for all of them, depending on the id. There is no buffer length, so
// the caller must supply enough room: a single element for one function, 100 elements for
// SQL_API_ALL_FUNCTIONS and 250 for SQL_API_ODBC3_ALL_FUNCTIONS.
SQLRETURN Connection::SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported)
{
    m_diagnostics.Clear();
    if (!IsConnected())
    {
        return Fail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    if (nullptr == out_supported)
    {
        return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
    }
    if (SQL_API_ODBC3_ALL_FUNCTIONS == in_functionId)
    {
        ODBCFunctionsHelper::GetFunctionsODBC3(out_supported);
    }
    else if (SQL_API_ALL_FUNCTIONS == in_functionId)
    {
        ODBCFunctionsHelper::GetFunctionsODBC2(out_supported);
    }
    else
    {
        // The environment's ODBC version is passed along because the answer for a single function
        // may depend on it.
        ODBCFunctionsHelper::FunctionIsSupported(in_functionId, out_supported,
                                                 static_cast<SQLINTEGER>(m_environment.GetODBCVersion()));
    }
    return SQL_SUCCESS;
}

// Finds the current value by trying, in order, values kept by the ODBC layer, mapped store
// properties, the store's custom properties, and statement defaults set on this connection.
// Anything else throws. SQLGetConnectAttr calls it with the connection lock held.
AttributeData* Connection::GetAttributeValue(SQLINTEGER in_attribute)
{
    // This attribute can be set but not read, although the table lists it.
    if (SQL_ATTR_ANSI_APP == in_attribute)
    {
        Throw(DIAG_INVALID_ATTR_OPT_ID, L"InvalidAttrIdent", {Decimal(in_attribute)});
    }
    const ConnectionAttributeInfo* info = FindConnectionAttribute(in_attribute);
    AttributeData* kept = m_attributes.Find(in_attribute);
    if ((nullptr != info) && info->m_isOdbcLayer)
    {
        if (nullptr == kept)
        {
            // SQLGetConnectAttr turns this into SQL_NO_DATA, not into an error.
            throw NoDataException(varav_wstring("AttrValNotFound"));
        }
        return kept;
    }
    DSI::DSIConnPropertyKey key;
    if ((nullptr != info) &&
        DSI::DSIConnProperties::GetInstance().MapConnAttrKeyToDSIConnPropKey(in_attribute, key))
    {
        return m_dsiConnection->GetProperty(key);
    }
    if (m_dsiConnection->IsCustomProperty(in_attribute))
    {
        return m_dsiConnection->GetCustomProperty(in_attribute);
    }
    // A statement attribute is readable here only after it has been set on the connection; until
    // then it is reported as an invalid attribute.
    if ((nullptr != FindStatementAttribute(in_attribute)) && (nullptr != kept))
    {
        return kept;
    }
    Throw(DIAG_INVALID_ATTR_OPT_ID, L"InvalidAttrIdent", {Decimal(in_attribute)});
}

SQLRETURN Connection::SQLGetConnectAttr(SQLINTEGER in_attribute, EncodingType in_encoding,
                                        SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                                        SQLINTEGER* out_length)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    AttributeLogNames::Log(m_dsiConnection->GetLog(), "Connection", "SQLGetConnectAttr",
                           AttributeLogNames::ForConnection(in_attribute), in_attribute);
    // While the connection still needs data and is not established, attributes can be neither read
    // nor set; SQLSetConnectAttr has the same check.
    if (m_isNeedData && !m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    if (!m_isConnected && (SQL_ATTR_CURRENT_CATALOG == in_attribute))
    {
        // Only a connected data source has a current catalog.
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    AttributeData* value = nullptr;
    try
    {
        value = GetAttributeValue(in_attribute);
    }
    catch (NoDataException&)
    {
        // No value is an ordinary outcome, so no diagnostic record is posted.
        return SQL_NO_DATA;
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    if (ATTR_WSTRING == value->GetType())
    {
        if (in_bufferLength < 0)
        {
            return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
        }
        SQLLEN length = 0;
        const bool isTruncated = EncodedTextWriter::Write(value->GetWStringValue(), in_encoding, out_value,
                                                          in_bufferLength, true, length);
        if (nullptr != out_length)
        {
            *out_length = static_cast<SQLINTEGER>(length);
        }
        if (isTruncated && (nullptr != out_value))
        {
            PostTruncation();
        }
        return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
    }
    SQLULEN number = AsNumber(*value);
    if (SQL_ATTR_CONNECTION_DEAD == in_attribute)
    {
        // A connected connection is dead when the data store lost its server.
        number = (m_isConnected && (SQL_CD_TRUE != number)) ? SQL_CD_FALSE : SQL_CD_TRUE;
    }
    // The width follows the type of the value found, not the table. On a 64-bit platform
    // SQL_ATTR_ASYNC_ENABLE fills 8 bytes and SQL_ATTR_METADATA_ID fills 4, so changing a stored
    // type changes how much of the application's buffer is written.
    const bool isNative = (ATTR_UINT_NATIVE == value->GetType()) || (ATTR_INT_NATIVE == value->GetType()) ||
                          (ATTR_POINTER == value->GetType());
    if (nullptr != out_value)
    {
        if (isNative)
        {
            std::memcpy(out_value, &number, sizeof(number));
        }
        else
        {
            const SQLUINTEGER narrow = static_cast<SQLUINTEGER>(number);
            std::memcpy(out_value, &narrow, sizeof(narrow));
        }
    }
    if (nullptr != out_length)
    {
        *out_length = isNative ? sizeof(SQLULEN) : sizeof(SQLUINTEGER);
    }
    return SQL_SUCCESS;
}

// Checks the request first, then sends it down one of four paths: statement default, custom store
// property, value kept by the ODBC layer, or mapped store property. The checks change nothing, so
// a refused request leaves the old value in force. Refusals are thrown as ErrorException, while
// substituted values post a warning and return normally.
void Connection::SetConnectionAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                        const varav_wstring* in_text)
{
    const SQLULEN number = reinterpret_cast<SQLULEN>(in_value);
    // Checked early because the code further down treats everything other than SQL_AUTOCOMMIT_OFF
    // as on.
    if ((SQL_ATTR_AUTOCOMMIT == in_attribute) && (SQL_AUTOCOMMIT_ON != number) &&
        (SQL_AUTOCOMMIT_OFF != number))
    {
        Throw(DIAG_INVALID_ATTR_VALUE, L"InvalidAttrVal");
    }
    if ((SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE == in_attribute) &&
        (m_environment.GetODBCVersion() < SQL_OV_ODBC3_80))
    {
        // Asynchronous connection functions exist from ODBC 3.80 on.
        Throw(DIAG_INVALID_ATTR_OPT_ID, L"InvalidAttrIdent", {Decimal(in_attribute)});
    }
    // Only switching on needs the store's support; switching off is accepted without asking.
    if ((SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE == in_attribute) && (SQL_ASYNC_DBC_ENABLE_ON == number))
    {
        AttributeData* capable = FindInfo(SQL_ASYNC_DBC_FUNCTIONS);
        if ((nullptr == capable) || (SQL_ASYNC_DBC_CAPABLE != AsNumber(*capable)))
        {
            Throw(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, L"SetAsyncEnabNotSupported");
        }
    }
    // The same rule for statement-level execution: a missing SQL_ASYNC_MODE value counts as
    // SQL_AM_NONE.
    if ((SQL_ATTR_ASYNC_ENABLE == in_attribute) && (SQL_ASYNC_ENABLE_ON == number))
    {
        AttributeData* mode = FindInfo(SQL_ASYNC_MODE);
        if ((nullptr == mode) || (SQL_AM_NONE == AsNumber(*mode)))
        {
            Throw(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, L"SetAsyncEnabNotSupported");
        }
    }
    if ((ATTR_DATADIRECT_1041 == in_attribute) || (ATTR_DATADIRECT_1042 == in_attribute))
    {
        // The DataDirect manager sets these on every driver; they mean nothing here.
        const DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
        // Under another manager, or when none is recorded, the numbers go through the normal
        // lookup and may still be custom properties of the store.
        if ((nullptr != manager) && (DDDM_NAME == manager->GetName()))
        {
            return;
        }
    }
    const ConnectionAttributeInfo* info = FindConnectionAttribute(in_attribute);
    const StatementAttributeInfo* statementInfo = FindStatementAttribute(in_attribute);
    // Covers both tables, so a read-only statement attribute cannot be set as a connection default
    // either.
    if (((nullptr != info) && info->m_isReadOnly) ||
        ((nullptr != statementInfo) && statementInfo->isReadOnly))
    {
        Throw(DIAG_INVALID_ATTR_OPT_ID, L"CannotSetReadOnlyAttr");
    }
    // The packet size has to be chosen before connecting.
    if (m_isConnected && (SQL_ATTR_PACKET_SIZE == in_attribute))
    {
        Throw(DIAG_ATTR_CANNOT_BE_SET_NOW, L"AttrCantBeSetNow");
    }
    // With auto-commit on, an open cursor counts as work under way even if no transaction is
    // reported. With auto-commit off, only a transaction in progress blocks the change.
    if ((SQL_ATTR_TXN_ISOLATION == in_attribute) &&
        (m_transactions->GetTransactionInProgress() ||
         (m_transactions->GetAutoCommitEnabled() && HasOpenCursors())))
    {
        // The isolation of the work under way cannot change.
        Throw(DIAG_ATTR_CANNOT_BE_SET_NOW, L"AttrCantBeSetNow");
    }
    // Open cursors still belong to the current catalog, so it cannot be switched under them.
    if ((SQL_ATTR_CURRENT_CATALOG == in_attribute) && HasOpenCursors())
    {
        Throw(DIAG_INVALID_CURSOR_STATE, L"InvalidCursorStateSetCatalog");
    }
    if ((SQL_ATTR_ACCESS_MODE == in_attribute) && HasStatementNeedingData())
    {
        Throw(DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }

    if (nullptr != statementInfo)
    {
        // Three outcomes: a supported value is kept, a substitutable one leaves the old value and
        // posts a warning, and any other is refused.
        if (!StatementAttributes::IsValueSupported(in_attribute, number,
                                                   StatementAttributes::AreCursorsInsensitive(*this)))
        {
            if (StatementAttributes::IsValueSubstituted(in_attribute, number))
            {
                // Only forward-only, read-only cursors: the application keeps what it had.
                m_diagnostics.PostWarning(DIAG_OPT_VAL_CHANGED, 1, L"OptAttrValChangedWarn", -1, -1);
                return;
            }
            Throw(DIAG_INVALID_ATTR_VALUE, L"InvalidAttrVal");
        }
        // Keeping the value lets GetStatementDefault hand it out from now on; the notification
        // below reaches the statements that already exist.
        m_attributes.Keep(in_attribute, MakeValue(StatementAttributeType(*statementInfo), in_value, in_text));
        // The connection's statements take the new default too.
        m_attributes.Notify(in_attribute, in_value, SQL_IS_POINTER);
        return;
    }
    if (nullptr == info)
    {
        // The number is in neither table, so the store decides whether it knows the attribute, and
        // also names the type its value is converted to.
        if (!m_dsiConnection->IsCustomProperty(in_attribute))
        {
            Throw(DIAG_INVALID_ATTR_OPT_ID, L"InvalidAttrIdent", {Decimal(in_attribute)});
        }
        m_dsiConnection->SetCustomProperty(
            in_attribute, MakeValue(m_dsiConnection->GetCustomPropertyType(in_attribute), in_value, in_text));
        m_attributes.Notify(in_attribute, in_value, SQL_IS_POINTER);
        return;
    }
    // These values stay here and are not sent to the store; the asynchronous switches are read
    // back through IsAsyncEnabled and IsStatementAsyncEnabled.
    if (info->m_isOdbcLayer)
    {
        m_attributes.Keep(in_attribute, MakeValue(info->m_type, in_value, in_text));
        m_attributes.Notify(in_attribute, in_value, SQL_IS_POINTER);
        return;
    }
    if (SQL_ATTR_AUTOCOMMIT == in_attribute)
    {
        if (SQL_AUTOCOMMIT_OFF == number)
        {
            if (!IsTransactionsSupported())
            {
                // Before connecting the data source may not know yet: the connect applies it when
                // it has transactions.
                if (!m_isConnected)
                {
                    // For example, an application turns auto-commit off before connecting and
                    // SQL_TXN_CAPABLE has no value yet: the wish is remembered here, the store
                    // property stays untouched, and the call ends with the warning.
                    m_isDelayedAutocommitOff = true;
                }
                // Without transactions every statement ends on its own: auto-commit stays on,
                // and the application learns that its value was substituted.
                m_diagnostics.PostWarning(DIAG_OPT_VAL_CHANGED, 1, L"OptAttrValChangedWarn", -1, -1);
                return;
            }
        }
        else if (m_transactions->GetTransactionInProgress())
        {
            // Turning auto-commit on commits the open transaction first.
            EndTransaction(SQL_COMMIT);
        }
    }
    DSI::DSIConnPropertyKey key;
    // Every table row that gets this far is expected to have a store property, so a missing
    // mapping is an internal error and not the application's mistake.
    if (!DSI::DSIConnProperties::GetInstance().MapConnAttrKeyToDSIConnPropKey(in_attribute, key))
    {
        throw ODBCInternalException(L"UnknownAttribute");
    }
    // The store is changed first. If it throws, the transaction manager keeps its auto-commit mode
    // and the statements are not notified, so the parts do not drift apart.
    m_dsiConnection->SetProperty(key, MakeValue(info->m_type, in_value, in_text));
    if (SQL_ATTR_AUTOCOMMIT == in_attribute)
    {
        // Off: the next statement to run begins the transaction.
        m_transactions->SetAutoCommitEnabled(SQL_AUTOCOMMIT_OFF != number);
    }
    // The length argument tells the receivers how to read in_value: SQL_NTS for text,
    // SQL_IS_POINTER for a number carried in the pointer.
    m_attributes.Notify(in_attribute, in_value, (nullptr == in_text) ? SQL_IS_POINTER : SQL_NTS);
}

SQLRETURN Connection::SQLSetConnectAttr(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                        const varav_wstring* in_text)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    AttributeLogNames::Log(m_dsiConnection->GetLog(), "Connection", "SQLSetConnectAttr",
                           AttributeLogNames::ForConnection(in_attribute), in_attribute);
    if (m_isNeedData && !m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    // Without a connection these two get the error for a missing connection, not the one for an
    // unknown attribute.
    if (!m_isConnected &&
        ((SQL_ATTR_TRANSLATE_LIB == in_attribute) || (SQL_ATTR_TRANSLATE_OPTION == in_attribute)))
    {
        // A translation library belongs to an established connection.
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    try
    {
        SetConnectionAttribute(in_attribute, in_value, in_text);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    // Warnings posted along the way, such as a substituted value, are taken into account in the
    // return code.
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// Gives a statement the default set on its connection, or null when none was set or the attribute
// may not be set on a connection. It asks the statement table directly, because
// FindStatementAttribute hides numbers such as SQL_ATTR_METADATA_ID that are connection attributes
// as well.
const AttributeData* Connection::GetStatementDefault(SQLINTEGER in_attribute)
{
    CriticalSectionGuard guard(m_lock);
    // Whichever way the connection keeps it (the metadata switch is its own attribute too).
    if (nullptr == StatementAttributesInfo::FindOnConnection(in_attribute))
    {
        return nullptr;
    }
    return m_attributes.Find(in_attribute);
}

// Has the store translate the statement text and writes the result in the caller's encoding. The
// argument checks need no shared state and so run before the lock is taken.
SQLRETURN Connection::SQLNativeSql(const varav_wstring& in_text, EncodingType in_encoding,
                                   SQLPOINTER out_text, SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    m_diagnostics.Clear();
    if (in_text.IsNull())
    {
        return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
    }
    if (in_bufferLength < 0)
    {
        return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
    }
    CriticalSectionGuard guard(m_lock);
    // The translation is the store's own, so a connection must be established first.
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    varav_wstring native;
    try
    {
        m_dsiConnection->ToNativeSQL(in_text, native);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    SQLLEN length = 0;
    const bool isTruncated =
        EncodedTextWriter::Write(native, in_encoding, out_text, in_bufferLength, false, length);
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(length);
    }
    // As in SQLGetInfo, a null buffer is a request for the length and does not count as
    // truncation.
    if (isTruncated && (nullptr != out_text))
    {
        PostTruncation();
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// Takes only the cancel lock. Functions such as SQLNativeSql hold the connection lock during their
// store call, so waiting for that lock would delay the cancel until there was nothing left to
// stop.
SQLRETURN Connection::SQLCancelHandle()
{
    // The records belong to the function that runs on the other thread: a cancel leaves them.
    CriticalSectionGuard guard(m_cancelLock);
    // Outside a cancelable section there is nothing to interrupt, and the call still succeeds.
    if (m_isCancelable)
    {
        m_dsiConnection->OnCancel();
        // Tells the end of the running section to clear the cancel in the store.
        m_isCancelPending = true;
    }
    return SQL_SUCCESS;
}

} // namespace ODBC
} // namespace Varav
