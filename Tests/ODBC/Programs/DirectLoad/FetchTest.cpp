// Fetching from the test store's results: forward-only scrolling, rowsets and their row
// statuses, the row limit, bindings by row and by column with bind offsets, every SQL type of
// TYPES into every C type (the block path and row by row giving the same bytes), and binding
// refusals against an open result.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <sqlucode.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace FetchCases
{

SQLRETURN Exec(SQLHSTMT in_stmt, const std::string& in_text)
{
    std::string text(in_text);
    return Odbc().SQLExecDirect(in_stmt, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS);
}

std::string States(SQLHSTMT in_stmt)
{
    std::string joined;
    for (const std::string& state : ReadStates(SQL_HANDLE_STMT, in_stmt))
    {
        joined += (joined.empty() ? "" : ",") + state;
    }
    return joined;
}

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
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    ASSERT_EQ(SQL_SUCCESS, Exec(stmt, "ROWS 3"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 1, SQL_C_SLONG, &id, 0, &indicator));
    struct Case
    {
        const char* name;
        SQLSMALLINT orientation;
        SQLLEN offset;
        SQLRETURN rc;
        const char* state;
        SQLINTEGER id; // after the call
    };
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
    SQLUSMALLINT status[1] = {0};
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    ASSERT_EQ(SQL_SUCCESS, Exec(stmt, "ROWS 3"));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_LAST, 0, &rows, status));
    EXPECT_EQ("HY106", States(stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &rows, status));
    EXPECT_EQ(1u, rows);
    EXPECT_EQ(1, id);
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFetch(stmt));
    EXPECT_EQ("HY010", States(stmt));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0));
    EXPECT_EQ("HY010", States(stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &rows, status));
    EXPECT_EQ(2, id);
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    ASSERT_EQ(SQL_SUCCESS, Exec(stmt, "ROWS 3"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &rows, status));
    EXPECT_EQ("HY010", States(stmt));
}

// A rowset larger than what is left: the rows there are fetched, the rest of the status array
// says "no row", and the next fetch has no data. Each fetch function reads its own rowset size
// and arrays.
TEST(FetchTest, RowsetOfTenOverFourRows)
{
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
        SQLULEN fetched = 99;
        SQLINTEGER numbers[10] = {0};
        SQLLEN indicators[10] = {0};
        for (SQLUSMALLINT& s : status)
        {
            s = 77;
        }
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
        const SQLUSMALLINT column = c.isBlock ? 13 : 1;
        const SQLULEN rowCount = c.isBlock ? 3 : 4;
        ASSERT_EQ(SQL_SUCCESS, Exec(stmt, text));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, column, SQL_C_SLONG, numbers, 0, indicators));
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
        std::vector<SQLULEN> fetched; // per fetch, until no data
    };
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
        ASSERT_EQ(SQL_SUCCESS, Exec(stmt, c.text));
        SQLINTEGER numbers[2];
        SQLLEN indicators[2];
        // The INTEGER column of either result.
        const SQLUSMALLINT column = (0 == std::strcmp("TYPES", c.text)) ? 13 : 1;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, column, SQL_C_SLONG, numbers, 0, indicators));
        std::vector<SQLULEN> seen;
        SQLRETURN rc = SQL_SUCCESS;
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
    struct Row
    {
        SQLINTEGER id;
        SQLLEN idIndicator;
        char name[8];
        SQLLEN nameIndicator;
    };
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
            ASSERT_EQ(SQL_SUCCESS, Exec(stmt, c.text));
            Row rows[2][kRowset];
            Columns columns[2];
            std::memset(rows, 0x5A, sizeof(rows));
            std::memset(columns, 0x5A, sizeof(columns));
            SQLLEN offset = 0;
            if (isRowWise)
            {
                ASSERT_EQ(SQL_SUCCESS, SetStmtNumber(stmt, SQL_ATTR_ROW_BIND_TYPE, sizeof(Row)));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, c.idColumn, SQL_C_SLONG, &rows[0][0].id, 0,
                                                         &rows[0][0].idIndicator));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 2, SQL_C_CHAR, rows[0][0].name, 8,
                                                         &rows[0][0].nameIndicator));
                offset = static_cast<SQLLEN>(sizeof(rows[0]));
            }
            else
            {
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, c.idColumn, SQL_C_SLONG, columns[0].ids, 0,
                                                         columns[0].idIndicators));
                ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 2, SQL_C_CHAR, columns[0].names, 8,
                                                         columns[0].nameIndicators));
                offset = static_cast<SQLLEN>(sizeof(Columns));
            }
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, 0));
            ASSERT_TRUE(SQL_SUCCEEDED(Odbc().SQLFetch(stmt))) << States(stmt);
            ASSERT_EQ(kRowset, fetched);
            for (SQLULEN row = 0; row < kRowset; ++row)
            {
                SCOPED_TRACE(row + 1);
                const SQLINTEGER id = isRowWise ? rows[1][row].id : columns[1].ids[row];
                const SQLLEN idIndicator = isRowWise ? rows[1][row].idIndicator : columns[1].idIndicators[row];
                const char* name = isRowWise ? rows[1][row].name : columns[1].names[row];
                const SQLLEN nameIndicator =
                    isRowWise ? rows[1][row].nameIndicator : columns[1].nameIndicators[row];
                EXPECT_EQ(c.ids[row], id);
                EXPECT_EQ(static_cast<SQLLEN>(sizeof(SQLINTEGER)), idIndicator);
                if (nullptr == c.names[row])
                {
                    EXPECT_EQ(SQL_NULL_DATA, nameIndicator);
                    EXPECT_EQ(SQL_ROW_SUCCESS, status[row]);
                }
                else
                {
                    EXPECT_STREQ(c.names[row], name);
                    const SQLLEN full = (0 == std::strcmp("varchar", c.names[row])) ? 13 : std::strlen(c.names[row]);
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
    ASSERT_EQ(SQL_SUCCESS, Exec(stmt, "ROWS 2"));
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
    const Case kCases[] = {
        {"the last column", 3, SQL_C_SLONG, SQL_SUCCESS, ""},
        {"column 0 without bookmarks", 0, SQL_C_SLONG, SQL_ERROR, "HYC00"},
        {"a type that is no C type", 1, 999, SQL_ERROR, "HYC00"},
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

} // namespace FetchCases
} // namespace VaravDirectLoad
