// Server cell values as the columns' types hold them: every integer type, signed and unsigned,
// at and past its bounds, from integers, doubles and decimal text; the words for the special
// doubles; the UTF-8 check; and text kept whole, NULs included.
#include "Vidovev/POAvaticaCellValue.h"

#include "IntegerCellText.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Vidovev::POAvaticaCellValue;

namespace
{

// A value of an SQL type, owning its metadata.
struct Cell
{
    // Members are initialized in the order they are declared, not the order listed here, so
    // metadata exists by the time its raw pointer is handed to the factory that makes data.
    Cell(int16_t in_sqlType, bool in_isUnsigned)
        : metadata(Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
              in_sqlType, in_isUnsigned)),
          data(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()))
    {
    }
    // Keep metadata declared before data. The constructor needs it first, and destruction runs in
    // reverse, so the value goes away while the metadata it was created from still exists.
    AutoPtr<SqlTypeMetadata> metadata;
    AutoPtr<SqlData> data;
};

// A store that has been chosen but not yet run. A table row holds the call with its argument
// already bound, and the test runs it inside its try block, so a refusal is thrown where it can be
// caught and not while the table is being built.
typedef std::function<void(SqlData&)> Store;

// Goes through the signed entry point whatever the column's type, so a row can also offer a
// negative number to an unsigned column. The argument is captured by copy because the closure
// outlives this call. The trailing 0 is the column index, which messages show as 1.
Store Signed(int64_t in_value)
{
    return [in_value](SqlData& io_data) { POAvaticaCellValue::StoreInteger(io_data, in_value, 0); };
}

// Reaches the values above INT64_MAX that Signed cannot carry, such as UINT64_MAX for a BIGINT
// column.
Store Unsigned(uint64_t in_value)
{
    return [in_value](SqlData& io_data) { POAvaticaCellValue::StoreUnsignedInteger(io_data, in_value, 0); };
}

// The double is passed on unconverted, so the check for a fraction, a NaN or a value past the
// type's bounds is left to the code under test.
Store Double(double in_value)
{
    return [in_value](SqlData& io_data) { POAvaticaCellValue::StoreIntegralDouble(io_data, in_value, 0); };
}

// Captures the pointer and not the characters, so the text must outlive the closure; the rows pass
// string literals, which do. StoreIntegerText answers true when the text is a number it has
// stored. A number that does not fit throws before the expectation is evaluated, so refused rows
// go straight to the test's catch block.
Store Text(const char* in_text)
{
    return [in_text](SqlData& io_data)
    { EXPECT_TRUE(POAvaticaCellValue::StoreIntegerText(io_data, in_text, 0)); };
}

// A null pointer can stand for a refusal because no row expects a null text. Both sides of the
// checks against it are plain char pointers, so they compare addresses and not characters.
const char* const REFUSED = nullptr;

} // namespace

// Each row stores one number in a fresh cell and must end in one of two ways: the cell reads back
// as the expected decimal text, or the store throws the out-of-range error. A store that wraps or
// truncates takes the first way with the wrong text, or with a row marked REFUSED, and fails in
// both cases.
TEST(POAvaticaCellValueTest, IntegersOutsideTheirTypeAreRefusedNeverCut)
{
    struct Case
    {
        const char* what;
        int16_t sqlType;
        bool isUnsigned;
        Store store;
        const char* expected; // REFUSED: 22003
    };
    // Equals 1099511697776. Its low 32 bits are 70000, its low 16 bits 4464 and its low 8 bits
    // 112, each of which fits the signed type of that width. A narrowing cast before the range
    // check would therefore store a plausible number instead of refusing this one.
    const int64_t BEYOND_32_BITS = (int64_t(1) << 40) + 70000;
    // Neither this nor infinity has an integer value, and converting either to an integer type is
    // undefined in C++, so both have to be refused before any cast.
    const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
    const double INFINITE = std::numeric_limits<double>::infinity();
    // Bounds are paired with their nearest neighbour outside the type. For doubles near 2^64 the
    // neighbours are far apart: 18446744073709549568 is 2^64 - 2048, the largest double below
    // 2^64. The text rows hold numbers a detour through double would change: 9007199254740993 is
    // 2^53 + 1 and would round to 9007199254740992, while 1e-400 would underflow to 0 and pass as
    // an integer.
    const Case kCases[] = {
        {"tinyint max", SQL_TINYINT, false, Signed(127), "127"},
        {"tinyint min", SQL_TINYINT, false, Signed(-128), "-128"},
        {"tinyint max + 1", SQL_TINYINT, false, Signed(128), REFUSED},
        {"tinyint min - 1", SQL_TINYINT, false, Signed(-129), REFUSED},
        {"tinyint 2^40 + 70000", SQL_TINYINT, false, Signed(BEYOND_32_BITS), REFUSED},
        {"unsigned tinyint max", SQL_TINYINT, true, Signed(255), "255"},
        {"unsigned tinyint max + 1", SQL_TINYINT, true, Unsigned(256), REFUSED},
        {"unsigned tinyint -1", SQL_TINYINT, true, Signed(-1), REFUSED},
        {"smallint max", SQL_SMALLINT, false, Signed(32767), "32767"},
        {"smallint min", SQL_SMALLINT, false, Signed(-32768), "-32768"},
        {"smallint 70000", SQL_SMALLINT, false, Signed(70000), REFUSED},
        {"smallint min - 1", SQL_SMALLINT, false, Signed(-32769), REFUSED},
        {"unsigned smallint max", SQL_SMALLINT, true, Signed(65535), "65535"},
        {"unsigned smallint max + 1", SQL_SMALLINT, true, Signed(65536), REFUSED},
        {"unsigned smallint -1", SQL_SMALLINT, true, Signed(-1), REFUSED},
        {"integer max", SQL_INTEGER, false, Signed(2147483647), "2147483647"},
        {"integer min", SQL_INTEGER, false, Signed(-2147483647 - 1), "-2147483648"},
        {"integer max + 1", SQL_INTEGER, false, Signed(2147483648LL), REFUSED},
        {"integer 2^40 + 70000", SQL_INTEGER, false, Signed(BEYOND_32_BITS), REFUSED},
        {"integer -(2^40 + 70000)", SQL_INTEGER, false, Signed(-BEYOND_32_BITS), REFUSED},
        {"unsigned int max", SQL_INTEGER, true, Unsigned(4294967295u), "4294967295"},
        {"unsigned int max + 1", SQL_INTEGER, true, Signed(4294967296LL), REFUSED},
        {"unsigned int -1", SQL_INTEGER, true, Signed(-1), REFUSED},
        {"unsigned int int64 min", SQL_INTEGER, true, Signed(INT64_MIN), REFUSED},
        {"bigint min", SQL_BIGINT, false, Signed(INT64_MIN), "-9223372036854775808"},
        {"bigint max", SQL_BIGINT, false, Unsigned(INT64_MAX), "9223372036854775807"},
        {"bigint max + 1", SQL_BIGINT, false, Unsigned(uint64_t(INT64_MAX) + 1), REFUSED},
        {"bigint 2^64 - 1", SQL_BIGINT, false, Unsigned(UINT64_MAX), REFUSED},
        {"unsigned long max", SQL_BIGINT, true, Unsigned(UINT64_MAX), "18446744073709551615"},
        {"unsigned long -1", SQL_BIGINT, true, Signed(-1), REFUSED},
        {"unsigned long 0", SQL_BIGINT, true, Signed(0), "0"},
        // Doubles hold an integer when they have no fraction.
        {"double 2", SQL_BIGINT, false, Double(2.0), "2"},
        {"double -0", SQL_INTEGER, false, Double(-0.0), "0"},
        {"double 1.5", SQL_BIGINT, false, Double(1.5), REFUSED},
        {"double -128", SQL_TINYINT, false, Double(-128.0), "-128"},
        {"double 2^31", SQL_INTEGER, false, Double(2147483648.0), REFUSED},
        {"double -2^63", SQL_BIGINT, false, Double(-9223372036854775808.0), "-9223372036854775808"},
        {"double 2^63", SQL_BIGINT, false, Double(9223372036854775808.0), REFUSED},
        {"double below 2^64", SQL_BIGINT, true, Double(18446744073709549568.0), "18446744073709549568"},
        {"double 2^64", SQL_BIGINT, true, Double(18446744073709551616.0), REFUSED},
        {"double -1 unsigned", SQL_BIGINT, true, Double(-1.0), REFUSED},
        {"double NaN", SQL_BIGINT, false, Double(NAN_VALUE), REFUSED},
        {"double infinity", SQL_BIGINT, false, Double(INFINITE), REFUSED},
        {"double 1e300", SQL_BIGINT, false, Double(1e300), REFUSED},
        // Decimal text is read exactly, however the integer is written.
        {"text 1e3", SQL_BIGINT, false, Text("1e3"), "1000"},
        {"text 1E+2", SQL_SMALLINT, false, Text("1E+2"), "100"},
        {"text 2.0", SQL_INTEGER, false, Text("2.0"), "2"},
        {"text -0.5e1", SQL_INTEGER, false, Text("-0.5e1"), "-5"},
        {"text 2^53 + 1", SQL_BIGINT, false, Text("9007199254740993.0"), "9007199254740993"},
        {"text 1.5", SQL_BIGINT, false, Text("1.5"), REFUSED},
        {"text 1e-400", SQL_BIGINT, false, Text("1e-400"), REFUSED},
        {"text 1e-22", SQL_BIGINT, false, Text("0.0000000000000000000001"), REFUSED},
        {"text 2^63", SQL_BIGINT, false, Text("9223372036854775808"), REFUSED},
        {"text 2^64 - 1 unsigned", SQL_BIGINT, true, Text("18446744073709551615"), "18446744073709551615"},
        {"text 2^64", SQL_BIGINT, true, Text("18446744073709551616"), REFUSED},
        {"text 1e20", SQL_BIGINT, true, Text("1e20"), REFUSED},
        {"text -1 unsigned", SQL_TINYINT, true, Text("-1"), REFUSED},
        {"text 2^40 + 70000", SQL_INTEGER, false, Text("1099511697776.0"), REFUSED},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // A new cell for each row, so that a store which writes nothing cannot pass on the value
        // of the row before.
        Cell cell(c.sqlType, c.isUnsigned);
        try
        {
            c.store(*cell.data);
            // Reaching this line means the store did not throw. ASSERT and not EXPECT, because it
            // leaves the test here for a row that should have been refused and so keeps the null
            // pointer out of the text comparison that follows.
            ASSERT_NE(REFUSED, c.expected);
            EXPECT_EQ(c.expected, VaravTest::IntegerCellText(*cell.data));
        }
        catch (const ErrorException& e)
        {
            // Fails a row that expected a value but was refused. The key and the state are checked
            // too, so an unrelated ErrorException does not count as a range refusal; 22003 is the
            // SQLSTATE for a numeric value out of range.
            EXPECT_EQ(REFUSED, c.expected);
            EXPECT_EQ("POCellValueOutOfRange", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_STREQ("22003", Varav::Support::SQLState(e.GetStateKey()).c_str());
        }
    }
}

TEST(POAvaticaCellValueTest, TheRefusalNamesColumnValueAndType)
{
    struct Case
    {
        int16_t sqlType;
        bool isUnsigned;
        Store store;
        // The expected message parameters in order: the column counted from 1, the value as
        // quoted, and the name of the type, which has an UNSIGNED_ prefix for unsigned columns.
        std::vector<std::string> params;
    };
    // The rows cover the signed, unsigned, double and text entry points, since each has to quote
    // its own kind of value; the double 256 is quoted without a fraction. The last row's text is
    // 63 characters long, a 1, sixty zeros and ".5", and is quoted as its first 40 characters
    // followed by three dots.
    const Case kCases[] = {
        {SQL_INTEGER, false, Signed((int64_t(1) << 40) + 70000), {"1", "1099511697776", "INTEGER"}},
        {SQL_INTEGER, true, Signed(-1), {"1", "-1", "UNSIGNED_INT"}},
        {SQL_TINYINT, true, Double(256), {"1", "256", "UNSIGNED_TINYINT"}},
        {SQL_BIGINT, false, Unsigned(UINT64_MAX), {"1", "18446744073709551615", "BIGINT"}},
        // A long number is quoted by its start.
        {SQL_BIGINT,
         false,
         [](SqlData& io_data)
         { POAvaticaCellValue::StoreIntegerText(io_data, "1" + std::string(60, '0') + ".5", 0); },
         {"1", "1" + std::string(39, '0') + "...", "BIGINT"}},
    };
    for (const Case& c : kCases)
    {
        // The quoted value serves as the row's label, since these cases have no description of
        // their own.
        SCOPED_TRACE(c.params[1]);
        Cell cell(c.sqlType, c.isUnsigned);
        try
        {
            c.store(*cell.data);
            // Without this a store that accepted the value would skip the catch block, and the row
            // would pass with nothing checked.
            ADD_FAILURE() << "not refused";
        }
        catch (const ErrorException& e)
        {
            // Copied into plain strings so that one comparison covers the number of parameters,
            // their order and their text.
            std::vector<std::string> params;
            for (const auto& param : e.GetMessageParams())
            {
                params.push_back(param.GetAsUTF8());
            }
            EXPECT_EQ(c.params, params);
        }
    }
    // The column is counted from 1 in the message.
    Cell cell(SQL_SMALLINT, false);
    try
    {
        // 70000 is past the SMALLINT maximum of 32767. Index 6 must come out as column 7, which
        // tells a real offset of one from a constant "1", the column all the rows above expect.
        POAvaticaCellValue::StoreInteger(*cell.data, 70000, 6);
        ADD_FAILURE() << "not refused";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("7", e.GetMessageParams()[0].GetAsUTF8());
    }
}

// Text that is not a number is reported by a false result and not by an exception, unlike a number
// that does not fit. The caller can then choose its own error, and must not take the cell's
// content for a new value.
TEST(POAvaticaCellValueTest, TextThatIsNoNumberIsLeftToTheCaller)
{
    // Near misses for a lenient parser: a number followed by more text, a doubled sign, a
    // hexadecimal prefix, an exponent without digits, and a byte that is not UTF-8.
    for (const char* text : {"", "abc", "1 2", "--1", "0x10", "1e", "\xff"})
    {
        SCOPED_TRACE(text);
        Cell cell(SQL_INTEGER, false);
        // A marker that shows whether the store touched the buffer. It is an int32_t to match the
        // width of an SQL_INTEGER value.
        const int32_t before = 42;
        memcpy(cell.data->GetBuffer(), &before, sizeof(before));
        EXPECT_FALSE(POAvaticaCellValue::StoreIntegerText(*cell.data, text, 0));
        EXPECT_EQ("42", VaravTest::IntegerCellText(*cell.data));
    }
}

// The server's text is quoted with its control characters (C0, DEL, C1) and the characters that
// change how the text around them shows (bidirectional overrides, zero-width characters, line and
// paragraph separators) written as the bytes they are, so that none reaches the application's
// message as it was sent; other characters, and text that is not UTF-8, as elsewhere.
TEST(POAvaticaCellValueTest, TextThatIsNoDecimalIsQuotedWithItsControlsEscaped)
{
    struct Case
    {
        // A std::string and not a char pointer, so that the row with a NUL inside keeps its full
        // length.
        std::string text;
        const char* quoted;
    };
    // Some rows use octal escapes because a hexadecimal escape takes in every hex digit after it:
    // the "def" after the override would become part of the last byte. An octal escape ends after
    // three digits, so \0002 is a NUL followed by the character 2. The override U+202E is the
    // UTF-8 bytes E2 80 AE, and the quoted text shows each of the three as a backslash, an x and
    // two uppercase digits.
    const Case kCases[] = {
        {"bee", "bee"},
        {"\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        {std::string("1\0002", 3), "1\\x002"},
        {"\x07ring", "\\x07ring"},
        {"one\r\ntwo", "one\\x0D\\x0Atwo"},
        {"\x7f\xc2\x85", "\\x7F\\xC2\\x85"},
        {"abc\342\200\256def", "abc\\xE2\\x80\\xAEdef"},
        {"\xe2\x80\x8b\xe2\x80\xa8", "\\xE2\\x80\\x8B\\xE2\\x80\\xA8"},
        {"caf\xc3\xa9 \xf0\x9f\x90\x9d", "caf\xc3\xa9 \xf0\x9f\x90\x9d"},
        {"\3771", "\\xFF1"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.quoted);
        Cell cell(SQL_DECIMAL, false);
        try
        {
            // Unlike StoreIntegerText, this one throws for text that is not a number, so the
            // refusal itself carries the quoted text.
            POAvaticaCellValue::StoreDecimalText(*cell.data, c.text, 0);
            ADD_FAILURE() << "not refused";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("ZOVNumericStringError", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_STREQ("HY000", Varav::Support::SQLState(e.GetStateKey()).c_str());
            // ASSERT, because the next line indexes the first parameter. The quoted text is the
            // sole parameter here; there is no column or type name as in the range refusal.
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ(c.quoted, e.GetMessageParams()[0].GetAsUTF8());
        }
    }
}

TEST(POAvaticaCellValueTest, OnlyTheExactWordsNameTheSpecialDoubles)
{
    struct Case
    {
        const char* text;
        bool isWord;
        // Compared just for rows where isWord is true; the other rows check that the output was
        // left alone.
        double value;
    };
    const double INFINITE = std::numeric_limits<double>::infinity();
    const Case kCases[] = {
        {"NaN", true, std::numeric_limits<double>::quiet_NaN()},
        {"Infinity", true, INFINITE},
        {"-Infinity", true, -INFINITE},
        {"nan", false, 0},
        {"NAN", false, 0},
        {"-NaN", false, 0},
        {"inf", false, 0},
        {"INFINITY", false, 0},
        {"+Infinity", false, 0},
        {"Infinity ", false, 0},
        {" NaN", false, 0},
        {"Infinit", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // A marker no word stands for, so a changed value after a false answer shows up.
        double value = 7;
        EXPECT_EQ(c.isWord, POAvaticaCellValue::ReadSpecialDouble(c.text, strlen(c.text), value));
        if (!c.isWord)
        {
            EXPECT_EQ(7, value);
        }
        else if (std::isnan(c.value))
        {
            // A NaN compares unequal even to itself, so an equality check would fail on the right
            // answer.
            EXPECT_TRUE(std::isnan(value));
        }
        else
        {
            EXPECT_EQ(c.value, value);
        }
    }
    // A NUL inside the text is part of it.
    double value = 0;
    // The length of 4 takes in the NUL after the word. A comparison that stopped at the NUL would
    // see "NaN" and accept it.
    EXPECT_FALSE(POAvaticaCellValue::ReadSpecialDouble("NaN\0", 4, value));
}

TEST(POAvaticaCellValueTest, WellFormedUTF8)
{
    struct Case
    {
        std::string bytes;
        // Well formed means the shortest encoding of a code point up to U+10FFFF that is not a
        // surrogate. C0 AF, for instance, carries the bits of 0x2F, which has a one-byte form, so
        // it is refused although its lead and continuation bits look right.
        bool isWellFormed;
    };
    const Case kCases[] = {
        {"", true},
        {"abc", true},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", true}, // 日本語
        {std::string("A\0B", 3), true},
        {"\xf0\x9f\x98\x80", true},     // U+1F600
        {"\xf4\x8f\xbf\xbf", true},     // U+10FFFF
        {"\xff\xfe", false},            // no UTF-8 byte
        {"\xc0\xaf", false},            // "/" in two bytes
        {"\xe0\x80\xaf", false},        // "/" in three bytes
        {"\xed\xa0\x80", false},        // a surrogate
        {"\xf4\x90\x80\x80", false},    // past U+10FFFF
        {"\xe6\x97", false},            // cut short
        {"\x80", false},                // a continuation byte alone
        {"a\xe6\x97\xa5\xe6\x9c", false},
    };
    for (const Case& c : kCases)
    {
        // PrintToString escapes the bytes, which may be NULs or broken UTF-8, so the trace stays
        // readable.
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(c.isWellFormed, POAvaticaCellValue::IsWellFormedText(c.bytes.data(), c.bytes.size()));
    }
}

TEST(POAvaticaCellValueTest, TextKeepsEveryByteAndFixedColumnsArePadded)
{
    struct Case
    {
        const char* what;
        int16_t sqlType;
        std::string text;
        bool isFixed;
        uint32_t columnSize;
        // Counts bytes of the UTF-8 text with its padding, not characters. In the last row the
        // two-byte character is one code unit, so a column of 4 adds 3 blanks and the padded text
        // is 5 bytes; offset 2 with a maximum of 3 yields just the blanks and reaches the end.
        int32_t offset;
        // The most bytes a piece may hold; -1 sets no limit.
        int32_t maxSize;
        std::string expected; // the value's text in UTF-8
        // Whether bytes remain after the piece. "A\0BCD" read from offset 1 for 2 bytes gives the
        // NUL and B, and C and D are still to come.
        bool more;
    };
    // The padding is the column size less the text's UTF-16 code units, and none when the text
    // already fills or exceeds the column. One character of each width makes 1 + 1 + 1 + 2 = 5
    // units, so a column of 7 gets 2 blanks. Text longer than its column is returned whole, never
    // cut.
    const Case kCases[] = {
        {"a NUL inside", SQL_VARCHAR, std::string("A\0B", 3), false, 10, 0, -1, std::string("A\0B", 3),
         false},
        {"a NUL inside, wide", SQL_WVARCHAR, std::string("A\0B", 3), false, 10, 0, -1, std::string("A\0B", 3),
         false},
        {"padded after a NUL, wide", SQL_WCHAR, std::string("\0", 1), true, 3, 0, -1, std::string("\0  ", 3),
         false},
        {"a NUL in a piece", SQL_VARCHAR, std::string("A\0BCD", 5), false, 10, 1, 2, std::string("\0B", 2),
         true},
        {"padded after a NUL", SQL_CHAR, std::string("A\0", 2), true, 4, 0, -1, std::string("A\0  ", 4),
         false},
        {"a fixed column wider than any is not padded", SQL_CHAR, "ab", true, 4000000000u, 0, -1, "ab",
         false},
        {"longer than its fixed column", SQL_CHAR, "abcdef", true, 3, 0, -1, "abcdef", false},
        {"several bytes a character", SQL_WVARCHAR, "\xc3\xa9", false, 3, 0, -1, "\xc3\xa9", false},
        // A column's size counts UTF-16 code units, however many bytes of UTF-8 each character
        // takes: one for a character of the basic plane, two for one beyond it.
        {"two bytes padded to characters", SQL_CHAR, "\xc3\xa9", true, 5, 0, -1, "\xc3\xa9    ", false},
        {"three bytes padded to characters", SQL_CHAR, "\xe6\x97\xa5\xe6\x9c\xac", true, 5, 0, -1,
         "\xe6\x97\xa5\xe6\x9c\xac   ", false},
        {"four bytes fill two code units", SQL_CHAR, "\xf0\x9f\x98\x80", true, 2, 0, -1, "\xf0\x9f\x98\x80",
         false},
        {"four bytes padded to code units", SQL_CHAR, "\xf0\x9f\x98\x80", true, 3, 0, -1, "\xf0\x9f\x98\x80 ",
         false},
        {"as many characters as the column", SQL_CHAR, "\xe6\x97\xa5\xe6\x9c\xac", true, 2, 0, -1,
         "\xe6\x97\xa5\xe6\x9c\xac", false},
        {"wide, padded to characters", SQL_WCHAR, "\xc3\xa9\xe6\x97\xa5", true, 5, 0, -1,
         "\xc3\xa9\xe6\x97\xa5   ", false},
        {"wide, beyond the basic plane", SQL_WCHAR, "\xf0\x9f\x98\x80", true, 3, 0, -1, "\xf0\x9f\x98\x80 ",
         false},
        {"every width of character in code units", SQL_WCHAR, "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", true,
         7, 0, -1, "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80  ", false},
        {"as many code units as the column, fewer characters", SQL_CHAR,
         std::string("a\xf0\x9f\x98\x80") + "b", true, 4, 0, -1, std::string("a\xf0\x9f\x98\x80") + "b",
         false},
        {"more code units than the column, as many characters", SQL_CHAR,
         std::string("ab\xf0\x9f\x98\x80") + "c", true, 4, 0, -1, std::string("ab\xf0\x9f\x98\x80") + "c",
         false},
        {"padded, read in pieces", SQL_CHAR, "\xc3\xa9", true, 4, 2, 3, "   ", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Cell cell(c.sqlType, false);
        EXPECT_EQ(c.more, POAvaticaCellValue::StoreText(*cell.data, c.text.data(), c.text.size(), c.isFixed,
                                                        c.columnSize, c.offset, c.maxSize));
        // A wide cell is read through varav_wstring and turned back into UTF-8, so both kinds
        // compare with the same expected text. The narrow buffer is taken with its length, since a
        // read up to the first NUL would hide lost bytes.
        const std::string actual =
            cell.metadata->IsWideCharacterType()
                ? Varav::Support::varav_wstring(*cell.data).GetAsUTF8()
                : std::string(static_cast<const char*>(cell.data->GetBuffer()), cell.data->GetLength());
        EXPECT_EQ(c.expected, actual);
    }
}

TEST(POAvaticaCellValueTest, BytesArePiecesFromTheOffset)
{
    // The explicit length is needed because the first byte is a NUL, at which the constructor
    // without a length would stop and leave an empty string.
    const std::string bytes("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);
    struct Case
    {
        const char* what;
        std::string value;
        int32_t offset;
        int32_t maxSize;
        std::string expected;
        // An empty piece does not by itself mean the end: with a maximum of 0 at offset 2 nothing
        // is stored, yet more follows.
        bool more;
    };
    // The answer turns on whether offset plus maximum reaches the size of 10. From 3 with 3 the
    // piece ends at 6 and more follows; from 7 with 3 it ends at exactly 10 and nothing does.
    // Offsets at or past the end give an empty piece and false, not an error.
    const Case kCases[] = {
        {"whole", bytes, 0, -1, bytes, false},
        {"the first part", bytes, 0, 3, bytes.substr(0, 3), true},
        {"a middle part", bytes, 3, 3, bytes.substr(3, 3), true},
        {"the rest, asked for with room to spare", bytes, 9, 3, bytes.substr(9), false},
        {"the rest, asked for exactly", bytes, 7, 3, bytes.substr(7), false},
        {"the rest without a maximum", bytes, 4, -1, bytes.substr(4), false},
        {"no room: more follows", bytes, 2, 0, "", true},
        {"after the end", bytes, 10, 3, "", false},
        {"past the end", bytes, 12, 3, "", false},
        {"an empty value", "", 0, 3, "", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Cell cell(SQL_VARBINARY, false);
        EXPECT_EQ(c.more, POAvaticaCellValue::StoreBytes(*cell.data, c.value.data(), c.value.size(), c.offset,
                                                         c.maxSize));
        // An empty piece, and an empty value too, is still a value and must not read as SQL NULL.
        EXPECT_FALSE(cell.data->IsNull());
        EXPECT_EQ(c.expected,
                  std::string(static_cast<const char*>(cell.data->GetBuffer()), cell.data->GetLength()));
    }
}
