// The sorted result set: every row of the wrapped result copied whole, sorted with NULLs placed as
// the connection's null collation says, served from the copy; nothing left behind when the copy
// fails.
#include "DSI/SwapStorageFixture.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIException.h"
#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/DSIExtSortedResultSet.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

// An empty optional is NULL, which keeps it distinct from an empty string.
typedef std::vector<std::optional<std::string>> SortedSetRow;

// Nullable columns of the given SQL types, character ones 8000 bytes long.
AutoPtr<DSIResultSetColumns> SortedSetColumns(const std::vector<int16_t>& in_types)
{
    AutoPtr<DSIResultSetColumns> columns(new DSIResultSetColumns(true));
    for (size_t i = 0; i < in_types.size(); ++i)
    {
        AutoPtr<SqlTypeMetadata> type =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_types[i]);
        // Everything but INTEGER is treated as a character type here and needs an explicit length.
        if (SQL_INTEGER != in_types[i])
        {
            type->SetLengthOrIntervalPrecision(8000);
        }
        DSIColumnMetadata* columnMetadata = new DSIColumnMetadata();
        columnMetadata->m_name = varav_wstring("c" + std::to_string(i));
        columnMetadata->m_nullable = 1;
        // Read while the type is still held; the Detach below gives the type away to the column.
        columnMetadata->m_columnLength = type->GetLengthOrIntervalPrecision();
        columns->AddColumn(new DSIResultSetColumn(type.Detach(), columnMetadata));
    }
    return columns;
}

// A forward-only result over rows of text cells: an INTEGER column (decimal text) and character
// columns, read whole or in pieces; it can fail on a chosen row.
class SortedSetSourceResult : public IResult
{
public:
    explicit SortedSetSourceResult(const std::vector<int16_t>& in_types, std::vector<SortedSetRow> in_rows)
        : m_columns(SortedSetColumns(in_types)), m_rows(std::move(in_rows))
    {
    }

    uint32_t BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&) override { return 0; }
    void CloseCursor() override { ++m_closed; }
    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return true; }
    // Integers and NULLs are delivered whole and return false, meaning no more data. Character
    // cells honour the offset and the piece size, and the return value tells the caller whether to
    // come back for another piece.
    bool RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override
    {
        // m_row counts from 0 and m_failAtRow from 1, so 59000 fails at index 58999, on the first
        // cell requested from that row. The default of 0 matches no row because m_row + 1 is at
        // least 1.
        if (m_row + 1 == m_failAtRow)
        {
            throw DSIException(L"GenErr", std::vector<varav_wstring>(), -1, -1);
        }
        // Bounds are checked, so reading before the rows are reached, past the last row or from an
        // unknown column throws instead of returning stray data.
        const std::optional<std::string>& cell = m_rows.at(m_row).at(in_column);
        if (!cell)
        {
            io_data->SetNull(true);
            return false;
        }
        if (SQL_INTEGER == io_data->GetMetadata()->GetSqlType())
        {
            const int32_t value = std::stoi(*cell);
            // Copied as bytes into the value's buffer, in the same 32-bit form the reader below
            // copies out again.
            std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
            return false;
        }
        return DSITypeUtilities::OutputVarCharStringData(*cell, io_data, in_offset, in_maxSize);
    }
    void MarkCell(uint16_t) override {}
    DSIResultType GetResultType() override { return DSI_RESULT_SET; }
    bool HasRowCount() override { return false; }
    // Goes with HasRowCount being false: the wrapped result does not know its size, so the sorted
    // set can get its row count only from the rows it copies.
    uint64_t GetRowCount() override { return UINT64_MAX; }
    IColumns* GetSelectColumns() override { return m_columns.Get(); }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetCursorType(DSICursorType) override {}
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSIDirection, int32_t) override
    {
        // The first move lands on row 0 and later ones advance by one, whatever direction or
        // offset is passed. m_row is unsigned and has no value for "before the first row", hence
        // the separate flag, which must be read here before it is set.
        m_row = m_started ? m_row + 1 : 0;
        m_started = true;
        return m_row < m_rows.size();
    }

    // 1-based; 0 never fails.
    size_t m_failAtRow = 0;
    // Lets a test see that the cursor was closed, and that it was closed exactly once.
    int m_closed = 0;

private:
    // Owned here; GetSelectColumns hands out the bare pointer, which is valid only while this
    // result lives.
    AutoPtr<DSIResultSetColumns> m_columns;
    std::vector<SortedSetRow> m_rows;
    size_t m_row = 0;
    bool m_started = false;
};

// The rows of a sorted set as text, "NULL" for NULL, "|" between cells; character values read in
// pieces of at most in_piece bytes.
std::vector<std::string> SortedSetRows(IResult& io_result, int32_t in_piece = -1)
{
    std::vector<std::string> rows;
    IColumns* columns = io_result.GetSelectColumns();
    // Reads from the current position to the end, so the set is used up afterwards.
    while (io_result.Move(DSI_DIR_NEXT, 1))
    {
        std::string row;
        for (uint16_t column = 0; column < columns->GetColumnCount(); ++column)
        {
            AutoPtr<SqlData> value =
                SqlDataFactory::GetInstance().CreateNewSqlData(columns->GetColumn(column)->GetMetadata());
            std::string text;
            bool more = true;
            // The offset is the number of bytes received so far. A 301-byte value read in full
            // pieces of 97 is requested at offsets 0, 97, 194 and 291, the last piece having 10
            // bytes.
            for (int32_t offset = 0; more;)
            {
                // Cleared before each call, so a NULL seen afterwards was set by that call.
                value->SetNull(false);
                more = io_result.RetrieveData(column, value.Get(), offset, in_piece);
                if (value->IsNull())
                {
                    text = "NULL";
                    break;
                }
                // An integer arrives in one piece, so the loop ends here without looking at the
                // returned flag.
                if (SQL_INTEGER == value->GetMetadata()->GetSqlType())
                {
                    int32_t number = 0;
                    std::memcpy(&number, value->GetBuffer(), sizeof(number));
                    text = std::to_string(number);
                    break;
                }
                // Uses the length of this piece and not a terminator, so the text holds exactly
                // the bytes delivered.
                text.append(static_cast<const char*>(value->GetBuffer()), value->GetLength());
                offset += static_cast<int32_t>(value->GetLength());
            }
            row += (column ? "|" : "") + text;
        }
        rows.push_back(row);
    }
    return rows;
}

// The numbers are out of order, two names are NULL (1 and 5) and two are equal (4 and 6). Sorting
// by name therefore leaves ties in both groups, and a second key is needed to fix the order.
std::vector<SortedSetRow> SortedSetPeople()
{
    return {{"3", "Cid"}, {"1", std::nullopt}, {"4", "Ann"}, {"2", "Bob"}, {"5", std::nullopt}, {"6", "Ann"}};
}

// Adds nothing of its own; the base fixture supplies InstallBudget and SwapFiles, which the
// spilling tests use.
class DSIExtSortedResultSetTest : public SwapStorageFixture
{
};

// ODBC's SQL_NULL_COLLATION answers: NULLs high, low, at the start, at the end.
TEST_F(DSIExtSortedResultSetTest, PlacesNullKeysAsTheNullCollationSays)
{
    struct Case
    {
        uint32_t m_nullCollation;
        bool m_ascending;
        std::vector<std::string> m_expected;
    };
    // HIGH and LOW treat NULL as the largest or smallest value, so its place flips with the
    // direction: HIGH puts NULLs last ascending and first descending. START and END fix the place
    // whatever the direction. The non-null names reverse with the direction, but 4 stays before 6
    // and 1 before 5, because the second key is ascending in each case.
    const Case kCases[] = {
        {SQL_NC_HIGH, true, {"4|Ann", "6|Ann", "2|Bob", "3|Cid", "1|NULL", "5|NULL"}},
        {SQL_NC_HIGH, false, {"1|NULL", "5|NULL", "3|Cid", "2|Bob", "4|Ann", "6|Ann"}},
        {SQL_NC_LOW, true, {"1|NULL", "5|NULL", "4|Ann", "6|Ann", "2|Bob", "3|Cid"}},
        {SQL_NC_LOW, false, {"3|Cid", "2|Bob", "4|Ann", "6|Ann", "1|NULL", "5|NULL"}},
        {SQL_NC_START, true, {"1|NULL", "5|NULL", "4|Ann", "6|Ann", "2|Bob", "3|Cid"}},
        {SQL_NC_START, false, {"1|NULL", "5|NULL", "3|Cid", "2|Bob", "4|Ann", "6|Ann"}},
        {SQL_NC_END, true, {"4|Ann", "6|Ann", "2|Bob", "3|Cid", "1|NULL", "5|NULL"}},
        {SQL_NC_END, false, {"3|Cid", "2|Bob", "4|Ann", "6|Ann", "1|NULL", "5|NULL"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_nullCollation) + (c.m_ascending ? " ascending" : " descending"));
        // Ties on the name are broken by the number, ascending.
        DSIExtSortedResultSet sorted(
            AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetPeople())),
            {SESortSpec(1, c.m_ascending), SESortSpec(0, true)}, nullptr, c.m_nullCollation);
        // Checked before any move: the count is already known once the constructor has returned.
        EXPECT_EQ(6u, sorted.GetRowCount());
        EXPECT_EQ(c.m_expected, SortedSetRows(sorted));
    }
}

TEST_F(DSIExtSortedResultSetTest, CopiesEveryRowOnceAndClosesTheWrappedCursor)
{
    // The bare pointer is kept only to inspect the source. The sorted set owns the object, so the
    // pointer may be used only while that set lives and holds on to it.
    SortedSetSourceResult* source = new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetPeople());
    DSIExtSortedResultSet sorted(AutoPtr<IResult>(source), {SESortSpec(0, false)}, nullptr, SQL_NC_LOW);
    EXPECT_EQ(1, source->m_closed);
    EXPECT_TRUE(sorted.HasRowCount());
    EXPECT_EQ(DSI_RESULT_SET, sorted.GetResultType());
    // The same pointer is expected, so the columns are those of the wrapped result and not a copy;
    // they depend on that result staying alive.
    EXPECT_EQ(source->GetSelectColumns(), sorted.GetSelectColumns());
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"6|Ann", "5|NULL", "4|Ann", "3|Cid", "2|Bob", "1|NULL"}),
              SortedSetRows(sorted));
}

TEST_F(DSIExtSortedResultSetTest, FirstMoveLandsOnTheFirstRowWhateverItAsks)
{
    struct Case
    {
        DSIDirection m_first;
        DSIDirection m_second;
        int32_t m_offset;
        const char* m_expected;
    };
    // Sorted by number the rows are 1|NULL, 2|Bob, 3|Cid, 4|Ann, 5|NULL, 6|Ann. From the first
    // row, NEXT gives 2|Bob and LAST gives 6|Ann. ABSOLUTE counts from 0, so offset 3 is the
    // fourth row, 4|Ann.
    const Case kCases[] = {
        {DSI_DIR_NEXT, DSI_DIR_NEXT, 1, "2|Bob"},
        {DSI_DIR_LAST, DSI_DIR_LAST, 0, "6|Ann"},
        {DSI_DIR_ABSOLUTE, DSI_DIR_ABSOLUTE, 3, "4|Ann"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        DSIExtSortedResultSet sorted(
            AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetPeople())),
            {SESortSpec(0, true)}, nullptr, SQL_NC_LOW);
        AutoPtr<SqlData> number = SqlDataFactory::GetInstance().CreateNewSqlData(
            sorted.GetSelectColumns()->GetColumn(0)->GetMetadata());
        // The offset 5 is there to be ignored: obeying ABSOLUTE 5 or LAST would land on number 6,
        // while the check below wants 1.
        ASSERT_TRUE(sorted.Move(c.m_first, 5));
        sorted.RetrieveData(0, number.Get(), 0, -1);
        int32_t value = 0;
        std::memcpy(&value, number->GetBuffer(), sizeof(value));
        EXPECT_EQ(1, value);
        ASSERT_TRUE(sorted.Move(c.m_second, c.m_offset));
        // The rest of the row as the reader shows it.
        AutoPtr<SqlData> name = SqlDataFactory::GetInstance().CreateNewSqlData(
            sorted.GetSelectColumns()->GetColumn(1)->GetMetadata());
        sorted.RetrieveData(0, number.Get(), 0, -1);
        sorted.RetrieveData(1, name.Get(), 0, -1);
        std::memcpy(&value, number->GetBuffer(), sizeof(value));
        const std::string text =
            std::to_string(value) + "|" +
            (name->IsNull() ? std::string("NULL")
                            : std::string(static_cast<const char*>(name->GetBuffer()), name->GetLength()));
        EXPECT_EQ(c.m_expected, text);
    }
}

TEST_F(DSIExtSortedResultSetTest, EmptyWrappedResultGivesAnEmptySet)
{
    // The source fails its very first move, so the constructor has to cope with sorting no rows at
    // all.
    DSIExtSortedResultSet sorted(AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER}, {})),
                                 {SESortSpec(0, true)}, nullptr, SQL_NC_LOW);
    EXPECT_EQ(0u, sorted.GetRowCount());
    EXPECT_FALSE(sorted.Move(DSI_DIR_NEXT, 1));
}

TEST_F(DSIExtSortedResultSetTest, CloseCursorDropsTheRows)
{
    DSIExtSortedResultSet sorted(
        AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetPeople())),
        {SESortSpec(0, true)}, nullptr, SQL_NC_LOW);
    // Stands on a row first, so the close happens in the middle of reading and not on an untouched
    // set.
    ASSERT_TRUE(sorted.Move(DSI_DIR_NEXT, 1));
    sorted.CloseCursor();
    EXPECT_EQ(0u, sorted.GetRowCount());
}

TEST_F(DSIExtSortedResultSetTest, KeepsEveryColumnAndRefusesWhatItDoesNotServe)
{
    DSIExtSortedResultSet sorted(
        AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetPeople())),
        {SESortSpec(0, true)}, nullptr, SQL_NC_LOW);
    // The request to leave out column 1 has no effect: both columns are still reported as needed
    // below.
    sorted.SetDataNeeded(1, false);
    EXPECT_TRUE(sorted.GetDataNeeded(0));
    EXPECT_TRUE(sorted.GetDataNeeded(1));
    std::set<uint32_t> columns{0, 1};
    EXPECT_FALSE(sorted.IsBulkFetchSupported(columns));
    // The one cursor type that is accepted; it is called outside the try block, so an exception
    // would fail the test.
    sorted.SetCursorType(DSI_FORWARD_ONLY);
    struct Case
    {
        const char* m_name;
        std::function<void()> m_call;
        const wchar_t* m_key;
        // Only the leading parameters are listed. The error may carry more, and an empty list
        // checks the key alone.
        std::vector<std::string> m_params;
    };
    // The first two calls work on the set above by reference. The third builds a temporary whose
    // constructor itself must throw.
    const Case kCases[] = {
        {"BulkFetch", [&]() { sorted.BulkFetch(1, {}); }, L"FuncNotSupported", {}},
        {"SetCursorType",
         [&]() { sorted.SetCursorType(static_cast<DSICursorType>(2)); },
         L"CursorTypeNotSupported",
         {"2"}},
        {"null wrapped result",
         []() { DSIExtSortedResultSet(AutoPtr<IResult>(), {SESortSpec(0, true)}, nullptr, SQL_NC_LOW); },
         L"InvalidArgument",
         {"DSIExtSortedResultSet"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        try
        {
            c.m_call();
            // Reached only when the call returned normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no exception";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(varav_wstring(c.m_key), e.GetMessageKeyOrText());
            // Guards the indexing in the loop below: with fewer parameters than expected, the test
            // stops here.
            ASSERT_LE(c.m_params.size(), e.GetMessageParams().size());
            for (size_t i = 0; i < c.m_params.size(); ++i)
            {
                EXPECT_EQ(c.m_params[i], e.GetMessageParams()[i].GetAsUTF8());
            }
        }
    }
}

// Catalog columns are long text in some stores: a value past the bytes a row keeps of a long
// value must come back whole, and a key that differs only there must still order the rows.
TEST_F(DSIExtSortedResultSetTest, LongValuesComeBackWholeAndSortByTheirWholeValue)
{
    // Three of the keys share these 300 bytes and differ only in byte 301, so comparing a shorter
    // prefix would see them as equal. The expected order 2, 1, 4, 3 differs from the order of
    // insertion, so leaving ties as they came would fail. The key of 5000 "z" sorts last because
    // "z" comes after "x".
    const std::string head(300, 'x');
    std::vector<SortedSetRow> rows = {
        {"1", head + "b"}, {"2", head + "a"}, {"3", std::string(5000, 'z')}, {"4", head + "c"}};
    DSIExtSortedResultSet sorted(
        AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER, SQL_LONGVARCHAR}, rows)),
        {SESortSpec(1, true)}, nullptr, SQL_NC_LOW);
    const std::vector<std::string> expected = {"2|" + head + "a", "1|" + head + "b", "4|" + head + "c",
                                               "3|" + std::string(5000, 'z')};
    // Pieces of 97 divide neither length evenly: 301 is 3 * 97 + 10 and 5000 is 51 * 97 + 53, so
    // each long value ends in a short piece.
    EXPECT_EQ(expected, SortedSetRows(sorted, 97));
}

// 60,000 rows of about 200 bytes: more than a 4 MiB budget keeps in memory.
std::vector<SortedSetRow> SortedSetSpillingRows()
{
    std::vector<SortedSetRow> rows;
    for (int i = 0; i < 60000; ++i)
    {
        // 7919 and 60013 have no common factor and i stays below 60013, so the numbers are all
        // different and come in scrambled order: 0, 7919, 15838 and, at i = 8, 3339. The largest
        // product, 59999 * 7919 = 475,132,081, fits in a 32-bit int. The text alone comes to
        // 12,000,000 bytes, well over 4 MiB.
        rows.push_back(
            {std::to_string((i * 7919) % 60013), std::string(200, static_cast<char>('a' + i % 26))});
    }
    return rows;
}

TEST_F(DSIExtSortedResultSetTest, CloseCursorRemovesTheSwapFiles)
{
    // Must come before the sorted set is built, because the constructor already copies the rows
    // and so decides whether to spill.
    InstallBudget(2, 4u * 1024 * 1024);
    DSIExtSortedResultSet sorted(
        AutoPtr<IResult>(new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetSpillingRows())),
        {SESortSpec(0, true)}, nullptr, SQL_NC_LOW);
    // Without this check the test could pass with everything in memory, and the empty swap
    // directory at the end would prove nothing.
    EXPECT_FALSE(SwapFiles().empty()) << "nothing spilled";
    const std::vector<std::string> rows = SortedSetRows(sorted);
    // Stops before rows[0] is read if the count is wrong. That row comes from i = 0, which gives
    // the number 0 and the letter "a".
    ASSERT_EQ(60000u, rows.size());
    EXPECT_EQ("0|" + std::string(200, 'a'), rows[0]);
    sorted.CloseCursor();
    EXPECT_EQ(std::vector<std::string>(), SwapFiles());
    // Once closed, the set has no rows to move to, even though it held 60,000 before.
    EXPECT_FALSE(sorted.Move(DSI_DIR_NEXT, 1));
}

// A failure while the rows are copied leaves the constructor with nothing behind: the sanitizer
// build finds a leak, the swap directory a file.
TEST_F(DSIExtSortedResultSetTest, FailureWhileCopyingLeavesNothingBehind)
{
    InstallBudget(2, 4u * 1024 * 1024);
    SortedSetSourceResult* source =
        new SortedSetSourceResult({SQL_INTEGER, SQL_VARCHAR}, SortedSetSpillingRows());
    // Failing at row 59000 of 60000 lets some 11.8 million bytes of text be copied first, far
    // beyond the budget, so there are swap files to clean up. It has to be set before the source
    // is handed over.
    source->m_failAtRow = 59000;
    // The source's own exception type must reach the caller. The bare pointer is not used after
    // this, since ownership went to the constructor that failed.
    EXPECT_THROW(DSIExtSortedResultSet(AutoPtr<IResult>(source), {SESortSpec(0, true)}, nullptr, SQL_NC_LOW),
                 DSIException);
    // No sorted set exists whose CloseCursor could be called, so the files must already have been
    // removed while the exception left the constructor.
    EXPECT_EQ(std::vector<std::string>(), SwapFiles());
}

} // namespace
} // namespace Tests
} // namespace Varav
