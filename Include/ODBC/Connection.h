// The object behind a connection handle: hands the data-source name, user and password to the
// data-store connection, answers SQLGetInfo from the data-store properties, keeps the
// connection attributes, and owns the statements and explicit descriptors allocated on it.
#ifndef VARAV_ODBC_CONNECTION_H
#define VARAV_ODBC_CONNECTION_H

#include "DSI/IConnection.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCTaskContainer.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <sql.h>

#include <map>
#include <vector>

namespace Varav
{
namespace ODBC
{

class Descriptor;
class Environment;
class Statement;

class Connection : public ODBCTaskContainer
{
public:
    Connection(Environment& in_environment, Support::AutoPtr<DSI::IConnection> in_dsiConnection,
               SQLUINTEGER in_odbcVersion);
    ~Connection();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    Environment& GetParentEnvironment() { return m_environment; }
    DSI::IConnection* GetDSIConnection() { return m_dsiConnection.Get(); }
    bool IsConnected();
    bool IsAsyncEnabled();

    SQLRETURN Connect(const Support::varav_wstring& in_dataSource, const Support::varav_wstring& in_user,
                      const Support::varav_wstring& in_password);
    // Connects with the settings of a connection string ("KEY=value;", braced values may hold
    // ";" and "}}"); on success writes the string back into out_text in in_encoding, lengths in
    // code units. The driver does not prompt.
    SQLRETURN DriverConnect(const Support::varav_wstring& in_connectionString,
                            Support::EncodingType in_encoding, SQLPOINTER out_text,
                            SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);

    // Refused (HY010) while a statement still runs an asynchronous call; frees the statements
    // and explicit descriptors.
    SQLRETURN SQLDisconnect();

    // Commits or rolls back an open connection; a failure escapes to the caller.
    void EndTransaction(SQLSMALLINT in_completionType);
    SQLRETURN SQLEndTran(SQLSMALLINT in_completionType);

    // Text values in in_encoding, whose length unit is bytes; cut on a character boundary.
    SQLRETURN SQLGetInfo(SQLUSMALLINT in_infoType, Support::EncodingType in_encoding, SQLPOINTER out_value,
                         SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);
    SQLRETURN SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported);
    SQLRETURN SQLGetConnectAttr(SQLINTEGER in_attribute, Support::EncodingType in_encoding,
                                SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_length);
    // in_value is already a text of the driver when the attribute is a text one.
    SQLRETURN SQLSetConnectAttr(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                const Support::varav_wstring* in_text);

    // The data store's form of the text, written in in_encoding; lengths count code units.
    SQLRETURN SQLNativeSql(const Support::varav_wstring& in_text, Support::EncodingType in_encoding,
                           SQLPOINTER out_text, SQLINTEGER in_bufferLength, SQLINTEGER* out_length);

    // No connection function runs asynchronously, so there is nothing to cancel.
    SQLRETURN SQLCancelHandle();

    SQLRETURN SQLAllocStatement(SQLHANDLE* out_statement);
    SQLRETURN SQLAllocDescriptor(SQLHANDLE* out_descriptor);
    SQLRETURN SQLFreeStatement(Statement* in_statement, SQLHANDLE in_handle);
    SQLRETURN SQLFreeDescriptor(Descriptor* in_descriptor, SQLHANDLE in_handle);

private:
    // Unregisters and frees the statements and explicit descriptors. The caller holds m_lock.
    void FreeChildren();

    // Hands the settings to the data store; the caller has cleared the diagnostics.
    SQLRETURN ConnectWith(const DSI::DSIConnSettingsMap& in_settings);

    // The data-store property that answers an info type, or null.
    Support::AttributeData* FindInfo(SQLUSMALLINT in_infoType);

    Environment& m_environment;
    Support::AutoPtr<DSI::IConnection> m_dsiConnection;
    DiagManager m_diagnostics;
    Support::CriticalSection m_lock;
    bool m_isConnected;
    SQLUINTEGER m_odbcVersion;
    std::map<SQLINTEGER, SQLULEN> m_attributes;
    Support::varav_wstring m_currentCatalog;
    std::vector<Statement*> m_statements;
    std::vector<Descriptor*> m_descriptors;
};

} // namespace ODBC
} // namespace Varav

#endif
