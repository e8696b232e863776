/*
 * Checks the limits that a connection sets for statements: name and literal lengths, statement
 * length, column and table counts, and reserved keywords. Most tests set a property on the
 * fixture's connection, parse through Tree or Error and look at the message key and parameters.
 * Limits with no statement to trigger them here are tested on a PSLimitChecker directly. The
 * checker reads its properties when it is constructed, so a property has to be set before the
 * parse or the checker that should obey it.
 */
#include "ParserTestFixture.h"

#include "SQLEngine/Parser/PSLimitChecker.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// A limit with one statement that just fits and one that goes over it. The pairs also fix what is
// counted: 'abc' has length 5 because its quotes count, and SELECT 1 FROM t has 15 characters, so
// one trailing blank breaks a limit of 15. Counts include subqueries: a, (SELECT b) makes three
// columns against a limit of 2.
struct LimitCase
{
    DSI::DSIConnPropertyKey m_property;
    uint32_t m_limit;
    const char* m_accepted;
    const char* m_refused;
    const char* m_key;
    // The offending text, where the message names one, followed by the limit. The text is as
    // written in the statement but without the quotes of a delimited name; a literal keeps its
    // quotes.
    std::vector<std::string> m_params;
};

// clang-format off
const LimitCase kLimitCases[] = {
    {DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 3, "SELECT * FROM abc", "SELECT * FROM abcd", "MaxTableNameLenExceeded",
     {"abcd", "3"}},
    {DSI::DSI_CONN_MAX_TABLE_NAME_LEN, 3, "SELECT abc.x FROM t", "SELECT abcd.x FROM t", "MaxTableNameLenExceeded",
     {"abcd", "3"}},
    {DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, 2, "SELECT * FROM ab.s.t", "SELECT * FROM abc..t",
     "MaxCatalogNameLenExceeded", {"abc", "2"}},
    {DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, 2, "SELECT ab.s.t.* FROM t", "SELECT abc.s.t.* FROM t",
     "MaxCatalogNameLenExceeded", {"abc", "2"}},
    {DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN, 2, "SELECT * FROM c.ab.t", "SELECT * FROM \"a\xC3\xA9\xC3\xA9\".t",
     "MaxSchemaNameLenExceeded", {"a\xC3\xA9\xC3\xA9", "2"}},
    {DSI::DSI_CONN_MAX_COLUMN_NAME_LEN, 2, "SELECT ab FROM t", "SELECT abc FROM t", "MaxColumnNameLenExceeded",
     {"abc", "2"}},
    {DSI::DSI_CONN_MAX_COLUMN_NAME_LEN, 2, "UPDATE t SET ab = 1", "INSERT INTO t (abc) VALUES (1)",
     "MaxColumnNameLenExceeded", {"abc", "2"}},
    {DSI::DSI_CONN_MAX_PROCEDURE_NAME_LEN, 10, "{call abcdefghij}", "{call abcdefghijk}", "MaxProcedureNameLenExceeded",
     {"abcdefghijk", "10"}},
    {DSI::DSI_CONN_MAX_PROCEDURE_NAME_LEN, 10, "{call s.abcdefghij}", "{call c.s.abcdefghijk(1)}",
     "MaxProcedureNameLenExceeded", {"abcdefghijk", "10"}},
    {DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN, 5, "SELECT 'abc'", "SELECT 'a''bc'", "MaxCharLiteralLenExceeded",
     {"'a''bc'", "5"}},
    {DSI::DSI_CONN_MAX_STATEMENT_LEN, 15, "SELECT 1 FROM t", "SELECT 1 FROM t ", "MaxStatementLenExceeded", {"15"}},
    {DSI::DSI_CONN_MAX_COLUMNS_IN_SELECT, 2, "SELECT a, b FROM t", "SELECT a, (SELECT b) FROM t",
     "MaxColumnsInSelectExceeded", {"2"}},
    {DSI::DSI_CONN_MAX_COLUMNS_IN_ORDER_BY, 1, "SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a, b",
     "MaxColumnsInOrderByExceeded", {"1"}},
    {DSI::DSI_CONN_MAX_COLUMNS_IN_GROUP_BY, 2, "SELECT a FROM t GROUP BY a, b", "SELECT a FROM t GROUP BY a, b, c",
     "MaxColumnsInGroupByExceeded", {"2"}},
    {DSI::DSI_CONN_MAX_TABLES_IN_SELECT, 1, "SELECT * FROM a", "SELECT * FROM a WHERE x IN (SELECT y FROM b)",
     "MaxTablesInSelectExceeded", {"1"}},
};

// clang-format on

class PSLimitCheckerTest : public ParserTest
{
protected:
    void SetLimit(DSI::DSIConnPropertyKey in_key, uint32_t in_limit)
    {
        // The connection stores these properties in two widths, and the setter has to match the
        // property. A new 32-bit limit used in a test needs a case here, or it would be set as 16
        // bits and cut off above 65535.
        switch (in_key)
        {
        case DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN:
        case DSI::DSI_CONN_MAX_STATEMENT_LEN:
        case DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN:
        case DSI::DSI_CONN_MAX_ROW_SIZE:
        case DSI::DSI_CONN_MAX_INDEX_SIZE:
            m_connection.SetUInt32(in_key, in_limit);
            break;
        default:
            m_connection.SetUInt16(in_key, static_cast<uint16_t>(in_limit));
            break;
        }
    }
};

TEST_F(PSLimitCheckerTest, EachLimitRefusesOneMoreThanItAllows)
{
    for (const LimitCase& c : kLimitCases)
    {
        SCOPED_TRACE(c.m_refused);
        SetLimit(c.m_property, c.m_limit);
        EXPECT_NE("ERROR", Tree(c.m_accepted).substr(0, 5)) << Tree(c.m_accepted);
        ParserError error = Error(c.m_refused);
        EXPECT_EQ("42000", error.m_sqlState);
        EXPECT_EQ(c.m_key, error.m_key);
        EXPECT_EQ(c.m_params, error.m_params);
        // The error has to bring as many parameters as MessageParamCount reports for its key.
        EXPECT_EQ(MessageParamCount(c.m_key), static_cast<int>(error.m_params.size()));
        // Skipped limits pass the same statement.
        EXPECT_NE("ERROR", Tree(c.m_refused, true).substr(0, 5));
        // Shows that 0 switches the limit off, and also clears it for the next case, since all
        // cases share one connection.
        SetLimit(c.m_property, 0);
        EXPECT_NE("ERROR", Tree(c.m_refused).substr(0, 5)) << "0 is no limit";
    }
}

TEST_F(PSLimitCheckerTest, IdentifierLengthAppliesEvenWhenLimitsAreSkipped)
{
    // Unlike the limits above, 0 is a real maximum here, so a name of one character is already too
    // long. The statements cover a plain name, a keyword used as a name and two styles of quoting.
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_IDENTIFIER_LEN, 0);
    const char* refused[] = {"SELECT a", "SELECT date", "SELECT \"q\"", "SELECT `q`"};
    for (const char* statement : refused)
    {
        for (bool skip : {false, true})
        {
            SCOPED_TRACE(statement);
            ParserError error = Error(statement, skip);
            EXPECT_EQ("MaxIdentifierLenExceeded", error.m_key);
            ASSERT_EQ(2u, error.m_params.size());
            EXPECT_EQ("0", error.m_params[1]);
            EXPECT_EQ(MessageParamCount(error.m_key), 2);
        }
    }
    // Its length is 0, which does not exceed the maximum of 0.
    EXPECT_NE("ERROR", Tree("SELECT \"\"", true).substr(0, 5)) << "an empty quoted name passes";
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_IDENTIFIER_LEN, 3);
    // Three characters that take six bytes in UTF-8, so counting bytes would refuse them.
    EXPECT_NE("ERROR", Tree("SELECT \xC3\xA9\xC3\xA9\xC3\xA9").substr(0, 5)) << "the limit counts characters";
    EXPECT_EQ("MaxIdentifierLenExceeded", Error("SELECT abcd").m_key);
}

TEST_F(PSLimitCheckerTest, ReservedKeywordsApplyToUnquotedNamesOnly)
{
    // The list is split at the commas and nothing is trimmed, giving Selected, Foo and " Bar" with
    // its blank. The comparison ignores case, so foo matches Foo, but bar does not match the last
    // piece.
    m_connection.SetText(DSI::DSI_CONN_KEYWORDS, "Selected,Foo, Bar");
    ParserError error = Error("SELECT foo FROM t");
    EXPECT_EQ("42000", error.m_sqlState);
    EXPECT_EQ("ReservedKeywordUsed", error.m_key);
    // The parameter has the spelling of the statement, not that of the keyword list.
    EXPECT_EQ(std::vector<std::string>{"foo"}, error.m_params);
    EXPECT_EQ(1, MessageParamCount(error.m_key));
    EXPECT_EQ("ReservedKeywordUsed", Error("SELECT a FROM SELECTED").m_key);
    EXPECT_NE("ERROR", Tree("SELECT \"foo\" FROM [selected]").substr(0, 5));
    EXPECT_NE("ERROR", Tree("SELECT bar FROM t").substr(0, 5)) << "a piece keeps its blank";
    EXPECT_NE("ERROR", Tree("SELECT foo FROM t", true).substr(0, 5)) << "skipped limits read no keywords";
    m_connection.SetText(DSI::DSI_CONN_KEYWORDS, "");
    EXPECT_NE("ERROR", Tree("SELECT foo FROM t").substr(0, 5));
}

TEST_F(PSLimitCheckerTest, SkippedLimitsReadOnlyTheIdentifierLength)
{
    // The second argument is what GetParseVendorStrings returns; the third skips the limits.
    PSLimitChecker skipping(&m_connection, true, true);
    EXPECT_EQ(0, m_connection.ReadCount(DSI::DSI_CONN_KEYWORDS));
    EXPECT_EQ(0, m_connection.ReadCount(DSI::DSI_CONN_MAX_TABLE_NAME_LEN));
    EXPECT_EQ(1, m_connection.ReadCount(DSI::DSI_CONN_MAX_IDENTIFIER_LEN));
    // Built only after the checks above, because the read counts belong to the connection and add
    // up over both checkers.
    PSLimitChecker checking(&m_connection, false, false);
    EXPECT_EQ(1, m_connection.ReadCount(DSI::DSI_CONN_KEYWORDS));
    EXPECT_EQ(1, m_connection.ReadCount(DSI::DSI_CONN_MAX_USER_NAME_LEN));
    EXPECT_FALSE(checking.GetParseVendorStrings());
    EXPECT_TRUE(skipping.GetParseVendorStrings());
}

TEST_F(PSLimitCheckerTest, ChecksWithoutAGrammarCaller)
{
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_CURSOR_NAME_LEN, 2);
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_USER_NAME_LEN, 2);
    m_connection.SetUInt32(DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN, 2);
    m_connection.SetUInt32(DSI::DSI_CONN_MAX_ROW_SIZE, 2);
    m_connection.SetUInt32(DSI::DSI_CONN_MAX_INDEX_SIZE, 2);
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_COLUMNS_IN_TABLE, 1);
    // The limits are set first because the constructor reads them; the third argument is false so
    // that they are enforced.
    PSLimitChecker checker(&m_connection, true, false);
    const Support::varav_wstring text("abc");
    EXPECT_EQ("MaxCursorNameLenExceeded",
              CatchParserError([&] { checker.CheckMaxCursorNameLen(text); }).m_key);
    EXPECT_EQ("MaxUserNameLenExceeded", CatchParserError([&] { checker.CheckMaxUserNameLen(text); }).m_key);
    EXPECT_EQ("MaxBinaryLiteralLenExceeded",
              CatchParserError([&] { checker.CheckMaxBinaryLiteralLen(text); }).m_key);
    EXPECT_EQ("MaxRowSizeExceeded", CatchParserError([&] { checker.CheckMaxRowSize(3); }).m_key);
    EXPECT_EQ(std::vector<std::string>{"2"},
              CatchParserError([&] { checker.CheckMaxIndexSize(3); }).m_params);
    // A value equal to the limit passes; only a greater one is refused.
    EXPECT_FALSE(CatchParserError([&] { checker.CheckMaxIndexSize(2); }).m_thrown);
    // The first column reaches the limit of 1 and passes, and the second goes over it. Reset then
    // clears the count but not the limit, so one more column fits again.
    checker.IncrementTableColumnsCount();
    EXPECT_EQ("MaxColumnsInTableExceeded",
              CatchParserError([&] { checker.IncrementTableColumnsCount(); }).m_key);
    checker.Reset();
    EXPECT_FALSE(CatchParserError([&] { checker.IncrementTableColumnsCount(); }).m_thrown);
}

// Both ways into the parser must report a null connection as an error instead of using it. The
// delete frees the tree should Parse return one after all.
TEST_F(PSLimitCheckerTest, NoConnectionIsRefused)
{
    EXPECT_EQ(
        "InvalidArgument",
        CatchParserError([] { delete PSParser::Parse(nullptr, Support::varav_wstring("SELECT 1"), false); })
            .m_key);
    EXPECT_EQ(
        "InvalidArgument",
        CatchParserError([] { PSParseTreeBuilder builder(nullptr, Support::varav_wstring("SELECT 1")); })
            .m_key);
}

// Each statement uses up the limit exactly. A count carried over from the first would stand at 4
// in the second and be refused.
TEST_F(PSLimitCheckerTest, CountsStartAgainWithEveryStatement)
{
    m_connection.SetUInt16(DSI::DSI_CONN_MAX_COLUMNS_IN_SELECT, 2);
    EXPECT_NE("ERROR", Tree("SELECT a, b FROM t").substr(0, 5));
    EXPECT_NE("ERROR", Tree("SELECT a, b FROM t").substr(0, 5));
}

} // namespace
} // namespace Tests
} // namespace Varav
