/*
 * Represents one ODBC connection: it turns the connection string's keys into settings, logs in,
 * publishes the properties the ODBC layer answers from, and creates statements.
 * UpdateConnectionSettings announces the keys, Connect reads them and builds the client through
 * the factory, and CreateStatement is refused until that has succeeded. Statements are given this
 * object, its client and its settings. Disconnect closes the client's connection but keeps the
 * client object; a later Connect replaces it. The object writes to a logger passed in or, without
 * one, to its own.
 */
#include "Vidovev/Core/ZORarezidive.h"

#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IStatement.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DriverSupport/DSConnectionUtils.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupport/DSProductHelper.h"
#include "Support/AttributeData.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IWarningListener.h"
#include "Vidovev/Core/POEncryptedPassword.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/POAvaticaClient.h"
#include "Vidovev/POClientFactory.h"
#include "Vidovev/POSqlRewriter.h"
#include "Vidovev/POStatement.h"
#include "Vidovev/Core/ZIVuv92Ozurazoro.h"

#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <chrono>

using Varav::DriverSupport::DSConnectionUtils;
using Varav::Support::AttributeData;
using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;
using Varav::Support::Variant;

namespace Varav
{
namespace Vidovev
{

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "ZORarezidive";

// Numbers the log files of connections that create their own logger. Atomic, so connections opened
// on several threads at once still get different numbers.
std::atomic<uint32_t> s_counter(0);

// Chooses the attribute type SetConnectionPropertyValues creates: wide string, 32-bit or 16-bit.
// It must be the type ODBC defines for the key, since the application's buffer is sized for that.
enum PropertyKind
{
    TEXT,
    U32,
    U16
};

// One constant property. TEXT rows use text, which must not be null; U32 and U16 rows use number,
// and a U16 number must fit in 16 bits because it is narrowed when the attribute is made.
struct ConnectionProperty
{
    int32_t key;
    PropertyKind kind;
    uint32_t number;
    const char* text;
};

// The properties the ODBC layer answers SQLGetInfo and SQLGetConnectAttr from, in the order set.
const ConnectionProperty CONNECTION_PROPERTIES[] = {
    {101, TEXT, 0, "Vidovev"}, // SQL_SERVER_NAME
    {139, TEXT, 0, "User"},    // SQL_USER_NAME
    {40, TEXT, 0, "N"},        // SQL_DATA_SOURCE_READ_ONLY
    {12, U32, 0, nullptr},     // SQL_CATALOG_USAGE
    {66, U16, 32767, nullptr}, // SQL_MAX_CATALOG_NAME_LEN
    {81, U16, 32767, nullptr}, // SQL_MAX_SCHEMA_NAME_LEN
    {2, TEXT, 0, "Y"},         // SQL_ACCESSIBLE_TABLES
    {6, U32, 561192, nullptr}, // SQL_ALTER_TABLE
    {19, U32, 1, nullptr},     // SQL_ATTR_AUTOCOMMIT
    {27, U32, 2, nullptr},     // SQL_CONVERT_FUNCTIONS
    {29, U32, 128, nullptr},   // SQL_CREATE_ASSERTION
    {22, TEXT, 0, "VIDOVEV#"}, // SQL_DATABASE_NAME, SQL_ATTR_CURRENT_CATALOG
    {34, U32, 13057, nullptr}, // SQL_CREATE_TABLE
    {36, U32, 1, nullptr},     // SQL_CREATE_VIEW
    {41, TEXT, 0, "Vidovev"},  // SQL_DBMS_NAME
    {42, TEXT, 0, "Unknown"},  // SQL_DBMS_VER
    {43, U32, 7, nullptr},     // SQL_DATETIME_LITERALS
    {44, U32, 3, nullptr},     // SQL_DDL_INDEX
    {52, U32, 1, nullptr},     // SQL_DROP_TABLE
    {54, U32, 1, nullptr},     // SQL_DROP_VIEW
    {57, U16, 1, nullptr},     // SQL_IDENTIFIER_CASE: SQL_IC_UPPER, unquoted names are kept in upper case
    {62, TEXT, 0, "UPSERT,INSTR,LPAD,REGEXP_SUBSTR,REGEXP_REPLACE,SPLIT,REVERSE,TO_CHAR"}, // SQL_KEYWORDS
    {63, TEXT, 0, "N"},             // SQL_LIKE_ESCAPE_CLAUSE
    {65, U32, 2147483647, nullptr}, // SQL_MAX_BINARY_LITERAL_LEN
    {67, U32, 2147483647, nullptr}, // SQL_MAX_CHAR_LITERAL_LEN
    // SQL_MAX_COLUMN_NAME_LEN and SQL_MAX_IDENTIFIER_LEN: SQL's identifier length. Clients size
    // name buffers from them in 16-bit fields ((length + 1) * 2 bytes for wide text), which a
    // larger value overflows; longer names still come back whole to a buffer that holds them.
    {68, U16, 128, nullptr},
    {76, U16, 128, nullptr},
    {88, U16, 0, nullptr},          // SQL_NON_NULLABLE_COLUMNS
    {89, U16, 2, nullptr},          // SQL_NULL_COLLATION
    {90, U32, 13784865, nullptr},   // SQL_NUMERIC_FUNCTIONS
    {98, U16, 3, nullptr},          // SQL_QUOTED_IDENTIFIER_CASE: SQL_IC_SENSITIVE
    {102, TEXT, 0, ""},             // SQL_SPECIAL_CHARACTERS
    {104, U32, 7257, nullptr},      // SQL_STRING_FUNCTIONS
    {135, U32, 400805, nullptr},    // SQL_TIMEDATE_FUNCTIONS
    {136, U16, 0, nullptr},         // SQL_TXN_CAPABLE
    {138, U32, 0, nullptr},         // SQL_UNION
    {154, U32, 393216, nullptr},    // SQL_SQL92_DATETIME_FUNCTIONS
    {163, U32, 206, nullptr},       // SQL_SQL92_STRING_FUNCTIONS
    {14, TEXT, 0, "N"},             // SQL_COLUMN_ALIAS
};

// Announced as not required; a connection string without them is complete.
const char* const OPTIONAL_KEYS[] = {
    "BinaryParameterLength",  "DecimalParameterPrecision", "DecimalParameterScale",       "RowsFetchPerBlock",
    "ConnectionSyncInterval", "EnableDoubleBuffer",        "UseUnicodeSqlCharacterTypes", "CurlDebugLogging"};

// The pointer leads into the caller's map and is good only as long as that entry exists. Null
// means the key is absent; a key with an empty value is still found.
const Variant* Find(const DSI::DSIConnSettingsMap& in_settings, const char* in_key)
{
    const DSI::DSIConnSettingsMap::const_iterator found = in_settings.find(varav_wstring(in_key));
    return (in_settings.end() == found) ? nullptr : &found->second;
}

// Only absence is an error: a key that is present but empty passes. The throwing call must not
// return, since value is dereferenced right after it.
const Variant& Require(const DSI::DSIConnSettingsMap& in_settings, const char* in_key)
{
    const Variant* value = Find(in_settings, in_key);
    if (nullptr == value)
    {
        DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(varav_wstring(in_key));
    }
    return *value;
}

// 0 to 3 only: an unknown mechanism must never quietly mean "no authentication".
POAuthMech ReadAuthMech(const DSI::DSIConnSettingsMap& in_settings)
{
    // A missing key is allowed and means no authentication; only a key with a bad value is
    // refused.
    const Variant* value = Find(in_settings, "AuthMech");
    if (nullptr == value)
    {
        return PO_AUTH_NONE;
    }
    std::string text = value->GetStringValue();
    // If the text is all blanks, the search finds nothing and this erases the whole string; the
    // next line then works on an empty string and the size test below refuses it.
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    // Exactly one digit is accepted: " 2 " is trimmed to "2" and passes, while "02", "12" and "4"
    // throw.
    if ((1 != text.size()) || (text[0] < '0') || (text[0] > '3'))
    {
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring("AuthMech"));
        params.push_back(varav_wstring(text));
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POInvalidSettingValue"),
                             params);
    }
    return static_cast<POAuthMech>(text[0] - '0');
}

} // namespace

ZORarezidive::ZORarezidive(DSI::IEnvironment* in_environment) : ZORarezidive(in_environment, nullptr) {}

// A logger passed in is borrowed and must outlive the connection. Without one, the connection
// creates a logger and owns it, and m_log points to it.
ZORarezidive::ZORarezidive(DSI::IEnvironment* in_environment, Support::ILogger* in_log)
    : DSI::DSIConnection(in_environment, true), m_log(in_log), m_isConnected(false)
{
    if (nullptr == m_log)
    {
        // The counter moves on only when a connection needs a file of its own, so passed-in
        // loggers use up no numbers.
        m_ownedLog.reset(
            DriverSupport::DSLoggerFactory::CreateLogger(varav_wstring(LogFileName(s_counter++))));
        m_log = m_ownedLog.get();
    }
    // Function entries are written only at a level more detailed than LOG_DEBUG; the other methods
    // use the same test.
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ZORarezidive");
    }
    // Made while m_settings still holds its defaults, but after m_log is settled, because the
    // logger is passed by dereferencing it.
    m_factory.reset(new POClientFactory(m_settings, *m_log));
}

ZORarezidive::~ZORarezidive()
{
    // The client goes before the factory that made it. The connection's own logger is a member and
    // is destroyed only after this body, so both can still log while they shut down.
    m_client.reset();
    m_factory.reset();
}

// Number 0 gives the driver's log file name followed by "_connection_0.log".
std::string ZORarezidive::LogFileName(uint32_t in_number)
{
    return DriverSupport::DSProductHelper::GetDriverLogFilename().GetAsUTF8() + "_connection_" +
           std::to_string(in_number) + ".log";
}

// The caller must not delete the result: it belongs either to this connection or to whoever passed
// it in.
Support::ILogger* ZORarezidive::GetLog()
{
    return m_log;
}

void ZORarezidive::ReadSettings(const DSI::DSIConnSettingsMap& in_settings)
{
    // Starts from the present settings, so an optional key that is absent keeps its default or the
    // value an earlier Connect read. Work is done on this copy because any of the reads below may
    // throw.
    VidovevSettings settings = m_settings;
    settings.m_host = Require(in_settings, "Host").GetStringValue();
    // Reset first, so a missing or empty Port does not bring back the port of an earlier
    // connection. GetHostAndPort takes "=" to mean no port.
    settings.m_port = "=";
    if (const Variant* port = Find(in_settings, "Port"))
    {
        if (!port->GetStringValue().empty())
        {
            settings.m_port = port->GetStringValue();
        }
    }
    settings.m_authMech = ReadAuthMech(in_settings);
    // The other mechanisms do not look at UID, PWD or EncryptedPWD, so those keys may be missing
    // there.
    if ((PO_AUTH_UID_PWD == settings.m_authMech) || (PO_AUTH_HOSTED_GATEWAY == settings.m_authMech))
    {
        settings.m_uidPwdSettings.m_userName = Require(in_settings, "UID").GetStringValue();
        const Variant* encrypted = Find(in_settings, "EncryptedPWD");
        const Variant* password = Find(in_settings, "PWD");
        // PWD wins when both keys are given, and EncryptedPWD is then not decrypted at all.
        if (nullptr != password)
        {
            settings.m_uidPwdSettings.m_password = password->GetStringValue();
        }
        else if (nullptr != encrypted)
        {
            POEncryptedPassword::Decrypt(encrypted->GetStringValue(), settings.m_uidPwdSettings.m_password,
                                         m_log);
        }
        else
        {
            // PWD is known to be missing here, so the call serves only to throw the
            // missing-setting error that names it.
            Require(in_settings, "PWD");
        }
    }
    if (const Variant* path = Find(in_settings, "HTTPPath"))
    {
        settings.m_httpPath = path->GetStringValue();
    }
    if (const Variant* value = Find(in_settings, "BinaryParameterLength"))
    {
        settings.m_binaryParameterLength = value->GetInt32Value();
    }
    if (const Variant* value = Find(in_settings, "DecimalParameterPrecision"))
    {
        settings.m_decimalParameterPrecision = value->GetInt32Value();
    }
    if (const Variant* value = Find(in_settings, "DecimalParameterScale"))
    {
        settings.m_decimalParameterScale = value->GetInt32Value();
    }
    if (const Variant* value = Find(in_settings, "RowsFetchPerBlock"))
    {
        // Limited to 1 through INT32_MAX before the cast to a signed number: 0 becomes 1, and
        // 3000000000 becomes 2147483647 instead of a negative count.
        const uint32_t rows = value->GetUInt32Value();
        // A frame of no rows would end every result at once.
        settings.m_rowsFetchPerBlock =
            static_cast<int32_t>(std::min<uint32_t>(std::max<uint32_t>(rows, 1), INT32_MAX));
    }
    if (const Variant* value = Find(in_settings, "MaxAnswerSizeMB"))
    {
        settings.m_maxAnswerSizeMB = value->GetUInt32Value();
    }
    if (const Variant* value = Find(in_settings, "ConnectionSyncInterval"))
    {
        const uint32_t interval = value->GetUInt32Value();
        // An interval of 0 is replaced by 300; other values are used as given.
        settings.m_connectionSyncInterval = (0 == interval) ? 300 : interval;
    }
    if (const Variant* value = Find(in_settings, "EnableDoubleBuffer"))
    {
        settings.m_enableDoubleBuffer = value->GetBoolValue();
    }
    if (const Variant* value = Find(in_settings, "UseUnicodeSqlCharacterTypes"))
    {
        settings.m_useUnicodeSqlCharacterTypes = value->GetBoolValue();
    }
    // Transport logging follows the key only: at Debug it would write SQL text and parameter
    // values to disk.
    if (const Variant* value = Find(in_settings, "CurlDebugLogging"))
    {
        settings.m_curlDebugLogging = value->GetBoolValue();
    }
    DriverSupport::DSSSLSettings& ssl = settings.m_sslSettings;
    // The hosted gateway uses TLS whatever the SSL key says; the key is not even read for it.
    if (PO_AUTH_HOSTED_GATEWAY == settings.m_authMech)
    {
        ssl.m_useSSL = true;
    }
    else if (const Variant* value = Find(in_settings, "SSL"))
    {
        ssl.m_useSSL = value->GetBoolValue();
    }
    // The certificate keys count only with TLS on. With it off they are not read, so a bad value
    // in them raises no error.
    if (ssl.m_useSSL)
    {
        if (const Variant* value = Find(in_settings, "AllowSelfSignedServerCert"))
        {
            ssl.m_allowSelfSignedServerCert = value->GetBoolValue();
        }
        if (const Variant* value = Find(in_settings, "AllowHostNameCNMismatch"))
        {
            ssl.m_allowHostNameCNMismatch = value->GetBoolValue();
        }
        if (const Variant* value = Find(in_settings, "TrustedCerts"))
        {
            ssl.m_trustedCerts = value->GetStringValue();
        }
        // Tested after the key was read, so an empty TrustedCerts also falls back to the bundle in
        // the driver's directory. The path may still be empty afterwards if no readable bundle is
        // there.
        if (ssl.m_trustedCerts.empty())
        {
            ssl.m_trustedCerts = VidovevSettings::GetDefaultTrustedCerts();
        }
    }
    if (PO_AUTH_HOSTED_GATEWAY == settings.m_authMech)
    {
        if (settings.m_httpPath.empty())
        {
            settings.m_httpPath = "gatewayvidovev";
        }
        // Has to come after the keys were read above: for the hosted gateway both checks stay on
        // even if the connection string asks to relax them.
        ssl.m_allowSelfSignedServerCert = false;
        ssl.m_allowHostNameCNMismatch = false;
    }
    // Nothing is changed until every key was read well.
    m_settings = settings;
}

// Reads the settings, logs in and only then marks the connection as usable. An error in a key
// surfaces before any client is created, with m_settings unchanged.
void ZORarezidive::Connect(const DSI::DSIConnSettingsMap& in_connectionSettings)
{
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Connect");
    }
    if (const Variant* activity = Find(in_connectionSettings, "ActivityId"))
    {
        DriverSupport::DSLoggerFactory::SetActivityId(activity->GetWStringValue(), m_log);
    }
    DSConnectionUtils::LogConnectionSettings(*m_log, in_connectionSettings);
    m_connectionSettings = in_connectionSettings;
    ReadSettings(in_connectionSettings);
    // The time limits the application set before connecting (SQL_ATTR_LOGIN_TIMEOUT,
    // SQL_ATTR_CONNECTION_TIMEOUT); 0 means none.
    if (AttributeData* login = GetProperty(DSI::DSI_CONN_LOGIN_TIMEOUT))
    {
        // Read after ReadSettings, which replaces m_settings as a whole; a limit stored earlier
        // would go through that copy first. A limit the application never set has no attribute and
        // leaves the setting alone.
        m_settings.m_loginTimeout = login->GetUInt32Value();
    }
    if (AttributeData* connection = GetProperty(DSI::DSI_CONN_CONNECTION_TIMEOUT))
    {
        m_settings.m_connectionTimeout = connection->GetUInt32Value();
    }
    // Emptied so that a warning already given for an earlier connection is posted again for this
    // one.
    m_connectWarnings.clear();

    // Held locally until login succeeds, so a failed attempt leaves m_client and m_isConnected as
    // they were.
    std::unique_ptr<IPOClient> client;
    // One login time limit over every request of every protocol tried.
    m_settings.m_loginDeadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(m_settings.m_loginTimeout);
    try
    {
        client.reset(m_factory->CreateClient());
        // The deadline is cleared on every way out, here and in both handlers, so a limit meant
        // for login cannot cut off later work done with the same settings.
        m_settings.m_loginDeadline = std::chrono::steady_clock::time_point();
    }
    catch (const ErrorException& e)
    {
        m_settings.m_loginDeadline = std::chrono::steady_clock::time_point();
        // A server that cannot be reached at connect leaves no connection to lose.
        if (Support::DIAG_COMM_LINK_FAILURE != e.GetStateKey())
        {
            // Other errors, such as a refused login, keep their own state and pass through
            // unchanged.
            throw;
        }
        // Only the state changes, from 08S01 to 08001 in ODBC terms; component, message and
        // parameters stay, so the application still sees the cause.
        throw ErrorException(Support::DIAG_UNABLE_TO_ESTABLISH_CONN, e.GetComponentId(), e.GetMessageKeyOrText(),
                             e.GetMessageParams());
    }
    catch (...)
    {
        m_settings.m_loginDeadline = std::chrono::steady_clock::time_point();
        throw;
    }
    // Destroys the client of an earlier Connect, if there was one.
    m_client = std::move(client);
    m_isConnected = true;
    SetConnectionPropertyValues();

    // The transport's warnings, among them the one for credentials sent without TLS.
    for (const std::string& warning : m_client->GetWarnings())
    {
        // Done last, when the connection is already usable: these are warnings and do not make
        // Connect fail.
        AddConnectWarning(warning);
    }
}

// Gives each distinct text once per Connect, to the log and to the application. Texts are compared
// whole, so two that differ in one character both appear.
void ZORarezidive::AddConnectWarning(const std::string& in_text)
{
    if (m_connectWarnings.end() != std::find(m_connectWarnings.begin(), m_connectWarnings.end(), in_text))
    {
        return;
    }
    m_connectWarnings.push_back(in_text);
    if (m_log->GetLogLevel() >= Support::LOG_WARNING)
    {
        // Passed as an argument to "%s" and not as the format itself, so a percent sign in the
        // text does no harm.
        m_log->LogWarning(VIDOVEV_NAMESPACE, CLASS_NAME, "Connect", "%s", in_text.c_str());
    }
    // Without a listener the warning still reaches the log and m_connectWarnings.
    if (Support::IWarningListener* listener = GetWarningListener())
    {
        listener->PostWarning(Support::DIAG_GENERAL_WARNING, 101, varav_wstring("POConnectionWarning"),
                              std::vector<varav_wstring>(1, varav_wstring(in_text)), -1, -1);
    }
}

// Runs at the end of each successful login and allocates a fresh attribute per table row, so
// values are set again on a reconnect.
void ZORarezidive::SetConnectionPropertyValues()
{
    for (const ConnectionProperty& property : CONNECTION_PROPERTIES)
    {
        // Stays null only for a kind the switch does not know, so a new PropertyKind needs a case
        // here as well.
        AttributeData* value = nullptr;
        switch (property.kind)
        {
        case TEXT:
            value = AttributeData::MakeNewWStringAttributeData(varav_wstring(property.text));
            break;
        case U32:
            value = AttributeData::MakeNewUInt32AttributeData(property.number);
            break;
        case U16:
            value = AttributeData::MakeNewUInt16AttributeData(static_cast<uint16_t>(property.number));
            break;
        }
        SetProperty(static_cast<DSI::DSIConnPropertyKey>(property.key), value);
    }
    // Catalog, schema and procedure support go through the library's helpers and not through the
    // table.
    DSI::DSIPropertyUtilities::SetCatalogSupport(this, true);
    DSI::DSIPropertyUtilities::SetSchemaSupport(this, true);
    DSI::DSIPropertyUtilities::SetStoredProcedureSupport(this, true);
}

// Each statement is built on this connection's client and settings, so it must not be used once
// Connect has replaced the client or the connection is destroyed.
Support::AutoPtr<DSI::IStatement> ZORarezidive::CreateStatement()
{
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateStatement");
    }
    // Both tests are needed: before the first Connect there is no client, while after Disconnect
    // the client object remains and only the flag says it is closed.
    if (!m_client || !m_isConnected)
    {
        throw ErrorException(Support::DIAG_CONN_DOES_NOT_EXIST, 101,
                             varav_wstring("POConnectionUnavailable"));
    }
    return Support::AutoPtr<DSI::IStatement>(new POStatement(this, *m_client, m_settings));
}

// Calling it without a client just clears the flag. The client is kept, because existing
// statements were built with it.
void ZORarezidive::Disconnect()
{
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Disconnect");
    }
    if (m_client)
    {
        try
        {
            m_client->CloseConnection();
        }
        catch (const ErrorException& e)
        {
            // The server is gone, and the connection with it: disconnecting still succeeds.
            if (m_log->GetLogLevel() >= Support::LOG_WARNING)
            {
                // The first message parameter is preferred as the cause; without parameters the
                // message key has to do, and indexing an empty list would be undefined.
                const std::string cause = e.GetMessageParams().empty() ? e.GetMessageKeyOrText().GetAsUTF8()
                                                                       : e.GetMessageParams()[0].GetAsUTF8();
                m_log->LogWarning(VIDOVEV_NAMESPACE, CLASS_NAME, "Disconnect", "Connection already lost: %s",
                                  cause.c_str());
            }
        }
    }
    // Also reached after a failed close, so CreateStatement refuses from here on in either case.
    m_isConnected = false;
}

// No dialog is offered: the arguments are ignored and false is returned, so all settings have to
// come from the connection string or data source.
bool ZORarezidive::PromptDialog(DSI::DSIConnSettingRequestMap&, DSI::DSIConnSettingsMap&, void*,
                                DSI::PromptType)
{
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "PromptDialog");
    }
    return false;
}

// Rewrites the statement first and then, for a SELECT, regenerates it from a parse tree. The
// rewriter runs outside the try block, so its errors reach the caller, whereas a SELECT that
// cannot be regenerated does not fail.
void ZORarezidive::ToNativeSQL(const varav_wstring& in_sql, varav_wstring& out_nativeSql)
{
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ToNativeSQL");
    }
    std::string native = POSqlRewriter::ToNativeSql(in_sql.GetAsUTF8());
    // Only the first six letters are compared, in any case, and the length is checked before them.
    // A statement starting with "(" or WITH is left as the rewriter made it.
    if ((native.size() >= 6) && (0 == strncasecmp(native.c_str(), "SELECT", 6)))
    {
        try
        {
            native = ZIVuv92Ozurazoro::RegenerateSelect(this, varav_wstring(native)).GetAsUTF8();
        }
        catch (const ErrorException& e)
        {
            // A SELECT the parser or the generator cannot take goes to the server as written.
            if (m_log->GetLogLevel() >= Support::LOG_ERROR)
            {
                m_log->LogError(VIDOVEV_NAMESPACE, CLASS_NAME, "ToNativeSQL", e);
            }
            // Falls back to the application's own text, so what the rewriter changed is dropped
            // too.
            out_nativeSql = in_sql;
            return;
        }
    }
    out_nativeSql = varav_wstring(native);
}

// Reports which keys a connection can take, without storing any of them. AuthMech is checked here
// as well, so a bad value already throws at this stage and not first in Connect.
void ZORarezidive::UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_connectionSettings,
                                            DSI::DSIConnSettingRequestMap& out_requiredSettings)
{
    if (m_log->GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "UpdateConnectionSettings");
    }
    DSConnectionUtils::Announce("Host", true, in_connectionSettings, out_requiredSettings);
    DSConnectionUtils::Announce("Port", false, in_connectionSettings, out_requiredSettings);
    const POAuthMech authMech = ReadAuthMech(in_connectionSettings);
    // The user name and password are asked for only with the two mechanisms for which ReadSettings
    // requires them.
    if ((PO_AUTH_UID_PWD == authMech) || (PO_AUTH_HOSTED_GATEWAY == authMech))
    {
        DSConnectionUtils::UpdateUidPwdConnectionSettings(in_connectionSettings, out_requiredSettings);
    }
    for (const char* key : OPTIONAL_KEYS)
    {
        DSConnectionUtils::Announce(key, false, in_connectionSettings, out_requiredSettings);
    }
    DSConnectionUtils::UpdateSslConnectionSettings(in_connectionSettings, out_requiredSettings);
}

// Keeps the setting in step when the application changes the connection time limit after
// connecting. The number is read before the base class gets the pointer, and a null value leaves
// the setting as it is.
void ZORarezidive::SetProperty(DSI::DSIConnPropertyKey in_key, AttributeData* in_value)
{
    if ((DSI::DSI_CONN_CONNECTION_TIMEOUT == in_key) && (nullptr != in_value))
    {
        m_settings.m_connectionTimeout = in_value->GetUInt32Value();
    }
    DSI::DSIConnection::SetProperty(in_key, in_value);
}

// The dead-connection attribute is worked out from the client on each read, because a loss can
// happen without anyone setting a property. Other keys go straight to the base class.
Support::AttributeData* ZORarezidive::GetProperty(DSI::DSIConnPropertyKey in_key)
{
    if (DSI::DSI_CONN_CONNECTION_DEAD == in_key)
    {
        // Without a client the answer is SQL_CD_FALSE: a connection never made has not been lost.
        const uint32_t dead = (m_client && m_client->IsConnectionLost()) ? SQL_CD_TRUE : SQL_CD_FALSE;
        AttributeData* current = DSI::DSIConnection::GetProperty(in_key);
        // Stored only when missing or changed, so repeated polling does not allocate a new
        // attribute each time.
        if ((nullptr == current) || (dead != current->GetUInt32Value()))
        {
            SetProperty(in_key, AttributeData::MakeNewUInt32AttributeData(dead));
        }
    }
    return DSI::DSIConnection::GetProperty(in_key);
}

void ZORarezidive::OnCancel()
{
    // A cancel that arrives before the first Connect has no response to interrupt and does
    // nothing.
    if (m_client)
    {
        m_client->InterruptResponse();
    }
}

} // namespace Vidovev
} // namespace Varav
