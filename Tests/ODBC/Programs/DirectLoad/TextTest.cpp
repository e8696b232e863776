// Text across the boundary outside the diagnostics: SQL handed back by SQLNativeSql cut on
// character boundaries in both forms, null text with a length, and lengths that do not fit the
// 16-bit length outputs.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// Calls the driver's ODBC entry points through Odbc() and checks text output along with the return
// code, the reported length and the diagnostic records. The fixture hands its tests an open
// connection, while the plain TESTs build their own Handles because they need an unconnected
// handle, a failing connect or a seeded store. Output buffers are mostly filled with a marker
// first, so a byte the driver should leave alone can be told from one it wrote. Store failures are
// provoked through ScopedStoreSettings, set before the call that is to fail.
struct ConnectedText : ::testing::Test
{
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
    // handles.dbc as connected without checking again.
    void SetUp() override { ASSERT_EQ(SQL_SUCCESS, handles.Connect()); }
    // GoogleTest builds a new fixture object for each test, so neither the connection nor its
    // records carry over from one test to the next.
    Handles handles;
};

using NativeSqlTest = ConnectedText;
using NullTextTest = ConnectedText;

// Tries each buffer length from 1 up to the first that holds the whole text and its terminator,
// first in UTF-8 bytes and then in UTF-16 units.
TEST_F(NativeSqlTest, OutputIsCutOnCharacterBoundaries)
{
    // The characters take 2, 3 and 4 bytes inside the quotes and 2 at the end, so cuts fall inside
    // characters of each size. The whole is 25 bytes in UTF-8 and 19 units in UTF-16, where only
    // the 4-byte character needs a surrogate pair.
    const std::string sql = "SELECT '\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80' AS x\xC3\xBC";
    const std::u16string wideSql = ToUtf16(sql);
    for (size_t bufferLength = 1; bufferLength <= sql.size() + 1; ++bufferLength)
    {
        SCOPED_TRACE(bufferLength);
        SQLCHAR narrow[128];
        std::memset(narrow, '#', sizeof(narrow));
        SQLINTEGER length = 0;
        const SQLRETURN rc =
            Odbc().SQLNativeSql(handles.dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS,
                                narrow, static_cast<SQLINTEGER>(bufferLength), &length);
        // The terminator needs room too: a length of 25 still truncates the 25 bytes, and 26 is
        // the first that succeeds.
        EXPECT_EQ((bufferLength > sql.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
        // The length is that of the whole text without its terminator, 25 on each pass, however
        // little was written.
        EXPECT_EQ(static_cast<SQLINTEGER>(sql.size()), length);
        // One byte is kept for the terminator. With bufferLength 10 there are 9 bytes for text,
        // which would end inside the 2-byte character at offsets 8 and 9, so only the 8 bytes
        // before it are expected.
        EXPECT_EQ(Utf8Prefix(sql, bufferLength - 1), std::string(reinterpret_cast<char*>(narrow)));
        // This is the first byte past the length the driver was given. The array is larger than
        // the longest length tried, 26, so the index stays inside it.
        EXPECT_EQ('#', narrow[bufferLength]);
        // The same handle serves all passes, so the empty list expected after the last one also
        // shows that the 01004 of the pass before was cleared.
        EXPECT_EQ((SQL_SUCCESS == rc) ? std::vector<std::string>() : std::vector<std::string>{"01004"},
                  ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
    // Lengths here count UTF-16 units, not bytes. With bufferLength 12 there are 11 units for
    // text, which would split the surrogate pair at offsets 10 and 11, so 10 units are expected.
    for (size_t bufferLength = 1; bufferLength <= wideSql.size() + 1; ++bufferLength)
    {
        SCOPED_TRACE(bufferLength);
        // The ODBC prototype takes a pointer to non-const text, so each pass hands over its own
        // copy and wideSql stays intact for the comparisons.
        std::u16string input = wideSql;
        SQLWCHAR wide[128];
        // memset fills single bytes, so an untouched two-byte unit reads as 0x2323, the value
        // checked past the end below.
        std::memset(wide, 0x23, sizeof(wide));
        SQLINTEGER length = 0;
        const SQLRETURN rc = Odbc().SQLNativeSqlW(handles.dbc, reinterpret_cast<SQLWCHAR*>(&input[0]),
                                                  static_cast<SQLINTEGER>(input.size()), wide,
                                                  static_cast<SQLINTEGER>(bufferLength), &length);
        EXPECT_EQ((bufferLength > wideSql.size()) ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
        EXPECT_EQ(static_cast<SQLINTEGER>(wideSql.size()), length);
        EXPECT_EQ(Utf16Prefix(wideSql, bufferLength - 1), std::u16string(reinterpret_cast<char16_t*>(wide)));
        EXPECT_EQ(0x2323, wide[bufferLength]);
    }
}

TEST_F(NativeSqlTest, StoreFailureIsTheOneRecord)
{
    // The value gives the SQLSTATE, a native code after the colon and then the message, and the
    // record is expected to carry all three unchanged. The fixture has connected by now, so the
    // connect is not affected.
    ScopedStoreSettings settings("Fail.ToNativeSQL=42000:9 The store cannot translate this");
    SQLCHAR sql[] = "SELECT 1";
    // The buffer starts with known text to show that a failed conversion writes nothing into it,
    // not even a terminator.
    SQLCHAR out[64] = "untouched";
    SQLINTEGER length = 55;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLNativeSql(handles.dbc, sql, SQL_NTS, out, sizeof(out), &length));
    EXPECT_STREQ("untouched", reinterpret_cast<char*>(out));
    const std::vector<DiagRecord> records = ReadDiagnostics(SQL_HANDLE_DBC, handles.dbc);
    // This has to be an ASSERT, since the lines below index records[0].
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("42000", records[0].sqlState);
    EXPECT_EQ(9, records[0].native);
    EXPECT_EQ("The store cannot translate this", records[0].text);
}

TEST_F(NullTextTest, NullTextWithAPositiveLengthIsRefused)
{
    // One row for each form of the function. The output arguments are valid in both, which leaves
    // the null text with length 5 as the only reason to refuse.
    struct Case
    {
        const char* name;
        std::function<SQLRETURN(SQLHDBC)> call;
    };
    const Case kCases[] = {
        {"SQLNativeSql",
         [](SQLHDBC h) {
             SQLCHAR out[16];
             SQLINTEGER length = 0;
             return Odbc().SQLNativeSql(h, nullptr, 5, out, sizeof(out), &length);
         }},
        {"SQLNativeSqlW",
         [](SQLHDBC h) {
             SQLWCHAR out[16];
             SQLINTEGER length = 0;
             // The wide form takes the output size in characters, hence 16 and not sizeof(out),
             // which would be 32.
             return Odbc().SQLNativeSqlW(h, nullptr, 5, out, 16, &length);
         }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SQL_ERROR, c.call(handles.dbc));
        EXPECT_EQ(std::vector<std::string>{"HY009"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

TEST(NullTextConnectTest, NullNameWithAPositiveLengthIsRefused)
{
    // The handle is allocated but not connected, as SQLConnect requires, so the refusal can only
    // come from the arguments.
    Handles handles;
    SQLCHAR user[] = "tester";
    SQLCHAR password[] = "secret";
    EXPECT_EQ(SQL_ERROR, Odbc().SQLConnect(handles.dbc, nullptr, 9, user, SQL_NTS, password, SQL_NTS));
    EXPECT_EQ(std::vector<std::string>{"HY009"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // The refused call must leave the handle unconnected and usable, so an ordinary connect on it
    // still succeeds.
    EXPECT_EQ(SQL_SUCCESS, handles.Connect());
}

TEST(LongTextTest, LengthsAboveTheSixteenBitRangeAreReportedAsItsLargestValue)
{
    const std::string text(40000, 'x');
    Handles handles;
    // The store's failure message becomes the text of the record, which is how a 40000-character
    // diagnostic is produced.
    ScopedStoreSettings settings("Fail.Connect=42000 " + text);
    ASSERT_EQ(SQL_ERROR, handles.Connect());
    SQLCHAR narrow[100];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetDiagRec(SQL_HANDLE_DBC, handles.dbc, 1, nullptr, nullptr, narrow, 100, &length));
    // The length output is a signed 16-bit SQLSMALLINT. Plain narrowing would turn 40000 into
    // -25536, so the driver has to stop at 32767.
    EXPECT_EQ(32767, length);
    // A buffer of 100 holds 99 characters and the terminator. The limit on the reported length
    // does not change what is copied.
    EXPECT_EQ(text.substr(0, 99), reinterpret_cast<char*>(narrow));
    SQLWCHAR wide[100];
    // Reading a record does not consume it, so record 1 can be read again in the wide form and
    // then through SQLGetDiagField.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetDiagRecW(SQL_HANDLE_DBC, handles.dbc, 1, nullptr, nullptr, wide, 100, &length));
    EXPECT_EQ(32767, length);
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetDiagField(SQL_HANDLE_DBC, handles.dbc, 1, SQL_DIAG_MESSAGE_TEXT,
                                                            narrow, 100, &length));
    EXPECT_EQ(32767, length);
}


// An empty text goes out with its terminator as any other: wherever the driver writes text with
// a length, a buffer with no room for the terminator (0 bytes, or less than one wide character)
// holds none of it, nothing is written, the length is 0 and the answer is SQL_SUCCESS_WITH_INFO,
// with 01004 where the function posts records (SQLGetDiagField posts none). A buffer with room
// for the terminator alone holds the empty text with SQL_SUCCESS.
TEST(EmptyTextTest, NoRoomForTheTerminatorIsATruncationWhereverTextGoesOut)
{
    Handles handles;
    const std::string keys = std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword +
                             ";SEED=" + VARAV_TEST_STORE_SEED;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDriverConnect(handles.dbc, nullptr,
                                                   reinterpret_cast<SQLCHAR*>(const_cast<char*>(keys.c_str())),
                                                   SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    // The connect went straight to SQLDriverConnect and not through Handles::Connect, so the flag
    // is set by hand.
    handles.connected = true;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
    // A column of a table without a catalog, the empty name of person 7.
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "SELECT NAME FROM STORE.PEOPLE WHERE ID = 7"));
    SQLHDESC ird = SQL_NULL_HDESC;
    // This descriptor belongs to the statement and goes with it, so the test never frees it. The
    // statement is prepared by now, which gives the descriptor its column.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    struct Case
    {
        const char* name;
        // Says which handle's records to read after the call. 0 marks the SQLGetDiagField rows,
        // whose records are not checked because that function posts none.
        SQLSMALLINT handleType;
        // Called with the buffer and its length in bytes; the length of the text comes back.
        std::function<SQLRETURN(SQLPOINTER, SQLINTEGER, SQLLEN&)> call;
        bool isWide;
    };
    // The lambdas capture the handles by reference and run in the loop below, while the statement
    // is prepared but not yet executed. The dynamic function rows depend on that.
    const std::vector<Case> kCases = {
        {"SQLGetConnectAttr, the current catalog", SQL_HANDLE_DBC,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             // Starting at -1 shows that the 0 expected later was written by the driver. The local
             // has the width this function writes, and the result is then widened to SQLLEN.
             SQLINTEGER got = -1;
             const SQLRETURN rc = Odbc().SQLGetConnectAttr(handles.dbc, SQL_ATTR_CURRENT_CATALOG, out, size, &got);
             length = got;
             return rc;
         },
         false},
        {"SQLGetConnectAttrW, the current catalog", SQL_HANDLE_DBC,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLINTEGER got = -1;
             const SQLRETURN rc = Odbc().SQLGetConnectAttrW(handles.dbc, SQL_ATTR_CURRENT_CATALOG, out, size, &got);
             length = got;
             return rc;
         },
         true},
        {"SQLGetStmtAttr, the store's text attribute", SQL_HANDLE_STMT,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLINTEGER got = -1;
             const SQLRETURN rc = Odbc().SQLGetStmtAttr(stmt, 16387, out, size, &got);
             length = got;
             return rc;
         },
         false},
        {"SQLGetStmtAttrW, the store's text attribute", SQL_HANDLE_STMT,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLINTEGER got = -1;
             const SQLRETURN rc = Odbc().SQLGetStmtAttrW(stmt, 16387, out, size, &got);
             length = got;
             return rc;
         },
         true},
        {"SQLColAttribute, the catalog of a column", SQL_HANDLE_STMT,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             // This function reports its length in 16 bits, so the local must be an SQLSMALLINT.
             // Narrowing size loses nothing, as the loop below passes at most 2.
             SQLSMALLINT got = -1;
             const SQLRETURN rc = Odbc().SQLColAttribute(stmt, 1, SQL_DESC_CATALOG_NAME, out,
                                                         static_cast<SQLSMALLINT>(size), &got, nullptr);
             length = got;
             return rc;
         },
         false},
        {"SQLColAttributeW, the catalog of a column", SQL_HANDLE_STMT,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLSMALLINT got = -1;
             const SQLRETURN rc = Odbc().SQLColAttributeW(stmt, 1, SQL_DESC_CATALOG_NAME, out,
                                                          static_cast<SQLSMALLINT>(size), &got, nullptr);
             length = got;
             return rc;
         },
         true},
        {"SQLGetDescField, the catalog of a column", SQL_HANDLE_DESC,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLINTEGER got = -1;
             const SQLRETURN rc = Odbc().SQLGetDescField(ird, 1, SQL_DESC_CATALOG_NAME, out, size, &got);
             length = got;
             return rc;
         },
         false},
        {"SQLGetDescFieldW, the catalog of a column", SQL_HANDLE_DESC,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLINTEGER got = -1;
             const SQLRETURN rc = Odbc().SQLGetDescFieldW(ird, 1, SQL_DESC_CATALOG_NAME, out, size, &got);
             length = got;
             return rc;
         },
         true},
        {"SQLGetDiagField, the dynamic function before any execution", 0,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLSMALLINT got = -1;
             const SQLRETURN rc = Odbc().SQLGetDiagField(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_DYNAMIC_FUNCTION, out,
                                                         static_cast<SQLSMALLINT>(size), &got);
             length = got;
             return rc;
         },
         false},
        {"SQLGetDiagFieldW, the dynamic function before any execution", 0,
         [&](SQLPOINTER out, SQLINTEGER size, SQLLEN& length)
         {
             SQLSMALLINT got = -1;
             const SQLRETURN rc = Odbc().SQLGetDiagFieldW(SQL_HANDLE_STMT, stmt, 0, SQL_DIAG_DYNAMIC_FUNCTION,
                                                          out, static_cast<SQLSMALLINT>(size), &got);
             length = got;
             return rc;
         },
         true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const SQLHANDLE handle = (SQL_HANDLE_DBC == c.handleType)    ? SQLHANDLE(handles.dbc)
                                 : (SQL_HANDLE_DESC == c.handleType) ? SQLHANDLE(ird)
                                                                     : SQLHANDLE(stmt);
        // The size of a terminator in bytes: 2 for wide text, 1 for narrow.
        const SQLINTEGER unit = c.isWide ? 2 : 1;
        // Narrow rows run with sizes 0 and 1, wide rows with 0, 1 and 2. Size 1 in a wide row is
        // half a character and must count as no room.
        for (SQLINTEGER size = 0; size <= unit; ++size)
        {
            SCOPED_TRACE(size);
            unsigned char buffer[8];
            std::memset(buffer, 0xEE, sizeof(buffer));
            SQLLEN length = -1;
            const SQLRETURN rc = c.call(buffer, size, length);
            const bool fits = size >= unit;
            EXPECT_EQ(fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO, rc);
            EXPECT_EQ(0, length);
            for (SQLINTEGER i = 0; i < static_cast<SQLINTEGER>(sizeof(buffer)); ++i)
            {
                // When the terminator fits, only its own bytes turn to zero: for wide text bytes 0
                // and 1, with 2 to 7 still 0xEE. When it does not, all eight stay 0xEE.
                EXPECT_EQ((fits && (i < unit)) ? 0x00 : 0xEE, buffer[i]) << "byte " << i;
            }
            if (0 != c.handleType)
            {
                EXPECT_EQ(fits ? std::vector<std::string>() : std::vector<std::string>{"01004"},
                          ReadStates(c.handleType, handle));
            }
        }
    }

    // SQLGetData of an empty text into no room for the terminator: 01004 and length 0, the value
    // not taken; the next call with room takes it whole (SQL_SUCCESS, an empty text), the one after
    // has nothing left (SQL_NO_DATA).
    for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE(cType);
        // Each C type needs a fresh execution and fetch, because the pass before has read the
        // column to its end.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
        const SQLLEN unit = (SQL_C_WCHAR == cType) ? 2 : 1;
        // Narrow text tries size 0, wide text sizes 0 and 1. The repeated calls on the same column
        // work only because a call without room does not use up the value.
        for (SQLLEN size = 0; size < unit; ++size)
        {
            unsigned char buffer[8];
            std::memset(buffer, 0xEE, sizeof(buffer));
            SQLLEN length = -5;
            EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetData(stmt, 1, cType, buffer, size, &length));
            EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_STMT, stmt));
            EXPECT_EQ(0xEE, buffer[0]);
        }
        unsigned char buffer[8];
        std::memset(buffer, 0xEE, sizeof(buffer));
        SQLLEN length = -5;
        // The buffer is exactly one terminator long, the smallest that can take the empty text.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetData(stmt, 1, cType, buffer, unit, &length));
        EXPECT_EQ(0, length);
        EXPECT_EQ(0x00, buffer[0]);
        EXPECT_EQ(SQL_NO_DATA, Odbc().SQLGetData(stmt, 1, cType, buffer, unit, &length));
        // Closes the cursor so that the statement can be executed again, by the next pass or by
        // the binary query below.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
    }
    // Bytes have no terminator: an empty value fits a buffer of 0 bytes whole (SQL_SUCCESS, length 0)
    // and nothing is left for the next call.
    ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "SELECT CAST(NAME AS VARBINARY(20)) FROM STORE.PEOPLE WHERE ID = 7"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    unsigned char bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    SQLLEN length = -5;
    // The same size of 0 that truncates text is enough here, so this call already takes the value
    // and the next one finds SQL_NO_DATA.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetData(stmt, 1, SQL_C_BINARY, bytes, 0, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(0xEE, bytes[0]);
    EXPECT_EQ(SQL_NO_DATA, Odbc().SQLGetData(stmt, 1, SQL_C_BINARY, bytes, 0, &length));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
}

} // namespace
} // namespace VaravDirectLoad
