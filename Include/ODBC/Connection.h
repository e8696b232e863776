// The object behind a connection handle: connects through a DSN, a connection string or a
// browse-connect dialogue (reading the data source's odbc.ini entries), follows the connection
// states (allocated, needs browse data, connected, transaction open), keeps the connection
// attributes (its own, the data store's, driver-specific ones and statement defaults), answers
// SQLGetInfo, ends transactions, can be cancelled from another thread while it connects, and
// owns the statements and explicit descriptors allocated on it.
#ifndef VARAV_ODBC_CONNECTION_H
#define VARAV_ODBC_CONNECTION_H

#include "DSI/IConnection.h"
#include "ODBC/ConnectionAttributes.h"
#include "ODBC/ConnectionTransactionManager.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCTaskContainer.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/Security/ICredentials.h"
#include "Support/varav_wstring.h"

#include <sql.h>

#include <map>
#include <memory>
#include <vector>

namespace Varav
{
namespace ODBC
{

class ConnectionSettings;
class Descriptor;
class Environment;
class Statement;

class Connection : public ODBCTaskContainer
{
public:
    // Takes the data-store connection and the integrated-security credentials it was made with
    // (may be null); both are kept for the connection's life.
    Connection(
        Environment& in_environment, Support::AutoPtr<DSI::IConnection> in_dsiConnection,
        SQLUINTEGER in_odbcVersion,
        Support::AutoPtr<Support::ICredentials> in_credentials = Support::AutoPtr<Support::ICredentials>());
    ~Connection();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    Environment& GetParentEnvironment() { return m_environment; }
    DSI::IConnection* GetDSIConnection() { return m_dsiConnection.Get(); }
    bool IsConnected();
    bool IsAsyncEnabled();
    // Whether SQL_ATTR_ASYNC_ENABLE is on for the connection's statements.
    bool IsStatementAsyncEnabled();
    bool IsTransactionInProgress();
    // SQLGetData may read any column in any order (the data store allows it).
    bool IsGetDataInAnyOrder() const;

    // SQLConnect: the data source's entries, with the user and password given.
    SQLRETURN Connect(const Support::varav_wstring& in_dataSource, const Support::varav_wstring& in_user,
                      const Support::varav_wstring& in_password);

    // SQLDriverConnect; the completed string (never with a password) is written in
    // in_encoding, its length in code units. No dialog exists here: every completion mode
    // connects with what the string and the data source give.
    SQLRETURN SQLDriverConnect(void* in_window, const Support::varav_wstring& in_connectionString,
                               Support::EncodingType in_encoding, SQLPOINTER out_text,
                               SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                               SQLUSMALLINT in_completion);

    // One step of SQLBrowseConnect: SQL_NEED_DATA with the settings still wanted, or connected.
    SQLRETURN SQLBrowseConnect(const Support::varav_wstring& in_connectionString,
                               Support::EncodingType in_encoding, SQLPOINTER out_text,
                               SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);

    // Refused while a transaction is open (25000), or (HY010) while a call runs inside one of
    // its statements or descriptors on another thread, a statement still runs an asynchronous
    // call or waits for data; a refusal changes nothing. Frees the statements and explicit
    // descriptors.
    SQLRETURN SQLDisconnect();

    // Commits or rolls back the open transaction, if any; a failure escapes to the caller.
    void EndTransaction(SQLSMALLINT in_completionType);
    SQLRETURN SQLEndTran(SQLSMALLINT in_completionType);

    // Names a statement's cursor: 34000 "CursorNameTooLong" beyond SQL_MAX_CURSOR_NAME_LEN
    // (when the data source sets one), 3C000 "DuplicateCursorName" when another statement of
    // this connection has exactly that name. Takes the statement list's lock, then the
    // statement's: the caller holds neither.
    void SetCursorNameForStatement(const Support::varav_wstring& in_name, Statement& io_statement);

    // Before a statement runs: begins the data-store transaction that manual commit needs when
    // none is open (the first statement to run after auto-commit went off or the last
    // transaction ended). False after posting the failure to in_diagnostics.
    bool BeginStatementTransaction(DiagManager& io_diagnostics);
    // After a statement ran: a commit or rollback the data store made meanwhile (no transaction
    // is open any more) reaches every statement, which keeps or closes its cursor by it.
    void CompleteStatementTransactions();

    // Text values in in_encoding, whose length unit is bytes; cut on a character boundary.
    SQLRETURN SQLGetInfo(SQLUSMALLINT in_infoType, Support::EncodingType in_encoding, SQLPOINTER out_value,
                         SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);
    SQLRETURN SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported);
    SQLRETURN SQLGetConnectAttr(SQLINTEGER in_attribute, Support::EncodingType in_encoding,
                                SQLPOINTER out_value, SQLINTEGER in_bufferLength, SQLINTEGER* out_length);
    // in_text is already a text of the driver when the attribute is a text one.
    SQLRETURN SQLSetConnectAttr(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                const Support::varav_wstring* in_text);

    // A statement attribute set on this connection, for statements allocated later; null
    // when none was set.
    const Support::AttributeData* GetStatementDefault(SQLINTEGER in_attribute);

    // The store of the attributes the ODBC layer keeps; statements register with it to learn of
    // statement attributes set on the connection.
    ConnectionAttributes& GetAttributes() { return m_attributes; }
    // The connection lock; held while an attribute change is told to the statements.
    Support::CriticalSection& GetLock() { return m_lock; }

    // The data store's form of the text, written in in_encoding; lengths count code units.
    SQLRETURN SQLNativeSql(const Support::varav_wstring& in_text, Support::EncodingType in_encoding,
                           SQLPOINTER out_text, SQLINTEGER in_bufferLength, SQLINTEGER* out_length);

    // Asks the data store to give up the connect that runs on another thread; takes only the
    // cancel lock, never the connection lock.
    SQLRETURN SQLCancelHandle();

    // Whether a statement of the connection waits for values sent at execution (S8 to S10).
    bool HasStatementNeedingData();
    // Whether a statement of the connection has an asynchronous call pending (S11, S12).
    bool HasStatementCallPending();
    // Whether a statement of the connection has an open cursor (S5 to S7). Under auto-commit a
    // connection with one is in its transaction state as much as one with an open transaction.
    bool HasOpenCursors();
    // Whether such a statement uses the descriptor: as its ARD with in_isRowOnly, else in any
    // role.
    bool IsDescriptorOfStatementNeedingData(const Descriptor* in_descriptor, bool in_isRowOnly);

    SQLRETURN SQLAllocStatement(SQLHANDLE* out_statement);
    SQLRETURN SQLAllocDescriptor(SQLHANDLE* out_descriptor);
    // Called by a call that holds the statement or descriptor (HandleCall): calls inside it on
    // other threads are waited for (a statement's running work told to stop first).
    SQLRETURN SQLFreeStatement(Statement* in_statement, SQLHANDLE in_handle);
    SQLRETURN SQLFreeDescriptor(Descriptor* in_descriptor, SQLHANDLE in_handle);

    // Before the connection is freed by the call that holds it: true, and no call finds the
    // connection any more, when it is not connected and no other call is inside it; else false
    // with nothing changed.
    bool RetireForFree(SQLHANDLE in_handle);

private:
    // Marks the connection cancelable for its life; a cancel left over from before is
    // withdrawn from the data store first.
    class CancelableSection
    {
    public:
        explicit CancelableSection(Connection& io_connection);
        ~CancelableSection();

    private:
        Connection& m_connection;
    };

    // A refusal posted to the diagnostics given; answers SQL_ERROR.
    static SQLRETURN Fail(DiagManager& io_diagnostics, Support::DiagState in_state, const wchar_t* in_key,
                          const std::vector<Support::varav_wstring>& in_params = {});
    // A refusal thrown to the caller's frame.
    [[noreturn]] static void Throw(Support::DiagState in_state, const wchar_t* in_key,
                                   const std::vector<Support::varav_wstring>& in_params = {});
    // The value as an unsigned number, whatever integer type it has.
    static SQLULEN AsNumber(const Support::AttributeData& in_value);

    // The value of an information type, or null when no source has one.
    Support::AttributeData* FindInfo(SQLUSMALLINT in_infoType);
    void AddFixedInfo();
    Support::AttributeData* GetAttributeValue(SQLINTEGER in_attribute);
    void SetConnectionAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                const Support::varav_wstring* in_text);

    // Hands the settings to the data store; on success the connection is connected and
    // reports the settings' data source.
    void ConnectWith(const ConnectionSettings& in_settings);
    void FinishConnect(const ConnectionSettings& in_settings);
    // Writes the result string of in_settings; true when it was cut.
    bool WriteResult(const ConnectionSettings& in_settings, bool& out_isComplete,
                     Support::EncodingType in_encoding, SQLPOINTER out_text, SQLSMALLINT in_bufferLength,
                     SQLSMALLINT* out_length);
    void PostTruncation();
    // For a disconnect: true, with every statement, its own descriptors and every explicit
    // descriptor marked retired, when no call is inside any of them, no asynchronous call runs
    // and no statement waits for data; else false with nothing changed. Connection lock held.
    bool RetireStatementsAndDescriptors();
    void SetDescriptorsRetired(bool in_isRetired);
    void DeleteAllStatements();
    void DeleteAllDescriptors();
    // Tells every statement that the transaction ended, with the data source's cursor
    // behaviour for that end.
    void EndStatementTransactions(SQLSMALLINT in_completionType, bool in_isEndedByDataStore = false);

    // What the transaction manager reaches of this connection.
    class TransactionHost;
    bool IsTransactionsSupported();

    Environment& m_environment;
    // Declared before the data-store connection, which may use them until it is destroyed.
    Support::AutoPtr<Support::ICredentials> m_credentials;
    Support::AutoPtr<DSI::IConnection> m_dsiConnection;
    DiagManager m_diagnostics;
    // Taken in the order the transaction manager lists beside its locks: m_lock first, then
    // the transaction manager's end lock, then m_statementLock, then a statement's lock; never
    // m_lock or m_statementLock while a statement's lock is held. The handle maps' locks
    // (statements, then application, then implementation descriptors) come after m_lock and
    // are held only briefly; a statement's task mutex is only tried under them.
    Support::CriticalSection m_lock;
    Support::CriticalSection m_statementLock;
    Support::CriticalSection m_cancelLock;
    bool m_isConnected;
    bool m_isNeedData;
    bool m_isDelayedAutocommitOff;
    bool m_isCancelable;
    bool m_isCancelPending;
    bool m_isGetDataInAnyOrder = false;
    SQLUINTEGER m_odbcVersion;
    Support::AutoPtr<ConnectionSettings> m_browseSettings;
    // Attributes the ODBC layer keeps itself, and statement attributes set on the connection.
    ConnectionAttributes m_attributes;
    // Information the ODBC layer answers itself.
    std::map<SQLUSMALLINT, Support::AttributeData*> m_info;
    std::vector<Statement*> m_statements;
    // The transactions of the connection; declared last, so that it goes first.
    std::unique_ptr<TransactionHost> m_transactionHost;
    std::unique_ptr<ConnectionTransactionManager> m_transactions;
    std::vector<Descriptor*> m_descriptors;
};

} // namespace ODBC
} // namespace Varav

#endif
