// Reading results back: SQLGetData whole and in pieces (text, wide text, binary) with its
// column-order rules, several results of one execution through SQLMoreResults with the row
// count of each, column attributes of open and prepared results.
#include "DirectLoad.h"
#include "GetDataPartsCheck.h"

#include <gtest/gtest.h>

#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace ResultsCases
{



std::string StatesOf(SQLHSTMT in_stmt)
{
    std::string joined;
    for (const std::string& state : ReadStates(SQL_HANDLE_STMT, in_stmt))
    {
        joined += (joined.empty() ? "" : ",") + state;
    }
    return joined;
}

// One SQLGetData call and what it should give.
struct Piece
{
    SQLRETURN rc;
    const char* state; // "" for none
    SQLLEN length;     // the remaining length in the target's units
    std::string bytes; // what the buffer holds (text pieces without their terminator)
};

void ReadPieces(SQLHSTMT in_stmt, SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_bufferLength,
                const std::vector<Piece>& in_pieces, size_t in_terminator)
{
    for (size_t i = 0; i < in_pieces.size(); ++i)
    {
        SCOPED_TRACE("piece " + std::to_string(i + 1));
        const Piece& piece = in_pieces[i];
        unsigned char buffer[64];
        std::memset(buffer, 0x5A, sizeof(buffer));
        SQLLEN length = 12345;
        EXPECT_EQ(piece.rc,
                  Odbc().SQLGetData(in_stmt, in_column, in_cType, buffer, in_bufferLength, &length));
        EXPECT_EQ(std::string(piece.state), StatesOf(in_stmt));
        if (SQL_NO_DATA == piece.rc)
        {
            EXPECT_EQ(12345, length);
            continue;
        }
        // The store's values are whole in memory: a cut piece tells what remained of it.
        EXPECT_EQ(piece.length, length);
        EXPECT_EQ(piece.bytes, std::string(reinterpret_cast<const char*>(buffer), piece.bytes.size()));
        // The terminator follows the piece; nothing is written past the buffer.
        for (size_t t = 0; t < in_terminator; ++t)
        {
            EXPECT_EQ(0, buffer[piece.bytes.size() + t]);
        }
        if (0 != in_bufferLength)
        {
            EXPECT_EQ(0x5A, buffer[in_bufferLength]);
        }
    }
}

std::string Utf16Bytes(const std::string& in_utf8)
{
    const std::u16string text = ToUtf16(in_utf8);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Long values in pieces: each call fills the whole buffer again (wide text to its last code
// unit, a surrogate pair cut between two pieces where it falls; narrow text up to a character's
// end), reports what remained before it, and the value ends with SQL_NO_DATA.
TEST(ResultsTest, LongValuesInPieces)
{
    const std::string smile = "\xF0\x9F\x98\x80";
    // U+1F600 in UTF-16LE: its leading and its trailing surrogate.
    const std::string lead("\x3D\xD8", 2);
    const std::string trail("\x00\xDE", 2);
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLSMALLINT cType;
        SQLLEN bufferLength;
        size_t terminator;
        std::vector<Piece> pieces;
    };
    const Case kCases[] = {
        {"25 characters into 10 bytes",
         1,
         SQL_C_CHAR,
         10,
         1,
         {{SQL_SUCCESS_WITH_INFO, "01004", 25, "ABCDEFGHI"},
          {SQL_SUCCESS_WITH_INFO, "01004", 16, "JKLMNOPQR"},
          {SQL_SUCCESS, "", 7, "STUVWXY"},
          {SQL_NO_DATA, "", 0, ""}}},
        {"the whole text at once",
         1,
         SQL_C_CHAR,
         40,
         1,
         {{SQL_SUCCESS, "", 25, "ABCDEFGHIJKLMNOPQRSTUVWXY"}, {SQL_NO_DATA, "", 0, ""}}},
        // Room for three UTF-16 units: a pair that does not fit goes in its two units.
        {"wide text in UTF-16 pieces",
         2,
         SQL_C_WCHAR,
         8,
         2,
         {{SQL_SUCCESS_WITH_INFO, "01004", 20, Utf16Bytes("ab") + lead},
          {SQL_SUCCESS_WITH_INFO, "01004", 14, trail + Utf16Bytes("cd")},
          {SQL_SUCCESS_WITH_INFO, "01004", 8, Utf16Bytes(smile + "e")},
          {SQL_SUCCESS, "", 2, Utf16Bytes("f")},
          {SQL_NO_DATA, "", 0, ""}}},
        {"wide text in pieces of two units",
         2,
         SQL_C_WCHAR,
         6,
         2,
         {{SQL_SUCCESS_WITH_INFO, "01004", 20, Utf16Bytes("ab")},
          {SQL_SUCCESS_WITH_INFO, "01004", 16, Utf16Bytes(smile)},
          {SQL_SUCCESS_WITH_INFO, "01004", 12, Utf16Bytes("cd")},
          {SQL_SUCCESS_WITH_INFO, "01004", 8, Utf16Bytes(smile)},
          {SQL_SUCCESS, "", 4, Utf16Bytes("ef")},
          {SQL_NO_DATA, "", 0, ""}}},
        // An odd length holds what its whole units hold.
        {"wide text in pieces of one unit",
         2,
         SQL_C_WCHAR,
         5,
         2,
         {{SQL_SUCCESS_WITH_INFO, "01004", 20, Utf16Bytes("a")},
          {SQL_SUCCESS_WITH_INFO, "01004", 18, Utf16Bytes("b")},
          {SQL_SUCCESS_WITH_INFO, "01004", 16, lead},
          {SQL_SUCCESS_WITH_INFO, "01004", 14, trail},
          {SQL_SUCCESS_WITH_INFO, "01004", 12, Utf16Bytes("c")},
          {SQL_SUCCESS_WITH_INFO, "01004", 10, Utf16Bytes("d")},
          {SQL_SUCCESS_WITH_INFO, "01004", 8, lead},
          {SQL_SUCCESS_WITH_INFO, "01004", 6, trail},
          {SQL_SUCCESS_WITH_INFO, "01004", 4, Utf16Bytes("e")},
          {SQL_SUCCESS, "", 2, Utf16Bytes("f")},
          {SQL_NO_DATA, "", 0, ""}}},
        {"wide text as UTF-8 characters",
         2,
         SQL_C_CHAR,
         7,
         1,
         {{SQL_SUCCESS_WITH_INFO, "01004", 14, "ab" + smile},
          {SQL_SUCCESS_WITH_INFO, "01004", 8, "cd" + smile},
          {SQL_SUCCESS, "", 2, "ef"},
          {SQL_NO_DATA, "", 0, ""}}},
        // A character that fits nowhere whole goes in the bytes that fit, then the rest.
        {"wide text as UTF-8, a character too long for the buffer",
         2,
         SQL_C_CHAR,
         4,
         1,
         {{SQL_SUCCESS_WITH_INFO, "01004", 14, "ab"},
          {SQL_SUCCESS_WITH_INFO, "01004", 12, smile.substr(0, 3)},
          {SQL_SUCCESS_WITH_INFO, "01004", 9, smile.substr(3) + "cd"},
          {SQL_SUCCESS_WITH_INFO, "01004", 6, smile.substr(0, 3)},
          {SQL_SUCCESS, "", 3, smile.substr(3) + "ef"},
          {SQL_NO_DATA, "", 0, ""}}},
        {"binary in pieces of the whole buffer",
         3,
         SQL_C_BINARY,
         8,
         0,
         {{SQL_SUCCESS_WITH_INFO, "01004", 20, std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8)},
          {SQL_SUCCESS_WITH_INFO, "01004", 12, std::string("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8)},
          {SQL_SUCCESS, "", 4, std::string("\x10\x11\x12\x13", 4)},
          {SQL_NO_DATA, "", 0, ""}}},
        {"an INTEGER read twice",
         4,
         SQL_C_SLONG,
         0,
         0,
         {{SQL_SUCCESS, "", 4, std::string("\x2A\x00\x00\x00", 4)}, {SQL_NO_DATA, "", 0, ""}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, "LONG"));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(handles.stmt));
        ReadPieces(handles.stmt, c.column, c.cType, c.bufferLength, c.pieces, c.terminator);
    }
}

// Reads a column of the fetched row in pieces of in_bufferLength bytes until SQL_SUCCESS and
// gives the pieces joined. Every cut piece (01004) writes something, in whole code units before
// its terminator (a wide one every unit that fits), and tells what remained of the value before
// it (or SQL_NO_TOTAL).
std::string JoinPieces(SQLHSTMT in_stmt, SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_bufferLength,
                       size_t in_wholeBytes)
{
    const size_t unit = (SQL_C_WCHAR == in_cType) ? sizeof(SQLWCHAR) : 1;
    std::string joined;
    // A value of n bytes ends within n calls when each moves on.
    for (size_t call = 0; call <= in_wholeBytes; ++call)
    {
        unsigned char buffer[16];
        std::memset(buffer, 0x5A, sizeof(buffer));
        SQLLEN length = -7;
        const SQLRETURN rc = Odbc().SQLGetData(in_stmt, in_column, in_cType, buffer, in_bufferLength, &length);
        if ((SQL_SUCCESS == rc) || (SQL_NO_TOTAL != length))
        {
            EXPECT_EQ(static_cast<SQLLEN>(in_wholeBytes - joined.size()), length) << "call " << call;
        }
        if (SQL_SUCCESS == rc)
        {
            joined.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::max<SQLLEN>(length, 0)));
            return joined;
        }
        if ((SQL_SUCCESS_WITH_INFO != rc) || ("01004" != StatesOf(in_stmt)))
        {
            ADD_FAILURE() << "call " << call << " returned " << rc << " " << StatesOf(in_stmt);
            return joined;
        }
        size_t written = 0;
        while ((written + unit <= static_cast<size_t>(in_bufferLength)) &&
               (std::string(unit, '\0') != std::string(reinterpret_cast<const char*>(buffer) + written, unit)))
        {
            written += unit;
        }
        EXPECT_LT(0u, written) << "call " << call << " wrote nothing";
        if (SQL_C_WCHAR == in_cType)
        {
            // An application takes a cut wide piece as the buffer less the terminator.
            EXPECT_EQ((static_cast<size_t>(in_bufferLength) / unit - 1) * unit, written)
                << "call " << call << " left room";
        }
        EXPECT_EQ(0x5A, buffer[in_bufferLength]) << "call " << call << " wrote past the buffer";
        joined.append(reinterpret_cast<const char*>(buffer), written);
    }
    ADD_FAILURE() << "still cut after " << in_wholeBytes + 1 << " calls";
    return joined;
}

// Text read in pieces, narrow (UTF-8) and wide (UTF-16), into every buffer from one code unit
// beside the terminator up to 8 bytes: a narrow piece holds whole characters when one fits, else
// the bytes of one that fit, a wide piece every code unit that fits, so the pieces joined are the
// value, whatever the characters' sizes (one to four bytes in UTF-8, one or two UTF-16 units). On
// the store's own results (narrow and wide parameters echoed back) and on the SQL engine's results
// of a seeded connection (VARCHAR and WVARCHAR columns, and a literal).
TEST(ResultsTest, EveryCutPieceMovesOn)
{
    struct Source
    {
        std::string name;
        std::string connection; // keys beyond the login; "" for the canned results
        std::string statement;
        std::string text;       // UTF-8; ECHO binds it as a narrow and a wide parameter
        SQLUSMALLINT columns;
    };
    const std::string seed = std::string("SEED=") + VARAV_TEST_STORE_SEED;
    std::vector<Source> sources;
    for (const char* text : {"\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b", "a\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                             "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80" "b"})
    {
        sources.push_back({std::string("echoed ") + text, "", "ECHO 2", text, 2});
    }
    sources.push_back({"engine: V, WV, WLV of TEXTS row 4", seed, "SELECT V, WV, WLV FROM TEXTS WHERE ID = 4",
                       "", 3});
    sources.push_back({"engine: a literal", seed, "SELECT 'a\xC3\xA9\xF0\x9F\x98\x80' FROM TEXTS WHERE ID = 1", "", 1});
    const std::vector<std::vector<std::string>> kEngineValues = {
        {"\xC3\xA6\xC3\xB8\xC3\xA5", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE2\x82\xAC \xF0\x9D\x84\x9E \xF0\x9F\x98\x80"},
        {"a\xC3\xA9\xF0\x9F\x98\x80"}};
    size_t engineSource = 0;
    for (const Source& source : sources)
    {
        SCOPED_TRACE(source.name);
        std::vector<std::string> values(source.columns, source.text);
        if (source.text.empty())
        {
            values = kEngineValues[engineSource++];
        }
        const std::u16string wide = ToUtf16(source.text);
        for (SQLUSMALLINT column = 1; column <= source.columns; ++column)
        {
            for (SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
            {
                const std::string expected = (SQL_C_CHAR == cType) ? values[column - 1] : Utf16Bytes(values[column - 1]);
                const SQLLEN terminator = (SQL_C_WCHAR == cType) ? 2 : 1;
                for (SQLLEN size = 2 * terminator; size <= 8; ++size)
                {
                    SCOPED_TRACE("column " + std::to_string(column) + ((SQL_C_CHAR == cType) ? " narrow" : " wide") +
                                 " into " + std::to_string(size));
                    Handles handles;
                    if (source.connection.empty())
                    {
                        handles.ConnectAndAllocate();
                        SQLLEN narrowLength = static_cast<SQLLEN>(source.text.size());
                        SQLLEN wideLength = static_cast<SQLLEN>(wide.size() * 2);
                        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(
                                                   handles.stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 40, 0,
                                                   const_cast<char*>(source.text.data()), 0, &narrowLength));
                        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(
                                                   handles.stmt, 2, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 40,
                                                   0, const_cast<char16_t*>(wide.data()), 0, &wideLength));
                        ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, source.statement)) << StatesOf(handles.stmt);
                    }
                    else
                    {
                        const std::string text =
                            std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword + ";" + source.connection;
                        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDriverConnect(
                                                   handles.dbc, nullptr,
                                                   reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                                   SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
                        handles.connected = true;
                        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
                        ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, source.statement)) << StatesOf(handles.stmt);
                    }
                    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(handles.stmt));
                    EXPECT_EQ(expected, JoinPieces(handles.stmt, column, cType, size, expected.size()));
                }
            }
        }
    }
}

// The check of reading in parts over a statement of a seeded connection.
class StorePartsCheck : public GetDataPartsCheck
{
public:
    StorePartsCheck(SQLHSTMT in_stmt, const std::string& in_statement)
        : m_stmt(in_stmt), m_statement(in_statement)
    {
    }

protected:
    void Execute() override
    {
        Odbc().SQLFreeStmt(m_stmt, SQL_CLOSE);
        ASSERT_EQ(SQL_SUCCESS, ExecText(m_stmt, m_statement)) << StatesOf(m_stmt);
    }
    SQLRETURN Fetch() override { return Odbc().SQLFetch(m_stmt); }
    SQLRETURN GetData(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER out_buffer,
                      SQLLEN in_bufferLength, SQLLEN* out_indicator) override
    {
        return Odbc().SQLGetData(m_stmt, in_column, in_cType, out_buffer, in_bufferLength, out_indicator);
    }
    std::string FirstState() override
    {
        const std::vector<std::string> states = ReadStates(SQL_HANDLE_STMT, m_stmt);
        return states.empty() ? std::string() : states.front();
    }
    SQLSMALLINT ColumnType(SQLUSMALLINT in_column) override
    {
        SQLSMALLINT type = 0;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDescribeCol(m_stmt, in_column, nullptr, 0, nullptr, &type, nullptr,
                                                     nullptr, nullptr));
        return type;
    }

private:
    SQLHSTMT m_stmt;
    std::string m_statement;
};

// Every cell of a result of the SQL engine read in parts of every size from 1 to 17 bytes, as
// narrow and wide text and as bytes: text of one- to four-byte characters (narrow, and wide
// with surrogate pairs), binary values (empty and NULL among them) whose text is hexadecimal,
// numbers and dates and times. Each length reported is what was left before the part, with the
// length asked (no room for a character) before the first part and between parts; each cut part
// moves on; the parts joined are the value.
TEST(ResultsTest, EveryCellInPartsOfEverySize)
{
    Handles handles;
    const std::string text =
        std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword + ";SEED=" + VARAV_TEST_STORE_SEED;
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLDriverConnect(handles.dbc, nullptr,
                                      reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS,
                                      nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    handles.connected = true;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
    StorePartsCheck check(handles.stmt,
                          "SELECT T.V, T.C, T.WLV, T.VB, T.BIN, N.I, N.NUM, N.D, M.DT, M.TM, M.TS "
                          "FROM STORE.TEXTS T, STORE.NUMBERS N, STORE.MOMENTS M "
                          "WHERE T.ID IN (1, 2, 4, 5) AND N.ID = 2 AND M.ID = 1 ORDER BY T.ID");
    check.Run(11);
}

// SQLGetData reads unbound columns after the last bound one, in ascending order, on a rowset
// of one row; a NULL needs an indicator.
TEST(ResultsTest, GetDataRefusals)
{
    char text[32];
    SQLLEN length = 0;
    SQLINTEGER number = 0;
    SQLLEN numberLength = 0;
    struct Step
    {
        const char* name;
        std::function<SQLRETURN(SQLHSTMT)> call;
        SQLRETURN rc;
        const char* state;
    };
    struct Case
    {
        const char* name;
        const char* text;
        std::function<void(SQLHSTMT)> setUp; // before the fetch
        std::vector<Step> steps;
    };
    auto getText = [&](SQLUSMALLINT in_column)
    {
        return [&, in_column](SQLHSTMT in_stmt)
        { return Odbc().SQLGetData(in_stmt, in_column, SQL_C_CHAR, text, sizeof(text), &length); };
    };
    const Case kCases[] = {
        {"an earlier column",
         "LONG",
         [](SQLHSTMT) {},
         {{"column 2", getText(2), SQL_SUCCESS, ""},
          {"column 1 after 2", getText(1), SQL_ERROR, "07009"},
          {"column 4 after 2", getText(4), SQL_SUCCESS, ""}}},
        {"a bound column",
         "LONG",
         [&](SQLHSTMT in_stmt) { Odbc().SQLBindCol(in_stmt, 4, SQL_C_SLONG, &number, 0, &numberLength); },
         {{"the bound column", getText(4), SQL_ERROR, "07009"},
          {"a column before it", getText(1), SQL_ERROR, "07009"}}},
        {"column 0 and past the result",
         "LONG",
         [](SQLHSTMT) {},
         {{"column 0", getText(0), SQL_ERROR, "07009"}, {"column 5", getText(5), SQL_ERROR, "07009"}}},
        {"a rowset of two rows",
         "ROWS 3",
         [](SQLHSTMT in_stmt)
         { Odbc().SQLSetStmtAttr(in_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(2), 0); },
         {{"any column", getText(1), SQL_ERROR, "HY109"}}},
        {"NULL without an indicator",
         "TYPES",
         [](SQLHSTMT in_stmt) { Odbc().SQLFetch(in_stmt); },
         {{"column 1 of the NULL row",
           [&](SQLHSTMT in_stmt)
           { return Odbc().SQLGetData(in_stmt, 1, SQL_C_CHAR, text, sizeof(text), nullptr); },
           SQL_ERROR, "22002"},
          {"with an indicator", getText(2), SQL_SUCCESS, ""}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, c.text));
        c.setUp(handles.stmt);
        ASSERT_TRUE(SQL_SUCCEEDED(Odbc().SQLFetch(handles.stmt))) << StatesOf(handles.stmt);
        for (const Step& step : c.steps)
        {
            SCOPED_TRACE(step.name);
            EXPECT_EQ(step.rc, step.call(handles.stmt));
            EXPECT_EQ(std::string(step.state), StatesOf(handles.stmt));
        }
    }
}

// Several results of one execution: each in turn, its row count, and no data at the end, back
// to the state the statement had before it ran.
TEST(ResultsTest, MoreResultsWalksEveryResult)
{
    for (const bool isPrepared : {false, true})
    {
        SCOPED_TRACE(isPrepared ? "prepared" : "executed at once");
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        const std::string text = "MULTI COUNT 7; ROWS 2; COUNT 0; ROWS 1";
        if (isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, text));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, text));
        }
        SQLLEN count = 0;
        SQLSMALLINT columns = 0;
        SQLINTEGER id = 0;
        SQLLEN indicator = 0;
        struct Step
        {
            const char* name;
            std::function<SQLRETURN()> call;
            SQLRETURN rc;
            const char* state;
            SQLLEN count;        // of rows, after the call (99: not read)
            SQLSMALLINT columns; // after the call (99: not read)
        };
        auto rowCount = [&]
        {
            count = 99;
            return Odbc().SQLRowCount(stmt, &count);
        };
        auto columnCount = [&]
        {
            columns = 99;
            return Odbc().SQLNumResultCols(stmt, &columns);
        };
        auto more = [&] { return Odbc().SQLMoreResults(stmt); };
        auto fetch = [&] { return Odbc().SQLFetch(stmt); };
        const Step kSteps[] = {
            {"first: a count", rowCount, SQL_SUCCESS, "", 7, 99},
            {"no columns", columnCount, SQL_SUCCESS, "", 99, 0},
            {"fetch on a count", fetch, SQL_ERROR, "24000", 99, 99},
            {"second: rows", more, SQL_SUCCESS, "", 99, 99},
            {"their count is unknown", rowCount, SQL_SUCCESS, "", -1, 99},
            {"three columns", columnCount, SQL_SUCCESS, "", 99, 3},
            {"fetch the first row", fetch, SQL_SUCCESS, "", 99, 99},
            {"third: a count of none, the open cursor left behind", more, SQL_SUCCESS, "", 99, 99},
            {"count 0", rowCount, SQL_SUCCESS, "", 0, 99},
            {"fourth: rows", more, SQL_SUCCESS, "", 99, 99},
            {"fetch its row", fetch, SQL_SUCCESS, "", 99, 99},
            {"past its end", fetch, SQL_NO_DATA, "", 99, 99},
            {"no more results", more, SQL_NO_DATA, "", 99, 99},
            {"fetch afterwards", fetch, SQL_ERROR, "HY010", 99, 99},
            {"no more again", more, SQL_NO_DATA, "", 99, 99},
        };
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(stmt, 1, SQL_C_SLONG, &id, 0, &indicator));
        for (const Step& step : kSteps)
        {
            SCOPED_TRACE(step.name);
            EXPECT_EQ(step.rc, step.call());
            EXPECT_EQ(std::string(step.state), StatesOf(stmt));
            if (99 != step.count)
            {
                EXPECT_EQ(step.count, count);
            }
            if (99 != step.columns)
            {
                EXPECT_EQ(step.columns, columns);
            }
        }
        EXPECT_EQ(1, id);
        // A prepared statement is prepared still and runs again from its first result; one run at
        // once is gone.
        SQLRETURN again = Odbc().SQLExecute(stmt);
        if (isPrepared)
        {
            EXPECT_EQ(SQL_SUCCESS, again);
            EXPECT_EQ(SQL_SUCCESS, rowCount());
            EXPECT_EQ(7, count);
        }
        else
        {
            EXPECT_EQ(SQL_ERROR, again);
            EXPECT_EQ("HY010", StatesOf(stmt));
        }
    }
}

// Column attributes of an open result, of a prepared one before it runs, and what a statement
// without a result set answers.
TEST(ResultsTest, ColumnAttributes)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLUSMALLINT field;
        SQLSMALLINT bufferLength;
        SQLRETURN rc;
        const char* state;
        SQLLEN number;    // checked for a number field
        const char* text; // checked for a text field (null: none)
        SQLSMALLINT length;
    };
    const Case kCases[] = {
        {"count", 0, SQL_DESC_COUNT, 0, SQL_SUCCESS, "", 37, nullptr, 4},
        {"name", 2, SQL_DESC_NAME, 32, SQL_SUCCESS, "", 0, "C_VARCHAR", 9},
        {"name cut", 2, SQL_DESC_NAME, 4, SQL_SUCCESS_WITH_INFO, "01004", 0, "C_V", 9},
        {"label", 13, SQL_DESC_LABEL, 32, SQL_SUCCESS, "", 0, "C_INTEGER", 9},
        {"table", 1, SQL_DESC_TABLE_NAME, 32, SQL_SUCCESS, "", 0, "ALL_TYPES", 9},
        {"type", 13, SQL_DESC_CONCISE_TYPE, 0, SQL_SUCCESS, "", SQL_INTEGER, nullptr, 4},
        {"verbose type of a date", 20, SQL_DESC_TYPE, 0, SQL_SUCCESS, "", SQL_DATETIME, nullptr, 4},
        {"length", 2, SQL_DESC_LENGTH, 0, SQL_SUCCESS, "", 50, nullptr, 4},
        {"octet length of a decimal is its display size", 10, SQL_DESC_OCTET_LENGTH, 0, SQL_SUCCESS, "", 20,
         nullptr, 4},
        {"length of a double is its precision", 18, SQL_DESC_LENGTH, 0, SQL_SUCCESS, "", 53, nullptr, 4},
        {"nullable", 13, SQL_DESC_NULLABLE, 0, SQL_SUCCESS, "", SQL_NO_NULLS, nullptr, 4},
        {"unnamed", 37, SQL_DESC_UNNAMED, 0, SQL_SUCCESS, "", SQL_UNNAMED, nullptr, 4},
        {"ODBC 2 precision of a character column", 2, SQL_COLUMN_PRECISION, 0, SQL_SUCCESS, "", 50, nullptr,
         4},
        {"a pointer field", 1, SQL_DESC_DATA_PTR, 0, SQL_ERROR, "HY091", 0, nullptr, 0},
        {"a field only descriptors have", 1, SQL_DESC_ALLOC_TYPE, 0, SQL_ERROR, "HY091", 0, nullptr, 0},
        {"an unknown field", 1, 9999, 0, SQL_ERROR, "HY091", 0, nullptr, 0},
        {"column 0", 0, SQL_DESC_NAME, 32, SQL_ERROR, "07009", 0, nullptr, 0},
        {"past the result", 38, SQL_DESC_NAME, 32, SQL_ERROR, "07009", 0, nullptr, 0},
    };
    for (const bool isPrepared : {true, false})
    {
        SCOPED_TRACE(isPrepared ? "prepared" : "executed");
        if (isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "TYPES"));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
        }
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.name);
            char text[64];
            std::memset(text, 0x5A, sizeof(text));
            SQLSMALLINT length = -7;
            SQLLEN number = -7;
            EXPECT_EQ(c.rc, Odbc().SQLColAttribute(stmt, c.column, c.field, text, c.bufferLength, &length,
                                                   &number));
            EXPECT_EQ(std::string(c.state), StatesOf(stmt));
            if (SQL_ERROR == c.rc)
            {
                continue;
            }
            EXPECT_EQ(c.length, length);
            if (nullptr != c.text)
            {
                EXPECT_STREQ(c.text, text);
            }
            else
            {
                EXPECT_EQ(c.number, number);
            }
        }
    }
    // The wide form writes UTF-16 and counts bytes.
    SQLWCHAR wide[16];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLColAttributeW(stmt, 2, SQL_DESC_NAME, wide, sizeof(wide), &length, nullptr));
    EXPECT_EQ(18, length);
    EXPECT_EQ(ToUtf16("C_VARCHAR"), std::u16string(reinterpret_cast<const char16_t*>(wide)));

    // Without a result set only the count answers.
    for (const char* text : {"COUNT 3", "prepare COUNT 3"})
    {
        SCOPED_TRACE(text);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
        if ('p' == text[0])
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, text + 8));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, text));
        }
        SQLLEN number = 9;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLColAttribute(stmt, 1, SQL_DESC_COUNT, nullptr, 0, nullptr, &number));
        EXPECT_EQ(0, number);
        EXPECT_EQ(SQL_ERROR, Odbc().SQLColAttribute(stmt, 1, SQL_DESC_NAME, nullptr, 0, nullptr, &number));
        EXPECT_EQ("07005", StatesOf(stmt));
    }
}

// A prepared result set is described before it runs: SQLDescribeCol and SQLNumResultCols in
// S3, the row descriptor too; SQLPrepare on an open cursor is refused.
TEST(ResultsTest, PreparedResultIsDescribedBeforeItRuns)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "LONG"));
    SQLSMALLINT columns = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(stmt, &columns));
    EXPECT_EQ(4, columns);
    SQLCHAR name[32];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDescribeCol(stmt, 2, name, sizeof(name), &nameLength, &type, &size,
                                                 &digits, &nullable));
    EXPECT_STREQ("LONG_WTEXT", reinterpret_cast<const char*>(name));
    EXPECT_EQ(SQL_WLONGVARCHAR, type);
    EXPECT_EQ(1000u, size);
    SQLHDESC ird = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    SQLSMALLINT count = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ird, 0, SQL_DESC_COUNT, &count, 0, nullptr));
    EXPECT_EQ(4, count);

    struct Step
    {
        const char* name;
        std::function<SQLRETURN()> call;
        SQLRETURN rc;
        const char* state;
    };
    const Step kSteps[] = {
        {"execute", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, ""},
        {"prepare on S5", [&] { return PrepareText(stmt, "ROWS 1"); }, SQL_ERROR, "24000"},
        {"fetch", [&] { return Odbc().SQLFetch(stmt); }, SQL_SUCCESS, ""},
        {"prepare on S6", [&] { return PrepareText(stmt, "ROWS 1"); }, SQL_ERROR, "24000"},
        {"close", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_SUCCESS, ""},
        // Closed, the statement is prepared and described again.
        {"columns after close",
         [&]
         {
             columns = 0;
             const SQLRETURN rc = Odbc().SQLNumResultCols(stmt, &columns);
             return (4 == columns) ? rc : SQL_ERROR;
         },
         SQL_SUCCESS, ""},
        {"prepare a count", [&] { return PrepareText(stmt, "COUNT 1"); }, SQL_SUCCESS, ""},
        {"describe a count",
         [&]
         { return Odbc().SQLDescribeCol(stmt, 1, name, 32, nullptr, nullptr, nullptr, nullptr, nullptr); },
         SQL_ERROR, "07005"},
        {"prepare rows after a count", [&] { return PrepareText(stmt, "ROWS 1"); }, SQL_SUCCESS, ""},
        {"describe them",
         [&] { return Odbc().SQLDescribeCol(stmt, 3, name, 32, nullptr, &type, nullptr, nullptr, nullptr); },
         SQL_SUCCESS, ""},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.rc, step.call());
        EXPECT_EQ(std::string(step.state), StatesOf(stmt));
    }
    EXPECT_EQ(SQL_DOUBLE, type);
}

// A statement that touches no rows answers SQL_NO_DATA to an ODBC 3 application and
// SQL_SUCCESS to an ODBC 2 one; its row count is 0 either way. A result set always succeeds.
TEST(ResultsTest, NoRowsTouchedByOdbcVersion)
{
    struct Case
    {
        SQLINTEGER version;
        const char* text;
        bool isPrepared;
        SQLRETURN rc;
        SQLLEN count;
    };
    const Case kCases[] = {
        {SQL_OV_ODBC3, "COUNT 0", false, SQL_NO_DATA, 0},
        {SQL_OV_ODBC3, "COUNT 0", true, SQL_NO_DATA, 0},
        {SQL_OV_ODBC3, "COUNT 1", false, SQL_SUCCESS, 1},
        {SQL_OV_ODBC3, "ROWS 0", false, SQL_SUCCESS, -1},
        {SQL_OV_ODBC3_80, "COUNT 0", false, SQL_NO_DATA, 0},
        {SQL_OV_ODBC2, "COUNT 0", false, SQL_SUCCESS, 0},
        {SQL_OV_ODBC2, "COUNT 0", true, SQL_SUCCESS, 0},
        {SQL_OV_ODBC2, "COUNT 5", true, SQL_SUCCESS, 5},
        // Later results of one execution answer SQLMoreResults, which succeeds on a count of 0.
        {SQL_OV_ODBC3, "MULTI COUNT 0; COUNT 0", false, SQL_NO_DATA, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.text) + " version " + std::to_string(c.version) +
                     (c.isPrepared ? " prepared" : ""));
        Handles handles(c.version);
        handles.ConnectAndAllocate();
        SQLRETURN rc = SQL_ERROR;
        if (c.isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(handles.stmt, c.text));
            rc = Odbc().SQLExecute(handles.stmt);
        }
        else
        {
            rc = ExecText(handles.stmt, c.text);
        }
        EXPECT_EQ(c.rc, rc);
        SQLLEN count = 99;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(handles.stmt, &count));
        EXPECT_EQ(c.count, count);
        if (0 == std::strncmp(c.text, "MULTI", 5))
        {
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLMoreResults(handles.stmt));
            count = 99;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLRowCount(handles.stmt, &count));
            EXPECT_EQ(0, count);
            EXPECT_EQ(SQL_NO_DATA, Odbc().SQLMoreResults(handles.stmt));
        }
    }
}

// The store's texts for several results and typed values: what each runs, and what it refuses.
TEST(ResultsTest, StoreTextsOfSeveralResults)
{
    struct Case
    {
        const char* text;
        SQLRETURN rc;
        const char* state;
        int results; // how many SQLMoreResults walks through, the first included
    };
    const Case kCases[] = {
        {"TYPES", SQL_SUCCESS, "", 1},
        {"types", SQL_SUCCESS, "", 1},
        {"LONG", SQL_SUCCESS, "", 1},
        {"MULTI ROWS 1", SQL_SUCCESS, "", 1},
        {"multi rows 1;count 2;types;long", SQL_SUCCESS, "", 4},
        {"MULTI ROWS 1;", SQL_ERROR, "HYC00", 0},
        {"MULTI", SQL_ERROR, "HYC00", 0},
        {"MULTI ROWS 1; MULTI ROWS 2", SQL_ERROR, "HYC00", 0},
        {"MULTI ROWS x", SQL_ERROR, "HYC00", 0},
        {"TYPES 2", SQL_ERROR, "HYC00", 0},
        {"LONG LONG", SQL_ERROR, "HYC00", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        Handles handles;
        handles.ConnectAndAllocate();
        EXPECT_EQ(c.rc, ExecText(handles.stmt, c.text));
        EXPECT_EQ(std::string(c.state), StatesOf(handles.stmt));
        int results = (SQL_ERROR == c.rc) ? 0 : 1;
        while ((results < 10) && (SQL_SUCCESS == Odbc().SQLMoreResults(handles.stmt)))
        {
            ++results;
        }
        EXPECT_EQ(c.results, results);
    }
}

// With a driver manager of 4-byte wide characters, wide text comes in whole characters of
// four bytes each. Runs in a process of its own: the encoding is chosen when the driver starts.
TEST(Utf32Driver, GetDataPiecesKeepCharactersWhole)
{
    WriteDriverSettings("DriverManagerEncoding=UTF-32\n");
    Handles handles;
    handles.ConnectAndAllocate();
    ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, "LONG"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(handles.stmt));
    auto utf32 = [](const std::u32string& in_text)
    { return std::string(reinterpret_cast<const char*>(in_text.data()), in_text.size() * 4); };
    // Room for three characters and the terminator, then for one.
    ReadPieces(handles.stmt, 2, SQL_C_WCHAR, 16,
               {{SQL_SUCCESS_WITH_INFO, "01004", 32, utf32(U"ab\U0001F600")},
                {SQL_SUCCESS_WITH_INFO, "01004", 20, utf32(U"cd\U0001F600")},
                {SQL_SUCCESS, "", 8, utf32(U"ef")},
                {SQL_NO_DATA, "", 0, ""}},
               4);
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(handles.stmt));
    ASSERT_EQ(SQL_SUCCESS, ExecText(handles.stmt, "LONG"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(handles.stmt));
    // A buffer length that is no whole number of characters holds only whole ones.
    ReadPieces(handles.stmt, 2, SQL_C_WCHAR, 10,
               {{SQL_SUCCESS_WITH_INFO, "01004", 32, utf32(U"a")},
                {SQL_SUCCESS_WITH_INFO, "01004", 28, utf32(U"b")},
                {SQL_SUCCESS_WITH_INFO, "01004", 24, utf32(U"\U0001F600")}},
               4);
    // Names come back in four-byte characters as well.
    char name[64];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLColAttributeW(handles.stmt, 2, SQL_DESC_NAME, name, sizeof(name), &length, nullptr));
    EXPECT_EQ(40, length);
    EXPECT_EQ(utf32(U"LONG_WTEXT"), std::string(name, 40));
}

} // namespace ResultsCases
} // namespace VaravDirectLoad
