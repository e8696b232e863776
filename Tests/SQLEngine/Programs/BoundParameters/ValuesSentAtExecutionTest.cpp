// Text sent at execution (SQLPutData) through unixODBC on a seeded test-store connection: narrow
// (UTF-8) or wide (UTF-16) text, bound as a narrow or wide SQL type, into VARCHAR, LONGVARCHAR and
// WVARCHAR columns, whole or in pieces that cut characters, code units and surrogate pairs, is
// stored as the same text bound whole is; its column size counts characters, so a value just
// under or at the size is stored and one over it refused with 22001, nothing stored, whatever the
// C type the value came from (bytes, a number). The seed comes from the environment as for the other
// programs of this folder (tables G and H).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

// The same text narrow (UTF-8) and wide (UTF-16, the wide text of unixODBC).
struct Text
{
    std::string m_narrow;
    std::u16string m_wide;
};

// The text of in_characters characters: 'é😀a' (2, 4 and 1 bytes of UTF-8, 1, 2 and 1 units of
// UTF-16) over and over.
Text Characters(size_t in_characters)
{
    static const char* const kNarrow[] = {"\xC3\xA9", "\xF0\x9F\x98\x80", "a"};
    static const char16_t* const kWide[] = {u"\u00E9", u"\U0001F600", u"a"};
    Text text;
    for (size_t i = 0; i < in_characters; ++i)
    {
        text.m_narrow += kNarrow[i % 3];
        text.m_wide += kWide[i % 3];
    }
    return text;
}

class ValuesSentAtExecutionTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite() { SeededOdbc::RegisterSeeded(0); }

    void SetUp() override { ASSERT_TRUE(SQL_SUCCEEDED(Connect("DSN=VaravSeeded"))); }

    // Runs the statement on a handle of its own: the one prepared stays so.
    void Run(const std::string& in_sql)
    {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
        EXPECT_TRUE(SQL_SUCCEEDED(
            SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS)))
            << in_sql << ": " << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, statement).m_message;
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    // Executes the prepared INSERT of (in_key, ?) with the text sent at execution as in_cType
    // (narrow or wide) in pieces of in_pieceBytes bytes (0: whole) for a parameter of in_sqlType
    // and in_columnSize; "" when it was stored without a word, or the SQLSTATE of the refusal or
    // warning.
    std::string Send(SQLINTEGER in_key, SQLSMALLINT in_cType, SQLSMALLINT in_sqlType, SQLULEN in_columnSize,
                     const Text& in_text, size_t in_pieceBytes)
    {
        return SendBytes(in_key, in_cType, in_sqlType, in_columnSize, BytesOf(in_text, in_cType),
                         in_pieceBytes);
    }

    // The bytes of the text as the C type holds it.
    static std::string BytesOf(const Text& in_text, SQLSMALLINT in_cType)
    {
        static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's wide text is UTF-16");
        return (SQL_C_WCHAR == in_cType) ? std::string(reinterpret_cast<const char*>(in_text.m_wide.data()),
                                                       in_text.m_wide.size() * sizeof(SQLWCHAR))
                                         : in_text.m_narrow;
    }

    // Executes the prepared INSERT with the C value bound whole; "" or the SQLSTATE, as Send.
    std::string Bind(SQLINTEGER in_key, SQLSMALLINT in_cType, SQLSMALLINT in_sqlType, SQLULEN in_columnSize,
                     const std::string& in_bytes)
    {
        m_key = in_key;
        SQLLEN length = static_cast<SQLLEN>(in_bytes.size());
        SQLBindParameter(m_statement, m_keyNumber, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &m_key, 0,
                         nullptr);
        SQLBindParameter(m_statement, m_valueNumber, SQL_PARAM_INPUT, in_cType, in_sqlType, in_columnSize, 0,
                         const_cast<char*>(in_bytes.data()), length, &length);
        const SQLRETURN rc = SQLExecute(m_statement);
        return (SQL_SUCCESS == rc) ? std::string() : Outcome(rc).m_state;
    }

    // Send, for any bytes of the C type.
    std::string SendBytes(SQLINTEGER in_key, SQLSMALLINT in_cType, SQLSMALLINT in_sqlType,
                          SQLULEN in_columnSize, const std::string& in_bytes, size_t in_pieceBytes)
    {
        m_key = in_key;
        m_atExecution = SQL_LEN_DATA_AT_EXEC(0);
        SQLBindParameter(m_statement, m_keyNumber, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &m_key, 0,
                         nullptr);
        SQLBindParameter(m_statement, m_valueNumber, SQL_PARAM_INPUT, in_cType, in_sqlType, in_columnSize, 0,
                         reinterpret_cast<SQLPOINTER>(2), 0, &m_atExecution);
        const size_t total = in_bytes.size();
        // Never a null pointer, also for empty text.
        const char* const bytes = in_bytes.c_str();
        const size_t piece = (0 == in_pieceBytes) ? std::max<size_t>(total, 1) : in_pieceBytes;
        SQLRETURN rc = SQLExecute(m_statement);
        if (SQL_NEED_DATA != rc)
        {
            return "execute " + Outcome(rc).m_state;
        }
        SQLPOINTER token = nullptr;
        rc = SQLParamData(m_statement, &token);
        // An empty value is one empty piece: a value needs at least one.
        for (size_t at = 0; (SQL_NEED_DATA == rc) && ((at < total) || (0 == at)); at += piece)
        {
            const SQLRETURN put = SQLPutData(m_statement, const_cast<char*>(bytes + at),
                                             static_cast<SQLLEN>(std::min(piece, total - at)));
            if (!SQL_SUCCEEDED(put))
            {
                return Outcome(put).m_state;
            }
        }
        if (SQL_NEED_DATA == rc)
        {
            rc = SQLParamData(m_statement, &token);
        }
        return (SQL_SUCCESS == rc) ? std::string() : Outcome(rc).m_state;
    }

    // The characters the row of the key holds in the column (as {fn LENGTH}) and its text, read
    // as UTF-8; "no row" when there is none.
    std::string Stored(const char* in_table, const char* in_column, SQLINTEGER in_key, std::string& out_text)
    {
        SQLHSTMT reader = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &reader);
        const std::string sql = std::string("SELECT {fn LENGTH(") + in_column + ")}, " + in_column +
                                " FROM " + in_table + " WHERE K = " + std::to_string(in_key);
        std::string length = "no row";
        if (SQL_SUCCEEDED(SQLExecDirect(reader, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())),
                                        SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(reader)))
        {
            SQLINTEGER characters = 0;
            SQLLEN indicator = 0;
            SQLGetData(reader, 1, SQL_C_SLONG, &characters, 0, &indicator);
            std::vector<char> text(4 * 1000 * 1000 + 16);
            SQLGetData(reader, 2, SQL_C_CHAR, text.data(), static_cast<SQLLEN>(text.size()), &indicator);
            length = std::to_string(characters);
            out_text.assign(text.data(), (indicator > 0) ? static_cast<size_t>(indicator) : 0);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, reader);
        return length;
    }

    // The row's value of the column read as text (binary data as hexadecimal digits); "no row"
    // when there is none.
    std::string StoredText(const char* in_table, const char* in_column, SQLINTEGER in_key)
    {
        SQLHSTMT reader = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &reader);
        const std::string sql =
            std::string("SELECT ") + in_column + " FROM " + in_table + " WHERE K = " + std::to_string(in_key);
        std::string text = "no row";
        if (SQL_SUCCEEDED(
                SQLExecDirect(reader, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)) &&
            SQL_SUCCEEDED(SQLFetch(reader)))
        {
            char value[256] = {0};
            SQLLEN indicator = 0;
            SQLGetData(reader, 1, SQL_C_CHAR, value, sizeof(value), &indicator);
            text.assign(value, (indicator > 0) ? std::min<size_t>(static_cast<size_t>(indicator), 255) : 0);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, reader);
        return text;
    }

    SQLINTEGER m_key = 0;
    SQLLEN m_atExecution = 0;
    // The parameters the key and the value are bound to (an UPDATE's value comes first).
    SQLUSMALLINT m_keyNumber = 1;
    SQLUSMALLINT m_valueNumber = 2;
};

// The bytes malloc holds for the process (glibc's count; nothing under the sanitizers, whose
// allocator keeps its own).
size_t BytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Every column of G, narrow and wide text bound as the column's kind of type or the other kind
// (pyodbc binds text of 256 characters and more as SQL_C_WCHAR, SQL_WLONGVARCHAR), 300 characters
// against a column size of 301, 300 and 299, whole and in pieces of 3 and of 1 byte.
TEST_F(ValuesSentAtExecutionTest, TextIsStoredAsSentAndHeldToItsSizeInCharacters)
{
    struct Case
    {
        const char* m_column;
        SQLSMALLINT m_cType;
        SQLSMALLINT m_sqlType;
    };
    const Case kCases[] = {
        {"V", SQL_C_CHAR, SQL_VARCHAR},       {"V", SQL_C_WCHAR, SQL_WLONGVARCHAR},
        {"V", SQL_C_WCHAR, SQL_VARCHAR},      {"L", SQL_C_CHAR, SQL_LONGVARCHAR},
        {"L", SQL_C_WCHAR, SQL_WLONGVARCHAR}, {"W", SQL_C_CHAR, SQL_VARCHAR},
        {"W", SQL_C_WCHAR, SQL_WVARCHAR},     {"W", SQL_C_CHAR, SQL_WLONGVARCHAR},
    };
    const Text text = Characters(300);
    SQLINTEGER key = 0;
    for (const Case& c : kCases)
    {
        const std::string insert = std::string("INSERT INTO G (K, ") + c.m_column + ") VALUES (?, ?)";
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(insert).m_rc));
        for (const SQLULEN size : {301, 300, 299})
        {
            for (const size_t piece : {0, 3, 1})
            {
                ++key;
                SCOPED_TRACE(std::string(c.m_column) + ((SQL_C_WCHAR == c.m_cType) ? " wide" : " narrow") +
                             " as SQL type " + std::to_string(c.m_sqlType) + ", size " +
                             std::to_string(size) + ", pieces of " + std::to_string(piece));
                const bool fits = (size >= 300);
                EXPECT_EQ(fits ? "" : "22001", Send(key, c.m_cType, c.m_sqlType, size, text, piece));
                std::string stored;
                EXPECT_EQ(fits ? "300" : "no row", Stored("G", c.m_column, key, stored));
                EXPECT_TRUE(!fits || (text.m_narrow == stored)) << stored.size() << " bytes stored";
            }
        }
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
    }
}

// Wide text of two characters into a narrow column keeps them, as bound text does; an empty value
// sent at execution is empty, never NULL.
TEST_F(ValuesSentAtExecutionTest, ShortAndEmptyText)
{
    ASSERT_TRUE(SQL_SUCCEEDED(Prepare("INSERT INTO G (K, V) VALUES (?, ?)").m_rc));
    for (const SQLSMALLINT cType : {SQL_C_WCHAR, SQL_C_CHAR})
    {
        SCOPED_TRACE(cType);
        for (const Text& value : {Text{"ab", u"ab"}, Text{"", u""}})
        {
            const SQLINTEGER key = 1000 + 10 * cType + static_cast<SQLINTEGER>(value.m_narrow.size());
            EXPECT_EQ("", Send(key, cType, SQL_WLONGVARCHAR, 4000, value, 1));
            std::string stored;
            EXPECT_EQ(std::to_string(value.m_narrow.size()), Stored("G", "V", key, stored));
            EXPECT_EQ(value.m_narrow, stored);
        }
    }
}

// A million characters into a VARCHAR(4000000) of the connection's own, narrow in pieces of 64 KiB
// and wide in pieces of 4001 bytes (cutting units and pairs), against a column size of 4000000, at
// the value's length and one under it.
TEST_F(ValuesSentAtExecutionTest, AMillionCharacters)
{
    Run("CREATE TABLE BIG (K INTEGER, B VARCHAR(4000000))");
    ASSERT_TRUE(SQL_SUCCEEDED(Prepare("INSERT INTO BIG (K, B) VALUES (?, ?)").m_rc));
    const Text text = Characters(1000 * 1000);
    SQLINTEGER key = 0;
    for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        for (const SQLULEN size : {4000000, 1000000, 999999})
        {
            ++key;
            const bool isWide = (SQL_C_WCHAR == cType);
            SCOPED_TRACE(std::string(isWide ? "wide" : "narrow") + ", size " + std::to_string(size));
            const bool fits = (size >= 1000000);
            const SQLSMALLINT sqlType = isWide ? SQL_WLONGVARCHAR : SQL_VARCHAR;
            EXPECT_EQ(fits ? "" : "22001", Send(key, cType, sqlType, size, text, isWide ? 4001 : 65536));
            std::string stored;
            EXPECT_EQ(fits ? "1000000" : "no row", Stored("BIG", "B", key, stored));
            EXPECT_TRUE(!fits || (text.m_narrow == stored)) << stored.size() << " bytes stored";
        }
    }
}

// Hexadecimal text into a binary column is read as the whole text, bound whole or sent at
// execution, whole or in pieces that cut a pair of digits or, wide, a code unit, whether the
// parameter is declared binary (the driver reads the digits) or text (the engine converts the text
// it stores into the column), by an INSERT and an UPDATE: an odd digit or a character that is no
// digit is refused with 22018, more bytes than the parameter's size or the column's with 22001, and
// nothing is stored.
TEST_F(ValuesSentAtExecutionTest, HexadecimalTextIntoBinaryIsReadWhole)
{
    struct Case
    {
        const char* m_column;
        SQLSMALLINT m_sqlType;
        SQLULEN m_size;
        const char* m_digits;
        const char* m_outcome; // "" or the SQLSTATE
    };
    const Case kCases[] = {
        {"B", SQL_VARBINARY, 10, "DEADBEEF", ""},
        {"B", SQL_VARBINARY, 10, "deadbee", "22018"},
        {"B", SQL_VARBINARY, 10, "DEADBEEG", "22018"},
        {"B", SQL_VARBINARY, 10, "000102030405060708FF", ""},
        {"B", SQL_VARBINARY, 10, "000102030405060708090A", "22001"},
        {"F", SQL_BINARY, 4, "DEADBEEF", ""},
        {"F", SQL_BINARY, 4, "DEADBEE", "22018"},
        {"F", SQL_BINARY, 4, "DEADBEEF00", "22001"},
    };
    SQLINTEGER key = 0;
    for (const bool isUpdate : {false, true})
    {
        for (const char* column : {"B", "F"})
        {
            const std::string sql = isUpdate ? std::string("UPDATE H SET ") + column + " = ? WHERE K = ?"
                                             : std::string("INSERT INTO H (K, ") + column + ") VALUES (?, ?)";
            ASSERT_TRUE(SQL_SUCCEEDED(Prepare(sql).m_rc));
            m_keyNumber = isUpdate ? 2 : 1;
            m_valueNumber = isUpdate ? 1 : 2;
            for (const Case& c : kCases)
            {
                if (0 != std::strcmp(column, c.m_column))
                {
                    continue;
                }
                const std::string digits = c.m_digits;
                std::string upper = digits;
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](char in_c) { return std::toupper(in_c); });
                for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
                {
                    const std::string bytes =
                        BytesOf(Text{digits, std::u16string(digits.begin(), digits.end())}, cType);
                    for (const bool isDeclaredText : {false, true})
                    {
                        const SQLSMALLINT sqlType = !isDeclaredText          ? c.m_sqlType
                                                    : (SQL_C_WCHAR == cType) ? SQL_WVARCHAR
                                                                             : SQL_VARCHAR;
                        const SQLULEN size = isDeclaredText ? digits.size() : c.m_size;
                        // 0 binds the value whole; pieces of 9 bytes cut a pair, and wide a code unit.
                        for (const size_t piece : {size_t(0), bytes.size(), size_t(1), size_t(9)})
                        {
                            ++key;
                            SCOPED_TRACE(std::string(isUpdate ? "UPDATE " : "INSERT ") + column + " " +
                                         digits + ((SQL_C_WCHAR == cType) ? " wide" : " narrow") +
                                         " as SQL type " + std::to_string(sqlType) +
                                         ((0 == piece) ? std::string(" bound whole")
                                                       : ", pieces of " + std::to_string(piece)));
                            if (isUpdate)
                            {
                                Run("INSERT INTO H (K) VALUES (" + std::to_string(key) + ")");
                            }
                            EXPECT_EQ(c.m_outcome, (0 == piece)
                                                       ? Bind(key, cType, sqlType, size, bytes)
                                                       : SendBytes(key, cType, sqlType, size, bytes, piece));
                            // An UPDATE refused leaves the row's NULL, read as no text.
                            EXPECT_EQ(('\0' == c.m_outcome[0]) ? upper
                                      : isUpdate               ? std::string()
                                                               : std::string("no row"),
                                      StoredText("H", column, key));
                        }
                    }
                }
            }
            SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        }
    }
}

// A value longer than its parameter's size is refused with 22001, bound whole as sent at
// execution, and nothing is stored, whatever its C type: into text the size counts the characters
// the value holds in the column's encoding (bytes of SQL_C_BINARY are copied into it unchanged),
// into binary its bytes. The columns are wider than the sizes, so the refusal is the parameter's.
TEST_F(ValuesSentAtExecutionTest, ValuesLongerThanTheirSizeAreRefused)
{
    const std::string threeCharacters = std::string("\xC3\xA9\xF0\x9F\x98\x80") + "a"; // 'é😀a', 7 bytes
    const SQLINTEGER number = 123456;
    const std::string numberBytes(reinterpret_cast<const char*>(&number), sizeof(number));
    struct Case
    {
        const char* m_table;
        const char* m_column;
        SQLSMALLINT m_cType;
        SQLSMALLINT m_sqlType;
        SQLULEN m_size;
        std::string m_bytes;  // of the C value
        std::string m_stored; // as read back narrow (binary as hexadecimal digits), or the SQLSTATE
    };
    const Case kCases[] = {
        {"G", "V", SQL_C_BINARY, SQL_VARCHAR, 5, "abcdef", "22001"},
        {"G", "V", SQL_C_BINARY, SQL_VARCHAR, 6, "abcdef", "abcdef"},
        {"G", "V", SQL_C_BINARY, SQL_VARCHAR, 2, threeCharacters, "22001"},
        {"G", "V", SQL_C_BINARY, SQL_VARCHAR, 3, threeCharacters, threeCharacters},
        {"G", "V", SQL_C_BINARY, SQL_CHAR, 5, "abcdef", "22001"},
        {"G", "V", SQL_C_CHAR, SQL_VARCHAR, 5, "abcdef", "22001"},
        {"G", "V", SQL_C_CHAR, SQL_VARCHAR, 2, threeCharacters, "22001"},
        {"G", "V", SQL_C_CHAR, SQL_VARCHAR, 3, threeCharacters, threeCharacters},
        {"G", "W", SQL_C_CHAR, SQL_WVARCHAR, 2, threeCharacters, "22001"},
        {"G", "W", SQL_C_WCHAR, SQL_WVARCHAR, 2, BytesOf(Text{"", u"\u00E9\U0001F600a"}, SQL_C_WCHAR),
         "22001"},
        {"G", "W", SQL_C_WCHAR, SQL_WVARCHAR, 3, BytesOf(Text{"", u"\u00E9\U0001F600a"}, SQL_C_WCHAR),
         threeCharacters},
        {"G", "V", SQL_C_WCHAR, SQL_VARCHAR, 2, BytesOf(Text{"", u"\u00E9\U0001F600a"}, SQL_C_WCHAR),
         "22001"},
        {"G", "V", SQL_C_SLONG, SQL_VARCHAR, 5, numberBytes, "22001"},
        {"G", "V", SQL_C_SLONG, SQL_VARCHAR, 6, numberBytes, "123456"},
        {"H", "B", SQL_C_BINARY, SQL_VARBINARY, 4, "abcde", "22001"},
        {"H", "B", SQL_C_BINARY, SQL_VARBINARY, 5, "abcde", "6162636465"},
    };
    SQLINTEGER key = 7000;
    for (const Case& c : kCases)
    {
        const std::string insert =
            std::string("INSERT INTO ") + c.m_table + " (K, " + c.m_column + ") VALUES (?, ?)";
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(insert).m_rc));
        const bool isFixed = (SQL_C_SLONG == c.m_cType);
        for (const size_t piece : {size_t(0), c.m_bytes.size(), size_t(1)})
        {
            if (isFixed && (1 == piece))
            {
                continue; // a number comes in one piece
            }
            ++key;
            SCOPED_TRACE(
                std::string(c.m_column) + " C type " + std::to_string(c.m_cType) + " as SQL type " +
                std::to_string(c.m_sqlType) + " of size " + std::to_string(c.m_size) +
                ((0 == piece) ? std::string(", bound whole") : ", pieces of " + std::to_string(piece)));
            const bool isRefused = ("22001" == c.m_stored);
            EXPECT_EQ(isRefused ? c.m_stored : "",
                      (0 == piece) ? Bind(key, c.m_cType, c.m_sqlType, c.m_size, c.m_bytes)
                                   : SendBytes(key, c.m_cType, c.m_sqlType, c.m_size, c.m_bytes, piece));
            EXPECT_EQ(isRefused ? "no row" : c.m_stored, StoredText(c.m_table, c.m_column, key));
        }
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
    }
}

// Text that is not well formed in its C type's encoding (UTF-8 narrow, UTF-16 wide) is refused
// with 22018 into a narrow or a wide column, bound whole or sent at execution, whole or a byte a
// piece (the cut character at the end known when the value ends), and nothing is stored; the
// statement then stores a well-formed value.
TEST_F(ValuesSentAtExecutionTest, IllFormedTextIsRefused)
{
    struct Case
    {
        const char* m_name;
        SQLSMALLINT m_cType;
        std::string m_bytes;
    };
    const Case kCases[] = {
        {"a lead byte at the end", SQL_C_CHAR, "ab\xC3"},
        {"FF between letters", SQL_C_CHAR, "a\xFF\x62"},
        {"a surrogate in UTF-8", SQL_C_CHAR, "a\xED\xA0\x80"},
        {"an overlong NUL", SQL_C_CHAR, "a\xC0\x80"},
        {"past U+10FFFF", SQL_C_CHAR, "\xF4\x90\x80\x80"},
        {"a high surrogate at the end", SQL_C_WCHAR, std::string("a\0b\0\x3D\xD8", 6)},
        {"half a code unit at the end", SQL_C_WCHAR, std::string("a\0b\0c", 5)},
        {"a lone high surrogate inside", SQL_C_WCHAR, std::string("a\0\x3D\xD8\x62\0", 6)},
        {"a lone low surrogate", SQL_C_WCHAR, std::string("\x00\xDE", 2)},
    };
    struct Target
    {
        const char* m_column;
        SQLSMALLINT m_sqlType;
    };
    const Target kTargets[] = {
        {"V", SQL_VARCHAR}, {"V", SQL_WLONGVARCHAR}, {"W", SQL_WVARCHAR}, {"W", SQL_VARCHAR}};
    SQLINTEGER key = 5000;
    for (const Target& target : kTargets)
    {
        const std::string insert = std::string("INSERT INTO G (K, ") + target.m_column + ") VALUES (?, ?)";
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(insert).m_rc));
        for (const Case& c : kCases)
        {
            for (const size_t piece : {size_t(0), c.m_bytes.size(), size_t(1)})
            {
                ++key;
                SCOPED_TRACE(
                    std::string(c.m_name) + " into " + target.m_column + " as SQL type " +
                    std::to_string(target.m_sqlType) +
                    ((0 == piece) ? std::string(", bound whole") : ", pieces of " + std::to_string(piece)));
                EXPECT_EQ("22018", (0 == piece)
                                       ? Bind(key, c.m_cType, target.m_sqlType, 100, c.m_bytes)
                                       : SendBytes(key, c.m_cType, target.m_sqlType, 100, c.m_bytes, piece));
                EXPECT_EQ("no row", StoredText("G", target.m_column, key));
            }
        }
        ++key;
        EXPECT_EQ("", SendBytes(key, SQL_C_CHAR, target.m_sqlType, 100, "ok \xC3\xA9", 1));
        EXPECT_EQ("ok \xC3\xA9", StoredText("G", target.m_column, key));
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
    }
}

// A value sent at execution in half a million one-byte pieces, text and binary: while the data
// store holds it, the process's heap has grown by no more than a few times the value (a piece of
// its own for each byte took some 80 bytes a byte), and the value is stored whole.
TEST_F(ValuesSentAtExecutionTest, ManyOneBytePiecesTakeLittleMemory)
{
    Run("CREATE TABLE ONEBYTE (K INTEGER, T VARCHAR(500000), B VARBINARY(500000))");
    const size_t kPieces = 500 * 1000;
    const struct
    {
        const char* m_column;
        SQLSMALLINT m_cType;
        SQLSMALLINT m_sqlType;
    } kCases[] = {{"T", SQL_C_CHAR, SQL_LONGVARCHAR}, {"B", SQL_C_BINARY, SQL_LONGVARBINARY}};
    SQLINTEGER key = 0;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_column);
        const std::string insert = std::string("INSERT INTO ONEBYTE (K, ") + c.m_column + ") VALUES (?, ?)";
        ASSERT_TRUE(SQL_SUCCEEDED(Prepare(insert).m_rc));
        m_key = ++key;
        m_atExecution = SQL_LEN_DATA_AT_EXEC(0);
        SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &m_key, 0, nullptr);
        SQLBindParameter(m_statement, 2, SQL_PARAM_INPUT, c.m_cType, c.m_sqlType, kPieces, 0,
                         reinterpret_cast<SQLPOINTER>(2), 0, &m_atExecution);
        ASSERT_EQ(SQL_NEED_DATA, SQLExecute(m_statement));
        SQLPOINTER token = nullptr;
        ASSERT_EQ(SQL_NEED_DATA, SQLParamData(m_statement, &token));
        const size_t before = BytesInUse();
        char byte = 'a';
        for (size_t i = 0; i < kPieces; ++i)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLPutData(m_statement, &byte, 1));
        }
        const size_t grown = BytesInUse() - std::min(before, BytesInUse());
        EXPECT_LT(grown, 16 * kPieces) << grown << " bytes for " << kPieces << " pieces";
        ASSERT_TRUE(SQL_SUCCEEDED(SQLParamData(m_statement, &token)))
            << SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement).m_message;
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        const std::string sql =
            std::string("SELECT ") + c.m_column + " FROM ONEBYTE WHERE K = " + std::to_string(key);
        SQLFreeStmt(m_statement, SQL_CLOSE);
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(m_statement)));
        std::string stored(kPieces + 1, '\0');
        SQLLEN length = 0;
        SQLGetData(m_statement, 1, SQL_C_BINARY, &stored[0], static_cast<SQLLEN>(stored.size()), &length);
        EXPECT_EQ(static_cast<SQLLEN>(kPieces), length);
        EXPECT_EQ(std::string(kPieces, byte), stored.substr(0, kPieces));
        SQLFreeStmt(m_statement, SQL_CLOSE);
    }
}

} // namespace
