// The tables a connection of the store defines and drops with DDL, over the seed it shares with
// other connections: tables made by CREATE TABLE (columns, no rows yet), seed tables dropped, and
// the indexes created or dropped on either, and the rows the connection's statements change. The
// seed itself is never changed; a table handed out
// stays valid after it is dropped (its rows marked dropped, so that it changes and reads them no
// more).
// Every operation takes the object's lock, so statements of one connection may use it from
// several threads.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREDEFINEDTABLES_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREDEFINEDTABLES_H

#include "TestStoreSeed.h"
#include "TestStoreTableRows.h"

#include "Support/varav_wstring.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
class TableSpecification;
}

namespace TestStore
{

class TestStoreDefinedTables
{
public:
    // A table as the connection sees it now: the description (kept alive by m_keepAlive; a copy
    // for a table made here), a copy of its current indexes and its rows, shared by every table
    // of the connection opened over it.
    struct Found
    {
        const TestStoreSeedTable* m_table = nullptr;
        std::shared_ptr<const void> m_keepAlive;
        std::vector<TestStoreSeedIndex> m_indexes;
        std::shared_ptr<TestStoreTableRows> m_rows;
    };

    // With in_ignoreCase, names that match no table exactly match without regard to case
    // (the connection's SQL_IDENTIFIER_CASE SQL_IC_MIXED); without it, exactly only.
    explicit TestStoreDefinedTables(std::shared_ptr<const TestStoreSeed> in_seed, bool in_ignoreCase = true);

    bool IgnoresCase() const { return m_ignoreCase; }

    // Names compare as the constructor says; an empty or null catalog or schema matches as the
    // seed's lookup does (a table without one, or one of the seed's default schema). False when
    // the connection has no such table.
    bool Find(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
              const Support::varav_wstring& in_name, Found& out_found) const;

    // A new empty table with the specification's columns (an unwritten schema is the seed's
    // default one); a primary key or unique constraint becomes an index of the table. An existing
    // table raises TableOrViewAlreadyExists (42S01).
    void CreateTable(const SQLEngine::TableSpecification& in_specification);

    // A missing table raises TableOrViewNotFound (42S02).
    void DropTable(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                   const Support::varav_wstring& in_name);

    // Index names compare without regard to case within a table. A missing table raises
    // TableOrViewNotFound, an index name already used IndexAlreadyExists (42S11), a missing
    // index IndexNotFound (42S12); a column number outside the table is refused
    // (InvalidArgument).
    void CreateIndex(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                     const Support::varav_wstring& in_table, const TestStoreSeedIndex& in_index);
    void DropIndex(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                   const Support::varav_wstring& in_table, const Support::varav_wstring& in_index);

    // The connection's transaction: from BeginTransaction on, every change of a row (RecordChange)
    // and of the definitions (tables and indexes created or dropped) is kept until
    // CommitTransaction forgets it or RollbackTransaction undoes it, the rows' changes newest
    // first. Without an open transaction RecordChange keeps nothing.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // A change of the slot of in_rows, which held the stored row in_before (NO_ROW: none) before.
    void RecordChange(const std::shared_ptr<TestStoreTableRows>& in_rows, uint64_t in_slot,
                      uint64_t in_before);

private:
    // The table, under the lock; null when there is none. out_created (may be null) receives a
    // table made here.
    const TestStoreSeedTable* FindLocked(const Support::varav_wstring& in_catalog,
                                         const Support::varav_wstring& in_schema,
                                         const Support::varav_wstring& in_name,
                                         std::shared_ptr<TestStoreSeedTable>* out_created) const;
    // The table, under the lock, as FindLocked finds it; refused with SE_ERR_TABLE_OR_VIEW_NOT_FOUND
    // naming it when there is none.
    const TestStoreSeedTable& FindExistingLocked(const Support::varav_wstring& in_catalog,
                                                 const Support::varav_wstring& in_schema,
                                                 const Support::varav_wstring& in_name,
                                                 std::shared_ptr<TestStoreSeedTable>& out_created) const;
    // The index list to change: a made table's own, or this connection's copy of a seed table's.
    std::vector<TestStoreSeedIndex>& IndexesForChange(const TestStoreSeedTable* in_table,
                                                      const std::shared_ptr<TestStoreSeedTable>& in_created);
    // Whether the table (a seed table or one made here) exists now, under the lock.
    bool ExistsLocked(const TestStoreSeedTable* in_table) const;

    // The definitions as a transaction found them, to go back to.
    struct Saved
    {
        std::vector<std::shared_ptr<TestStoreSeedTable>> m_created;
        std::vector<std::vector<TestStoreSeedIndex>> m_createdIndexes;
        std::set<const TestStoreSeedTable*> m_droppedSeedTables;
        std::map<const TestStoreSeedTable*, std::vector<TestStoreSeedIndex>> m_seedIndexes;
    };

    // A row change of the open transaction.
    struct Change
    {
        std::shared_ptr<TestStoreTableRows> m_rows;
        uint64_t m_slot;
        uint64_t m_before;
    };

    std::shared_ptr<const TestStoreSeed> m_seed;
    bool m_ignoreCase;
    mutable std::mutex m_lock;
    // Read without the lock by RecordChange, so that changes outside a transaction take none.
    std::atomic<bool> m_inTransaction{false};
    Saved m_saved;
    std::vector<Change> m_changes;
    std::vector<std::shared_ptr<TestStoreSeedTable>> m_created;
    std::set<const TestStoreSeedTable*> m_droppedSeedTables;
    std::map<const TestStoreSeedTable*, std::vector<TestStoreSeedIndex>> m_seedIndexes;
    // The rows of each table the connection has opened, made at its first opening; a dropped
    // table's rows go, marked dropped (tables still open keep theirs).
    mutable std::map<const TestStoreSeedTable*, std::shared_ptr<TestStoreTableRows>> m_rows;
    // During a transaction, the rows of every table opened before it or in it, dropped since or
    // not: a table that exists again after a rollback gets back the rows that statements still
    // prepared over it hold.
    mutable std::map<const TestStoreSeedTable*, std::shared_ptr<TestStoreTableRows>> m_transactionRows;
};

} // namespace TestStore
} // namespace Varav

#endif
