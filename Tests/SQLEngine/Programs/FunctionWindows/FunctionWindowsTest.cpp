// Values the engine computes (REPEAT, CONCAT, REPLACE, SPACE, over literals and over table
// columns, and conversions: CAST of literals, of function values and of columns, between
// encodings and from numbers and dates) read through unixODBC with SQLGetData in small pieces: as
// UTF-8 text (SQL_C_CHAR) in 5- to 7-byte buffers and as UTF-16 text (SQL_C_WCHAR) in 6- to 4-byte
// buffers, which cut multi-byte characters, where a wide piece holds whole code units only. The
// pieces put together must be the value exactly, each piece but the last must be reported as
// truncated (01004) with the length of what remained of the value (the engine holds it whole:
// never SQL_NO_TOTAL), and a further call must find no data. A reader that never sees the end
// gives up after as many calls as the value has bytes, so a value served again and again fails
// instead of hanging. The driver library, the work folder and the corpus seed come from the
// environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

std::string FunctionWindowsRepeat(const std::string& in_text, size_t in_count)
{
    std::string repeated;
    for (size_t i = 0; i < in_count; ++i)
    {
        repeated += in_text;
    }
    return repeated;
}

// UTF-8 text (well formed) as UTF-16 code units.
std::u16string FunctionWindowsUtf16(const std::string& in_text)
{
    std::u16string units;
    for (size_t i = 0; i < in_text.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(in_text[i]);
        const size_t length = (lead < 0x80) ? 1 : (lead < 0xE0) ? 2 : (lead < 0xF0) ? 3 : 4;
        uint32_t code = (1 == length) ? lead : (2 == length) ? (lead & 0x1F) : (3 == length) ? (lead & 0x0F) : (lead & 0x07);
        for (size_t k = 1; k < length; ++k)
        {
            code = (code << 6) | (static_cast<unsigned char>(in_text[i + k]) & 0x3F);
        }
        i += length;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (code >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
        {
            units += static_cast<char16_t>(code);
        }
    }
    return units;
}

// A statement and the value its one row's one column must read as (UTF-8).
struct FunctionWindowsCase
{
    const char* m_sql;
    std::string m_expected;
};

std::vector<FunctionWindowsCase> FunctionWindowsCases()
{
    return {
        {"SELECT {fn REPEAT('abc', 1000)}", FunctionWindowsRepeat("abc", 1000)},
        {"SELECT {fn CONCAT({fn REPEAT('\xC3\xA9\xE2\x82\xAC', 700)}, {fn REPEAT('x\xF0\x9F\x98\x80', 300)})}",
         FunctionWindowsRepeat("\xC3\xA9\xE2\x82\xAC", 700) + FunctionWindowsRepeat("x\xF0\x9F\x98\x80", 300)},
        {"SELECT {fn REPLACE({fn REPEAT('ab', 2000)}, 'b', '\xC3\xBF!')}", FunctionWindowsRepeat("a\xC3\xBF!", 2000)},
        {"SELECT {fn SPACE(100000)}", std::string(100000, ' ')},
        {"SELECT {fn CONCAT(LV, {fn REPEAT(WV, 50)})} FROM TEXTS WHERE ID = 4",
         "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" + FunctionWindowsRepeat("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 50)},
        {"SELECT {fn REPLACE({fn REPEAT(V, 300)}, 'b', 'BBB')} FROM TEXTS WHERE ID = 1", FunctionWindowsRepeat("aBBBc", 300)},
        // Conversions: of a literal, of a function's value, of columns into the other encoding,
        // of a number and of a date.
        {"SELECT CAST('abcdefghij' AS VARCHAR(10))", "abcdefghij"},
        {"SELECT CAST(UPPER('abcdefghij') AS VARCHAR(10))", "ABCDEFGHIJ"},
        {"SELECT CAST('\xC3\xA9t\xC3\xA9 \xE2\x82\xAC' AS WVARCHAR(10))", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {"SELECT CAST({fn REPEAT('\xC3\xA9\xE2\x82\xAC', 500)} AS VARCHAR(1000))",
         FunctionWindowsRepeat("\xC3\xA9\xE2\x82\xAC", 500)},
        {"SELECT CAST({fn REPEAT('x\xC3\xA9\xE2\x82\xAC', 300)} AS WVARCHAR(900))",
         FunctionWindowsRepeat("x\xC3\xA9\xE2\x82\xAC", 300)},
        {"SELECT CAST(V AS WVARCHAR(40)) FROM TEXTS WHERE ID = 4", "\xC3\xA6\xC3\xB8\xC3\xA5"},
        {"SELECT CAST(WV AS VARCHAR(40)) FROM TEXTS WHERE ID = 4", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"SELECT CAST(LV AS LONGVARCHAR) FROM TEXTS WHERE ID = 4", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        {"SELECT CAST(-1234567890123 AS VARCHAR(20))", "-1234567890123"},
        {"SELECT CAST({d '2024-02-29'} AS VARCHAR(10))", "2024-02-29"},
    };
}

class FunctionWindowsTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        SeededOdbc::RegisterSeeded(0);
    }

    void SetUp() override { ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded;"))); }

    // Runs the statement and fetches its first row; false (with the reason) when that failed.
    ::testing::AssertionResult ExecuteAndFetch(const char* in_sql)
    {
        SQLCloseCursor(m_statement);
        const SeededOdbc::Diagnostic executed =
            Outcome(SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS));
        if (!SQL_SUCCEEDED(executed.m_rc))
        {
            return ::testing::AssertionFailure() << "execute: " << executed.m_state << " " << executed.m_message;
        }
        const SeededOdbc::Diagnostic fetched = Outcome(SQLFetch(m_statement));
        if (!SQL_SUCCEEDED(fetched.m_rc))
        {
            return ::testing::AssertionFailure() << "fetch: " << fetched.m_rc << " " << fetched.m_state << " "
                                                 << fetched.m_message;
        }
        return ::testing::AssertionSuccess();
    }

    // Reads column 1 as UTF-8 text in pieces of in_bufferBytes bytes (terminator included), in
    // at most in_calls calls. Each cut piece must report the bytes that remained of the value
    // before it.
    std::string ReadNarrow(SQLLEN in_bufferBytes, size_t in_calls)
    {
        std::string value;
        std::vector<char> buffer(static_cast<size_t>(in_bufferBytes));
        // Per cut piece: the bytes read before it and the length it reported.
        std::vector<std::pair<size_t, SQLLEN>> remainders;
        for (size_t call = 0;; ++call)
        {
            if (call > in_calls)
            {
                ADD_FAILURE() << "no end after " << in_calls << " pieces";
                return value;
            }
            SQLLEN indicator = 0;
            std::memset(buffer.data(), 0x7F, buffer.size());
            const SeededOdbc::Diagnostic read =
                Outcome(SQLGetData(m_statement, 1, SQL_C_CHAR, buffer.data(), in_bufferBytes, &indicator));
            if (SQL_NO_DATA == read.m_rc)
            {
                EXPECT_GT(call, 0U) << "no piece at all";
                return value;
            }
            if (!SQL_SUCCEEDED(read.m_rc))
            {
                ADD_FAILURE() << "SQLGetData: " << read.m_state << " " << read.m_message;
                return value;
            }
            EXPECT_NE(SQL_NULL_DATA, indicator);
            const size_t got = std::strlen(buffer.data());
            EXPECT_LT(got, static_cast<size_t>(in_bufferBytes)) << "the piece has no terminator";
            if (SQL_SUCCESS_WITH_INFO == read.m_rc)
            {
                EXPECT_EQ("01004", read.m_state) << "piece " << call;
                EXPECT_NE(SQL_NO_TOTAL, indicator) << "piece " << call;
                EXPECT_GT(indicator, static_cast<SQLLEN>(got)) << "piece " << call;
                remainders.emplace_back(value.size(), indicator);
            }
            else
            {
                EXPECT_EQ(static_cast<SQLLEN>(got), indicator) << "last piece " << call;
            }
            value.append(buffer.data(), got);
            if (SQL_SUCCESS == read.m_rc)
            {
                // The whole value is read: the next call finds nothing.
                SQLLEN after = 0;
                EXPECT_EQ(SQL_NO_DATA, SQLGetData(m_statement, 1, SQL_C_CHAR, buffer.data(), in_bufferBytes, &after));
                for (const std::pair<size_t, SQLLEN>& piece : remainders)
                {
                    EXPECT_EQ(static_cast<SQLLEN>(value.size() - piece.first), piece.second)
                        << "the length reported after " << piece.first << " bytes";
                }
                return value;
            }
        }
    }

    // Reads column 1 as UTF-16 text in pieces of in_bufferBytes bytes (terminator included), in
    // at most in_calls calls: each piece holds whole code units, and each cut piece must report
    // the bytes that remained of the value before it.
    std::u16string ReadWide(SQLLEN in_bufferBytes, size_t in_calls)
    {
        std::u16string value;
        std::vector<unsigned char> buffer(static_cast<size_t>(in_bufferBytes));
        const size_t fits = (static_cast<size_t>(in_bufferBytes) / sizeof(SQLWCHAR)) - 1;
        std::vector<std::pair<size_t, SQLLEN>> remainders;
        for (size_t call = 0;; ++call)
        {
            if (call > in_calls)
            {
                ADD_FAILURE() << "no end after " << in_calls << " pieces";
                return value;
            }
            SQLLEN indicator = 0;
            std::memset(buffer.data(), 0xEE, buffer.size());
            const SeededOdbc::Diagnostic read =
                Outcome(SQLGetData(m_statement, 1, SQL_C_WCHAR, buffer.data(), in_bufferBytes, &indicator));
            if (SQL_NO_DATA == read.m_rc)
            {
                EXPECT_GT(call, 0U) << "no piece at all";
                return value;
            }
            if (!SQL_SUCCEEDED(read.m_rc))
            {
                ADD_FAILURE() << "SQLGetData: " << read.m_state << " " << read.m_message;
                return value;
            }
            EXPECT_NE(SQL_NULL_DATA, indicator);
            EXPECT_TRUE((SQL_NO_TOTAL == indicator) || (0 == indicator % static_cast<SQLLEN>(sizeof(SQLWCHAR))))
                << "piece " << call << " length " << indicator;
            size_t units = 0;
            while (units <= fits)
            {
                SQLWCHAR unit = 0;
                std::memcpy(&unit, buffer.data() + units * sizeof(SQLWCHAR), sizeof(unit));
                if (0 == unit)
                {
                    break;
                }
                ++units;
            }
            EXPECT_LE(units, fits) << "the piece has no terminator";
            if (SQL_SUCCESS_WITH_INFO == read.m_rc)
            {
                EXPECT_EQ("01004", read.m_state) << "piece " << call;
                // A truncated piece fills the buffer with whole code units, or stops one short
                // where that keeps a surrogate pair together. (Wide values in the table hold no
                // surrogate pairs: a piece of one code unit cannot take one of them whole.)
                EXPECT_LE(units, fits) << "piece " << call;
                EXPECT_LE(fits - units, (fits > 1) ? 1U : 0U) << "piece " << call;
                EXPECT_NE(SQL_NO_TOTAL, indicator) << "piece " << call;
                remainders.emplace_back(value.size(), indicator);
            }
            else
            {
                EXPECT_EQ(static_cast<SQLLEN>(units * sizeof(SQLWCHAR)), indicator) << "last piece " << call;
            }
            for (size_t k = 0; k < units; ++k)
            {
                SQLWCHAR unit = 0;
                std::memcpy(&unit, buffer.data() + k * sizeof(SQLWCHAR), sizeof(unit));
                value += static_cast<char16_t>(unit);
            }
            if (SQL_SUCCESS == read.m_rc)
            {
                SQLLEN after = 0;
                EXPECT_EQ(SQL_NO_DATA,
                          SQLGetData(m_statement, 1, SQL_C_WCHAR, buffer.data(), in_bufferBytes, &after));
                for (const std::pair<size_t, SQLLEN>& piece : remainders)
                {
                    const size_t remained = (value.size() - piece.first) * sizeof(SQLWCHAR);
                    EXPECT_EQ(static_cast<SQLLEN>(remained), piece.second)
                        << "the length reported after " << piece.first << " code units";
                }
                return value;
            }
        }
    }
};

// Piece sizes that cut the multi-byte characters of the values at every position: a narrow
// piece holds at least one character of four bytes, a wide one at least one code unit. A value
// longer than kLongValue bytes is read in the first size only, which keeps the test quick under
// the sanitizers.
const SQLLEN kNarrowPieceBytes[] = {5, 6, 7};
const SQLLEN kWidePieceBytes[] = {6, 5, 4};
const size_t kLongValue = 2000;

TEST_F(FunctionWindowsTest, NarrowPiecesMakeTheWholeValue)
{
    for (const SQLLEN bytes : kNarrowPieceBytes)
    {
        for (const FunctionWindowsCase& c : FunctionWindowsCases())
        {
            if ((bytes != kNarrowPieceBytes[0]) && (c.m_expected.size() > kLongValue))
            {
                continue;
            }
            SCOPED_TRACE(std::string(c.m_sql) + " in " + std::to_string(bytes) + "-byte pieces");
            ASSERT_TRUE(ExecuteAndFetch(c.m_sql));
            const std::string value = ReadNarrow(bytes, c.m_expected.size() + 2);
            EXPECT_EQ(c.m_expected.size(), value.size());
            EXPECT_TRUE(c.m_expected == value) << "the pieces differ from the value";
        }
    }
}

TEST_F(FunctionWindowsTest, WidePiecesHoldWholeCodeUnits)
{
    for (const SQLLEN bytes : kWidePieceBytes)
    {
        for (const FunctionWindowsCase& c : FunctionWindowsCases())
        {
            if ((bytes != kWidePieceBytes[0]) && (c.m_expected.size() > kLongValue))
            {
                continue;
            }
            SCOPED_TRACE(std::string(c.m_sql) + " in " + std::to_string(bytes) + "-byte pieces");
            ASSERT_TRUE(ExecuteAndFetch(c.m_sql));
            const std::u16string expected = FunctionWindowsUtf16(c.m_expected);
            const std::u16string value = ReadWide(bytes, expected.size() + 2);
            EXPECT_EQ(expected.size(), value.size());
            EXPECT_TRUE(expected == value) << "the pieces differ from the value";
        }
    }
}

// A bound parameter's value, given to the engine as a number and cast to text: read in pieces,
// each piece is the next part of the number's text.
TEST_F(FunctionWindowsTest, AParameterCastToTextComesInPieces)
{
    SQLINTEGER number = -1234567890;
    SQLLEN numberLength = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0,
                                               &number, 0, &numberLength)));
    ASSERT_TRUE(ExecuteAndFetch("SELECT CAST(? AS VARCHAR(20))"));
    EXPECT_EQ("-1234567890", ReadNarrow(5, 14));
    SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
}

// The whole value in one buffer gives the same text as the pieces.
TEST_F(FunctionWindowsTest, OneLargeBufferGivesTheSameValue)
{
    for (const FunctionWindowsCase& c : FunctionWindowsCases())
    {
        SCOPED_TRACE(c.m_sql);
        ASSERT_TRUE(ExecuteAndFetch(c.m_sql));
        EXPECT_TRUE(c.m_expected == ReadNarrow(1 << 20, 2));
    }
}

} // namespace
