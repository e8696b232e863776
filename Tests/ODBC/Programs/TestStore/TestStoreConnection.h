// The data-store connection of the test store: asks for a server, a login and offers a mode;
// accepts one login (user and password from the settings); keeps transactions (capable or not,
// read-only or not) and counts commits and rollbacks (on a seeded connection a rollback undoes
// the transaction's changes of rows, tables and indexes: TestStoreDefinedTables); has
// driver-specific attributes; and runs the switches of every operation, taken from its
// connection keys and the environment.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECONNECTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECONNECTION_H

#include "DSI/DSIConnection.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace Varav
{
namespace TestStore
{

class TestStoreDefinedTables;
class TestStoreSeed;

// Driver-specific connection attributes: a settable number, and the counts of commits and
// rollbacks (read-only).
constexpr int32_t TESTSTORE_ATTR_TAG = 30000;
constexpr int32_t TESTSTORE_ATTR_COMMITS = 30001;
constexpr int32_t TESTSTORE_ATTR_ROLLBACKS = 30002;
// The count of transactions begun (read-only).
constexpr int32_t TESTSTORE_ATTR_BEGINS = 30003;

class TestStoreConnection : public DSI::DSIConnection
{
public:
    explicit TestStoreConnection(DSI::IEnvironment* in_environment);
    ~TestStoreConnection() override;

    // Needs "SERVER", "UID" and "PWD"; "MODE" is fast or safe; a login other than the
    // configured one is refused with 28000. "Transactions=0" makes a store without
    // transactions, "ReadOnly=Y" a read-only one, "MultipleTransactions=N" one whose connections
    // may not have transactions open at the same time. "CursorCommit" and "CursorRollback" (0 delete,
    // 1 close, 2 preserve; 1 when not given) say what a commit or rollback does to open cursors.
    // "SEED=<file>" loads a seed whose tables the statements' SQL engine answers from (a
    // malformed seed refuses the connection with HY000); the switches of such a connection
    // are described at ApplySeedSwitches.
    void Connect(const DSI::DSIConnSettingsMap& in_settings) override;

    // The seed of the connection; null without "SEED".
    std::shared_ptr<const TestStoreSeed> GetSeed() const { return m_seed; }

    // The tables this connection's DDL creates and drops over the seed, shared by its statements'
    // engines; null without "SEED".
    std::shared_ptr<TestStoreDefinedTables> GetDefinedTables() const { return m_definedTables; }

    // The switches of the connection keys (lower-case names), consulted before the environment's.
    const std::map<std::string, std::string>& GetOverrides() const { return m_overrides; }

    Support::AutoPtr<DSI::IStatement> CreateStatement() override;

    void Disconnect() override;

    bool PromptDialog(DSI::DSIConnSettingRequestMap& io_promptSettings, DSI::DSIConnSettingsMap& io_settings,
                      void* in_parentWindow, DSI::PromptType in_promptType) override;

    void UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                  DSI::DSIConnSettingRequestMap& out_needed) override;

    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) override;

    bool IsCustomProperty(int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(int32_t in_key) override;
    Support::AttributeData* GetCustomProperty(int32_t in_key) override;
    void SetCustomProperty(int32_t in_key, Support::AttributeData* in_value) override;

    void OnCancel() override;
    void ClearCancel() override;

    void RegisterTransactionStateListener(DSI::ITransactionStateListener* in_listener) override;
    // Ends the open transaction as the store's own doing while a statement runs (a statement that
    // commits or rolls back by itself); the listener learns of it with the flag set.
    void EndTransactionItself(bool in_isCommit);

private:
    void Apply(const char* in_operation);

    // What a seeded store supports, from the connection keys:
    //   Catalogs=Y|N (N)           catalogs in names and catalog results
    //   Schemas=Y|N (Y)            schemas
    //   Procedures=Y|N (Y)         stored procedures
    //   Separator=<text> (.)       SQL_CATALOG_NAME_SEPARATOR
    //   IdentifierCase=3|4 (4)     SQL_IDENTIFIER_CASE and SQL_QUOTED_IDENTIFIER_CASE: names of
    //                              tables, columns and procedures, quoted or not, match exactly
    //                              (3) or without regard to case (4)
    //   MaxCharLiteralLen=<n>, MaxBinaryLiteralLen=<n> (0, no limit)
    //   CreateTable=<mask>, DropTable=<mask>, DdlIndex=<mask> (all bits): SQL_CREATE_TABLE,
    //                              SQL_DROP_TABLE, SQL_DDL_INDEX
    // ReadOnly=Y applies as for every connection; the engine's own properties come from
    // Engine.<key> (TestStoreSqlDataEngine).
    void ApplySeedSwitches();

    std::shared_ptr<const TestStoreSeed> m_seed;
    std::shared_ptr<TestStoreDefinedTables> m_definedTables;

    std::map<std::string, std::string> m_overrides;
    std::atomic<bool> m_isCanceled;
    std::map<int32_t, Support::AttributeData*> m_custom;
    DSI::ITransactionStateListener* m_transactionListener = nullptr;
};

} // namespace TestStore
} // namespace Varav

#endif
