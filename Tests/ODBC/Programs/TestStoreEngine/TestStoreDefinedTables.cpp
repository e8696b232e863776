/*
 * Lays one connection's DDL over a shared seed that stays unchanged: lookups go through the tables
 * made here, then the seed tables not marked dropped. A table's address is its identity and keys
 * the maps of rows, changed indexes and dropped tables. Find makes a table's rows at the first
 * opening and hands the same object to later callers, so they see each other's changes.
 * BeginTransaction copies the definitions, RecordChange logs row changes, and RollbackTransaction
 * undoes the log before putting the definitions back. Helpers ending in Locked, and
 * IndexesForChange, expect the caller to hold m_lock.
 */
#include "TestStoreDefinedTables.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DDL/PrimaryKeyConstraint.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DDL/UniqueConstraint.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

#include <algorithm>
#include <string>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

bool DefinedIsEmpty(const varav_wstring& in_name)
{
    return in_name.IsNull() || (0 == in_name.GetLength());
}

bool DefinedSameName(const varav_wstring& in_have, const varav_wstring& in_wanted, bool in_ignoreCase)
{
    return in_ignoreCase ? in_have.IsEqual(in_wanted, false) : (in_have.Compare(in_wanted) == 0);
}

// The seed's rule: an empty wanted name matches a table without one and one of in_default.
bool DefinedMatches(const varav_wstring& in_have, const varav_wstring& in_wanted,
                    const varav_wstring& in_default, bool in_ignoreCase)
{
    if (DefinedIsEmpty(in_wanted))
    {
        return DefinedIsEmpty(in_have) || DefinedSameName(in_have, in_default, in_ignoreCase);
    }
    // A wanted name that is given never matches a null one, and the null test keeps the comparison
    // from running on it.
    return !in_have.IsNull() && DefinedSameName(in_have, in_wanted, in_ignoreCase);
}

bool DefinedTableMatches(const TestStoreSeedTable& in_table, const varav_wstring& in_catalog,
                         const varav_wstring& in_schema, const varav_wstring& in_name,
                         const varav_wstring& in_defaultSchema, bool in_ignoreCase)
{
    // An empty catalog accepts a table of any catalog, while an empty schema accepts only a table
    // without one or in the default schema. The catalog is passed as its own default because that
    // argument is not used once the wanted name is known not to be empty.
    return DefinedSameName(in_table.name, in_name, in_ignoreCase) &&
           (DefinedIsEmpty(in_catalog) ||
            DefinedMatches(in_table.catalog, in_catalog, in_catalog, in_ignoreCase)) &&
           DefinedMatches(in_table.schema, in_schema, in_defaultSchema, in_ignoreCase);
}

[[noreturn]] void ThrowDefinedError(SESqlErrorType in_type, const varav_wstring& in_name)
{
    throw SESqlErrorException(SESqlError(in_type), std::vector<varav_wstring>{in_name});
}

std::vector<TestStoreSeedIndex>::iterator FindDefinedIndex(std::vector<TestStoreSeedIndex>& io_indexes,
                                                           const varav_wstring& in_name)
{
    // Index names ignore case here even when the connection compares table names exactly.
    return std::find_if(io_indexes.begin(), io_indexes.end(), [&in_name](const TestStoreSeedIndex& in_index)
                        { return in_index.name.IsEqual(in_name, false); });
}

// The index a constraint stands for: "<table>_PK" or "<table>_UQ<n>".
TestStoreSeedIndex DefinedConstraintIndex(const varav_wstring& in_table,
                                          const std::vector<uint16_t>& in_columns, bool in_isPrimaryKey,
                                          size_t in_number)
{
    TestStoreSeedIndex index;
    // A table T with a primary key and two unique constraints gets T_PK, T_UQ1 and T_UQ2;
    // in_number plays no part in a primary key's name.
    const std::string suffix = in_isPrimaryKey ? "_PK" : ("_UQ" + std::to_string(in_number));
    index.name = varav_wstring(in_table.GetAsUTF8() + suffix);
    index.isUnique = true;
    index.isPrimaryKey = in_isPrimaryKey;
    for (uint16_t column : in_columns)
    {
        TestStoreSeedIndexColumn entry;
        entry.column = column;
        index.columns.push_back(entry);
    }
    return index;
}

// The columns and indexes of a table made by CREATE TABLE (it has no rows).
std::shared_ptr<TestStoreSeedTable> DefinedTableCopy(const TestStoreSeedTable& in_table)
{
    std::shared_ptr<TestStoreSeedTable> copy = std::make_shared<TestStoreSeedTable>();
    copy->catalog = in_table.catalog;
    copy->schema = in_table.schema;
    copy->name = in_table.name;
    for (const std::unique_ptr<TestStoreSeedColumn>& column : in_table.columns)
    {
        // Columns are held by unique_ptr, so each has to be cloned; the indexes are plain values
        // and copy by assignment.
        copy->columns.push_back(column->CopyTableColumn());
    }
    copy->indexes = in_table.indexes;
    return copy;
}

} // namespace

TestStoreDefinedTables::TestStoreDefinedTables(std::shared_ptr<const TestStoreSeed> in_seed,
                                               bool in_ignoreCase)
    : m_seed(std::move(in_seed)), m_ignoreCase(in_ignoreCase)
{
    // Refused here so that the other methods can use m_seed without testing it.
    if (!m_seed)
    {
        SETHROW_INVALID_ARG();
    }
}

// The first match ends the search, and the exact pass covers made and seed tables before case is
// ignored in either. With seed tables T1 and t1 in that order, a search for t1 returns the second,
// although a caseless pass alone would have stopped at T1.
const TestStoreSeedTable*
TestStoreDefinedTables::FindLocked(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                   const varav_wstring& in_name,
                                   std::shared_ptr<TestStoreSeedTable>* out_created) const
{
    // An exact match first: only then one without regard to case.
    for (const bool ignoreCase : {false, true})
    {
        if (ignoreCase && !m_ignoreCase)
        {
            break;
        }
        for (const std::shared_ptr<TestStoreSeedTable>& created : m_created)
        {
            if (DefinedTableMatches(*created, in_catalog, in_schema, in_name, m_seed->m_defaultSchema,
                                    ignoreCase))
            {
                // Set for a made table only. A seed table leaves the caller's pointer null, which
                // is how the callers tell the two kinds apart.
                if (nullptr != out_created)
                {
                    *out_created = created;
                }
                return created.get();
            }
        }
        for (const std::unique_ptr<TestStoreSeedTable>& table : m_seed->m_tables)
        {
            // Dropped seed tables are skipped by address, not by name, so a new table may take the
            // name of a dropped one.
            if ((m_droppedSeedTables.end() == m_droppedSeedTables.find(table.get())) &&
                DefinedTableMatches(*table, in_catalog, in_schema, in_name, m_seed->m_defaultSchema,
                                    ignoreCase))
            {
                return table.get();
            }
        }
    }
    return nullptr;
}

const TestStoreSeedTable&
TestStoreDefinedTables::FindExistingLocked(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                           const varav_wstring& in_name,
                                           std::shared_ptr<TestStoreSeedTable>& out_created) const
{
    const TestStoreSeedTable* table = FindLocked(in_catalog, in_schema, in_name, &out_created);
    if (nullptr == table)
    {
        ThrowDefinedError(SE_ERR_TABLE_OR_VIEW_NOT_FOUND, in_name);
    }
    return *table;
}

bool TestStoreDefinedTables::Find(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                  const varav_wstring& in_name, Found& out_found) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::shared_ptr<TestStoreSeedTable> created;
    const TestStoreSeedTable* table = FindLocked(in_catalog, in_schema, in_name, &created);
    if (nullptr == table)
    {
        return false;
    }
    // An entry exists only for a seed table whose index list this connection has asked to change;
    // without one the seed's own list holds.
    std::map<const TestStoreSeedTable*, std::vector<TestStoreSeedIndex>>::const_iterator changed =
        m_seedIndexes.find(table);
    // The subscript adds an empty entry at the first opening, and the reference lets the new rows
    // be stored straight into the map. This is why m_rows is mutable in a const method.
    std::shared_ptr<TestStoreTableRows>& rows = m_rows[table];
    if (!rows)
    {
        // With an index for each index the table has now; indexes created later are added.
        rows = created
                   ? std::make_shared<TestStoreTableRows>(created, *created)
                   : std::make_shared<TestStoreTableRows>(
                         m_seed, *table, (m_seedIndexes.end() == changed) ? table->indexes : changed->second);
    }
    // A table first opened during the transaction joins the rows a rollback looks through; emplace
    // leaves an entry that is already there alone.
    if (m_inTransaction)
    {
        m_transactionRows.emplace(table, rows);
    }
    out_found.m_rows = rows;
    if (created)
    {
        // A copy: the connection may change the table's indexes while the copy is read.
        std::shared_ptr<TestStoreSeedTable> copy = DefinedTableCopy(*created);
        // m_table points into the copy, so m_keepAlive must hold that copy. The rows stay keyed by
        // the made table's own address, not the copy's, so that later openings find the same rows.
        out_found.m_table = copy.get();
        out_found.m_indexes = copy->indexes;
        out_found.m_keepAlive = copy;
        return true;
    }
    // A seed table is handed out without copying, since it does not change; sharing the seed keeps
    // it alive.
    out_found.m_table = table;
    out_found.m_keepAlive = m_seed;
    out_found.m_indexes = (m_seedIndexes.end() == changed) ? table->indexes : changed->second;
    return true;
}

std::vector<TestStoreSeedIndex>&
TestStoreDefinedTables::IndexesForChange(const TestStoreSeedTable* in_table,
                                         const std::shared_ptr<TestStoreSeedTable>& in_created)
{
    // A made table's list is edited in place, which is why BeginTransaction saves its contents
    // apart from the table pointer.
    if (in_created)
    {
        return in_created->indexes;
    }
    std::map<const TestStoreSeedTable*, std::vector<TestStoreSeedIndex>>::iterator changed =
        m_seedIndexes.find(in_table);
    if (m_seedIndexes.end() == changed)
    {
        // The first change copies the seed's list into this connection's map, and later changes
        // work on that copy. The reference returned stays valid while the map entry exists, even
        // if other tables are added.
        changed = m_seedIndexes.emplace(in_table, in_table->indexes).first;
    }
    return changed->second;
}

// Compares addresses and never reads through in_table, so the pointer need not lead to a table
// that is still listed.
bool TestStoreDefinedTables::ExistsLocked(const TestStoreSeedTable* in_table) const
{
    for (const std::shared_ptr<TestStoreSeedTable>& created : m_created)
    {
        if (created.get() == in_table)
        {
            return true;
        }
    }
    if (m_droppedSeedTables.end() != m_droppedSeedTables.find(in_table))
    {
        return false;
    }
    for (const std::unique_ptr<TestStoreSeedTable>& table : m_seed->m_tables)
    {
        if (table.get() == in_table)
        {
            return true;
        }
    }
    return false;
}

// The description is built and checked before the lock is taken, so a refused specification leaves
// the connection's tables as they were.
void TestStoreDefinedTables::CreateTable(const TableSpecification& in_specification)
{
    std::shared_ptr<TestStoreSeedTable> table = std::make_shared<TestStoreSeedTable>();
    table->catalog = in_specification.GetCatalog();
    table->schema =
        DefinedIsEmpty(in_specification.GetSchema()) ? m_seed->m_defaultSchema : in_specification.GetSchema();
    table->name = in_specification.GetName();
    DSI::IColumns* columns = in_specification.GetColumns();
    // A null column list counts as no columns, and any constraint naming a column is then refused
    // below.
    const uint16_t count = (nullptr == columns) ? 0 : columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        DSI::IColumn* column = columns->GetColumn(i);
        const SqlTypeMetadata* type = column->GetMetadata();
        std::unique_ptr<TestStoreSeedColumn> described(new TestStoreSeedColumn());
        column->GetName(described->name);
        described->sqlType = type->GetSqlType();
        described->isUnsigned = type->IsUnsigned();
        described->length = type->GetLengthOrIntervalPrecision();
        described->precision = type->GetPrecision();
        described->scale = type->GetScale();
        // Only SQL_NO_NULLS makes the column refuse NULLs; an unknown nullability counts as
        // nullable.
        described->isNullable = (SQL_NO_NULLS != column->IsNullable());
        described->metadata = described->MakeMetadata();
        table->columns.push_back(std::move(described));
    }
    size_t uniqueCount = 0;
    for (TableConstraint* constraint : in_specification.GetConstraints())
    {
        // What is not a primary key is read as a unique constraint.
        const bool isPrimaryKey = (CONSTRAINT_PRIMARY_KEY == constraint->GetConstraintType());
        const std::vector<uint16_t>& numbers =
            isPrimaryKey ? constraint->GetAsPrimaryKeyConstraint()->GetPrimaryKeyColumns()
                         : constraint->GetAsUniqueConstraint()->GetUniqueColumns();
        for (uint16_t number : numbers)
        {
            // Column numbers start at 0: with three columns, 0 to 2 pass and 3 is refused. The
            // check has to come before the numbers index table->columns.
            if (number >= count)
            {
                SETHROW_INVALID_ARG();
            }
        }
        if (isPrimaryKey)
        {
            // A primary key's columns take no NULL, declared so or not.
            for (uint16_t number : numbers)
            {
                table->columns[number]->isNullable = false;
            }
        }
        // The counter moves for unique constraints alone, so UNIQUE, PRIMARY KEY, UNIQUE on T
        // gives T_UQ1, T_PK, T_UQ2.
        table->indexes.push_back(
            DefinedConstraintIndex(table->name, numbers, isPrimaryKey, isPrimaryKey ? 0 : ++uniqueCount));
    }

    // The search and the insertion share one lock, so two threads cannot both add the same name.
    // The search follows the connection's case rule: where case is ignored, T1 is refused while t1
    // exists in the same schema.
    std::lock_guard<std::mutex> guard(m_lock);
    if (nullptr != FindLocked(table->catalog, table->schema, table->name, nullptr))
    {
        ThrowDefinedError(SE_ERR_TABLE_OR_VIEW_ALREADY_EXISTS, table->name);
    }
    m_created.push_back(table);
}

void TestStoreDefinedTables::DropTable(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                       const varav_wstring& in_name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::shared_ptr<TestStoreSeedTable> created;
    const TestStoreSeedTable* table = &FindExistingLocked(in_catalog, in_schema, in_name, created);
    // Statements still prepared over the table hold its rows: marked, they change them no more.
    std::map<const TestStoreSeedTable*, std::shared_ptr<TestStoreTableRows>>::iterator rows =
        m_rows.find(table);
    if (m_rows.end() != rows)
    {
        rows->second->SetDropped(true);
        // During a transaction m_transactionRows still holds these rows, so a rollback can bring
        // them back.
        m_rows.erase(rows);
    }
    if (created)
    {
        m_created.erase(std::find(m_created.begin(), m_created.end(), created));
        return;
    }
    // The shared seed cannot lose a table, so the drop is a mark by address. The connection's
    // changed index list goes with it, and a rollback restores both from m_saved.
    m_droppedSeedTables.insert(table);
    m_seedIndexes.erase(table);
}

void TestStoreDefinedTables::CreateIndex(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                         const varav_wstring& in_table, const TestStoreSeedIndex& in_index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::shared_ptr<TestStoreSeedTable> created;
    const TestStoreSeedTable* table = &FindExistingLocked(in_catalog, in_schema, in_table, created);
    // Checked before IndexesForChange, so that a refused column number does not leave a needless
    // copy of a seed table's index list.
    for (const TestStoreSeedIndexColumn& column : in_index.columns)
    {
        if (column.column >= table->columns.size())
        {
            SETHROW_INVALID_ARG();
        }
    }
    std::vector<TestStoreSeedIndex>& indexes = IndexesForChange(table, created);
    if (indexes.end() != FindDefinedIndex(indexes, in_index.name))
    {
        ThrowDefinedError(SE_ERR_INDEX_ALREADY_EXISTS, in_index.name);
    }
    // The index is sorted now, over the rows as the connection sees them, and kept from then on.
    std::map<const TestStoreSeedTable*, std::shared_ptr<TestStoreTableRows>>::iterator rows =
        m_rows.find(table);
    // Rows not opened yet need nothing here: Find builds them from the index list, which by then
    // includes this index.
    if (m_rows.end() != rows)
    {
        rows->second->AddIndex(in_index.columns);
    }
    // Listed last, so that an exception from AddIndex leaves the index name unused.
    indexes.push_back(in_index);
}

void TestStoreDefinedTables::DropIndex(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                                       const varav_wstring& in_table, const varav_wstring& in_index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::shared_ptr<TestStoreSeedTable> created;
    const TestStoreSeedTable* table = &FindExistingLocked(in_catalog, in_schema, in_table, created);
    std::vector<TestStoreSeedIndex>& indexes = IndexesForChange(table, created);
    std::vector<TestStoreSeedIndex>::iterator found = FindDefinedIndex(indexes, in_index);
    if (indexes.end() == found)
    {
        ThrowDefinedError(SE_ERR_INDEX_NOT_FOUND, in_index);
    }
    // Only the description goes; rows that are already open are not touched here.
    indexes.erase(found);
}

// A call while a transaction is open forgets the earlier snapshot and log, as a commit would, and
// starts again from the present state.
void TestStoreDefinedTables::BeginTransaction()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_changes.clear();
    m_saved = Saved();
    m_saved.m_created = m_created;
    for (const std::shared_ptr<TestStoreSeedTable>& created : m_created)
    {
        // The saved table pointers share the tables themselves, whose index lists CreateIndex and
        // DropIndex edit in place, so the lists need copies of their own.
        m_saved.m_createdIndexes.push_back(created->indexes);
    }
    m_saved.m_droppedSeedTables = m_droppedSeedTables;
    m_saved.m_seedIndexes = m_seedIndexes;
    m_transactionRows = m_rows;
    m_inTransaction = true;
}

// Changes took effect when they were made, so a commit only discards what a rollback would need.
// It also lets go of rows kept for tables dropped during the transaction.
void TestStoreDefinedTables::CommitTransaction()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_inTransaction = false;
    m_changes.clear();
    m_saved = Saved();
    m_transactionRows.clear();
}

void TestStoreDefinedTables::RollbackTransaction()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_inTransaction)
    {
        return;
    }
    // Newest first matters when a slot changes twice. If slot 5 went from row 10 to 11 and then to
    // 12, the log holds 10 and 11; undoing backwards restores 11, then 10, while going forwards
    // would end at 11.
    for (std::vector<Change>::reverse_iterator change = m_changes.rbegin(); change != m_changes.rend();
         ++change)
    {
        change->m_rows->Restore(change->m_slot, change->m_before);
    }
    for (size_t i = 0; i < m_saved.m_created.size(); ++i)
    {
        // Lists and tables pair up by position, as BeginTransaction filled both in one order. A
        // table dropped since then is still held by m_saved, so its list can be set too.
        m_saved.m_created[i]->indexes = m_saved.m_createdIndexes[i];
    }
    // The definitions must be back before the loop below, because ExistsLocked reads m_created and
    // m_droppedSeedTables.
    m_created = m_saved.m_created;
    m_droppedSeedTables = m_saved.m_droppedSeedTables;
    m_seedIndexes = m_saved.m_seedIndexes;
    // Each table that exists again keeps the rows its statements read and change, those it was
    // first opened with during the transaction too (their changes are undone above): a statement
    // still prepared over it changes what the statements after the rollback see. A table the
    // rollback takes away (one made in the transaction) leaves its rows marked dropped.
    m_rows.clear();
    for (const std::pair<const TestStoreSeedTable* const, std::shared_ptr<TestStoreTableRows>>& entry :
         m_transactionRows)
    {
        const bool exists = ExistsLocked(entry.first);
        // Works both ways: it clears the mark DropTable set on a table that is back, and sets it
        // on one the rollback takes away.
        entry.second->SetDropped(!exists);
        if (exists)
        {
            m_rows.insert(entry);
        }
    }
    m_inTransaction = false;
    m_changes.clear();
    m_saved = Saved();
    m_transactionRows.clear();
}

void TestStoreDefinedTables::RecordChange(const std::shared_ptr<TestStoreTableRows>& in_rows,
                                          uint64_t in_slot, uint64_t in_before)
{
    // The quick test without the lock spares changes made outside a transaction the cost of
    // locking.
    if (!m_inTransaction || !in_rows)
    {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Tested again because another thread may have ended the transaction before this one got the
    // lock; an entry added then would belong to no transaction.
    if (m_inTransaction)
    {
        m_changes.push_back(Change{in_rows, in_slot, in_before});
    }
}

} // namespace TestStore
} // namespace Varav
