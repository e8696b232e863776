// DDL carried out by the store's SQL engine: tables created and dropped and indexes created and
// dropped in the connection's definitions, seen by statements prepared later on the same
// definitions, never by others, and never changing the shared seed.
#include "AEBuilder/Statement/AEDdlTestStore.h"
#include "AETree/AEAlgebraTestSupport.h"

#include "TestStoreChangeableTable.h"
#include "TestStoreComputedResult.h"
#include "TestStoreDefinedTables.h"
#include "TestStoreSeedLoader.h"

#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDdlTest
{
namespace
{

// Prepares the DDL statement and carries it out as its execution will: through the engine for
// tables, through the opened table for indexes.
void CarryOut(DdlStore& io_store, const std::string& in_sql)
{
    // The branches below work on a raw pointer taken from this list, so the list is held until the
    // function ends.
    AutoPtr<SQLEngine::AEStatements> statements = io_store.Build(in_sql);
    SQLEngine::AEStatement* statement = statements->GetStatement(0);
    // The statement's dynamic type picks the action. One that is none of the four kinds, such as a
    // SELECT, falls through with nothing done, so for a query TryCarryOut can only report what
    // Build throws.
    if (SQLEngine::AECreateTable* create = dynamic_cast<SQLEngine::AECreateTable*>(statement))
    {
        io_store.Engine().CreateTable(create->GetTableSpecification());
    }
    else if (SQLEngine::AEDropTable* drop = dynamic_cast<SQLEngine::AEDropTable*>(statement))
    {
        io_store.Engine().DropTable(drop->GetCatalog(), drop->GetSchema(), drop->GetTable(),
                                    SQLEngine::TABLE_DROP_UNSPECIFIED);
    }
    else if (SQLEngine::AECreateIndex* index = dynamic_cast<SQLEngine::AECreateIndex*>(statement))
    {
        // CreateIndex wants pointers to non-const columns, so the columns are copied into a local
        // vector and their addresses are collected. Those addresses hold only while this vector
        // lives and does not grow.
        std::vector<SQLEngine::DSIExtIndexColumn> columns = index->GetColumns();
        std::vector<SQLEngine::DSIExtIndexColumn*> pointers;
        for (SQLEngine::DSIExtIndexColumn& column : columns)
        {
            pointers.push_back(&column);
        }
        index->GetTable()->CreateIndex(index->GetName(), pointers, index->IsUnique());
    }
    else if (SQLEngine::AEDropIndex* dropIndex = dynamic_cast<SQLEngine::AEDropIndex*>(statement))
    {
        // DropIndex takes metadata and not a name, so the name is first looked up among the
        // indexes of the opened table.
        SQLEngine::IIndexMetadata* metadata =
            dropIndex->GetTable()->GetIndexes()->GetIndexMetadata(dropIndex->GetName());
        // A name without metadata becomes the index-not-found error, with the name as its one
        // parameter, so that DropIndex is not handed a null pointer.
        if (nullptr == metadata)
        {
            throw SQLEngine::SESqlErrorException(SQLEngine::SESqlError(SQLEngine::SE_ERR_INDEX_NOT_FOUND),
                                                 std::vector<varav_wstring>{dropIndex->GetName()});
        }
        dropIndex->GetTable()->DropIndex(metadata);
    }
}

// "ok", or "error KEY STATE: params".
std::string TryCarryOut(DdlStore& io_store, const std::string& in_sql)
{
    try
    {
        CarryOut(io_store, in_sql);
        return "ok";
    }
    catch (const Support::ErrorException& e)
    {
        // Only the library's ErrorException is turned into text. Any other exception leaves this
        // function and fails the test.
        return "error " + AEBuildErrorOf(e).Text();
    }
}

// The table's indexes as the engine opens it: "NAME(u)(pk): column order, ...".
std::string IndexesOf(DdlStore& io_store, const char* in_table)
{
    Support::SharedPtr<SQLEngine::DSIExtResultSet> table = io_store.Engine().OpenTable(
        varav_wstring(), varav_wstring(), varav_wstring(in_table), SQLEngine::TABLE_OPEN_READ_ONLY);
    // OpenTable answers null for a table it does not find instead of throwing, and "no table"
    // keeps that apart from a table without indexes, which gives an empty text.
    if (table.IsNull())
    {
        return "no table";
    }
    std::string text;
    SQLEngine::IIndexMetadataList* indexes = table->GetIndexes();
    for (uint32_t i = 0; i < indexes->GetIndexCount(); ++i)
    {
        SQLEngine::IIndexMetadata* index = indexes->GetIndexMetadata(i);
        // The separator goes in front of an entry once the text holds something, so the first
        // index has none: "T9_UQ1 unique: B 0 A 0; IX9: B 0". The number after a column is its
        // sort order as an integer, 1 for a column declared DESC and 0 for one without it.
        text += (text.empty() ? "" : "; ") + index->GetName().GetAsUTF8() +
                (index->IsUnique() ? " unique" : "") + (index->IsPrimaryKey() ? " pk" : "") + ":";
        for (SQLEngine::DSIExtIndexColumn* column : index->GetIndexColumns())
        {
            varav_wstring name;
            column->GetName(name);
            text += " " + name.GetAsUTF8() + " " + std::to_string(static_cast<int>(column->GetSortOrder()));
        }
    }
    return text;
}

// Takes one table through creation, a clashing second creation, a query and its drop. Prepare only
// describes a statement and does not carry it out, which is why T9 can still be queried after its
// DROP TABLE has been prepared; TryCarryOut is what changes the definitions.
TEST(TestStoreDefinedTablesTest, ACreatedTableIsSeenByLaterStatementsAndGoesWhenDropped)
{
    DdlStore store;
    EXPECT_EQ("ok",
              TryCarryOut(store, "CREATE TABLE T9 (A INTEGER NOT NULL, B VARCHAR(10), PRIMARY KEY (A))"));
    EXPECT_EQ("error TableOrViewAlreadyExists 42S01: T9", store.Prepare("CREATE TABLE T9 (C INTEGER)"));
    EXPECT_EQ("DROP TABLE ''.''.'T9'", store.Prepare("DROP TABLE T9"));
    // The new table is read like a seed table, under the seed's default schema.
    AutoPtr<SQLEngine::AEStatements> query = store.Build("SELECT A, B FROM STORE.T9");
    EXPECT_EQ("AEQuery\n"
              "    AEProject\n"
              "        AETable: STORE.T9\n"
              "        AEValueList\n"
              "            AEColumn: \"STORE\".\"T9\".\"A\"\n"
              "            AEColumn: \"STORE\".\"T9\".\"B\"\n"
              "=> A INTEGER(10) NOT NULL; B VARCHAR(10)\n",
              AEBuildTest::AEBuildTreeDump(query->GetStatement(0)));
    // The PRIMARY KEY clause has become a unique index named after the table, T9 giving T9_PK.
    EXPECT_EQ("T9_PK unique pk: A 0", IndexesOf(store, "T9"));

    EXPECT_EQ("ok", TryCarryOut(store, "DROP TABLE T9"));
    EXPECT_EQ("error TableOrViewNotFound 42S02: T9", store.Prepare("DROP TABLE T9"));
    // The query fails while it is being built, as CarryOut has no branch that would run it.
    EXPECT_EQ("error TableOrViewNotFound 42S02: T9", TryCarryOut(store, "SELECT A FROM T9"));
}

// Appends a row whose first column is the number and whose other columns are NULL.
void AppendNumberRow(SQLEngine::DSIExtResultSet& io_table, int32_t in_number)
{
    // The value is made from column 0's own metadata, so its buffer has that column's type. The
    // copy below writes four raw bytes, so the column must be a 32-bit integer.
    AutoPtr<Support::SqlData> value = Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        io_table.GetSelectColumns()->GetColumn(0)->GetMetadata());
    std::memcpy(value->GetBuffer(), &in_number, sizeof(in_number));
    value->SetNull(false);
    // The order matters: AppendRow starts the row, WriteData fills its first column and
    // OnFinishRowUpdate completes it. Columns that get no WriteData stay NULL.
    io_table.AppendRow();
    EXPECT_FALSE(io_table.WriteData(0, value.Get(), 0, false));
    io_table.OnFinishRowUpdate();
}

// Opens the table anew on each call, so it counts what a later statement would see and not what an
// already held table sees. UINT64_MAX stands for a table that cannot be opened, which keeps it
// apart from the 0 of an empty one.
uint64_t RowCountOf(DdlStore& io_store, const char* in_table)
{
    Support::SharedPtr<SQLEngine::DSIExtResultSet> table = io_store.Engine().OpenTable(
        varav_wstring(), varav_wstring(), varav_wstring(in_table), SQLEngine::TABLE_OPEN_READ_ONLY);
    return table.IsNull() ? UINT64_MAX : table->GetRowCount();
}

// Follows rows through two lives of T9 and then through a change to a seed table. The first handle
// on T9 stays open across the drop and the new creation, so it can be asked again afterwards.
TEST(TestStoreDefinedTablesTest, CreatedTablesHoldRowsUntilDropped)
{
    DdlStore store;
    EXPECT_EQ("ok", TryCarryOut(store, "CREATE TABLE T9 (A INTEGER, B VARCHAR(10))"));
    Support::SharedPtr<SQLEngine::DSIExtResultSet> table = store.Engine().OpenTable(
        varav_wstring(), varav_wstring(), varav_wstring("T9"), SQLEngine::TABLE_OPEN_READ_ONLY);
    ASSERT_FALSE(table.IsNull());
    EXPECT_EQ(0u, table->GetRowCount());
    AppendNumberRow(*table, 1);
    AppendNumberRow(*table, 2);
    // The count comes from a second opening of T9, so the two rows belong to the store's
    // definitions and not to the handle that appended them.
    EXPECT_EQ(2u, RowCountOf(store, "T9"));
    // Dropped and made again, the table starts empty; the table still open over the dropped one
    // reads none of its rows (42S02).
    EXPECT_EQ("ok", TryCarryOut(store, "DROP TABLE T9"));
    EXPECT_EQ("ok", TryCarryOut(store, "CREATE TABLE T9 (A INTEGER, B VARCHAR(10))"));
    EXPECT_EQ(0u, RowCountOf(store, "T9"));
    EXPECT_THROW(table->GetRowCount(), SQLEngine::SESqlErrorException);

    // A seed table's rows change for this connection only, and go when it is dropped.
    const uint64_t seedRows = RowCountOf(store, "PEOPLE");
    Support::SharedPtr<SQLEngine::DSIExtResultSet> people = store.Engine().OpenTable(
        varav_wstring(), varav_wstring(), varav_wstring("PEOPLE"), SQLEngine::TABLE_OPEN_READ_ONLY);
    AppendNumberRow(*people, 99);
    EXPECT_EQ(seedRows + 1, RowCountOf(store, "PEOPLE"));
    // A second store over the same seed has definitions of its own. Its count must still be the
    // one taken before the append, or the append has reached the shared seed.
    DdlStore other;
    EXPECT_EQ(seedRows, RowCountOf(other, "PEOPLE"));
    EXPECT_EQ("ok", TryCarryOut(store, "DROP TABLE PEOPLE"));
    // Dropping a seed table hides it altogether: opening it must fail and not fall back to the
    // rows of the seed.
    EXPECT_EQ(UINT64_MAX, RowCountOf(store, "PEOPLE"));
}

// A doubled quote inside a delimited name stands for one quote, and everything else up to the
// closing quote is plain text. So "new ""t"" ü; DROP TABLE PEOPLE" names the table new "t" ü; DROP
// TABLE PEOPLE, and the words after the semicolon must not run as a second statement, which the
// check on PEOPLE at the end confirms.
TEST(TestStoreDefinedTablesTest, DelimitedNamesAreKeptAsWritten)
{
    DdlStore store;
    const std::string table = "\"new \"\"t\"\" \xC3\xBC; DROP TABLE PEOPLE\"";
    EXPECT_EQ("ok",
              TryCarryOut(store, "CREATE TABLE " + table + " (\"a b\" INTEGER, \"\xC3\x84'\" CHAR(2))"));
    EXPECT_EQ("error TableOrViewAlreadyExists 42S01: new \"t\" \xC3\xBC; DROP TABLE PEOPLE",
              store.Prepare("CREATE TABLE " + table + " (C INTEGER)"));
    // The definitions are asked directly, without SQL, so the comparison is with the names as they
    // were stored and not as a statement would spell them.
    TestStore::TestStoreDefinedTables::Found found;
    varav_wstring name;
    name.SetFromUTF8("new \"t\" \xC3\xBC; DROP TABLE PEOPLE");
    ASSERT_TRUE(store.Engine().GetDefinedTables()->Find(varav_wstring(), varav_wstring(), name, found));
    ASSERT_EQ(2u, found.m_table->columns.size());
    EXPECT_EQ("a b", found.m_table->columns[0]->name.GetAsUTF8());
    EXPECT_EQ("\xC3\x84'", found.m_table->columns[1]->name.GetAsUTF8());
    // PEOPLE is still there.
    EXPECT_EQ("DROP TABLE ''.''.'PEOPLE'", store.Prepare("DROP TABLE PEOPLE"));
}

// Compares the whole index list after each change, which also pins its order: the seed's indexes
// come first and a new one is added at the end. AGE DESC shows as "AGE 1" and the plain CITY as
// "CITY 0".
TEST(TestStoreDefinedTablesTest, IndexesAreCreatedAndDroppedOnSeedAndNewTables)
{
    DdlStore store;
    EXPECT_EQ("PK_PEOPLE unique pk: ID 0; IX_PEOPLE_NAME: NAME 1 CITY 0", IndexesOf(store, "PEOPLE"));
    EXPECT_EQ("ok", TryCarryOut(store, "CREATE UNIQUE INDEX IX9 ON PEOPLE (AGE DESC, CITY)"));
    EXPECT_EQ("PK_PEOPLE unique pk: ID 0; IX_PEOPLE_NAME: NAME 1 CITY 0; IX9 unique: AGE 1 CITY 0",
              IndexesOf(store, "PEOPLE"));
    // Index names clash without regard to case, ix9 against IX9, even though the columns differ.
    // The error gives the name as this statement wrote it.
    EXPECT_EQ("error IndexAlreadyExists 42S11: ix9", TryCarryOut(store, "CREATE INDEX ix9 ON PEOPLE (ID)"));
    EXPECT_EQ("ok", TryCarryOut(store, "DROP INDEX IX_PEOPLE_NAME ON PEOPLE"));
    EXPECT_EQ("PK_PEOPLE unique pk: ID 0; IX9 unique: AGE 1 CITY 0", IndexesOf(store, "PEOPLE"));
    EXPECT_EQ("error IndexNotFound 42S12: IX_PEOPLE_NAME",
              TryCarryOut(store, "DROP INDEX IX_PEOPLE_NAME ON PEOPLE"));

    // A UNIQUE clause becomes a unique index too, named T9_UQ1, with its columns in the order of
    // the clause (B, A) and not of the table.
    EXPECT_EQ("ok", TryCarryOut(store, "CREATE TABLE T9 (A INTEGER, B CHAR(2), UNIQUE (B, A))"));
    // PEOPLE already has an IX9, so success here shows that index names need to be unique only
    // within their table.
    EXPECT_EQ("ok", TryCarryOut(store, "CREATE INDEX IX9 ON T9 (B)"));
    EXPECT_EQ("T9_UQ1 unique: B 0 A 0; IX9: B 0", IndexesOf(store, "T9"));

    // Another connection's definitions over the same seed see none of it.
    DdlStore other;
    EXPECT_EQ("PK_PEOPLE unique pk: ID 0; IX_PEOPLE_NAME: NAME 1 CITY 0", IndexesOf(other, "PEOPLE"));
    EXPECT_EQ("no table", IndexesOf(other, "T9"));
}

TEST(TestStoreDefinedTablesTest, StatementsOfOneConnectionShareTheDefinitions)
{
    DdlStore first;
    DdlStore second;
    // From here both engines work on one definitions object, so a drop carried out through the
    // first is at once visible to statements prepared through the second.
    second.Engine().SetDefinedTables(first.Engine().GetDefinedTables());
    EXPECT_EQ("ok", TryCarryOut(first, "DROP TABLE PEOPLE"));
    EXPECT_EQ("error TableOrViewNotFound 42S02: PEOPLE", second.Prepare("DROP TABLE PEOPLE"));
    // With PEOPLE dropped its name is free again, so preparing a CREATE TABLE for it succeeds
    // instead of reporting that the table exists.
    EXPECT_EQ("CREATE TABLE ''.''.'PEOPLE': A INTEGER(10) null 2",
              second.Prepare("CREATE TABLE PEOPLE (A INTEGER)"));
    // SALES.PEOPLE stays.
    EXPECT_EQ("DROP TABLE ''.'SALES'.'PEOPLE'", second.Prepare("DROP TABLE SALES.PEOPLE"));
    DdlStore unrelated;
    EXPECT_EQ("DROP TABLE ''.''.'PEOPLE'", unrelated.Prepare("DROP TABLE PEOPLE"));
}

// One thread keeps looking T9 up while this one creates and drops indexes and then replaces the
// table. The reader checks the columns only when Find succeeds, because between the drop and the
// new creation there is a moment without a T9.
TEST(TestStoreDefinedTablesTest, ConcurrentDefinitionsAndReadsAreSafe)
{
    DdlStore store;
    std::shared_ptr<TestStore::TestStoreDefinedTables> definitions = store.Engine().GetDefinedTables();
    // Built once, before the reader starts, and used for both creations, so T9 has the same two
    // columns whichever version the reader meets. The cast below relies on the text being a CREATE
    // TABLE.
    AutoPtr<SQLEngine::AEStatements> created = store.Build("CREATE TABLE T9 (A INTEGER, B CHAR(2))");
    Support::SharedPtr<SQLEngine::TableSpecification> specification =
        static_cast<SQLEngine::AECreateTable*>(created->GetStatement(0))->GetTableSpecification();
    definitions->CreateTable(*specification);

    std::atomic<bool> stop(false);
    // The thread captures this function's locals by reference, so it must be joined before they go
    // out of scope. That is why the join comes before the final ASSERT, which could return early.
    std::thread reader(
        [&]
        {
            while (!stop)
            {
                TestStore::TestStoreDefinedTables::Found found;
                if (definitions->Find(varav_wstring(), varav_wstring(), varav_wstring("T9"), found))
                {
                    EXPECT_EQ(2u, found.m_table->columns.size());
                }
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        TestStore::TestStoreSeedIndex index;
        index.name = varav_wstring("IX" + std::to_string(i));
        // One default-made column is enough, as only the index's name matters here.
        index.columns.push_back(TestStore::TestStoreSeedIndexColumn());
        definitions->CreateIndex(varav_wstring(), varav_wstring(), varav_wstring("T9"), index);
        // Even-numbered indexes go at once and odd ones stay, so 100 of the 200, IX1 to IX199, are
        // still on T9 when the table is dropped. The new T9 must have none of them, which the last
        // check looks for.
        if (0 == (i % 2))
        {
            definitions->DropIndex(varav_wstring(), varav_wstring(), varav_wstring("T9"), index.name);
        }
    }
    definitions->DropTable(varav_wstring(), varav_wstring(), varav_wstring("T9"));
    definitions->CreateTable(*specification);
    // The flag has to be set before the join, or the reader would loop for ever.
    stop = true;
    reader.join();
    TestStore::TestStoreDefinedTables::Found found;
    ASSERT_TRUE(definitions->Find(varav_wstring(), varav_wstring(), varav_wstring("T9"), found));
    EXPECT_TRUE(found.m_indexes.empty());
}

// The rows a seed table has after a rollback are those its statements held in the transaction,
// whether the table was first opened before the transaction or in it, and dropped in it or not:
// a statement still prepared over it changes what later statements read. A dropped table's rows
// are marked so until a rollback brings the table back.
TEST(TestStoreDefinedTablesTest, ARollbackKeepsTheRowsStatementsHold)
{
    struct Case
    {
        bool m_openedBefore;
        bool m_droppedInside;
    };
    // Both flags crossed, giving the four combinations.
    const Case kCases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    // The seed is loaded once and shared as const. Each case makes its own definitions over it, so
    // a row deleted in one case is not missing in the next.
    const std::shared_ptr<const TestStore::TestStoreSeed> seed = TestStore::TestStoreSeedLoader::Load(
        std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    const varav_wstring none;
    const varav_wstring people("PEOPLE");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_openedBefore ? "opened before" : "first opened in") +
                     " the transaction" + (c.m_droppedInside ? ", dropped in it" : ""));
        TestStore::TestStoreDefinedTables definitions(seed);
        TestStore::TestStoreDefinedTables::Found held;
        if (c.m_openedBefore)
        {
            ASSERT_TRUE(definitions.Find(none, none, people, held));
        }
        definitions.BeginTransaction();
        if (!c.m_openedBefore)
        {
            ASSERT_TRUE(definitions.Find(none, none, people, held));
        }
        // Counted before the delete, as this is the number the rollback has to bring back.
        const uint64_t seedRows = held.m_rows->GetRowCount();
        held.m_rows->Delete(0);
        // The row was deleted directly on the rows object, so the change is reported to the
        // definitions by hand to give the rollback something to undo.
        definitions.RecordChange(held.m_rows, 0, 0);
        if (c.m_droppedInside)
        {
            definitions.DropTable(none, none, people);
            // The drop marks the very rows object that held still points to, although Find no
            // longer gives the table.
            EXPECT_TRUE(held.m_rows->IsDropped());
            TestStore::TestStoreDefinedTables::Found gone;
            EXPECT_FALSE(definitions.Find(none, none, people, gone));
        }
        definitions.RollbackTransaction();
        TestStore::TestStoreDefinedTables::Found after;
        ASSERT_TRUE(definitions.Find(none, none, people, after));
        // Compares the pointers, not the contents. Equal rows in a new object would not do, since
        // a change made through held would then be missed by later statements.
        EXPECT_EQ(held.m_rows, after.m_rows);
        EXPECT_FALSE(held.m_rows->IsDropped());
        EXPECT_EQ(seedRows, after.m_rows->GetRowCount());
    }
}

// A table dropped outside a transaction keeps its rows marked dropped: a statement still
// prepared over it changes them no more.
TEST(TestStoreDefinedTablesTest, ATableDroppedForGoodLeavesItsRowsMarked)
{
    TestStore::TestStoreDefinedTables definitions(TestStore::TestStoreSeedLoader::Load(
        std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"));
    const varav_wstring none;
    TestStore::TestStoreDefinedTables::Found held;
    ASSERT_TRUE(definitions.Find(none, none, varav_wstring("PEOPLE"), held));
    EXPECT_FALSE(held.m_rows->IsDropped());
    definitions.DropTable(none, none, varav_wstring("PEOPLE"));
    EXPECT_TRUE(held.m_rows->IsDropped());
}

// A table a statement still holds whose table is gone (dropped, or made by a transaction that was
// rolled back, a table of the same name made since or not) gives none of its rows: each way the
// engine reads a table (a scan, its row count, a bookmark, the copy the store's handlers compute
// from, a filter's rows, an index) fails with 42S02 naming it, as the statement prepared anew
// would, instead of reading the rows that are gone. Once a rollback brings the table back, they
// read it again.
TEST(TestStoreDefinedTablesTest, ATableThatIsGoneGivesNoRows)
{
    // A read hands nothing back: all that counts is whether it throws, and outcome turns that into
    // text.
    typedef std::function<void(TestStore::TestStoreTable&)> Read;
    struct ReadCase
    {
        const char* m_what;
        Read m_read;
    };
    const ReadCase kReads[] = {
        {"a scan",
         [](TestStore::TestStoreTable& io_table)
         {
             // The cursor type is set before the move because that opens the cursor the move works
             // on. The test closes it again between reads.
             io_table.SetCursorType(DSI::DSI_FORWARD_ONLY);
             io_table.Move(DSI::DSI_DIR_NEXT, 0);
         }},
        {"the row count", [](TestStore::TestStoreTable& io_table) { io_table.GetRowCount(); }},
        {"a bookmark",
         [](TestStore::TestStoreTable& io_table)
         {
             // A bookmark is passed as raw bytes, here an eight-byte slot number. Slot 0 is the
             // first row, which is one reason the newly made table below is given a row.
             const uint64_t slot = 0;
             io_table.GotoBookmark(reinterpret_cast<const uint8_t*>(&slot));
         }},
        {"the handlers' copy", [](TestStore::TestStoreTable& io_table) { io_table.GetSeedTable(); }},
        {"a filter's rows",
         [](TestStore::TestStoreTable& io_table)
         {
             // RowsOf fills both of these, but their contents are not looked at.
             Support::SharedPtr<TestStore::TestStoreTable> base;
             std::vector<std::pair<TestStore::TestStoreTableRows::Row, uint64_t>> rows;
             TestStore::TestStoreComputedResult::RowsOf(&io_table, base, rows);
         }},
        {"an index",
         [](TestStore::TestStoreTable& io_table)
         {
             // The opened index belongs to the caller, so a unique_ptr frees it. Index 0 must
             // exist, which is why the table made below declares a primary key.
             std::unique_ptr<SQLEngine::DSIExtIndex> index(io_table.OpenIndex(
                 io_table.GetIndexes()->GetIndexMetadata(0)->GetAsUseableIndexMetadata(), false, false));
         }},
    };
    // "ok", or the state and the first parameter of the failure.
    auto outcome = [](const Read& in_read, TestStore::TestStoreTable& io_table) -> std::string
    {
        try
        {
            in_read(io_table);
            return "ok";
        }
        catch (const Support::ErrorException& e)
        {
            const AEBuildTest::AEBuildError error = AEBuildErrorOf(e);
            // The first parameter is expected to be the table's name, as in "42S02 PEOPLE". An
            // error without parameters gives an empty text there instead of reading the front of
            // an empty vector.
            return error.m_state + " " + (error.m_params.empty() ? std::string() : error.m_params.front());
        }
    };
    enum Gone
    {
        DROPPED,
        DROPPED_AND_MADE_AGAIN,
        DROPPED_IN_A_TRANSACTION,
        MADE_IN_A_TRANSACTION
    };
    struct GoneCase
    {
        Gone m_gone;
        const char* m_what;
    };
    const GoneCase kGone[] = {
        {DROPPED, "dropped"},
        {DROPPED_AND_MADE_AGAIN, "dropped and made again"},
        {DROPPED_IN_A_TRANSACTION, "dropped in a transaction"},
        {MADE_IN_A_TRANSACTION, "made in a transaction rolled back"},
    };
    const varav_wstring none;
    // Four ways to lose the table times six ways to read it make 24 runs. Each has its own store,
    // as a run leaves its definitions changed or even inside an open transaction.
    for (const GoneCase& gone : kGone)
    {
        for (const ReadCase& read : kReads)
        {
            SCOPED_TRACE(std::string(gone.m_what) + ": " + read.m_what);
            DdlStore store;
            std::shared_ptr<TestStore::TestStoreDefinedTables> definitions =
                store.Engine().GetDefinedTables();
            // A table of an ID key and a name, made as CREATE TABLE makes it.
            auto create = [&](const char* in_name)
            {
                AutoPtr<SQLEngine::AEStatements> statements =
                    store.Build(std::string("CREATE TABLE ") + in_name +
                                " (ID INTEGER NOT NULL, NAME VARCHAR(20), PRIMARY KEY (ID))");
                SQLEngine::AECreateTable* statement =
                    static_cast<SQLEngine::AECreateTable*>(statements->GetStatement(0));
                definitions->CreateTable(*statement->GetTableSpecification());
            };
            // The last case needs a table that does not exist before its transaction, so it uses a
            // new name; the others use the seed's PEOPLE.
            const varav_wstring name((MADE_IN_A_TRANSACTION == gone.m_gone) ? "NEWPEOPLE" : "PEOPLE");
            if (MADE_IN_A_TRANSACTION == gone.m_gone)
            {
                // Begun before the creation, so that the later rollback takes the table away
                // again.
                definitions->BeginTransaction();
                create("NEWPEOPLE");
            }
            TestStore::TestStoreDefinedTables::Found found;
            ASSERT_TRUE(definitions->Find(none, none, name, found));
            if (MADE_IN_A_TRANSACTION == gone.m_gone)
            {
                // A table just made has no rows, so it gets one with ID 1 and its NAME left unset.
                // The bytes and the null flag are set separately.
                std::unique_ptr<TestStore::TestStoreSeedRow> row = found.m_rows->MakeEmptyRow();
                const int32_t id = 1;
                std::memcpy((*row)[0]->GetBuffer(), &id, sizeof(id));
                (*row)[0]->SetNull(false);
                found.m_rows->Append(*row);
            }
            // Stands for the table a prepared statement holds: it is built from what Find gave
            // while the table existed and is kept while the definitions change underneath it.
            Support::SharedPtr<TestStore::TestStoreChangeableTable> held(
                new TestStore::TestStoreChangeableTable(found, definitions, TestStore::TestStoreSwitches(),
                                                        true));
            // The same read must succeed first, so that a failure after the switch can only come
            // from the table having gone.
            EXPECT_EQ("ok", outcome(read.m_read, *held));
            // Ends the first read's cursor so that the second one starts afresh.
            held->CloseCursor();
            switch (gone.m_gone)
            {
            case DROPPED:
                definitions->DropTable(none, none, name);
                break;
            case DROPPED_AND_MADE_AGAIN:
                definitions->DropTable(none, none, name);
                // The new table has the old name, but held is still tied to the old rows. It must
                // fail and not quietly move over to the new table.
                create("PEOPLE");
                break;
            case DROPPED_IN_A_TRANSACTION:
                // The transaction is left open during the second read, since the drop can be
                // undone only until it ends.
                definitions->BeginTransaction();
                definitions->DropTable(none, none, name);
                break;
            case MADE_IN_A_TRANSACTION:
                definitions->RollbackTransaction();
                break;
            }
            EXPECT_EQ("42S02 " + name.GetAsUTF8(), outcome(read.m_read, *held));
            held->CloseCursor();
            if (DROPPED_IN_A_TRANSACTION == gone.m_gone)
            {
                definitions->RollbackTransaction();
                // The object that has just failed reads again without being rebuilt, so the
                // failure is decided at each read and does not stick to the held table.
                EXPECT_EQ("ok", outcome(read.m_read, *held));
            }
        }
    }
}

} // namespace
} // namespace AEDdlTest
} // namespace Tests
} // namespace Varav
