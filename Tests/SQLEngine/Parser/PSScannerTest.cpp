/*
 * Feeds short SQL texts to the scanner through the lexer and checks the tokens, their text and
 * their columns. The fixture turns a scan into one string, so a case is a text and its expected
 * rendering, and a mismatch shows the whole token sequence at once. Later tests call the scan
 * function directly, because they need the raw text pointers after the scan or the lexer's own
 * record of input and tokens. In each of these paths the lexer gets its text, builder and checker
 * before the first token is asked for.
 */
#include "FakeParserConnection.h"
#include "ParserTestUtils.h"

#include "PSSqlGrammar.hpp"
#include "SQLEngine/Parser/PSLexer.h"
#include "SQLEngine/Parser/PSLimitChecker.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Declared by hand in the global namespace, outside Varav. Parameter types are part of a C++
// linkage name, so this line has to change together with the function's definition.
int PSScanToken(YYSTYPE* out_value, YYLTYPE* out_location, void* in_scanner);

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

std::string TokenName(int in_token)
{
    // A token missing from this map still renders, either as a quoted character or as its number,
    // so a new entry only makes expected strings easier to read.
    static const std::map<int, std::string> NAMES = {
        {T_INVALID_CHAR, "INVALID"},
        {T_SELECT, "SELECT"},
        {T_IDENTIFIER, "ID"},
        {T_QIDENTIFIER, "QID"},
        {T_DATATYPE, "DATATYPE"},
        {T_TSIDATATYPE, "TSI"},
        {T_USINT_LIT, "USINT"},
        {T_DECNUM_LIT, "DEC"},
        {T_APPROX_NUM_LIT, "APPROX"},
        {T_CHAR_STR_LIT, "CHAR"},
        {T_NOTLIKE, "NOTLIKE"},
        {T_SVBEGIN, "SVBEGIN"},
        {T_SVEND, "SVEND"},
        {T_LT, "LT"},
        {T_GT, "GT"},
        {T_LE, "LE"},
        {T_GE, "GE"},
        {T_EQ, "EQ"},
        {T_NE, "NE"},
        {T_CONCAT, "CONCAT"},
        {T_DATE, "DATE"},
        {T_USER, "USER"},
        {T_YEAR, "YEAR"},
        {T_FROM, "FROM"},
        {T_NOT, "NOT"},
        {T_LIKE, "LIKE"},
        {T_COUNT, "COUNT"},
    };
    std::map<int, std::string>::const_iterator found = NAMES.find(in_token);
    if (NAMES.end() != found)
    {
        return found->second;
    }
    // Single-character tokens are their own character code, so 43 renders as '+'. Codes from 128
    // up that are not in the map come out as decimal numbers.
    if ((in_token > 0) && (in_token < 128))
    {
        return std::string("'") + static_cast<char>(in_token) + "'";
    }
    return std::to_string(in_token);
}

// Decides whether Scan reads value.text. A token that returns false prints its name alone, so
// SELECT shows no spelling while Year shows as YEAR(Year).
bool CarriesText(int in_token)
{
    switch (in_token)
    {
    case T_IDENTIFIER:
    case T_QIDENTIFIER:
    case T_DATATYPE:
    case T_TSIDATATYPE:
    case T_USINT_LIT:
    case T_DECNUM_LIT:
    case T_APPROX_NUM_LIT:
    case T_CHAR_STR_LIT:
    case T_DATE:
    case T_USER:
    case T_YEAR:
    case T_COUNT:
        return true;
    default:
        return false;
    }
}

class PSScannerTest : public ::testing::Test
{
protected:
    // The tokens of a text: NAME(text)@last column, separated by blanks; the end of the input
    // shows as END for 0 and STOP for -2.
    std::string Scan(const std::string& in_text, bool in_parseEscapes = true)
    {
        // The lexer receives the addresses of the checker and the builder, so it is declared last:
        // locals are destroyed in reverse order and it goes first.
        PSLimitChecker checker(&m_connection, in_parseEscapes, false);
        PSParseTreeBuilder builder(&checker, Support::varav_wstring("x"));
        PSLexer lexer;
        lexer.SetStringToParse(in_text, &builder, &checker);
        YYLTYPE location = {1, 1, 1, 1};
        std::string result;
        // The bound keeps a scanner that never reports the end from hanging the test. The result
        // then has neither END nor STOP and matches no expected string.
        for (int i = 0; i < 100; ++i)
        {
            YYSTYPE value;
            // Cleared before each call, so a token that should carry text but sets none prints as
            // "null" instead of reading an indeterminate pointer.
            value.text = nullptr;
            const int token = PSScanToken(&value, &location, lexer.GetScanner());
            if (token <= 0)
            {
                result += (0 == token) ? "END" : "STOP";
                break;
            }
            result += TokenName(token);
            if (CarriesText(token))
            {
                result += "(" + std::string(value.text ? value.text : "null") + ")";
            }
            result += "@" + std::to_string(location.last_column) + " ";
            // The line stays 1 even after a line feed, which counts as one more column: 'x\ny'
            // starting at column 7 ends at 12.
            EXPECT_EQ(1, location.first_line);
            EXPECT_EQ(1, location.last_line);
        }
        return result;
    }

    // GoogleTest builds a new fixture for each test, so an identifier limit set on this connection
    // does not reach the other tests.
    FakeParserConnection m_connection;
};

// The pairs of neighbouring inputs mark where a rule flips. 9223372036854775807 is USINT and the
// next integer is DEC, yet length counts too: the value 1 written with 20 digits is DEC and with
// 19 digits USINT.
struct ScanCase
{
    // A std::string rather than a character pointer, because some cases hold a zero byte and give
    // their length explicitly.
    std::string m_text;
    std::string m_tokens;
};

// clang-format off
const ScanCase kScanCases[] = {
    {"select SELECT Select1", "SELECT@7 SELECT@14 ID(Select1)@22 END"},
    {"sql_integer SQL_INTEGER1", "DATATYPE(SQL_INTEGER)@12 ID(SQL_INTEGER1)@25 END"},
    {"sql_tsi_week", "TSI(sql_tsi_week)@13 END"},
    {"9223372036854775807 9223372036854775808", "USINT(9223372036854775807)@20 DEC(9223372036854775808)@40 END"},
    {"00000000000000000001 0000000000000000001",
     "DEC(00000000000000000001)@21 USINT(0000000000000000001)@41 END"},
    {"1. .5 1.E5 1e+5 1e+", "DEC(1.)@3 DEC(.5)@6 APPROX(1.E5)@11 APPROX(1e+5)@16 INVALID@19 '+'@20 END"},
    {"12ab 1.2.3 .E5", "INVALID@5 DEC(1.2)@9 DEC(.3)@11 '.'@13 ID(E5)@15 END"},
    // A number that runs into letters is one invalid token, whatever the letters.
    {"0xDEADBEEF 0x", "INVALID@11 INVALID@14 END"},
    {"1E5X 1.5E 1.5e-3a .5x 1_0 1AND 2\xC3\xA9", "INVALID@5 INVALID@10 INVALID@18 INVALID@22 INVALID@26 INVALID@31 "
     "INVALID@35 END"},
    {"1e5 1.5E-3 1 e x1 1(", "APPROX(1e5)@4 APPROX(1.5E-3)@11 USINT(1)@13 ID(e)@15 ID(x1)@18 USINT(1)@20 '('@21 END"},
    {"'it''s' '' 'abc", "CHAR('it's')@8 CHAR('')@11 INVALID@13 ID(abc)@16 END"},
    {"'a''' 'x\ny'", "CHAR('a'')@6 CHAR('x\ny')@12 END"},
    {"[a]]b] \"x\"\"y\" `p``q` \"\"", "QID(a]b)@7 QID(x\"y)@14 QID(p`q)@21 QID()@24 END"},
    {"[a[b]", "'['@2 ID(a)@3 QID(b)@6 END"},
    {"a--(b\nc", "ID(a)@2 ID(c)@3 END"},
    {"a --(* x *)-- b", "ID(a)@2 SVBEGIN@7 ID(x)@9 SVEND@14 ID(b)@16 END"},
    {"a/*x*/b", "ID(a)@2 ID(b)@3 END"},
    {"a/* * ** \n */b", "ID(a)@2 ID(b)@3 END"},
    {"a -- x\nb ## y", "ID(a)@2 ID(b)@4 END"},
    {"NOT\t\nlike NOTLIKE NOT LIKEX", "NOTLIKE@10 ID(NOTLIKE)@18 NOTLIKE@27 ID(X)@28 END"},
    {"; : ! # | $ % & @ ^ ~ \x7f \x01 '", "INVALID@2 INVALID@4 INVALID@6 INVALID@8 INVALID@10 INVALID@12 INVALID@14 "
                                         "INVALID@16 INVALID@18 INVALID@20 INVALID@22 INVALID@24 INVALID@26 INVALID@28 "
                                         "END"},
    {"<> != <= >= < > = ||", "NE@3 NE@6 LE@9 GE@12 LT@14 GT@16 EQ@18 CONCAT@21 END"},
    {"{}(),?*+-/.\\]\" [", "'{'@2 '}'@3 '('@4 ')'@5 ','@6 '?'@7 '*'@8 '+'@9 '-'@10 '/'@11 '.'@12 '\\'@13 "
                          "']'@14 '\"'@15 '['@17 END"},
    {"[]", "QID()@3 END"},
    {"date Year user count", "DATE(date)@5 YEAR(Year)@10 USER(user)@15 COUNT(count)@21 END"},
    {"\xC3\xA9t\xC3\xA9 _x", "ID(\xC3\xA9t\xC3\xA9)@6 ID(_x)@9 END"},
    // 0x8D is a blank and a name byte: alone it is a name, with another blank white space.
    {"\x8D\x8D", "ID(\x8D\x8D)@3 END"},
    {"\x8D\x8D a\x8D\x8D b", "ID(a\x8D\x8D)@7 ID(b)@9 END"},
    // A zero byte is an invalid character and the scan goes on past it.
    {std::string("a\0b", 3), "ID(a)@2 INVALID@3 ID(b)@4 END"},
    {std::string("'a\0b' c", 7), "INVALID@4 ID(b)@5 INVALID@6 ID(c)@8 END"},
    // A block comment that never ends is an error at the end of the text.
    {"a /* x", "ID(a)@2 INVALID@7 END"},
};

// clang-format on

TEST_F(PSScannerTest, TokensTextsAndPositions)
{
    for (const ScanCase& c : kScanCases)
    {
        SCOPED_TRACE(c.m_text);
        EXPECT_EQ(c.m_tokens, Scan(c.m_text));
    }
}

TEST_F(PSScannerTest, EscapeBracketsEndTheInputWhenEscapesAreOff)
{
    // With escapes off an opening bracket yields a negative code instead of a token, so the scan
    // stops there and nothing after it is reported.
    EXPECT_EQ("ID(a)@2 STOP", Scan("a {fn x}", false));
    EXPECT_EQ("ID(a)@2 STOP", Scan("a --(* x *)--", false));
    // Closing brackets are still returned as ordinary tokens with escapes off; only the opening
    // ones stop the scan.
    EXPECT_EQ("'}'@2 SVEND@7 END", Scan("} *)--", false));
}

TEST_F(PSScannerTest, NameAndNumberCopiesHoldTheWholeToken)
{
    // Three characters in six bytes pass a limit of three characters; the copy is not cut to
    // the limit plus one byte.
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_IDENTIFIER_LEN, 3);
    // The limit counts characters while the column counts bytes, hence three letters allowed and
    // an end at 7.
    EXPECT_EQ("ID(\xC3\xA9\xC3\xA9\xC3\xA9)@7 END", Scan("\xC3\xA9\xC3\xA9\xC3\xA9"));
    const std::string longNumber(3000, '7');
    EXPECT_EQ("DEC(" + longNumber + ")@3001 END", Scan(longNumber));
    // The suffix .5E1 adds four characters to the 3000 digits, so the end moves from 3001 to 3005.
    EXPECT_EQ("APPROX(" + longNumber + ".5E1)@3005 END", Scan(longNumber + ".5E1"));
}

TEST_F(PSScannerTest, TokenCopiesStayWholeUntilTheParseEnds)
{
    // Many short copies, long ones between them and names of the longest allowed length: every
    // copy still reads as its token once the whole text is scanned.
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_IDENTIFIER_LEN, 300);
    std::vector<std::string> expected;
    std::string text;
    for (int i = 0; i < 3000; ++i)
    {
        std::string token;
        switch (i % 7)
        {
        case 0:
            token = std::to_string(i);
            break;
        case 1:
            token = "name" + std::to_string(i);
            break;
        case 2:
            // Lengths run from 250 to 299, under the limit of 300 set above, so these long names
            // scan as identifiers; i = 2 gives 252 characters.
            token = std::string(250 + (i % 50), 'x');
            break;
        case 3:
            // The quotes belong to the expected text, since the copy of a literal keeps them.
            token = "'" + std::string(100 + (i % 900), 'q') + "'";
            break;
        case 4:
            token = std::to_string(i) + "." + std::string(i % 600, '5');
            break;
        case 5:
            token = "sElEcT";
            break;
        default:
            token = "Year";
            break;
        }
        text += token + " ";
        expected.push_back(token);
    }
    PSLimitChecker checker(&m_connection, true, false);
    PSParseTreeBuilder builder(&checker, Support::varav_wstring("x"));
    PSLexer lexer;
    lexer.SetStringToParse(text, &builder, &checker);
    YYLTYPE location = {1, 1, 1, 1};
    // Holds only the pointers the scanner handed out. Their text is read after the loop, so
    // storage reused or moved by a later token would show up as a wrong string. Lexer, builder and
    // checker stay in scope until then.
    std::vector<std::pair<int, const char*>> scanned;
    for (;;)
    {
        YYSTYPE value;
        value.text = nullptr;
        const int token = PSScanToken(&value, &location, lexer.GetScanner());
        if (token <= 0)
        {
            break;
        }
        scanned.emplace_back(token, value.text);
    }
    // Must be an ASSERT: the loop below indexes both vectors with the same i, and a scan that
    // stopped early would leave the second one short.
    ASSERT_EQ(expected.size(), scanned.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        // SELECT is not expected to carry text, so its pointer is ignored and only its place in
        // the sequence is checked.
        if (T_SELECT == scanned[i].first)
        {
            EXPECT_EQ("sElEcT", expected[i]);
            continue;
        }
        // Ends the test on a null pointer, because building a std::string from one is undefined.
        ASSERT_NE(nullptr, scanned[i].second);
        EXPECT_EQ(expected[i], std::string(scanned[i].second));
    }
}

TEST_F(PSScannerTest, ScannerErrors)
{
    struct Case
    {
        const char* m_text;
        const char* m_key;
        std::vector<std::string> m_params;
    };
    const Case cases[] = {
        {"SQL_TEXT", "InvalidSqlDataTypeSpecified", {"SQL_TEXT"}},
        {"SQL_", "InvalidSqlDataTypeSpecified", {"SQL_"}},
        {"sql_tsi_days", "InvalidSqlDataTypeSpecified", {"sql_tsi_days"}},
        {"SQL_\xC3\xA9", "InvalidSqlDataTypeSpecified", {"SQL_\xC3\xA9"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_text);
        // The scan's result is dropped, as only the error matters. Its parameter must repeat the
        // word as written, so sql_tsi_days stays in lower case and the two-byte letter stays
        // whole.
        ParserError error = CatchParserError([&] { Scan(c.m_text); });
        EXPECT_EQ("42000", error.m_sqlState);
        EXPECT_EQ(c.m_key, error.m_key);
        EXPECT_EQ(c.m_params, error.m_params);
    }
}

TEST_F(PSScannerTest, LexerKeepsTheInputAndTheLastToken)
{
    PSLimitChecker checker(&m_connection, true, false);
    PSParseTreeBuilder builder(&checker, Support::varav_wstring("x"));
    PSLexer lexer;
    // Asking for the last token before any text is set has to give an empty string.
    EXPECT_EQ("", lexer.GetLastTokenFlexed());
    lexer.SetStringToParse("ab  cd ef", &builder, &checker);
    YYLTYPE location = {1, 1, 1, 1};
    YYSTYPE value;
    PSScanToken(&value, &location, lexer.GetScanner());
    PSScanToken(&value, &location, lexer.GetScanner());
    EXPECT_EQ("cd", lexer.GetLastTokenFlexed());
    // The tokens read so far are a slice of the input up to the end of the last one, so both
    // blanks between ab and cd are kept and " ef" is absent.
    EXPECT_EQ("ab  cd", lexer.GetTokens());
    EXPECT_EQ("ab  cd ef", lexer.GetInput());
    // Each release runs twice and the lexer's destructor follows, so releasing must cope with
    // nothing being left to free.
    lexer.FreeBuffer();
    lexer.FreeBuffer();
    lexer.FreeScanner();
    lexer.FreeScanner();
}

} // namespace
} // namespace Tests
} // namespace Varav
