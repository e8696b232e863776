// Statement attributes the data store keeps: values within the store's limits, values it
// substitutes (01S02) for the life of one cursor, values it refuses, its driver-specific
// attributes, the row number of an open cursor, and the language of statement and descriptor
// messages.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Packs a number into the pointer argument of the attribute functions; it is passed by value and
// points to nothing.
SQLPOINTER StoreValue(SQLULEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// The list ReadStates should give: one SQLSTATE, or none for nullptr. Comparing with the empty
// list also proves that a successful call left no record behind.
std::vector<std::string> StoreStates(const char* in_state)
{
    return (nullptr == in_state) ? std::vector<std::string>() : std::vector<std::string>{in_state};
}

// Reads an attribute that is a full SQLULEN wide. A 32-bit attribute would fill only part of the
// variable, so tests with such attributes read them themselves.
SQLULEN ReadStoreAttribute(SQLHSTMT in_stmt, SQLINTEGER in_attribute)
{
    // A value no test expects. Several tests expect 0, which an output left untouched must not
    // imitate.
    SQLULEN value = 12345;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(in_stmt, in_attribute, &value, 0, nullptr));
    return value;
}


// Fetches to the end; the number of rows the cursor gave.
int FetchAll(SQLHSTMT in_stmt)
{
    int rows = 0;
    // Ends on SQL_NO_DATA and on an error alike, so an error shows up as a count that is too low.
    // It counts fetches, which equals rows only with a rowset size of one.
    while (SQL_SUCCEEDED(Odbc().SQLFetch(in_stmt)))
    {
        ++rows;
    }
    return rows;
}

// Every case gets its own store settings and fresh handles, sets one attribute and checks three
// things: the return code, the record and the value then in force.
TEST(DataStoreAttributesTest, StoreLimitsTakeSubstituteOrRefuse)
{
    struct Case
    {
        const char* name;
        // A single number is an upper limit; two numbers joined by a hyphen are the lowest and the
        // highest value.
        const char* limits;
        SQLINTEGER attribute;
        SQLULEN value;
        SQLRETURN rc;
        const char* state;
        // The value in force after the call. For a refused value it is what was there before, 0 in
        // the case below.
        SQLULEN readBack;
    };
    // A value outside the range moves to the nearer end: with 5-60 a timeout of 600 becomes 60, 2
    // becomes 5, and 30 is taken as it is.
    const Case kCases[] = {
        {"length within the limit", "Limit.MaxLength=4096", SQL_ATTR_MAX_LENGTH, 100, SQL_SUCCESS, nullptr,
         100},
        {"length beyond the limit", "Limit.MaxLength=4096", SQL_ATTR_MAX_LENGTH, 10000, SQL_SUCCESS_WITH_INFO,
         "01S02", 4096},
        {"timeout beyond the limit", "Limit.QueryTimeout=5-60", SQL_ATTR_QUERY_TIMEOUT, 600,
         SQL_SUCCESS_WITH_INFO, "01S02", 60},
        {"timeout below the limit", "Limit.QueryTimeout=5-60", SQL_ATTR_QUERY_TIMEOUT, 2,
         SQL_SUCCESS_WITH_INFO, "01S02", 5},
        {"timeout within the limits", "Limit.QueryTimeout=5-60", SQL_ATTR_QUERY_TIMEOUT, 30, SQL_SUCCESS,
         nullptr, 30},
        {"rows beyond the limit", "Limit.MaxRows=2", SQL_ATTR_MAX_ROWS, 50, SQL_SUCCESS_WITH_INFO, "01S02",
         2},
        // Equal limits leave no similar value: refused, the store's value unchanged.
        {"rows off the only value", "Limit.MaxRows=10-10", SQL_ATTR_MAX_ROWS, 5, SQL_ERROR, "HY024", 0},
        {"rows on the only value", "Limit.MaxRows=10-10", SQL_ATTR_MAX_ROWS, 10, SQL_SUCCESS, nullptr, 10},
        {"retrieve data off", "", SQL_ATTR_RETRIEVE_DATA, SQL_RD_OFF, SQL_SUCCESS, nullptr, SQL_RD_OFF},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the handles, so the limits hold when the statement is made and are
        // withdrawn only after the handles are gone.
        ScopedStoreSettings settings(c.limits);
        Handles handles;
        handles.ConnectAndAllocate();
        EXPECT_EQ(c.rc, Odbc().SQLSetStmtAttr(handles.stmt, c.attribute, StoreValue(c.value), 0));
        // Must come before the value is read back, since the next call on the statement replaces
        // its records.
        EXPECT_EQ(StoreStates(c.state), ReadStates(SQL_HANDLE_STMT, handles.stmt));
        EXPECT_EQ(c.readBack, ReadStoreAttribute(handles.stmt, c.attribute));
    }
}

// A substituted value serves the next cursor; closing it puts back what was in force before.
TEST(DataStoreAttributesTest, SubstitutionLastsUntilTheCursorCloses)
{
    // With this limit 5, 7 and 3 are all replaced by 2, while 1 and 2 are taken unchanged.
    ScopedStoreSettings settings("Limit.MaxRows=2");
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;

    struct Step
    {
        const char* name;
        // Values set before the cursor opens, in order (0 ends).
        SQLULEN set[3];
        // Read after setting and before executing: a substitute is in force at once, not only when
        // the cursor opens.
        SQLULEN during;
        int rows;
        SQLULEN after;
    };
    // A substitution remembers the value before it. With 5 then 7 the remembered value stays 0 and
    // is not overwritten by the first substitute 2. With 5 then 1 the second value is accepted,
    // which drops the remembered 0, so 1 survives the close. A plain 2 was never substituted and
    // stays.
    const Step kSteps[] = {
        {"substituted, then put back", {5, 0, 0}, 2, 2, 0},
        {"substituted twice, the first value comes back", {5, 7, 0}, 2, 2, 0},
        {"a value taken later stays", {5, 1, 0}, 1, 1, 1},
        {"taken as it is, kept", {2, 0, 0}, 2, 2, 2},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        // Zero means no row limit. Starting from it makes a step independent of what the one
        // before left, such as the 1 of the third step.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, StoreValue(0), 0));
        for (SQLULEN value : step.set)
        {
            // Zeros only fill up the array, so a step cannot set 0 itself.
            if (0 != value)
            {
                // Accepts SQL_SUCCESS and SQL_SUCCESS_WITH_INFO, because one step can mix a value
                // that is taken with one that is substituted.
                EXPECT_TRUE(
                    SQL_SUCCEEDED(Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, StoreValue(value), 0)));
            }
        }
        EXPECT_EQ(step.during, ReadStoreAttribute(stmt, SQL_ATTR_MAX_ROWS));
        // Four rows are more than any limit used here, so the number fetched shows the limit at
        // work.
        ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "ROWS 4"));
        EXPECT_EQ(step.rows, FetchAll(stmt));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
        EXPECT_EQ(step.after, ReadStoreAttribute(stmt, SQL_ATTR_MAX_ROWS));
    }

    // A prepared statement's cursor closed by SQLFreeStmt puts the value back as well, and the
    // next execution runs without the limit.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, StoreValue(0), 0));
    // SQLPrepare takes a non-const text, hence a string of its own instead of a literal.
    std::string text("ROWS 4");
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS));
    // Set between prepare and execute, which this attribute allows. The 3 becomes 2, so the first
    // execution gives two rows.
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, StoreValue(3), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
    EXPECT_EQ(2, FetchAll(stmt));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
    EXPECT_EQ(0u, ReadStoreAttribute(stmt, SQL_ATTR_MAX_ROWS));
    // The same prepared statement now gives all four rows: the store's limit of 2 bounds the
    // values the attribute takes, and does not cut a result while the attribute is 0.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
    EXPECT_EQ(4, FetchAll(stmt));
}

TEST(DataStoreAttributesTest, DriverSpecificAttributesBelongToTheStore)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLINTEGER kLevel = 16385;  // signed 32-bit
    const SQLINTEGER kBudget = 16386; // unsigned native
    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        // Signed, so that -7 passes through the pointer argument with its sign.
        SQLLEN set;
        SQLLEN readBack;
        // The width the driver reports. It also decides below how the value is taken out of the
        // buffer.
        SQLINTEGER length;
    };
    const Case kCases[] = {
        {"32-bit, negative", kLevel, -7, -7, static_cast<SQLINTEGER>(sizeof(SQLINTEGER))},
        {"32-bit, positive", kLevel, 42, 42, static_cast<SQLINTEGER>(sizeof(SQLINTEGER))},
        {"native", kBudget, 123456, 123456, static_cast<SQLINTEGER>(sizeof(SQLULEN))},
    };
    // Starts at 99 so that the default of 0 is seen to be written. The defaults are checked before
    // the loop changes them.
    SQLINTEGER level = 99;
    SQLINTEGER length = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, kLevel, &level, 0, &length));
    EXPECT_EQ(0, level);
    EXPECT_EQ(100u, ReadStoreAttribute(handles.stmt, kBudget));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetStmtAttr(handles.stmt, c.attribute, reinterpret_cast<SQLPOINTER>(c.set), 0));
        // Wide enough for both widths; a 32-bit attribute overwrites only the first four bytes.
        SQLLEN value = 0;
        length = 0;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, c.attribute, &value, 0, &length));
        EXPECT_EQ(c.length, length);
        if (sizeof(SQLINTEGER) == static_cast<size_t>(length))
        {
            SQLINTEGER narrow = 0;
            // Takes the four bytes that were written. Read as a whole on a 64-bit little-endian
            // machine, -7 would come out as 4294967289, because the upper half is still zero.
            std::memcpy(&narrow, &value, sizeof(narrow));
            EXPECT_EQ(c.readBack, narrow);
        }
        else
        {
            EXPECT_EQ(c.readBack, value);
        }
    }
    // A number next to them that the store does not declare stays unknown.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetStmtAttr(handles.stmt, 16388, StoreValue(1), 0));
    EXPECT_EQ(StoreStates("HY092"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
    // Each statement has its own.
    SQLHSTMT other = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
    // The first statement holds 123456 by now, yet the new one starts from the default of 100.
    EXPECT_EQ(100u, ReadStoreAttribute(other, kBudget));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
}

// A driver-specific text attribute is read as the text of the entry point it came through
// (application narrow text, driver-manager wide text) and written out in the form asked for.
TEST(DataStoreAttributesTest, DriverSpecificTextInBothForms)
{
    Handles handles;
    handles.ConnectAndAllocate();
    // The label lives on one statement for all cases, so a refused case expects the text the case
    // before it left.
    const SQLINTEGER kLabel = 16387;
    struct Case
    {
        const char* name;
        // Chooses the entry point: SQLSetStmtAttrW with UTF-16 text, or SQLSetStmtAttr with the
        // narrow text.
        bool setWide;
        const char* text;  // UTF-8
        SQLINTEGER length; // as passed: bytes, or SQL_NTS
        SQLRETURN rc;
        const char* state;
        const char* readBack; // what the label holds afterwards
    };
    // Counted lengths are bytes in both forms. Six bytes are "plan B" in narrow text but only
    // three UTF-16 units, "abc", in wide text. Five bytes would split a unit and are refused with
    // HY090, as is a negative length other than SQL_NTS.
    const Case kCases[] = {
        {"narrow, terminated", false, "plan A", SQL_NTS, SQL_SUCCESS, nullptr, "plan A"},
        {"narrow, counted", false, "plan B and more", 6, SQL_SUCCESS, nullptr, "plan B"},
        {"wide, terminated", true, "\xc3\xbc-label", SQL_NTS, SQL_SUCCESS, nullptr, "\xc3\xbc-label"},
        {"wide, counted in bytes", true, "abcdef", 6, SQL_SUCCESS, nullptr, "abc"},
        {"wide, half a character", true, "abcdef", 5, SQL_ERROR, "HY090", "abc"},
        {"narrow, negative length", false, "x", -5, SQL_ERROR, "HY090", "abc"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Writable copies in both forms, since neither entry point takes const text; only one of
        // them is passed.
        std::string narrow(c.text);
        std::u16string wide = ToUtf16(c.text);
        const SQLRETURN rc = c.setWide ? Odbc().SQLSetStmtAttrW(handles.stmt, kLabel, &wide[0], c.length)
                                       : Odbc().SQLSetStmtAttr(handles.stmt, kLabel, &narrow[0], c.length);
        EXPECT_EQ(c.rc, rc);
        EXPECT_EQ(StoreStates(c.state), ReadStates(SQL_HANDLE_STMT, handles.stmt));

        // The label is read back in both forms whichever way it was set, which covers the
        // conversion in both directions.
        char narrowOut[32] = {0};
        SQLINTEGER length = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetStmtAttr(handles.stmt, kLabel, narrowOut, sizeof(narrowOut), &length));
        EXPECT_EQ(std::string(c.readBack), narrowOut);
        // Lengths come back in bytes without the terminator. The label that starts with the
        // two-byte UTF-8 character has 8 bytes here and 7 units, so 14 bytes, in the wide form.
        EXPECT_EQ(static_cast<SQLINTEGER>(std::string(c.readBack).size()), length);
        char16_t wideOut[32] = {0};
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetStmtAttrW(handles.stmt, kLabel, wideOut, sizeof(wideOut), &length));
        EXPECT_EQ(ToUtf16(c.readBack), std::u16string(wideOut));
        EXPECT_EQ(static_cast<SQLINTEGER>(ToUtf16(c.readBack).size() * sizeof(char16_t)), length);
    }
    // Cut to the buffer with the whole length.
    char small[3] = {0};
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetStmtAttr(handles.stmt, kLabel, small, sizeof(small), &length));
    // The label is still "abc" from the loop. The buffer of three holds two characters and the
    // terminator, while the length reports all three characters.
    EXPECT_EQ(std::string("ab"), small);
    EXPECT_EQ(3, length);
    EXPECT_EQ(StoreStates("01004"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
}

// The store's statement is made with the handle: a store that cannot make one refuses the
// allocation on the connection, and the next allocation works.
TEST(DataStoreAttributesTest, StoreStatementMadeWithTheHandle)
{
    Handles handles;
    ASSERT_TRUE(SQL_SUCCEEDED(handles.Connect()));
    {
        // Set after connecting, so it meets only the allocation. The end of the block withdraws it
        // before the next attempt.
        ScopedStoreSettings settings("Fail.CreateStatement=HY001 no statements left");
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        EXPECT_EQ(SQL_ERROR, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
        // There is no statement handle to carry the record, so it is read from the connection.
        EXPECT_EQ(StoreStates("HY001"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
        // The store's own words have to reach the application, not just its SQLSTATE.
        EXPECT_NE(std::string::npos,
                  ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("no statements left"));
    }
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
    // Running a statement shows that the earlier failure left the connection usable.
    EXPECT_EQ(SQL_SUCCESS, ExecText(handles.stmt, "COUNT 1"));
}

TEST(DataStoreAttributesTest, ConnectionDefaultsWithinTheStoreLimits)
{
    ScopedStoreSettings settings("Limit.MaxLength=4096");
    Handles handles;
    ASSERT_TRUE(SQL_SUCCEEDED(handles.Connect()));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_QUERY_TIMEOUT, StoreValue(30), 0));
    // Plain success although the store's limit is 4096: the connection keeps the default without a
    // substitution, and the limit only tells when a statement is made.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_MAX_LENGTH, StoreValue(10000), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
    EXPECT_EQ(30u, ReadStoreAttribute(handles.stmt, SQL_ATTR_QUERY_TIMEOUT));
    // A default the store cannot take leaves the store's own.
    EXPECT_EQ(0u, ReadStoreAttribute(handles.stmt, SQL_ATTR_MAX_LENGTH));
    // Later connection changes reach the store's statement.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_MAX_LENGTH, StoreValue(512), 0));
    // The statement already exists, so the change went through to it without a new allocation.
    EXPECT_EQ(512u, ReadStoreAttribute(handles.stmt, SQL_ATTR_MAX_LENGTH));
}

// The steps are one script on a single statement, each starting where the last one stopped, so
// their order matters. After its action a step reads the row number, then tries to set it.
TEST(DataStoreAttributesTest, RowNumberFollowsTheCursor)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    enum Action
    {
        NONE,
        RUN_ROWS,
        RUN_COUNT,
        PREPARE_ROWS,
        FETCH,
        CLOSE,
        ROWSET_OF_TWO
    };
    struct Step
    {
        const char* name;
        Action action;
        // Expected from the action itself; the field after it is what reading the row number
        // returns.
        SQLRETURN actionRc;
        SQLRETURN rc;
        SQLULEN row;
        const char* state;
    };
    // The number is the count of rows fetched so far, which is the last row of the rowset. After
    // rows 1 and 2, a fetch with a rowset of two brings rows 3 and 4, so 4 is expected. The result
    // is then used up and the next fetch gives SQL_NO_DATA, after which there is no current row.
    const Step kSteps[] = {
        {"new statement", NONE, SQL_SUCCESS, SQL_ERROR, 0, "24000"},
        {"count of rows", RUN_COUNT, SQL_SUCCESS, SQL_ERROR, 0, "24000"},
        {"prepared", PREPARE_ROWS, SQL_SUCCESS, SQL_ERROR, 0, "24000"},
        {"cursor open, nothing fetched", RUN_ROWS, SQL_SUCCESS, SQL_ERROR, 0, "24000"},
        {"first row", FETCH, SQL_SUCCESS, SQL_SUCCESS, 1, nullptr},
        {"second row", FETCH, SQL_SUCCESS, SQL_SUCCESS, 2, nullptr},
        {"rowset of two: rows fetched so far", ROWSET_OF_TWO, SQL_SUCCESS, SQL_SUCCESS, 4, nullptr},
        {"past the end", FETCH, SQL_NO_DATA, SQL_ERROR, 0, "24000"},
        {"closed", CLOSE, SQL_SUCCESS, SQL_ERROR, 0, "24000"},
    };
    std::string rows("ROWS 4");
    std::string count("COUNT 2");
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        // Stays as it is for NONE, which therefore expects SQL_SUCCESS.
        SQLRETURN actionRc = SQL_SUCCESS;
        switch (step.action)
        {
        case RUN_ROWS:
            actionRc = ExecText(stmt, rows.c_str());
            break;
        case RUN_COUNT:
            actionRc = ExecText(stmt, count.c_str());
            break;
        case PREPARE_ROWS:
            actionRc = Odbc().SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(&rows[0]), SQL_NTS);
            break;
        case FETCH:
            actionRc = Odbc().SQLFetch(stmt);
            break;
        case ROWSET_OF_TWO:
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, StoreValue(2), 0));
            actionRc = Odbc().SQLFetch(stmt);
            // Back to one row, so that the later FETCH step is a single-row fetch again.
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, StoreValue(1), 0));
            break;
        case CLOSE:
            actionRc = Odbc().SQLFreeStmt(stmt, SQL_CLOSE);
            break;
        case NONE:
            break;
        }
        EXPECT_EQ(step.actionRc, actionRc);
        SQLULEN row = 12345;
        SQLINTEGER length = 0;
        EXPECT_EQ(step.rc, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &row, 0, &length));
        EXPECT_EQ(StoreStates(step.state), ReadStates(SQL_HANDLE_STMT, stmt));
        // After a failure the outputs are not looked at; only the code and the record count.
        if (SQL_SUCCESS == step.rc)
        {
            EXPECT_EQ(step.row, row);
            EXPECT_EQ(static_cast<SQLINTEGER>(sizeof(SQLULEN)), length);
        }
        // Read-only in every state.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, StoreValue(1), 0));
        EXPECT_EQ(StoreStates("HY092"), ReadStates(SQL_HANDLE_STMT, stmt));
    }
}

// The attributes that shape a cursor are fixed once the statement is prepared or executed;
// the others still reach the attribute store in every state.
TEST(DataStoreAttributesTest, CursorAttributesFixedFromThePrepareOn)
{
    // How far the statement is taken before the attribute is set. Counts and rows are kept apart
    // because a count opens no cursor.
    enum Setup
    {
        NEW,
        PREPARED_COUNT,
        PREPARED_ROWS,
        EXECUTED_COUNT,
        CURSOR_OPEN,
        ON_A_ROW
    };
    struct Case
    {
        const char* name;
        Setup setup;
        SQLINTEGER attribute;
        SQLULEN value;
        SQLRETURN rc;
        const char* state;
    };
    // The stage decides the SQLSTATE: HY011 once prepared, 24000 once executed, even for a count
    // without a cursor. This check comes before the one for unknown attributes: cursor simulation
    // gives HY092 on a new statement but HY011 on a prepared one. Forward-only is accepted on the
    // new statement, so its refusal after the prepare is due to the stage and not to the value.
    const Case kCases[] = {
        {"cursor type, new", NEW, SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY, SQL_SUCCESS, nullptr},
        {"cursor type, prepared count", PREPARED_COUNT, SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY,
         SQL_ERROR, "HY011"},
        {"concurrency, prepared rows", PREPARED_ROWS, SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY, SQL_ERROR,
         "HY011"},
        {"simulation, prepared rows", PREPARED_ROWS, SQL_ATTR_SIMULATE_CURSOR, SQL_SC_NON_UNIQUE, SQL_ERROR,
         "HY011"},
        {"simulation, new: unknown", NEW, SQL_ATTR_SIMULATE_CURSOR, SQL_SC_NON_UNIQUE, SQL_ERROR, "HY092"},
        {"timeout, prepared rows", PREPARED_ROWS, SQL_ATTR_QUERY_TIMEOUT, 5, SQL_SUCCESS, nullptr},
        {"bookmarks, executed count", EXECUTED_COUNT, SQL_ATTR_USE_BOOKMARKS, SQL_UB_OFF, SQL_ERROR, "24000"},
        {"scrollable, cursor open", CURSOR_OPEN, SQL_ATTR_CURSOR_SCROLLABLE, SQL_NONSCROLLABLE, SQL_ERROR,
         "24000"},
        {"sensitivity, on a row", ON_A_ROW, SQL_ATTR_CURSOR_SENSITIVITY, SQL_INSENSITIVE, SQL_ERROR, "24000"},
        {"maximum rows, on a row", ON_A_ROW, SQL_ATTR_MAX_ROWS, 3, SQL_SUCCESS, nullptr},
        {"metadata switch, cursor open", CURSOR_OPEN, SQL_ATTR_METADATA_ID, SQL_TRUE, SQL_SUCCESS, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Fresh handles for each case, so that no stage carries over into the next.
        Handles handles;
        handles.ConnectAndAllocate();
        std::string rows("ROWS 3");
        std::string count("COUNT 3");
        switch (c.setup)
        {
        case PREPARED_COUNT:
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLPrepare(handles.stmt, reinterpret_cast<SQLCHAR*>(&count[0]), SQL_NTS));
            break;
        case PREPARED_ROWS:
            ASSERT_EQ(SQL_SUCCESS,
                      Odbc().SQLPrepare(handles.stmt, reinterpret_cast<SQLCHAR*>(&rows[0]), SQL_NTS));
            break;
        case EXECUTED_COUNT:
            ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, count.c_str()));
            break;
        case CURSOR_OPEN:
            ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, rows.c_str()));
            break;
        case ON_A_ROW:
            ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, rows.c_str()));
            // Moves the open cursor onto its first row, the one difference from CURSOR_OPEN.
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(handles.stmt));
            break;
        case NEW:
            break;
        }
        EXPECT_EQ(c.rc, Odbc().SQLSetStmtAttr(handles.stmt, c.attribute, StoreValue(c.value), 0));
        EXPECT_EQ(StoreStates(c.state), ReadStates(SQL_HANDLE_STMT, handles.stmt));
    }
}

// A language of its own beside the driver's messages: the two messages read here, marked.
void WriteMarkedMessages()
{
    const std::string library = TestLibraryPath();
    // The language folder goes next to the library: for a library /a/b.so it is /a/xx-YY.
    const std::string folder = library.substr(0, library.rfind('/')) + "/xx-YY";
    // The result is ignored because the folder may be left from an earlier run. The file below is
    // then written anew.
    mkdir(folder.c_str(), 0755);
    std::ofstream file(folder + "/ODBCMessages.xml", std::ios::trunc);
    // Both texts contain xx-YY, the mark the test searches for. One is for the unknown statement
    // attribute, the other for the bad descriptor record number.
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Messages>\n  <Package ID=\"1\" "
            "DefaultComponent=\"ODBC\">\n"
            "    <Error Key=\"InvalidAttrIdent\" NativeErrorCode=\"1059\" Params=\"1\">xx-YY %1%</Error>\n"
            "    <Error Key=\"InvalidDescIndex\" NativeErrorCode=\"1076\" Params=\"0\">xx-YY</Error>\n"
            "  </Package>\n</Messages>\n";
}

// Messages of a statement and of every descriptor, implicit or explicit, come in the language
// of their connection.
TEST(DataStoreAttributesTest, StatementAndDescriptorMessagesUseTheConnectionsLanguage)
{
    // Written before any connection is made, so the file is there when the driver looks for the
    // language.
    WriteMarkedMessages();
    struct Case
    {
        const char* connection;
        bool isMarked;
    };
    // The second connection has no LOCALE and must show no mark, so the language of the first one
    // does not stick to the process.
    const Case kCases[] = {
        {"DSN=VaravTest;UID=tester;PWD=secret;LOCALE=xx-YY", true},
        {"DSN=VaravTest;UID=tester;PWD=secret", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.connection);
        Handles handles;
        std::string text(c.connection);
        SQLSMALLINT outLength = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLDriverConnect(handles.dbc, nullptr, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS,
                                          nullptr, 0, &outLength, SQL_DRIVER_NOPROMPT));
        // Set by hand because the test connects through the driver itself, to pass a LOCALE, and
        // not through Handles::Connect.
        handles.connected = true;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DESC, handles.dbc, &handles.desc));

        EXPECT_EQ(SQL_ERROR, Odbc().SQLSetStmtAttr(handles.stmt, 4711, StoreValue(1), 0));
        EXPECT_EQ(c.isMarked,
                  std::string::npos != ReadDiagnosticText(SQL_HANDLE_STMT, handles.stmt).find("xx-YY"));
        const SQLINTEGER kDescriptors[] = {SQL_ATTR_APP_ROW_DESC, SQL_ATTR_APP_PARAM_DESC,
                                           SQL_ATTR_IMP_ROW_DESC, SQL_ATTR_IMP_PARAM_DESC};
        // Begins with the explicit descriptor; the four implicit ones are added below. Those
        // belong to the statement and must not be freed on their own.
        std::vector<SQLHDESC> descriptors{handles.desc};
        for (SQLINTEGER attribute : kDescriptors)
        {
            SQLHDESC descriptor = SQL_NULL_HDESC;
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, attribute, &descriptor, 0, nullptr));
            descriptors.push_back(descriptor);
        }
        for (SQLHDESC descriptor : descriptors)
        {
            SQLSMALLINT type = 0;
            // A negative record number is refused with 07009 by all five descriptors, so one call
            // brings out the same message from each, without preparing or binding anything.
            EXPECT_EQ(SQL_ERROR, Odbc().SQLGetDescField(descriptor, -1, SQL_DESC_TYPE, &type, 0, nullptr));
            EXPECT_EQ(StoreStates("07009"), ReadStates(SQL_HANDLE_DESC, descriptor));
            // Compared with the flag, so the mark must be present in the first case and absent in
            // the second.
            EXPECT_EQ(c.isMarked,
                      std::string::npos != ReadDiagnosticText(SQL_HANDLE_DESC, descriptor).find("xx-YY"));
        }
    }
}

} // namespace
} // namespace VaravDirectLoad
