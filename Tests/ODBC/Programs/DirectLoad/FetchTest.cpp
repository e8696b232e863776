// Fetching from the test store's results: forward-only scrolling, rowsets and their row
// statuses, the row limit, bindings by row and by column with bind offsets, every SQL type of
// TYPES into every C type (the block path and row by row giving the same bytes), and binding
// refusals against an open result.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <sqlucode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace FetchCases
{


// Joins the SQLSTATEs in record order with commas, giving an empty string when there are none.
// Comparing with "HY106" therefore also checks that there is exactly one record.
std::string States(SQLHSTMT in_stmt)
{
    std::string joined;
    for (const std::string& state : ReadStates(SQL_HANDLE_STMT, in_stmt))
    {
        joined += (joined.empty() ? "" : ",") + state;
    }
    return joined;
}

// Integer attributes travel in the pointer argument itself, not through an address, so this helper
// does not suit attributes that take a pointer, such as the row status array.
SQLRETURN SetStmtNumber(SQLHSTMT in_stmt, SQLINTEGER in_attribute, SQLULEN in_value)
{
    return Odbc().SQLSetStmtAttr(in_stmt, in_attribute, reinterpret_cast<SQLPOINTER>(in_value), 0);
}

// A forward-only cursor moves only to the next rowset, through either fetch function; the
// other orientations are refused before anything moves.
TEST(FetchTest, OnlyNextMovesTheCursor)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    // Bound once for the whole test. SQLCloseCursor keeps column bindings, so the results opened
    // further down still fetch into this variable.
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 3"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 1, SQL_C_SLONG, &id, 0, &indicator));
    struct Case
    {
        const char* name;
        SQLSMALLINT orientation;
        SQLLEN offset;
        SQLRETURN rc;
        const char* state;
        // A refused call must leave the value of the row before it, which shows that neither the
        // cursor nor the buffer was touched.
        SQLINTEGER id; // after the call
    };
    // The cases share one statement and depend on their order. The first "next" gives 1, the
    // refusals after it keep 1, "next" with offset 7 gives 2 and not 8, the following one gives 3,
    // and the fetch past the end leaves 3 in place.
    const Case kCases[] = {
        {"prior before any fetch", SQL_FETCH_PRIOR, 0, SQL_ERROR, "HY106", 0},
        {"next", SQL_FETCH_NEXT, 0, SQL_SUCCESS, "", 1},
        {"first", SQL_FETCH_FIRST, 0, SQL_ERROR, "HY106", 1},
        {"last", SQL_FETCH_LAST, 0, SQL_ERROR, "HY106", 1},
        {"absolute", SQL_FETCH_ABSOLUTE, 3, SQL_ERROR, "HY106", 1},
        {"relative", SQL_FETCH_RELATIVE, 1, SQL_ERROR, "HY106", 1},
        {"bookmark", SQL_FETCH_BOOKMARK, 0, SQL_ERROR, "HY106", 1},
        {"an unknown orientation", 99, 0, SQL_ERROR, "HY106", 1},
        {"next ignores the offset", SQL_FETCH_NEXT, 7, SQL_SUCCESS, "", 2},
        {"next", SQL_FETCH_NEXT, 0, SQL_SUCCESS, "", 3},
        {"past the end", SQL_FETCH_NEXT, 0, SQL_NO_DATA, "", 3},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLFetchScroll(stmt, c.orientation, c.offset));
        EXPECT_EQ(std::string(c.state), States(stmt));
        EXPECT_EQ(c.id, id);
    }

    // The ODBC 2 fetch refuses the same orientations, and mixing it with SQLFetch is out of
    // sequence both ways.
    SQLULEN rows = 0;
    // One element is enough, as SQL_ROWSET_SIZE keeps its default of one row here.
    SQLUSMALLINT status[1] = {0};
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 3"));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_LAST, 0, &rows, status));
    EXPECT_EQ("HY106", States(stmt));
    // Row 1 arrives although SQL_FETCH_LAST was tried first, so the refusal did not use up a row.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &rows, status));
    EXPECT_EQ(1u, rows);
    EXPECT_EQ(1, id);
    // Once SQLExtendedFetch has fetched from this cursor, the two ODBC 3 fetch functions are
    // refused until the cursor is closed.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFetch(stmt));
    EXPECT_EQ("HY010", States(stmt));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0));
    EXPECT_EQ("HY010", States(stmt));
    // Getting row 2 shows that the two refused calls did not advance the cursor.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &rows, status));
    EXPECT_EQ(2, id);
    // Closing and executing again lifts the restriction, so the opposite order can be tried:
    // SQLFetch first, then SQLExtendedFetch.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 3"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &rows, status));
    EXPECT_EQ("HY010", States(stmt));
}

// A rowset larger than what is left: the rows there are fetched, the rest of the status array
// says "no row", and the next fetch has no data. Each fetch function reads its own rowset size
// and arrays.
TEST(FetchTest, RowsetOfTenOverFourRows)
{
    // Selects the fetch function, and with it the attributes or arguments that carry the rowset
    // size, the row count and the statuses.
    enum Function
    {
        FETCH,
        FETCH_SCROLL,
        EXTENDED_FETCH
    };
    struct Case
    {
        const char* name;
        Function function;
        bool isBlock; // the result serves the rowset in one pass
    };
    // Every function runs over both kinds of result, because serving a whole rowset and serving
    // single rows must report the same counts and statuses.
    const Case kCases[] = {
        {"SQLFetch, row by row", FETCH, false},
        {"SQLFetchScroll, row by row", FETCH_SCROLL, false},
        {"SQLExtendedFetch, row by row", EXTENDED_FETCH, false},
        {"SQLFetch, block", FETCH, true},
        {"SQLFetchScroll, block", FETCH_SCROLL, true},
        {"SQLExtendedFetch, block", EXTENDED_FETCH, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SQLUSMALLINT status[10];
        // A start value that no expected count equals, so a count the driver did not write is
        // noticed.
        SQLULEN fetched = 99;
        SQLINTEGER numbers[10] = {0};
        SQLLEN indicators[10] = {0};
        for (SQLUSMALLINT& s : status)
        {
            // 77 is neither of the statuses expected below, so an element that the driver skipped
            // fails the check.
            s = 77;
        }
        // SQLExtendedFetch takes its size from SQL_ROWSET_SIZE and receives the count and the
        // status array as arguments. The other two read SQL_ATTR_ROW_ARRAY_SIZE and the two
        // pointers stored on the statement, so setting the wrong group would leave a rowset of
        // one.
        if (EXTENDED_FETCH == c.function)
        {
            ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ROWSET_SIZE, 10));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_ROW_ARRAY_SIZE, 10));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
        }
        // TYPES (three rows) serves rowsets in one pass; the generated rows one at a time.
        const char* text = c.isBlock ? "TYPES" : "ROWS 4";
        // Column 13 is the INTEGER column of TYPES, and column 1 is the row number of the
        // generated rows.
        const SQLUSMALLINT column = c.isBlock ? 13 : 1;
        const SQLULEN rowCount = c.isBlock ? 3 : 4;
        ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, text));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, column, SQL_C_SLONG, numbers, 0, indicators));
        // Starts as an error so that a function value without a case below cannot pass as a
        // successful fetch.
        SQLRETURN rc = SQL_ERROR;
        switch (c.function)
        {
        case FETCH:
            rc = Odbc().SQLFetch(stmt);
            break;
        case FETCH_SCROLL:
            rc = Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0);
            break;
        case EXTENDED_FETCH:
            rc = Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &fetched, status);
            break;
        }
        EXPECT_EQ(SQL_SUCCESS, rc) << States(stmt);
        EXPECT_EQ(rowCount, fetched);
        // All ten elements are checked. With "ROWS 4", rows 1 to 4 are successes and rows 5 to 10
        // must say SQL_ROW_NOROW.
        for (SQLULEN row = 0; row < 10; ++row)
        {
            SCOPED_TRACE(row + 1);
            EXPECT_EQ(row < rowCount ? SQL_ROW_SUCCESS : SQL_ROW_NOROW, status[row]);
        }
        if (c.isBlock)
        {
            EXPECT_EQ(2147483647, numbers[0]);
            EXPECT_EQ(0, numbers[1]);
            EXPECT_EQ(-5, numbers[2]);
        }
        else
        {
            for (SQLINTEGER row = 0; row < 4; ++row)
            {
                EXPECT_EQ(row + 1, numbers[row]);
                EXPECT_EQ(static_cast<SQLLEN>(sizeof(SQLINTEGER)), indicators[row]);
            }
        }
        // Past the end: no data, nothing fetched.
        fetched = 99;
        // The same function must be used again, since changing to or from SQLExtendedFetch on an
        // open cursor is out of sequence.
        switch (c.function)
        {
        case FETCH:
            rc = Odbc().SQLFetch(stmt);
            break;
        case FETCH_SCROLL:
            rc = Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0);
            break;
        case EXTENDED_FETCH:
            rc = Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &fetched, status);
            break;
        }
        EXPECT_EQ(SQL_NO_DATA, rc);
        EXPECT_EQ(0u, fetched);
    }
}

// SQL_ATTR_MAX_ROWS cuts the result: with rowsets of two, five rows come as 2, 2, 1, then no data.
TEST(FetchTest, MaxRowsCutsTheLastRowset)
{
    struct Case
    {
        const char* text;
        SQLULEN maxRows;
        // An empty list means that the very first fetch finds no data.
        std::vector<SQLULEN> fetched; // per fetch, until no data
    };
    // A limit of 0 means no limit. With ten rows and a limit of 4 the cut falls on a rowset
    // boundary, so 2, 2 is followed directly by no data and not by an empty rowset. A limit above
    // the row count changes nothing: three rows with limit 5 give 2, 1.
    const Case kCases[] = {
        {"ROWS 10", 5, {2, 2, 1}},
        {"ROWS 10", 0, {2, 2, 2, 2, 2}},
        {"ROWS 3", 5, {2, 1}},
        {"ROWS 10", 4, {2, 2}},
        {"ROWS 0", 5, {}},
        // The block path keeps to the limit too.
        {"TYPES", 2, {2}},
        {"TYPES", 1, {1}},
        {"TYPES", 0, {2, 1}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.maxRows));
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SQLULEN fetched = 0;
        SQLUSMALLINT status[2];
        ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_MAX_ROWS, c.maxRows));
        ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_ROW_ARRAY_SIZE, 2));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
        ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, c.text));
        SQLINTEGER numbers[2];
        SQLLEN indicators[2];
        // The INTEGER column of either result.
        const SQLUSMALLINT column = (0 == std::strcmp("TYPES", c.text)) ? 13 : 1;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, column, SQL_C_SLONG, numbers, 0, indicators));
        std::vector<SQLULEN> seen;
        SQLRETURN rc = SQL_SUCCESS;
        // The bound of ten ends the loop if the driver never reports the end. The code left in rc
        // is then a success, and the SQL_NO_DATA check after the loop fails.
        while (SQL_SUCCEEDED(rc = Odbc().SQLFetch(stmt)) && (seen.size() < 10))
        {
            seen.push_back(fetched);
        }
        EXPECT_EQ(SQL_NO_DATA, rc);
        EXPECT_EQ(c.fetched, seen);
    }
}

// Row-wise and column-wise bindings, each moved by a bind offset onto a second set of buffers:
// the rows land where the offset says and the first set is never written.
TEST(FetchTest, RowWiseAndColumnWiseWithBindOffsets)
{
    const SQLULEN kRowset = 3;
    // The layout for binding by row: data and indicators of one row lie together, and sizeof(Row)
    // is the distance from one row to the next for both.
    struct Row
    {
        SQLINTEGER id;
        SQLLEN idIndicator;
        char name[8];
        SQLLEN nameIndicator;
    };
    // The layout for binding by column: each column has its own array, and the rows are one
    // element apart.
    struct Columns
    {
        SQLINTEGER ids[kRowset];
        SQLLEN idIndicators[kRowset];
        char names[kRowset][8];
        SQLLEN nameIndicators[kRowset];
    };
    // The generated rows i, "row<i>" (NULL every third), one at a time; TYPES in one pass.
    struct Case
    {
        const char* text;
        SQLUSMALLINT idColumn;
        SQLINTEGER ids[kRowset];
        const char* names[kRowset]; // null: NULL
    };
    // The text buffer holds 8 bytes, so the 13 characters of "varchar value" arrive as "varchar"
    // and a terminator. The empty string in the last row is a value of length 0 and must not be
    // taken for the NULL in the row before it.
    const Case kCases[] = {
        {"ROWS 5", 1, {1, 2, 3}, {"row1", "row2", nullptr}},
        {"TYPES", 13, {2147483647, 0, -5}, {"varchar", nullptr, ""}},
    };
    for (const Case& c : kCases)
    {
        for (const bool isRowWise : {true, false})
        {
            SCOPED_TRACE(std::string(c.text) + (isRowWise ? " by row" : " by column"));
            Handles handles;
            handles.ConnectAndAllocate();
            const SQLHSTMT stmt = handles.stmt;
            SQLULEN fetched = 0;
            SQLUSMALLINT status[kRowset];
            ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_ROW_ARRAY_SIZE, kRowset));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
            ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, c.text));
            // Set 0 is the one whose addresses are bound, and set 1 is where the offset should
            // send the rows.
            Row rows[2][kRowset];
            Columns columns[2];
            // Fills both sets with a known byte, so that a later write to the first set can be
            // seen.
            std::memset(rows, 0x5A, sizeof(rows));
            std::memset(columns, 0x5A, sizeof(columns));
            SQLLEN offset = 0;
            if (isRowWise)
            {
                // A bind type other than zero is the row length and switches the statement to
                // binding by row. The other branch sets nothing, because binding by column is the
                // default.
                ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_ROW_BIND_TYPE, sizeof(Row)));
                // Bound are the addresses of the first row in set 0. The driver adds the offset
                // and the row index times sizeof(Row) to data and indicator addresses alike.
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, c.idColumn, SQL_C_SLONG, &rows[0][0].id, 0,
                                                         &rows[0][0].idIndicator));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 2, SQL_C_CHAR, rows[0][0].name, 8,
                                                         &rows[0][0].nameIndicator));
                // One whole set, that is three Row structures, so row 0 of the rowset lands in
                // rows[1][0].
                offset = static_cast<SQLLEN>(sizeof(rows[0]));
            }
            else
            {
                // Here the distance between rows is the element size: that of SQLINTEGER for the
                // numbers, the buffer length of 8 for the text, and that of SQLLEN for the
                // indicators.
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, c.idColumn, SQL_C_SLONG, columns[0].ids, 0,
                                                         columns[0].idIndicators));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 2, SQL_C_CHAR, columns[0].names, 8,
                                                         columns[0].nameIndicators));
                offset = static_cast<SQLLEN>(sizeof(Columns));
            }
            // The statement keeps the address and reads the offset when it fetches, so the
            // variable has to live until then.
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, 0));
            // Accepts SQL_SUCCESS_WITH_INFO as well, because the cut text of the first TYPES row
            // makes the whole fetch return a warning.
            ASSERT_TRUE(SQL_SUCCEEDED(Odbc().SQLFetch(stmt))) << States(stmt);
            ASSERT_EQ(kRowset, fetched);
            for (SQLULEN row = 0; row < kRowset; ++row)
            {
                SCOPED_TRACE(row + 1);
                const SQLINTEGER id = isRowWise ? rows[1][row].id : columns[1].ids[row];
                const SQLLEN idIndicator =
                    isRowWise ? rows[1][row].idIndicator : columns[1].idIndicators[row];
                const char* name = isRowWise ? rows[1][row].name : columns[1].names[row];
                const SQLLEN nameIndicator =
                    isRowWise ? rows[1][row].nameIndicator : columns[1].nameIndicators[row];
                EXPECT_EQ(c.ids[row], id);
                EXPECT_EQ(static_cast<SQLLEN>(sizeof(SQLINTEGER)), idIndicator);
                // For a NULL just the indicator counts. The text buffer is not compared, and the
                // row itself is still a success.
                if (nullptr == c.names[row])
                {
                    EXPECT_EQ(SQL_NULL_DATA, nameIndicator);
                    EXPECT_EQ(SQL_ROW_SUCCESS, status[row]);
                }
                else
                {
                    EXPECT_STREQ(c.names[row], name);
                    // The indicator gives the length before the cut: 13 for the row that shows
                    // "varchar", 4 for "row1" and 0 for the empty string.
                    const SQLLEN full =
                        (0 == std::strcmp("varchar", c.names[row])) ? 13 : std::strlen(c.names[row]);
                    EXPECT_EQ(full, nameIndicator);
                    // "varchar value" is cut to the buffer: a warning on its row only.
                    EXPECT_EQ(13 == full ? SQL_ROW_SUCCESS_WITH_INFO : SQL_ROW_SUCCESS, status[row]);
                }
            }
            // The buffers before the offset are untouched.
            const unsigned char* first = isRowWise ? reinterpret_cast<const unsigned char*>(rows[0])
                                                   : reinterpret_cast<const unsigned char*>(&columns[0]);
            const size_t size = isRowWise ? sizeof(rows[0]) : sizeof(columns[0]);
            for (size_t i = 0; i < size; ++i)
            {
                ASSERT_EQ(0x5A, first[i]) << i;
            }
        }
    }
}

// Binding against an open result: its columns are the limit.
TEST(FetchTest, BindingRefusalsAgainstAnOpenResult)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 2"));
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLSMALLINT cType;
        SQLRETURN rc;
        const char* state;
    };
    // The good bind comes first so that the refusals after it can be shown to leave it alone. The
    // generated rows have three columns, which makes 3 the last valid number and 4 the first
    // refused one.
    const Case kCases[] = {
        {"the last column", 3, SQL_C_SLONG, SQL_SUCCESS, ""},
        {"column 0 without bookmarks", 0, SQL_C_SLONG, SQL_ERROR, "HYC00"},
        {"a type that is no C type", 1, 999, SQL_ERROR, "HY003"},
        {"a column past the result", 4, SQL_C_SLONG, SQL_ERROR, "07009"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLBindCol(stmt, c.column, c.cType, &value, sizeof(value), &indicator));
        EXPECT_EQ(std::string(c.state), States(stmt));
    }
    // The refused binds left only column 3 bound: 1.5 loses its fraction.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLFetch(stmt));
    EXPECT_EQ("01S07", States(stmt));
    EXPECT_EQ(1, value);
}

// ---- Every SQL type of TYPES into every C type ----

const SQLUSMALLINT kTypesColumns = 37;
// Both the number of rows TYPES returns and the rowset size of the block path. The arrays of
// TypesOutcome are sized by it as well.
const SQLULEN kTypesRows = 3;
// The length told to the driver. It leaves room for 15 characters and a terminator, or for 7
// two-byte characters and theirs. Fixed-size C types ignore it, so an interval may take more.
const SQLLEN kBufferLength = 16;
// The bytes each row really has, and the distance between rows when bound. It must exceed the
// largest C structure to leave a margin where stray writes show, and must be a multiple of
// sizeof(SQLLEN) so that the indicators placed at the same distance stay aligned.
const size_t kBufferRoom = 64;

// Holds the signed, unsigned and older unmarked integer types side by side, since each is a
// separate code for the driver. With SQL_C_DEFAULT the driver chooses the C type from the column's
// SQL type.
const SQLSMALLINT kCTypes[] = {SQL_C_CHAR,
                               SQL_C_WCHAR,
                               SQL_C_BINARY,
                               SQL_C_BIT,
                               SQL_C_STINYINT,
                               SQL_C_UTINYINT,
                               SQL_C_TINYINT,
                               SQL_C_SSHORT,
                               SQL_C_USHORT,
                               SQL_C_SHORT,
                               SQL_C_SLONG,
                               SQL_C_ULONG,
                               SQL_C_LONG,
                               SQL_C_SBIGINT,
                               SQL_C_UBIGINT,
                               SQL_C_FLOAT,
                               SQL_C_DOUBLE,
                               SQL_C_NUMERIC,
                               SQL_C_TYPE_DATE,
                               SQL_C_TYPE_TIME,
                               SQL_C_TYPE_TIMESTAMP,
                               SQL_C_INTERVAL_YEAR,
                               SQL_C_INTERVAL_MONTH,
                               SQL_C_INTERVAL_DAY,
                               SQL_C_INTERVAL_HOUR,
                               SQL_C_INTERVAL_MINUTE,
                               SQL_C_INTERVAL_SECOND,
                               SQL_C_INTERVAL_YEAR_TO_MONTH,
                               SQL_C_INTERVAL_DAY_TO_HOUR,
                               SQL_C_INTERVAL_DAY_TO_MINUTE,
                               SQL_C_INTERVAL_DAY_TO_SECOND,
                               SQL_C_INTERVAL_HOUR_TO_MINUTE,
                               SQL_C_INTERVAL_HOUR_TO_SECOND,
                               SQL_C_INTERVAL_MINUTE_TO_SECOND,
                               SQL_C_GUID,
                               SQL_C_DEFAULT};

// What fetching the three TYPES rows with one bound column gave.
struct TypesOutcome
{
    // A refusal of the whole fetch (07006), else empty.
    std::string fetchState;
    // Stays at 77 for every row when the whole fetch is refused.
    SQLUSMALLINT status[kTypesRows];
    // The SQLSTATEs of each row, in record order.
    std::vector<std::string> rowStates[kTypesRows];
    SQLLEN indicator[kTypesRows];
    // Bound directly as the fetch buffer, one line per row, so bytes the driver did not write keep
    // their 0x5A.
    unsigned char bytes[kTypesRows][kBufferRoom];
};

// The SQLSTATEs of the statement's records, filed by the row each names (1-based, within the
// rowset) plus in_firstRow; records without a row go to out_fetchState.
void FileRecords(SQLHSTMT in_stmt, SQLULEN in_firstRow, TypesOutcome& io_outcome)
{
    // Records are numbered from 1, and the loop ends at the first call that does not return
    // SQL_SUCCESS, which is SQL_NO_DATA after the last record.
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR text[256];
        SQLSMALLINT length = 0;
        if (SQL_SUCCESS != Odbc().SQLGetDiagRec(SQL_HANDLE_STMT, in_stmt, record, state, &native, text,
                                                sizeof(text), &length))
        {
            return;
        }
        // Starts at 0, and the driver manager's values for "no row" are negative, so a record
        // without a row number fails the test below and counts against the whole fetch.
        SQLLEN row = 0;
        Odbc().SQLGetDiagField(SQL_HANDLE_STMT, in_stmt, record, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
        const std::string name(reinterpret_cast<const char*>(state));
        // Row by row, every fetch reports its row as 1. In the third fetch in_firstRow is 2, so
        // the record goes to index 2 + 1 - 1 = 2, the third row. The upper bound keeps a wrong row
        // number from writing outside the array.
        if ((row >= 1) && (static_cast<SQLULEN>(row) + in_firstRow <= kTypesRows))
        {
            io_outcome.rowStates[in_firstRow + row - 1].push_back(name);
        }
        else
        {
            // Appended without a separator, so a comparison with "07006" also fails if a second
            // such record exists.
            io_outcome.fetchState += name;
        }
    }
}

// Fetches TYPES with column in_column bound as in_cType (in_bufferLength bytes, an indicator
// unless in_withoutIndicator), in one rowset of three rows (the block path) or one row at a time.
TypesOutcome FetchTypes(SQLUSMALLINT in_column, SQLSMALLINT in_cType, bool in_isBlock,
                        bool in_withoutIndicator = false)
{
    TypesOutcome outcome;
    for (SQLULEN row = 0; row < kTypesRows; ++row)
    {
        // 77 and 0x5A mark what the driver has not touched; the callers look for these values.
        outcome.status[row] = 77;
        outcome.indicator[row] = 77;
        std::memset(outcome.bytes[row], 0x5A, kBufferRoom);
    }
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    const SQLULEN rowset = in_isBlock ? kTypesRows : 1;
    SetStmtNumber(stmt, SQL_ATTR_ROW_ARRAY_SIZE, rowset);
    // Bound by row with 64 bytes per row. This distance applies to data and indicators both, which
    // decides how the indicator array is sized and read.
    SetStmtNumber(stmt, SQL_ATTR_ROW_BIND_TYPE, kBufferRoom);
    SQLUSMALLINT status[kTypesRows];
    Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status, 0);
    EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "TYPES"));
    // Row-wise: each row's buffer is one line of the outcome's bytes; the indicators sit apart.
    static SQLLEN indicators[kTypesRows * kBufferRoom / sizeof(SQLLEN)];
    // Null when the caller wants no indicator bound. The same test below decides whether
    // indicators are copied out.
    SQLLEN* indicator = in_withoutIndicator ? nullptr : indicators;
    // The block path passes through once with three rows. Row by row makes three passes, with
    // first at 0, 1 and 2.
    for (SQLULEN first = 0; first < kTypesRows; first += rowset)
    {
        // Each fetch writes from the start of the bound buffers; the offset moves them.
        SQLLEN offset = static_cast<SQLLEN>(first * kBufferRoom);
        // The offset variable belongs to this pass, so its address is set again each time. In the
        // third single pass it is 2 * 64 = 128, which moves the data to the third line of the
        // bytes and the indicator by the same distance.
        Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, 0);
        // The base addresses are the same in every pass, since the offset alone selects the row.
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLBindCol(stmt, in_column, in_cType, outcome.bytes[0], kBufferLength,
                                    nullptr == indicator
                                        ? nullptr
                                        : reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(indicators))));
        for (SQLULEN row = 0; row < rowset; ++row)
        {
            // Clears the statuses of the previous pass, so that a row the driver leaves out shows
            // as 77.
            status[row] = 77;
        }
        const SQLRETURN rc = Odbc().SQLFetch(stmt);
        // Has to follow the fetch directly, because the next call on the statement replaces its
        // records.
        FileRecords(stmt, first, outcome);
        // A state without a row means that the fetch as a whole was refused. Returning before the
        // copy below leaves statuses and indicators at 77.
        if (!outcome.fetchState.empty())
        {
            EXPECT_EQ(SQL_ERROR, rc);
            return outcome;
        }
        // An error that names a row is accepted here, since a single row that fails conversion
        // makes its fetch return SQL_ERROR. Running out of rows is not accepted, because TYPES has
        // one for every pass.
        EXPECT_NE(SQL_NO_DATA, rc);
        for (SQLULEN row = 0; row < rowset; ++row)
        {
            // Row by row, the status is in element 0 each time and is filed under the row of the
            // pass.
            outcome.status[first + row] = status[row];
            if (nullptr != indicator)
            {
                // The indicators lie 64 bytes apart and not next to each other, so they are found
                // by byte position: the one for the third row starts at byte 128.
                outcome.indicator[first + row] = *reinterpret_cast<SQLLEN*>(
                    reinterpret_cast<char*>(indicators) + (first + row) * kBufferRoom);
            }
        }
    }
    return outcome;
}

// Puts status, indicator and states into one text, so that a single comparison covers them and a
// failure prints both sides in full.
std::string Describe(const TypesOutcome& in_outcome, SQLULEN in_row)
{
    std::string text = "status " + std::to_string(in_outcome.status[in_row]) + " indicator " +
                       std::to_string(in_outcome.indicator[in_row]) + " states";
    for (const std::string& state : in_outcome.rowStates[in_row])
    {
        text += " " + state;
    }
    return text;
}

// The block path and row-by-row fetching agree on every pair: the same bytes, lengths, row
// statuses and SQLSTATEs, and nothing written outside the buffer's length.
TEST(FetchTest, EveryTypeIntoEveryCTypeBlockAndRowByRowAgree)
{
    // 37 columns by 36 C types make 1332 pairs, and FetchTypes opens new handles twice for each,
    // so a new entry in either list adds noticeably to the run time.
    for (SQLUSMALLINT column = 1; column <= kTypesColumns; ++column)
    {
        for (const SQLSMALLINT cType : kCTypes)
        {
            SCOPED_TRACE("column " + std::to_string(column) + " C type " + std::to_string(cType));
            const TypesOutcome block = FetchTypes(column, cType, true);
            const TypesOutcome single = FetchTypes(column, cType, false);
            ASSERT_EQ(block.fetchState, single.fetchState);
            // Both paths refused the pair, and 07006 is the one accepted reason. There are no rows
            // to compare in that case.
            if (!block.fetchState.empty())
            {
                EXPECT_EQ("07006", block.fetchState);
                continue;
            }
            for (SQLULEN row = 0; row < kTypesRows; ++row)
            {
                SCOPED_TRACE(row + 1);
                EXPECT_EQ(Describe(single, row), Describe(block, row));
                // Compares all 64 bytes with the untouched ones included, so a stray write by just
                // one of the paths is found here.
                EXPECT_EQ(0, std::memcmp(single.bytes[row], block.bytes[row], kBufferRoom));
                // Beyond the buffer length, or the widest C structure (an interval), nothing is
                // written.
                for (size_t i = std::max<size_t>(kBufferLength, sizeof(SQL_INTERVAL_STRUCT)); i < kBufferRoom;
                     ++i)
                {
                    // Checking the block bytes is enough, as the comparison above has already
                    // found those of the other path equal.
                    ASSERT_EQ(0x5A, block.bytes[row][i]) << i;
                }
            }
        }
    }
}

// Copies instead of casting the pointer, because the byte buffer need not be aligned for T. T must
// be a type that can be copied byte by byte.
template <class T> T As(const unsigned char* in_bytes)
{
    T value;
    std::memcpy(&value, in_bytes, sizeof(value));
    return value;
}

// The cells that show each rule of fetching into a C type.
TEST(FetchTest, TypesIntoCTypesAtTheEdges)
{
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLSMALLINT cType;
        SQLULEN row; // 1-based
        SQLUSMALLINT status;
        const char* state; // "" for none
        // The expected length or SQL_NULL_DATA, or 77 where the indicator is not compared.
        SQLLEN indicator;
        std::function<void(const unsigned char*)> check;
    };
    // The two cut texts show the arithmetic. Of 24 characters, 15 and a terminator fit into 16
    // bytes. Of 14 wide characters, which are 28 bytes, 7 and a terminator fit. The indicator
    // gives the full length in bytes both times. A lost fraction or time is a warning with the
    // value still delivered, while a number out of range is an error on its row.
    const Case kCases[] = {
        {"text cut to the buffer", 3, SQL_C_CHAR, 1, SQL_ROW_SUCCESS_WITH_INFO, "01004", 24,
         [](const unsigned char* b) { EXPECT_STREQ("a longer charac", reinterpret_cast<const char*>(b)); }},
        {"wide text cut on a character", 5, SQL_C_WCHAR, 1, SQL_ROW_SUCCESS_WITH_INFO, "01004", 28,
         [](const unsigned char* b)
         { EXPECT_EQ(ToUtf16("wide v\xC3\xA4"), std::u16string(reinterpret_cast<const char16_t*>(b))); }},
        {"a decimal loses its fraction", 10, SQL_C_SLONG, 1, SQL_ROW_SUCCESS_WITH_INFO, "01S07", 4,
         [](const unsigned char* b) { EXPECT_EQ(12345, As<SQLINTEGER>(b)); }},
        {"a timestamp loses its time", 22, SQL_C_TYPE_DATE, 1, SQL_ROW_SUCCESS_WITH_INFO, "01S07", 6,
         [](const unsigned char* b)
         {
             // The date part must come through whole, and the 6 in the indicator is the size of
             // SQL_DATE_STRUCT.
             const SQL_DATE_STRUCT date = As<SQL_DATE_STRUCT>(b);
             EXPECT_EQ(2024, date.year);
             EXPECT_EQ(2, date.month);
             EXPECT_EQ(29, date.day);
         }},
        {"a small integer too large for a tiny one", 12, SQL_C_STINYINT, 3, SQL_ROW_ERROR, "22003", 77,
         [](const unsigned char*) {}},
        {"a negative integer into an unsigned one", 13, SQL_C_ULONG, 3, SQL_ROW_ERROR, "22003", 77,
         [](const unsigned char*) {}},
        {"a double too large for a float", 18, SQL_C_FLOAT, 3, SQL_ROW_ERROR, "22003", 77,
         [](const unsigned char*) {}},
        {"text that is no number", 1, SQL_C_SLONG, 1, SQL_ROW_ERROR, "22018", 77,
         [](const unsigned char*) {}},
        {"NULL", 12, SQL_C_SLONG, 2, SQL_ROW_SUCCESS, "", SQL_NULL_DATA, [](const unsigned char*) {}},
        {"the largest integer", 14, SQL_C_SBIGINT, 1, SQL_ROW_SUCCESS, "", 8,
         [](const unsigned char* b) { EXPECT_EQ(INT64_C(9223372036854775807), As<SQLBIGINT>(b)); }},
        {"a real as a double", 16, SQL_C_DOUBLE, 1, SQL_ROW_SUCCESS, "", 8,
         [](const unsigned char* b) { EXPECT_EQ(1.5, As<double>(b)); }},
        {"a bit", 19, SQL_C_BIT, 1, SQL_ROW_SUCCESS, "", 1,
         [](const unsigned char* b) { EXPECT_EQ(1, b[0]); }},
        {"binary bytes", 7, SQL_C_BINARY, 1, SQL_ROW_SUCCESS, "", 4,
         [](const unsigned char* b) { EXPECT_EQ(0, std::memcmp("\x01\x02\x03\x04", b, 4)); }},
        {"an interval of years and months", 29, SQL_C_INTERVAL_YEAR_TO_MONTH, 1, SQL_ROW_SUCCESS, "",
         sizeof(SQL_INTERVAL_STRUCT),
         [](const unsigned char* b)
         {
             const SQL_INTERVAL_STRUCT interval = As<SQL_INTERVAL_STRUCT>(b);
             EXPECT_EQ(5u, interval.intval.year_month.year);
             EXPECT_EQ(6u, interval.intval.year_month.month);
         }},
        {"a GUID", 36, SQL_C_GUID, 1, SQL_ROW_SUCCESS, "", sizeof(SQLGUID),
         [](const unsigned char* b) { EXPECT_EQ(0x12345678u, As<SQLGUID>(b).Data1); }},
        {"the default C type of a date", 20, SQL_C_DEFAULT, 1, SQL_ROW_SUCCESS, "", 6,
         [](const unsigned char* b) { EXPECT_EQ(2024, As<SQL_DATE_STRUCT>(b).year); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Runs the block path alone; the test over every pair holds row-by-row fetching to the
        // same results.
        const TypesOutcome outcome = FetchTypes(c.column, c.cType, true);
        ASSERT_EQ("", outcome.fetchState);
        const SQLULEN row = c.row - 1;
        EXPECT_EQ(c.status, outcome.status[row]);
        // Compares the first state of the row, with an empty string standing for no record.
        EXPECT_EQ(std::string(c.state), outcome.rowStates[row].empty() ? "" : outcome.rowStates[row].front());
        // The cases marked 77 are those whose row fails conversion.
        if (77 != c.indicator)
        {
            EXPECT_EQ(c.indicator, outcome.indicator[row]);
        }
        // The cases for failed rows and for NULL have an empty check, as they expect nothing of
        // the buffer.
        c.check(outcome.bytes[row]);
    }
}

// A refused pair fails the fetch before any row moves; a NULL without an indicator fails its
// row only.
TEST(FetchTest, RefusedPairsAndNullWithoutIndicator)
{
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLSMALLINT cType;
        bool withoutIndicator;
        const char* fetchState;
        // 77 means that the fetch was refused before any status was taken over.
        SQLUSMALLINT statuses[kTypesRows];
        const char* rowTwoState;
    };
    // The refused pairs expect 77 in all rows. The NULL case has a row before and a row after the
    // failing one, and both must succeed, so the error neither undoes row 1 nor stops row 3.
    const Case kCases[] = {
        {"a date into an integer", 20, SQL_C_SLONG, false, "07006", {77, 77, 77}, ""},
        {"a GUID into a double", 36, SQL_C_DOUBLE, false, "07006", {77, 77, 77}, ""},
        {"an interval of years into a date", 23, SQL_C_TYPE_DATE, false, "07006", {77, 77, 77}, ""},
        {"NULL without an indicator",
         13 + 1,
         SQL_C_SBIGINT,
         true,
         "",
         {SQL_ROW_SUCCESS, SQL_ROW_ERROR, SQL_ROW_SUCCESS},
         "22002"},
    };
    for (const Case& c : kCases)
    {
        // Both paths must agree here too. Row by row, the NULL case fails in the second fetch and
        // the third one still has to deliver its row.
        for (const bool isBlock : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (isBlock ? " block" : " row by row"));
            const TypesOutcome outcome = FetchTypes(c.column, c.cType, isBlock, c.withoutIndicator);
            EXPECT_EQ(std::string(c.fetchState), outcome.fetchState);
            for (SQLULEN row = 0; row < kTypesRows; ++row)
            {
                EXPECT_EQ(c.statuses[row], outcome.status[row]);
            }
            // Index 1 is the second row, the one holding the NULL. For refused pairs it is empty,
            // since their record names no row and was filed under fetchState.
            EXPECT_EQ(std::string(c.rowTwoState),
                      outcome.rowStates[1].empty() ? "" : outcome.rowStates[1].front());
        }
    }
}

// SQL_ATTR_ROW_NUMBER follows the cursor: the rows fetched so far, a partial last rowset
// included; it is refused before the first fetch and past the end.
TEST(FetchTest, RowNumberFollowsTheCursor)
{
    for (const char* text : {"ROWS 5", "TYPES"})
    {
        SCOPED_TRACE(text);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        // With two rows per fetch, five rows and three rows both end in a rowset of one. The row
        // number must then grow by 1 and not by 2.
        ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_ROW_ARRAY_SIZE, 2));
        ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, text));
        SQLULEN row = 99;
        // No column is bound in this test, as the row number depends on the cursor position alone.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr));
        EXPECT_EQ("24000", States(stmt));
        const bool isTypes = (0 == std::strcmp("TYPES", text));
        // The last rowset of each is a partial one.
        const std::vector<SQLULEN> expected =
            isTypes ? std::vector<SQLULEN>{2, 3, 0} : std::vector<SQLULEN>{2, 4, 5, 0};
        // Each entry is the row number after one fetch, with 0 standing for the fetch that finds
        // no data. "ROWS 5" goes 2, 4, 5 and TYPES goes 2, 3.
        for (const SQLULEN reached : expected)
        {
            SCOPED_TRACE(reached);
            EXPECT_EQ(0 == reached ? SQL_NO_DATA : SQL_SUCCESS, Odbc().SQLFetch(stmt));
            // Reset so that a number left from the previous fetch cannot pass for a new one.
            row = 99;
            if (0 == reached)
            {
                // After the end the cursor is on no row, so the number is refused with the same
                // state as before the first fetch.
                EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr));
                EXPECT_EQ("24000", States(stmt));
                continue;
            }
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr));
            EXPECT_EQ(reached, row);
        }
    }
}

} // namespace FetchCases
} // namespace VaravDirectLoad
