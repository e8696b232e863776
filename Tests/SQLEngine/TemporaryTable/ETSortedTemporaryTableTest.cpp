// The sorted temporary table: the three move modes, duplicates and NULLs, its refusals, many
// rows spilled in small blocks against std::sort of a copy, NaN keys, long keys that differ
// only past the bytes a row keeps, a cancelled sort, and the files it leaves behind.

#include "LongDataSource.h"
#include "TemporaryStorageFixture.h"

#include "DSI/SwapManager.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace
{

using Support::AutoPtr;

// Drives a sorted table through fill, Sort, SetMoveMode and Move, and compares the keys that come
// back with lists worked out by hand or by std::sort. The fixture builds the tables, fills them
// with an integer key and a text naming the row's number, and collects the keys a walk reaches.
// NULL keys travel through the plain integer lists as one reserved value. Small blocks with few of
// them resident push rows into swap files, whose permissions and removal are checked too.
const int32_t NULL_KEY = INT32_MIN;

// A table gets the fixture's cancel flag and the address of a column description, so both have to
// outlive it. Tests keep their tables as locals, which go before the fixture's members do.
class ETSortedTemporaryTableTest : public Tests::TemporaryStorageFixture
{
protected:
    ETSortedTemporaryTableTest() : m_canceled(false)
    {
        m_columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, 24);
        Collate(m_columns);
    }

    std::unique_ptr<ETSortedTemporaryTable> MakeTable(DSI::IColumns& in_columns,
                                                      const std::vector<SESortSpec>& in_specs,
                                                      uint32_t in_blockSize = 65536, uint32_t in_resident = 8,
                                                      uint32_t in_nullCollation = 1,
                                                      ETRelationalExpr* in_source = nullptr)
    {
        AutoPtr<DSI::TemporaryTableInfo> info(new ETTemporaryTableInfo(&in_columns, in_source, false));
        // The description is moved into the table. The cancel flag is an atomic and cannot be
        // copied: a test can raise it after the table exists and Sort still sees it.
        return std::unique_ptr<ETSortedTemporaryTable>(
            new ETSortedTemporaryTable(in_specs, std::move(info), in_source, 2, in_blockSize, in_resident,
                                       m_canceled, nullptr, in_nullCollation));
    }

    // Appends one row per key and numbers the texts from r0 on each call, so rows with equal keys
    // can be told apart. Keys {2, 1} give the rows (2, r0) and (1, r1).
    void AddRows(ETSortedTemporaryTable& io_table, const std::vector<int32_t>& in_keys)
    {
        Tests::RowValues values(m_columns);
        for (size_t i = 0; i < in_keys.size(); ++i)
        {
            io_table.AppendRow(true);
            // INT32_MIN cannot be tested as a key of its own, since it is written as a NULL here.
            io_table.WriteData(
                0, (NULL_KEY == in_keys[i]) ? values.Null(0) : values.Fixed<int32_t>(0, in_keys[i]), 0);
            io_table.WriteData(1, values.Bytes(1, "r" + std::to_string(i)), 0);
        }
    }

    // The key of every row the moves reach, from the first.
    std::vector<int32_t> ReadKeys(ETSortedTemporaryTable& io_table)
    {
        Tests::RowValues values(m_columns);
        std::vector<int32_t> keys;
        // The first step depends on the mode. A normal walk is placed by DSI_DIR_FIRST, but the
        // distinct modes refuse that direction, so there the walk starts with DSI_DIR_NEXT from
        // before the first row, where SetMoveMode has put it.
        bool moved = (ET_MOVE_NORMAL == io_table.GetMoveMode()) ? io_table.Move(DSI::DSI_DIR_FIRST, 0)
                                                                : io_table.Move(DSI::DSI_DIR_NEXT, 0);
        while (moved)
        {
            // Set afresh for each row because ReadFixed's result is ignored: a NULL leaves the
            // variable alone, and NULL_KEY then goes into the list.
            int32_t key = NULL_KEY;
            values.ReadFixed(io_table, 0, key);
            keys.push_back(key);
            moved = io_table.Move(DSI::DSI_DIR_NEXT, 0);
        }
        return keys;
    }

    Tests::FakeColumns m_columns;
    std::atomic<bool> m_canceled;
};

TEST_F(ETSortedTemporaryTableTest, TheMoveModesReadAllRowsOrEachKeyOnce)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, true)});
    AddRows(*table, {3, 1, 3, 2, 1});
    table->Sort();
    EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 3, 3}), ReadKeys(*table));
    // The mode may change without sorting again. The switch also takes the walk back before the
    // first row, although the read above left it at the end.
    table->SetMoveMode(ET_MOVE_DISTINCT);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), ReadKeys(*table));
    // Setting the mode again starts over.
    table->SetMoveMode(ET_MOVE_DISTINCT);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), ReadKeys(*table));
}

TEST_F(ETSortedTemporaryTableTest, TheSequentialModeTellsRepeatsApart)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, false)});
    AddRows(*table, {1, 2, 1});
    table->Sort();
    table->SetMoveMode(ET_MOVE_DISTINCT_SEQUENTIAL);
    // No row has been reached yet, so the question must throw and not answer false.
    EXPECT_THROW(table->IsDuplicateRow(), Support::ErrorException);
    // Descending order is 2, 1, 1. This mode visits both rows with key 1 and marks the second,
    // where ET_MOVE_DISTINCT would skip it.
    std::vector<bool> repeats;
    while (table->Move(DSI::DSI_DIR_NEXT, 0))
    {
        repeats.push_back(table->IsDuplicateRow());
    }
    EXPECT_EQ((std::vector<bool>{false, false, true}), repeats);
}

TEST_F(ETSortedTemporaryTableTest, NullsGroupAtTheirPlace)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    struct Case
    {
        uint32_t code;
        bool ascending;
        std::vector<int32_t> distinct;
    };
    // Code 0 ranks NULL above the numbers, so it ends an ascending walk and opens a descending
    // one; code 1 ranks it below, which reverses both. Codes 2 and 4 are tried in one direction
    // each.
    const Case cases[] = {
        {0, true, {1, 2, NULL_KEY}},  {0, false, {NULL_KEY, 2, 1}}, {1, true, {NULL_KEY, 1, 2}},
        {1, false, {2, 1, NULL_KEY}}, {2, false, {NULL_KEY, 2, 1}}, {4, true, {1, 2, NULL_KEY}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("code " + std::to_string(c.code) + (c.ascending ? " ascending" : " descending"));
        std::unique_ptr<ETSortedTemporaryTable> table =
            MakeTable(m_columns, {SESortSpec(0, c.ascending)}, 65536, 8, c.code);
        // The three NULLs must form one group, although an SQL comparison does not call NULL equal
        // to NULL.
        AddRows(*table, {NULL_KEY, 2, 1, NULL_KEY, 2, NULL_KEY});
        table->Sort();
        table->SetMoveMode(ET_MOVE_DISTINCT);
        EXPECT_EQ(c.distinct, ReadKeys(*table));
    }
}

TEST_F(ETSortedTemporaryTableTest, ADistinctWalkComparesAcrossBlockBoundaries)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, true)}, 1024, 4);
    std::vector<int32_t> keys;
    for (int i = 0; i < 500; ++i)
    {
        keys.push_back(i / 100);
    }
    AddRows(*table, keys);
    // At least 11 blocks have at least ten boundaries, and the key changes only four times in the
    // 500 rows, so at least six boundaries fall inside a run of equal keys. A walk that lost the
    // last key on entering a block would return some key twice.
    ASSERT_LT(10u, table->GetSwapManager().GetBlockCount());
    table->Sort();
    table->SetMoveMode(ET_MOVE_DISTINCT);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), ReadKeys(*table));
}

TEST_F(ETSortedTemporaryTableTest, BadMovesAreRefused)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, true)});
    AddRows(*table, {2, 1});
    // Choosing the mode is allowed before the sort; it is the move that is refused.
    table->SetMoveMode(ET_MOVE_DISTINCT);
    EXPECT_THROW(table->Move(DSI::DSI_DIR_NEXT, 0), Support::ErrorException) << "not sorted yet";
    table->Sort();
    // The table is sorted by now, so this refusal is about the direction alone. A distinct walk is
    // restarted through SetMoveMode.
    EXPECT_THROW(table->Move(DSI::DSI_DIR_FIRST, 0), Support::ErrorException);
    table->SetMoveMode(ET_MOVE_DISTINCT_SEQUENTIAL);
    EXPECT_THROW(table->Move(DSI::DSI_DIR_PRIOR, 0), Support::ErrorException);
    table->SetMoveMode(ET_MOVE_NORMAL);
    EXPECT_THROW(table->IsDuplicateRow(), Support::ErrorException);
    // SetMoveMode takes an unknown value without complaint; the next Move is what catches it.
    table->SetMoveMode(static_cast<ETMoveMode>(7));
    EXPECT_THROW(table->Move(DSI::DSI_DIR_NEXT, 0), Support::ErrorException);
}

TEST_F(ETSortedTemporaryTableTest, AnEmptyTableHasNoFirstDistinctRow)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, true)});
    table->Sort();
    table->SetMoveMode(ET_MOVE_DISTINCT);
    // With no first row to take a key from, the move must end quietly with false and not throw.
    EXPECT_FALSE(table->Move(DSI::DSI_DIR_NEXT, 0));
}

TEST_F(ETSortedTemporaryTableTest, ALimitOfOneResidentBlockIsRefused)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    // Refused at construction, before a row exists: a resident limit of 1, an empty sort list, and
    // a sort on column 2 where the last column is 1.
    EXPECT_THROW(MakeTable(m_columns, {SESortSpec(0, true)}, 4096, 1), Support::ErrorException);
    EXPECT_THROW(MakeTable(m_columns, {}), Support::ErrorException);
    EXPECT_THROW(MakeTable(m_columns, {SESortSpec(2, true)}), Support::ErrorException);
}

TEST_F(ETSortedTemporaryTableTest, ManyRowsSpilledInSmallBlocksSortLikeStdSort)
{
    struct Case
    {
        uint32_t blockSize;
        uint32_t resident;
    };
    // The resident blocks come to 3072 and 16384 bytes, while the keys of 100000 rows alone take
    // 400000, so most rows have to live on disk.
    const Case cases[] = {{1024, 3}, {4096, 4}};
    std::vector<int32_t> keys;
    uint64_t state = 7;
    for (int i = 0; i < 100000; ++i)
    {
        // A linear congruential step. Unsigned overflow wraps by definition, so each run gets the
        // same keys, and the shift below takes the high bits, which are better mixed than the low
        // ones.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Rows 0, 97, 194 and so on are NULL, 1031 in total. The other 98969 keys lie between 0
        // and 49999, so duplicates are certain and none can be mistaken for NULL_KEY.
        keys.push_back((0 == i % 97) ? NULL_KEY : static_cast<int32_t>((state >> 35) % 50000));
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.blockSize) + " bytes, " + std::to_string(c.resident) + " blocks");
        Tests::CountingMemoryManager* manager = InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
        {
            std::unique_ptr<ETSortedTemporaryTable> table =
                MakeTable(m_columns, {SESortSpec(0, false)}, c.blockSize, c.resident, 0);
            AddRows(*table, keys);
            // One swap file exists before Sort, so filling alone has outgrown the resident blocks.
            // Mode 0600 lets just the owner read and write it.
            EXPECT_EQ(std::vector<unsigned>{0600u}, SwapFileModes());
            table->Sort();

            // Descending, NULLs high: NULLs first, then the keys from the largest.
            std::vector<int32_t> expected = keys;
            std::sort(expected.begin(), expected.end(),
                      [](int32_t in_left, int32_t in_right)
                      {
                          // Without this branch INT32_MIN would land last in descending order. Two
                          // NULLs must answer false, because std::sort needs a strict ordering in
                          // which equal elements do not precede each other.
                          if ((NULL_KEY == in_left) || (NULL_KEY == in_right))
                          {
                              return (NULL_KEY == in_left) && (NULL_KEY != in_right);
                          }
                          return in_right < in_left;
                      });
            Tests::RowValues values(m_columns);
            std::vector<int32_t> sorted;
            // Equal keys may come out in either order, so the texts are compared as a sorted whole
            // and not position by position.
            std::vector<std::string> texts;
            bool moved = table->Move(DSI::DSI_DIR_FIRST, 0);
            while (moved)
            {
                int32_t key = NULL_KEY;
                values.ReadFixed(*table, 0, key);
                sorted.push_back(key);
                std::string text;
                values.ReadBytes(*table, 1, text);
                texts.push_back(text);
                moved = table->Move(DSI::DSI_DIR_NEXT, 0);
            }
            EXPECT_TRUE(expected == sorted) << "the key sequence differs from std::sort's";
            // Every row once: the texts are the row numbers.
            std::sort(texts.begin(), texts.end());
            std::vector<std::string> expectedTexts;
            for (size_t i = 0; i < keys.size(); ++i)
            {
                expectedTexts.push_back("r" + std::to_string(i));
            }
            std::sort(expectedTexts.begin(), expectedTexts.end());
            EXPECT_TRUE(expectedTexts == texts) << "rows were lost or doubled";
            // The bound follows the resident limit and not the row count: 8 for a limit of 3, 10
            // for a limit of 4.
            EXPECT_LE(manager->m_peak, static_cast<int64_t>(2 * c.resident + 2));
            for (unsigned mode : SwapFileModes())
            {
                EXPECT_EQ(0600u, mode);
            }
        }
        EXPECT_TRUE(SwapFiles().empty());
    }
}

TEST_F(ETSortedTemporaryTableTest, NaNKeysSortAboveEveryNumberAndGroupTogether)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    Tests::FakeColumns columns;
    columns.Add(SQL_DOUBLE);
    std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(columns, {SESortSpec(0, true)}, 1024, 4, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Tests::RowValues values(columns);
    std::vector<double> input;
    for (int i = 0; i < 3000; ++i)
    {
        const double choices[] = {nan, 1.0, -inf, inf, 0.0, -0.0, 2.5, nan};
        // 5 and 8 share no factor, so the index runs through the eight slots as 0, 5, 2, 7, 4, 1,
        // 6, 3. Over 3000 rows each slot comes up 375 times, and NaN, which has two slots, 750
        // times.
        input.push_back(choices[(i * 5) % 8]);
    }
    for (double value : input)
    {
        table->AppendRow(true);
        table->WriteData(0, values.Fixed<double>(0, value), 0);
    }
    table->Sort();
    table->SetMoveMode(ET_MOVE_DISTINCT);
    // Strings, because NaN differs from itself and two vectors of doubles holding it would not
    // compare equal. For the same reason a plain == in the table would return each NaN row as a
    // new key.
    std::vector<std::string> distinct;
    while (table->Move(DSI::DSI_DIR_NEXT, 0))
    {
        double value = 0;
        values.ReadFixed(*table, 0, value);
        // 0.0 and -0.0 are one key; either may stand for it.
        distinct.push_back(std::isnan(value) ? "NaN" : std::to_string(std::fabs(value) == 0.0 ? 0.0 : value));
    }
    EXPECT_EQ((std::vector<std::string>{"-inf", "0.000000", "1.000000", "2.500000", "inf", "NaN"}), distinct);
}

TEST_F(ETSortedTemporaryTableTest, LongKeysCompareWholeValues)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    const std::string common(300, 'x');
    struct Case
    {
        const char* name;
        uint32_t bookmarkSize;
        bool withSource;
    };
    // The rest of a long key is reached in different ways: through the source's bookmark of size
    // 8, or from whole values the table keeps when it has no source or one without bookmarks.
    const Case cases[] = {
        {"no source", 0, false}, {"a bookmarking source", 8, true}, {"a source without bookmarks", 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Keys equal in their first 300 bytes, told apart only by the bytes after.
        std::vector<Tests::SourceRow> rows;
        const char tails[] = {'c', 'a', 'd', 'b', 'a', 'c'};
        for (size_t i = 0; i < sizeof(tails); ++i)
        {
            rows.push_back(Tests::SourceRow{static_cast<int32_t>(i), {common + tails[i]}, {false}});
        }
        Tests::LongDataSource source(rows, 1, c.bookmarkSize);
        Collate(source.m_columns);
        // The source supplies the rows in each case, but the table learns of it only where
        // withSource is set.
        std::unique_ptr<ETSortedTemporaryTable> table =
            MakeTable(source.m_columns, {SESortSpec(1, true)}, 4096, 4, 1, c.withSource ? &source : nullptr);
        Tests::RowValues values(source.m_columns);
        source.Open(DSI::DSI_FORWARD_ONLY);
        while (source.Move(ETMoveRequest()))
        {
            table->AppendRow(true);
            for (uint16_t col = 0; col < 2; ++col)
            {
                Support::SqlData* value = values.Null(col);
                ETDataRequest request(value, 0, -1);
                source.RetrieveData(col, request);
                table->WriteData(col, value, 0);
            }
        }
        table->Sort();
        table->SetMoveMode(ET_MOVE_DISTINCT);
        std::string tailsRead;
        while (table->Move(DSI::DSI_DIR_NEXT, 0))
        {
            std::string text;
            ASSERT_TRUE(values.ReadBytes(*table, 1, text));
            // Asserted before text.back(), which needs a string that is not empty.
            ASSERT_EQ(301u, text.size());
            tailsRead += text.back();
        }
        EXPECT_EQ("abcd", tailsRead);
    }
}

TEST_F(ETSortedTemporaryTableTest, ACanceledSortIsReportedAndLeavesNoFileBehind)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    {
        std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, true)}, 1024, 4);
        std::vector<int32_t> keys;
        for (int i = 0; i < 2000; ++i)
        {
            // 7919 and 2000 share no factor, so each key from 0 to 1999 comes once, in scattered
            // order: 0, 1919, 1838, 1757.
            keys.push_back((i * 7919) % 2000);
        }
        AddRows(*table, keys);
        // Raised after the rows are in, so that it is Sort that meets the flag.
        m_canceled = true;
        try
        {
            table->Sort();
            FAIL() << "the sort ended without reporting the cancel";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("OperationCanceled", KeyOf(e));
            EXPECT_EQ("HY008", std::string(Support::SQLState(e.GetStateKey()).c_str()));
        }
        // A sort broken off midway must not count as done, or a walk would hand out rows in
        // partial order.
        EXPECT_FALSE(table->IsSorted());
        // The table can be emptied and used again.
        m_canceled = false;
        // Drops the rows and their files. The flag is cleared beforehand because the table reads
        // the same atomic, and the next Sort would stop as well.
        table->CloseCursor();
        EXPECT_TRUE(SwapFiles().empty());
        AddRows(*table, {2, 1});
        table->Sort();
        EXPECT_EQ((std::vector<int32_t>{1, 2}), ReadKeys(*table));
    }
    EXPECT_TRUE(SwapFiles().empty());
}

// For its life, files written by the process may grow to at most in_bytes, and a write beyond
// fails as on a full disk instead of raising a signal.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t in_bytes)
    {
        // Ignored before the limit drops: by default SIGXFSZ ends the process, while with the
        // signal ignored the write returns an error. Both settings hold for the whole process, so
        // the object should live briefly.
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit limit = m_old;
        // Just the soft limit is lowered. An unprivileged process may raise it again up to the
        // hard limit, but could not raise a lowered hard limit, and the destructor has to restore
        // the old value.
        limit.rlim_cur = in_bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        // The limit goes first, so that no write can meet it once the signal has its old effect
        // back.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old;
    sighandler_t m_oldHandler;
};

TEST_F(ETSortedTemporaryTableTest, AFullDiskOrAMissingDirectoryGivesTheRowStoresErrorAndLeavesNoFile)
{
    std::vector<int32_t> keys;
    for (int i = 0; i < 3000; ++i)
    {
        keys.push_back((i * 7919) % 3000);
    }
    struct Case
    {
        const char* name;
        bool missingDirectory;
        // Error keys of which any one is accepted, unlike the row keys in the vector above.
        std::vector<std::string> keys;
    };
    // A write past the limit fails, or the seek to where it would go.
    const Case cases[] = {{"missing directory", true, {"CannotOpenFile"}},
                          {"full disk", false, {"SwapSeekError", "SwapWriteError"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
        std::unique_ptr<ETSortedTemporaryTable> table = MakeTable(m_columns, {SESortSpec(0, true)}, 1024, 4);
        try
        {
            // Declared inside the try block so that unwinding lifts the limit before the handler
            // runs and before the table is filled again.
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.missingDirectory)
            {
                Support::VaravSettingReader::SetSwapFilePath(m_directory.Path() + "/missing");
            }
            else
            {
                // Room for 16 blocks of 1024 bytes. With the 4 resident blocks that makes 20480
                // bytes, while the keys and texts of the 3000 rows come to 25890.
                limit.reset(new ScopedFileSizeLimit(16384));
            }
            AddRows(*table, keys);
            FAIL() << "the rows were kept without their swap file";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_NE(c.keys.end(), std::find(c.keys.begin(), c.keys.end(), KeyOf(e))) << KeyOf(e);
        }
        Support::VaravSettingReader::SetSwapFilePath(m_directory.Path());
        // Discards the rows that went in before the failure; otherwise the refill would add to
        // them and the row count below would not match.
        table->CloseCursor();
        EXPECT_TRUE(SwapFiles().empty());
        // The table works again once the disk does.
        AddRows(*table, keys);
        table->Sort();
        const std::vector<int32_t> sorted = ReadKeys(*table);
        ASSERT_EQ(keys.size(), sorted.size());
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        table.reset();
        EXPECT_TRUE(SwapFiles().empty());
    }
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
