// Long values made by scalar functions (REPEAT, CONCAT, REPLACE, SPACE, over literals and over
// table columns) read through unixODBC with SQLGetData in small pieces: as UTF-8 text (SQL_C_CHAR)
// in 5-byte buffers, and as UTF-16 text (SQL_C_WCHAR) in 5-byte and 6-byte buffers, where a piece
// holds whole code units only. The pieces put together must be the value exactly, each piece but
// the last must be reported as truncated (01004), and a further call must find no data. The
// driver library, the work folder and the corpus seed come from the environment
// (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
    };
}

class FunctionWindowsTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite()
    {
        SeededOdbc::Register(SeededOdbc::Environment("VARAV_TEST_WORK"),
                             SeededOdbc::Environment("VARAV_TEST_DRIVER"),
                             "[VaravSeeded]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" +
                                 SeededOdbc::Environment("VARAV_TEST_SEED") + "\n",
                             0);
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

    // Reads column 1 as UTF-8 text in pieces of in_bufferBytes bytes (terminator included).
    std::string ReadNarrow(SQLLEN in_bufferBytes)
    {
        std::string value;
        std::vector<char> buffer(static_cast<size_t>(in_bufferBytes));
        for (int call = 0;; ++call)
        {
            SQLLEN indicator = 0;
            std::memset(buffer.data(), 0x7F, buffer.size());
            const SeededOdbc::Diagnostic read =
                Outcome(SQLGetData(m_statement, 1, SQL_C_CHAR, buffer.data(), in_bufferBytes, &indicator));
            if (SQL_NO_DATA == read.m_rc)
            {
                EXPECT_GT(call, 0) << "no piece at all";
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
                if (SQL_NO_TOTAL != indicator)
                {
                    EXPECT_GT(indicator, static_cast<SQLLEN>(got)) << "piece " << call;
                }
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
                return value;
            }
        }
    }

    // Reads column 1 as UTF-16 text in pieces of in_bufferBytes bytes (terminator included): each
    // piece holds whole code units.
    std::u16string ReadWide(SQLLEN in_bufferBytes)
    {
        std::u16string value;
        std::vector<unsigned char> buffer(static_cast<size_t>(in_bufferBytes));
        const size_t fits = (static_cast<size_t>(in_bufferBytes) / sizeof(SQLWCHAR)) - 1;
        for (int call = 0;; ++call)
        {
            SQLLEN indicator = 0;
            std::memset(buffer.data(), 0xEE, buffer.size());
            const SeededOdbc::Diagnostic read =
                Outcome(SQLGetData(m_statement, 1, SQL_C_WCHAR, buffer.data(), in_bufferBytes, &indicator));
            if (SQL_NO_DATA == read.m_rc)
            {
                EXPECT_GT(call, 0) << "no piece at all";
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
                // A truncated piece fills the buffer with whole code units.
                EXPECT_EQ(fits, units) << "piece " << call;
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
                return value;
            }
        }
    }
};

TEST_F(FunctionWindowsTest, NarrowPiecesOfFiveBytesMakeTheWholeValue)
{
    for (const FunctionWindowsCase& c : FunctionWindowsCases())
    {
        SCOPED_TRACE(c.m_sql);
        ASSERT_TRUE(ExecuteAndFetch(c.m_sql));
        const std::string value = ReadNarrow(5);
        EXPECT_EQ(c.m_expected.size(), value.size());
        EXPECT_TRUE(c.m_expected == value) << "the pieces differ from the value";
    }
}

TEST_F(FunctionWindowsTest, WidePiecesOfFiveAndSixBytesHoldWholeCodeUnits)
{
    for (const SQLLEN bytes : {static_cast<SQLLEN>(5), static_cast<SQLLEN>(6)})
    {
        for (const FunctionWindowsCase& c : FunctionWindowsCases())
        {
            SCOPED_TRACE(std::string(c.m_sql) + " in " + std::to_string(bytes) + "-byte pieces");
            ASSERT_TRUE(ExecuteAndFetch(c.m_sql));
            const std::u16string expected = FunctionWindowsUtf16(c.m_expected);
            const std::u16string value = ReadWide(bytes);
            EXPECT_EQ(expected.size(), value.size());
            EXPECT_TRUE(expected == value) << "the pieces differ from the value";
        }
    }
}

// The whole value in one buffer gives the same text as the pieces.
TEST_F(FunctionWindowsTest, OneLargeBufferGivesTheSameValue)
{
    for (const FunctionWindowsCase& c : FunctionWindowsCases())
    {
        SCOPED_TRACE(c.m_sql);
        ASSERT_TRUE(ExecuteAndFetch(c.m_sql));
        EXPECT_TRUE(c.m_expected == ReadNarrow(1 << 16));
    }
}

} // namespace
