/*
 * Checks the results a statement hands back: result sets that are moved through row by row, row
 * counts, and the sequence that holds several results. TextResultSet supplies rows and hooks to
 * DSISimpleResultSet, which keeps the current row and calls MoveToNextRow, DoCloseCursor and
 * DoBulkFetch. Counters in the fake show how often its hooks ran and when it was destroyed. The
 * row count tests cover which operations such a result refuses and how an unknown count is marked.
 * DSIResults takes over the results added to it and deletes them when they are erased or cleared.
 * The last test checks default name lengths through a statement on a test connection.
 */
#include "DSI/Client/DSIResults.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIMaxLength.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSISimpleResultSet.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "CaughtError.h"
#include "TestDSIObjects.h"
#include "TestSettings.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

// A forward-only result of text rows in one column "txt", and a second column "n".
class TextResultSet : public DSISimpleResultSet
{
public:
    // Column txt gets index 0 and n gets index 1. If io_destroyed is given, the counter must
    // outlive this object, because the destructor writes to it.
    explicit TextResultSet(std::vector<std::string> in_rows, uint32_t* io_destroyed = nullptr)
        : m_rows(std::move(in_rows)), m_destroyed(io_destroyed)
    {
        m_columns.AddColumn(MakeColumn("txt", SQL_LONGVARCHAR));
        m_columns.AddColumn(MakeColumn("n", SQL_INTEGER));
    }

    ~TextResultSet() override
    {
        if (nullptr != m_destroyed)
        {
            ++*m_destroyed;
        }
    }

    // Only txt has data; the EXPECT records a read of another column without stopping it. The row
    // comes from the base's m_currentRow, and at() throws if no valid row is current. The result
    // tells whether more of the value is left after this piece.
    bool RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override
    {
        EXPECT_EQ(0u, in_column);
        return DSITypeUtilities::OutputVarCharStringData(m_rows.at(m_currentRow), io_data, in_offset,
                                                         in_maxSize);
    }

    bool HasRowCount() override { return true; }
    uint64_t GetRowCount() override { return m_rows.size(); }
    IColumns* GetSelectColumns() override { return &m_columns; }

    uint32_t CurrentRow() const { return m_currentRow; }

    int m_moves = 0;
    int m_closes = 0;

protected:
    void DoCloseCursor() override { ++m_closes; }

    // The base has already advanced m_currentRow when it calls this, so the hook only says whether
    // that row exists. With two rows, the third call sees 2 and answers false.
    bool MoveToNextRow() override
    {
        ++m_moves;
        return m_currentRow < m_rows.size();
    }

private:
    static IColumn* MakeColumn(const char* in_name, int16_t in_type)
    {
        AutoPtr<DSIColumnMetadata> metadata(new DSIColumnMetadata());
        metadata->m_name = varav_wstring(in_name);
        return new DSIResultSetColumn(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type),
                                      std::move(metadata));
    }

    std::vector<std::string> m_rows;
    DSIResultSetColumns m_columns;
    // Not owned; null when the test does not count destructions.
    uint32_t* m_destroyed;
};

// Has no rows of its own. DoBulkFetch ignores its arguments and reports m_answer, so a test
// chooses how many rows the base believes were fetched.
class BulkResultSet : public TextResultSet
{
public:
    BulkResultSet() : TextResultSet({}) {}

    uint32_t m_answer = 0;

protected:
    uint32_t DoBulkFetch(uint32_t, const std::vector<IBulkProcessor*>&) override { return m_answer; }
};

} // namespace

TEST(DSISimpleResultSetTest, RowsAreMovedThroughForwardOnly)
{
    TextResultSet result({"one", "two"});
    EXPECT_EQ(DSI_RESULT_SET, result.GetResultType());
    EXPECT_TRUE(result.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0u, result.CurrentRow());
    EXPECT_TRUE(result.Move(DSI_DIR_NEXT, 99)); // the offset plays no part
    EXPECT_EQ(1u, result.CurrentRow());
    EXPECT_FALSE(result.Move(DSI_DIR_NEXT, 0));
    // The move that ran off the end is counted too, since the hook is what finds the end.
    EXPECT_EQ(3, result.m_moves);

    result.CloseCursor();
    EXPECT_EQ(1, result.m_closes);
    // Closing the cursor rewinds to before the first row, so the next move lands on row 0 again.
    EXPECT_TRUE(result.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0u, result.CurrentRow());

    // The error's parameter is the refused direction as a number, 0 for DSI_DIR_FIRST and 6 for
    // DSI_DIR_RELATIVE.
    EXPECT_DSI_ERROR(result.Move(DSI_DIR_FIRST, 0), "ResultSetTraverseDirNotSupported", "0");
    EXPECT_DSI_ERROR(result.Move(DSI_DIR_RELATIVE, 1), "ResultSetTraverseDirNotSupported", "6");
    result.SetCursorType(DSI_FORWARD_ONLY);
    EXPECT_DSI_ERROR(result.SetCursorType(static_cast<DSICursorType>(1)), "CursorTypeNotSupported", "1");
    EXPECT_DSI_ERROR(result.MarkCell(0), "CellmarkingNotSupported");
    std::set<uint32_t> columns{0};
    EXPECT_FALSE(result.IsBulkFetchSupported(columns));
    // The set is passed by reference, and a refusal must leave it as it was.
    EXPECT_EQ(1u, columns.size());
    // This class does not override DoBulkFetch, so the call ends in the base's refusal.
    EXPECT_DSI_ERROR(result.BulkFetch(10, {}), "FuncNotSupported");
}

// Starting before the first row, a fetch of 5 rows leaves the last of them, index 4, current. A
// fetch of 0 rows means the end was reached and moves one further, to 5.
TEST(DSISimpleResultSetTest, BulkFetchCountsTheRowsFetched)
{
    BulkResultSet result;
    result.m_answer = 5;
    EXPECT_EQ(5u, result.BulkFetch(5, {}));
    EXPECT_EQ(4u, result.CurrentRow());
    result.m_answer = 0;
    EXPECT_EQ(0u, result.BulkFetch(5, {}));
    EXPECT_EQ(5u, result.CurrentRow());
}

// The two columns have indexes 0 and 1. Asking about an index outside them just answers false,
// while setting one is an error.
TEST(DSISimpleResultSetTest, NeededColumnsAreFlaggedWithinTheColumnCount)
{
    TextResultSet result({"x"});
    EXPECT_FALSE(result.GetDataNeeded(7));
    result.SetDataNeeded(1, true);
    EXPECT_TRUE(result.GetDataNeeded(1));
    EXPECT_FALSE(result.GetDataNeeded(0));
    result.SetDataNeeded(1, false);
    EXPECT_FALSE(result.GetDataNeeded(1));
    EXPECT_DSI_ERROR(result.SetDataNeeded(2, true), "InvalidColumnNum", "2");
}

TEST(DSISimpleResultSetTest, LongValuesAreRetrievedInPiecesAndColumnsFoundByName)
{
    // At 32768 bytes a piece, 70000 bytes arrive as 32768, 32768 and 4464, which makes the three
    // pieces expected below.
    const std::string longText(70000, 'q');
    TextResultSet result({"short", longText});
    // The cast holds because TextResultSet returns its own DSIResultSetColumns member; the lookup
    // by name is made on that type.
    DSIResultSetColumns* columns = static_cast<DSIResultSetColumns*>(result.GetSelectColumns());
    const uint16_t column = columns->GetColumnIndex("txt");
    EXPECT_EQ(1u, columns->GetColumnIndex(varav_wstring("n")));

    IColumn* textColumn = columns->GetColumn(column);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(textColumn->GetMetadata());

    ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 0));
    // A maximum of -1 means no limit, so the whole value comes at once and nothing is left.
    EXPECT_FALSE(result.RetrieveData(column, value.Get(), 0, -1));
    EXPECT_EQ("short", std::string(static_cast<char*>(value->GetBuffer()), value->GetLength()));

    ASSERT_TRUE(result.Move(DSI_DIR_NEXT, 0));
    std::string collected;
    int32_t offset = 0;
    int pieces = 0;
    bool more = true;
    while (more)
    {
        more = result.RetrieveData(column, value.Get(), offset, 32768);
        collected.append(static_cast<char*>(value->GetBuffer()), value->GetLength());
        // The next piece starts where the last one ended, so the offset grows by the length
        // delivered and not by the length asked for.
        offset += static_cast<int32_t>(value->GetLength());
        ++pieces;
    }
    EXPECT_EQ(3, pieces);
    EXPECT_EQ(longText, collected);
}

// Cursor and data operations share one error key, but MarkCell and BulkFetch answer with the same
// keys as a result set does. IsBulkFetchSupported does not throw; it answers false and leaves the
// set alone.
TEST(DSIRowCountResultTest, RowCountResultsRefuseCursorAndDataOperations)
{
    DSISimpleRowCountResult result(12);
    EXPECT_EQ(DSI_ROW_COUNT, result.GetResultType());
    EXPECT_EQ(nullptr, result.GetSelectColumns());
    EXPECT_TRUE(result.HasRowCount());
    EXPECT_EQ(12u, result.GetRowCount());
    std::set<uint32_t> columns{1, 2};
    EXPECT_FALSE(result.IsBulkFetchSupported(columns));
    EXPECT_EQ(2u, columns.size());

    const char* const NO_CURSOR = "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult";
    EXPECT_DSI_ERROR(result.Move(DSI_DIR_NEXT, 0), NO_CURSOR);
    EXPECT_DSI_ERROR(result.CloseCursor(), NO_CURSOR);
    EXPECT_DSI_ERROR(result.SetDataNeeded(0, true), NO_CURSOR);
    EXPECT_DSI_ERROR(result.GetDataNeeded(0), NO_CURSOR);
    EXPECT_DSI_ERROR(result.RetrieveData(0, nullptr, 0, -1), NO_CURSOR);
    EXPECT_DSI_ERROR(result.SetCursorType(DSI_FORWARD_ONLY), NO_CURSOR);
    EXPECT_DSI_ERROR(result.SetFetchRowsetSize(10), NO_CURSOR);
    EXPECT_DSI_ERROR(result.MarkCell(0), "CellmarkingNotSupported");
    EXPECT_DSI_ERROR(result.BulkFetch(1, {}), "FuncNotSupported");
}

// UINT64_MAX stands for an unknown count. Zero is a real count, and so is 0xFFFFFFFF, which would
// look like all bits set if the value were cut to 32 bits.
TEST(DSIRowCountResultTest, AllBitsSetMeansTheCountIsUnknown)
{
    DSISimpleRowCountResult unknown(UINT64_MAX);
    EXPECT_FALSE(unknown.HasRowCount());
    EXPECT_EQ(UINT64_MAX, unknown.GetRowCount());
    // Counts past 32 bits are kept whole.
    for (const uint64_t count : {uint64_t{0xFFFFFFFF}, uint64_t{5000000000}})
    {
        DSISimpleRowCountResult large(count);
        EXPECT_TRUE(large.HasRowCount());
        EXPECT_EQ(count, large.GetRowCount());
    }
    DSISimpleRowCountResult none(0);
    EXPECT_TRUE(none.HasRowCount());
    // The rule also applies to a count set later, not just to the one given at construction.
    none.SetRowCount(UINT64_MAX);
    EXPECT_FALSE(none.HasRowCount());
}

TEST(DSIResultsTest, SequenceStepsThroughItsResults)
{
    DSIResults empty;
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(nullptr, empty.GetCurrentResult());
    EXPECT_EQ(0u, empty.GetResultsCount());

    DSIResults one;
    IResult* only = new DSISimpleRowCountResult(1);
    one.AddResult(only);
    // The first result is current as soon as it is added, without a call to Next.
    EXPECT_EQ(only, one.GetCurrentResult());
    EXPECT_FALSE(one.Next());
    // Stepping past the last result leaves no current one, and further calls keep answering false
    // until Reset goes back to the first.
    EXPECT_EQ(nullptr, one.GetCurrentResult());
    EXPECT_FALSE(one.Next());
    one.Reset();
    EXPECT_EQ(only, one.GetCurrentResult());

    std::vector<IResult*> three = {new DSISimpleRowCountResult(1), new DSISimpleRowCountResult(2),
                                   new DSISimpleRowCountResult(3)};
    // The constructor takes over the results and empties the caller's vector, so they have one
    // owner.
    DSIResults results(three);
    EXPECT_TRUE(three.empty());
    // The sequence starts on the first of three results, so only two steps succeed.
    EXPECT_TRUE(results.Next());
    EXPECT_TRUE(results.Next());
    EXPECT_FALSE(results.Next());
}

TEST(DSIResultsTest, ResultsAreOwnedErasedAndCleared)
{
    uint32_t destroyed = 0;
    // The 4 adds no results: after three additions the count is 3.
    DSIResults results(4);
    results.AddResult(new TextResultSet({"a"}, &destroyed));
    AutoPtr<IResult> second(new TextResultSet({"b"}, &destroyed));
    results.AddResult(second);
    EXPECT_TRUE(second.IsNull());
    std::vector<IResult*> more = {new DSISimpleRowCountResult(30)};
    results.AddResults(more);
    EXPECT_TRUE(more.empty());
    ASSERT_EQ(3u, results.GetResultsCount());

    ASSERT_TRUE(results.Next());
    // The position is kept as an index. Next moved it to 1; once index 0 is erased, the second
    // result slides to 0 and the third to 1, where it becomes current.
    results.EraseResult(0);
    EXPECT_EQ(1u, destroyed);
    EXPECT_EQ(30u, results.GetCurrentResult()->GetRowCount()); // the former third is current
    // An index past the end is ignored and removes nothing.
    results.EraseResult(7);
    EXPECT_EQ(2u, results.GetResultsCount());

    results.Clear();
    // Clear deletes the remaining text result, which brings the counter from 1 to 2.
    EXPECT_EQ(2u, destroyed);
    EXPECT_EQ(0u, results.GetResultsCount());
    EXPECT_EQ(nullptr, results.GetCurrentResult());
}

TEST(DSIMaxLengthTest, ZeroMeansTheDefaultLength)
{
    Varav::Tests::ScopedTestSettings settings;
    // Each object takes the address of the one before it, so they must be declared in this order;
    // they are destroyed in reverse.
    Varav::Tests::TestDSIDriver driver;
    Varav::Tests::TestDSIEnvironment environment(&driver);
    Varav::Tests::TestDSIConnection connection(&environment);
    Varav::Tests::TestDSIStatement statement(&connection);
    EXPECT_EQ(1024u, GetMaxLength(&statement, DSI_CONN_MAX_TABLE_NAME_LEN));
    EXPECT_EQ(256u, GetMaxLength(&statement, DSI_CONN_MAX_SCHEMA_NAME_LEN));
    EXPECT_EQ(255u, GetMaxLength(&statement, DSI_CONN_MAX_IDENTIFIER_LEN));
}
