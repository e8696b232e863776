/*
 * Checks that a value compared with ANY or ALL of a sub-query gives the right three-valued answer
 * and reads the expected number of rows. QuantifiedFixture builds the node through the factory,
 * opens it, and keeps raw pointers to both operands so that a test can look at their read, move
 * and reset counts after Evaluate. Two case tables drive it, one for integer types and one for
 * character values under a collation, both run with empty strings as values and as NULL. The
 * remaining tests cover repeated evaluation, node identity and what is left in the sub-query's
 * value between rows.
 */
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSICollatingSequence.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharQuantifiedComparison.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETQuantifiedComparison.h"
#include "Executor/ETree/Boolean/ETBooleanTestSupport.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace ETQuantifiedComparisonTest
{

// The integer cases expect one answer under both modes, since the setting must not touch them; the
// character cases carry one answer per mode.
const bool kEmptyStringModes[] = {false, true};

// A sub-query of one column that also records the length its caller's value had on each read.
class LengthRecordingRelation : public TestRelation
{
public:
    LengthRecordingRelation(int16_t in_sqlType, const std::vector<TestCell>& in_cells)
        : TestRelation({in_sqlType}, OneColumnRows(in_cells))
    {
    }

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override
    {
        // The length must be taken before the base class fills the request: at this point it shows
        // what the node left behind from the row before, afterwards it would show the new cell.
        m_lengthsSeen.push_back(io_request.GetSqlData()->GetLength());
        return TestRelation::RetrieveData(in_column, io_request);
    }

    // One entry per column read, in row order, and never cleared, so a second evaluation would
    // append to it.
    std::vector<uint32_t> m_lengthsSeen;
};

// A quantified comparison of a test value with a test sub-query, both kept for inspection.
struct QuantifiedFixture
{
    // The node receives both operands in owning pointers, so m_left and m_rows are plain views
    // that stay valid only while m_node lives. The node is opened here and closed in the
    // destructor, which leaves a test free to evaluate it as often as it likes.
    QuantifiedFixture(int16_t in_sqlType, bool in_isUnsigned, SEQuantifierType in_quantifier,
                      SEComparisonType in_type, const TestCell& in_left, const std::vector<TestCell>& in_rows,
                      bool in_isEmptyStringNull,
                      const DSI::DSIColumnMetadata& in_column = DSI::DSIColumnMetadata())
        : m_type(MakeType(in_sqlType, in_isUnsigned)), m_left(new TestValue(in_left)),
          m_rows(new LengthRecordingRelation(in_sqlType, in_rows))
    {
        m_node = ETComparisonFactory::MakeNewQuantifiedComparison(
            in_quantifier, in_type, m_type.Get(), in_column, SharedPtr<ETValueExpr>(m_left),
            AutoPtr<ETRelationalExpr>(m_rows), in_isEmptyStringNull);
        m_node->Open();
    }

    ~QuantifiedFixture() { m_node->Close(); }

    // Turns the result into 'T', 'F' or 'U' so that a case table can hold it as one character and
    // a failure prints readably.
    char Evaluate() { return BooleanLetter(m_node->Evaluate()); }

    // Declared before m_node and therefore destroyed after it, so the type handed to the factory
    // as a raw pointer outlives the node.
    AutoPtr<SqlTypeMetadata> m_type;
    TestValue* m_left;
    LengthRecordingRelation* m_rows;
    AutoPtr<ETBooleanExpr> m_node;
};

TestCell Cell(const char* in_integer)
{
    // Values are written as text so that a null pointer can stand for NULL. Parsing to 64 bits
    // lets both 4294967295 and the smallest BIGINT pass through unchanged.
    return (nullptr == in_integer) ? TestCell::Null() : TestCell::Int(std::stoll(in_integer));
}

// One integer comparison with its answer and its cost. The read count matters as much as the
// answer, because it shows whether the scan stopped at the deciding row.
struct TypedCase
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isUnsigned;
    SEQuantifierType m_quantifier;
    SEComparisonType m_type;
    const char* m_left;              // null: NULL
    std::vector<const char*> m_rows; // null: a NULL row
    // ANY is 'T' on one true row, ALL is 'F' on one false row; failing that, a NULL among the rows
    // makes the answer 'U'. So 5 > ALL (NULL, 6) is 'F', because 5 > 6 is false whatever the NULL
    // is, while 5 > ALL (4, NULL) stays 'U'.
    char m_expected;
    int m_expectedReads; // rows whose column was read
};

// clang-format off
const TypedCase kTypedCases[] = {
    {"5 > ALL (empty)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_GT, "5", {}, 'T', 0},
    {"5 > ALL (4, NULL)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_GT, "5", {"4", nullptr}, 'U', 2},
    {"5 > ALL (NULL, 6)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_GT, "5", {nullptr, "6"}, 'F', 2},
    {"5 > ALL (4, 3)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_GT, "5", {"4", "3"}, 'T', 2},
    {"5 > ALL (6, 4) stops at 6", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_GT, "5", {"6", "4"}, 'F', 1},
    {"5 = ALL (empty)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_EQUAL, "5", {}, 'T', 0},
    {"5 = ANY (NULL, 5)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, "5", {nullptr, "5"}, 'T', 2},
    {"5 = ANY (NULL, 4)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, "5", {nullptr, "4"}, 'U', 2},
    {"5 = ANY (4, 6)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, "5", {"4", "6"}, 'F', 2},
    {"5 = ANY (5, 7) stops at 5", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, "5", {"5", "7"}, 'T', 1},
    {"5 > ANY (empty)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_GT, "5", {}, 'F', 0},
    {"5 = ANY (empty)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, "5", {}, 'F', 0},
    {"NULL = ANY (empty)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, nullptr, {}, 'F', 0},
    {"NULL = ALL (empty)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_EQUAL, nullptr, {}, 'T', 0},
    {"NULL = ANY (5, 6)", SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, nullptr, {"5", "6"}, 'U', 0},
    {"NULL < ALL (NULL)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_LT, nullptr, {nullptr}, 'U', 0},
    {"NULL <> ALL (4)", SQL_SMALLINT, false, SE_QUANT_ALL, SE_COMP_NOT_EQUAL, nullptr, {"4"}, 'U', 0},
    {"unsigned: the largest > ANY (1)", SQL_INTEGER, true, SE_QUANT_ANY, SE_COMP_GT, "4294967295", {"1"}, 'T', 1},
    {"signed: -1 < ALL (0, 1)", SQL_INTEGER, false, SE_QUANT_ALL, SE_COMP_LT, "-1", {"0", "1"}, 'T', 2},
    {"bigint <= ALL (equal, larger)", SQL_BIGINT, false, SE_QUANT_ALL, SE_COMP_LE, "-9223372036854775808",
     {"-9223372036854775808", "7"}, 'T', 2},
    {"tinyint >= ANY (larger, NULL)", SQL_TINYINT, false, SE_QUANT_ANY, SE_COMP_GE, "-3", {"4", nullptr}, 'U', 2},
};
// clang-format on

TEST(ETQuantifiedComparisonTest, TypedValuesFollowThreeValuedLogic)
{
    for (const TypedCase& c : kTypedCases)
    {
        for (bool isEmptyStringNull : kEmptyStringModes)
        {
            SCOPED_TRACE(std::string(c.m_name) + (isEmptyStringNull ? " (empty is NULL)" : ""));
            std::vector<TestCell> rows;
            for (const char* row : c.m_rows)
            {
                rows.push_back(Cell(row));
            }
            // A fresh fixture per case and mode starts the counters from zero, which the exact
            // counts below rely on.
            QuantifiedFixture fixture(c.m_sqlType, c.m_isUnsigned, c.m_quantifier, c.m_type, Cell(c.m_left),
                                      rows, isEmptyStringNull);
            EXPECT_EQ(c.m_expected, fixture.Evaluate());
            // A NULL left value expects 0 reads here even when there are rows: no comparison could
            // give more than unknown, so only the existence of a row matters.
            EXPECT_EQ(c.m_expectedReads, fixture.m_rows->m_reads);
            // A NULL value costs one move; otherwise the scan moves once per row read and once
            // more to find the end, unless a row decided the answer.
            const bool isDecided =
                (SE_QUANT_ANY == c.m_quantifier) ? ('T' == c.m_expected) : ('F' == c.m_expected);
            // 5 > ALL (6, 4) reads 1 row and is decided there, so 1 move; 5 > ALL (4, 3) reads 2
            // rows and needs a third move to see the end. For a NULL left value the single move
            // tells an empty sub-query ('F' for ANY, 'T' for ALL) from one with a row ('U').
            const int expectedMoves = (nullptr == c.m_left) ? 1 : (c.m_expectedReads + (isDecided ? 0 : 1));
            EXPECT_EQ(expectedMoves, fixture.m_rows->m_moves);
            // The left value is fetched once per evaluation and not once per row, and it is
            // fetched even when the sub-query turns out to be empty.
            EXPECT_EQ(1, fixture.m_left->m_reads);
        }
    }
}

// Guards the use inside an outer query, where one open node is evaluated again for each outer row.
// State kept from the last scan, such as its position or its answer, would show up here.
TEST(ETQuantifiedComparisonTest, EachEvaluationReadsTheSubQueryAgainFromItsFirstRow)
{
    QuantifiedFixture fixture(SQL_INTEGER, false, SE_QUANT_ANY, SE_COMP_EQUAL, TestCell::Int(5),
                              {TestCell::Int(4), TestCell::Int(5)}, false);
    EXPECT_EQ('T', fixture.Evaluate());
    EXPECT_EQ('T', fixture.Evaluate());
    EXPECT_EQ(2, fixture.m_rows->m_resets);
    // Both evaluations read 4 and then stop at 5, so 2 reads each. Without a reset the second
    // would go on after the matching row and find nothing.
    EXPECT_EQ(4, fixture.m_rows->m_reads);
    // The next outer row.
    fixture.m_left->Set(TestCell::Int(6));
    // No row equals 6, so this scan runs to the end; the next one, for 4, must still start at the
    // first row to answer 'T'.
    EXPECT_EQ('F', fixture.Evaluate());
    fixture.m_left->Set(TestCell::Int(4));
    EXPECT_EQ('T', fixture.Evaluate());
    EXPECT_EQ(4, fixture.m_rows->m_resets);
    EXPECT_EQ(4, fixture.m_left->m_reads);
}

// The SQL type alone selects the node class: INTEGER gives the typed node, VARCHAR the character
// one. The log string, the node type and the visitor dispatch must all agree with that choice.
TEST(ETQuantifiedComparisonTest, NodesNameTheirQuantifierAndFamily)
{
    struct Case
    {
        int16_t m_sqlType;
        SEQuantifierType m_quantifier;
        const char* m_log;
        ETNodeType m_nodeType;
    };
    const Case kCases[] = {
        {SQL_INTEGER, SE_QUANT_ANY, "ETQuantifiedComparison ANY", ET_NT_QUANTIFIED_COMPARISON},
        {SQL_INTEGER, SE_QUANT_ALL, "ETQuantifiedComparison ALL", ET_NT_QUANTIFIED_COMPARISON},
        {SQL_VARCHAR, SE_QUANT_ANY, "ETCharQuantifiedComparison ANY", ET_NT_CHAR_QUANTIFIED_COMPARISON},
        {SQL_VARCHAR, SE_QUANT_ALL, "ETCharQuantifiedComparison ALL", ET_NT_CHAR_QUANTIFIED_COMPARISON},
    };
    // Records which visit method the node called. m_family starts empty, so a node that dispatched
    // to neither override would fail the check as well.
    class FamilyVisitor : public ETNodeVisitor
    {
    public:
        void VisitQuantifiedComparison(ETQuantifiedComparison*) override { m_family = "typed"; }
        void VisitCharQuantifiedComparison(ETCharQuantifiedComparison*) override { m_family = "character"; }
        std::string m_family;
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_log);
        QuantifiedFixture fixture(c.m_sqlType, false, c.m_quantifier, SE_COMP_EQUAL, TestCell::Null(), {},
                                  false);
        EXPECT_EQ(c.m_log, fixture.m_node->GetLogString().GetAsUTF8());
        EXPECT_EQ(c.m_nodeType, fixture.m_node->GetNodeType());
        EXPECT_EQ(2u, fixture.m_node->GetChildCount());
        // The order of children is fixed: the value is child 0 and the sub-query child 1, and they
        // are the very objects passed in, not copies.
        EXPECT_EQ(fixture.m_left, fixture.m_node->GetChild(0));
        EXPECT_EQ(fixture.m_rows, fixture.m_node->GetChild(1));
        FamilyVisitor visitor;
        fixture.m_node->AcceptVisitor(&visitor);
        EXPECT_EQ((SQL_VARCHAR == c.m_sqlType) ? "character" : "typed", visitor.m_family);
    }
}

// The collations the character cases compare under.
enum CharCollation
{
    CASE_INSENSITIVE,
    BINARY
};

// The collation travels in the column metadata, which is how the factory gets it for a character
// comparison.
DSI::DSIColumnMetadata CharColumn(CharCollation in_collation)
{
    if (BINARY == in_collation)
    {
        return DSI::DSIColumnMetadata(SharedPtr<DSI::ICollation>(new DSI::DSIBinaryCollation()));
    }
    return DSI::DSIColumnMetadata(CaseBlindCollation());
}

// A null pointer and "" differ here: the first makes a NULL cell, the second an empty text, which
// counts as NULL only in the second mode.
TestCell Text(const char* in_text)
{
    return (nullptr == in_text) ? TestCell::Null() : TestCell::Text(in_text);
}

// One character comparison, with a single read count that must hold in both modes.
struct CharCase
{
    const char* m_name;
    CharCollation m_collation;
    SEQuantifierType m_quantifier;
    SEComparisonType m_type;
    const char* m_left;              // null: NULL
    std::vector<const char*> m_rows; // null: a NULL row
    // The answer where empty strings are values, then where the data engine stores them as NULL
    // (there an empty or NULL value is unknown).
    const char* m_expected;
    // Unlike the integer node, the character node reads the rows even when the left value is NULL:
    // three rows cost 3 reads and the answer is still 'U'.
    int m_expectedReads;
};

// clang-format off
const CharCase kCharCases[] = {
    {"'b' = ANY ('A', 'B') ignoring case", CASE_INSENSITIVE, SE_QUANT_ANY, SE_COMP_EQUAL, "b", {"A", "B"}, "TT", 2},
    {"'b' = ANY ('A', 'B') by bytes", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, "b", {"A", "B"}, "FF", 2},
    {"'B' > ALL ('a', 'A') ignoring case", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_GT, "B", {"a", "A"}, "TT", 2},
    {"'B' > ALL ('a', 'A') by bytes", BINARY, SE_QUANT_ALL, SE_COMP_GT, "B", {"a", "A"}, "FF", 1},
    {"'abc' = ALL ('ABC', 'aBc') ignoring case", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_EQUAL, "abc",
     {"ABC", "aBc"}, "TT", 2},
    {"'abc' <> ANY ('abc', 'ABC') by bytes", BINARY, SE_QUANT_ANY, SE_COMP_NOT_EQUAL, "abc", {"abc", "ABC"}, "TT",
     2},
    {"'b' = ANY (NULL, 'b')", CASE_INSENSITIVE, SE_QUANT_ANY, SE_COMP_EQUAL, "b", {nullptr, "b"}, "TT", 2},
    {"'b' = ANY (NULL, 'B') ignoring case", CASE_INSENSITIVE, SE_QUANT_ANY, SE_COMP_EQUAL, "b", {nullptr, "B"},
     "TT", 2},
    {"'b' > ALL ('a', NULL)", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_GT, "b", {"a", nullptr}, "UU", 2},
    {"'b' > ALL (NULL, 'c')", BINARY, SE_QUANT_ALL, SE_COMP_GT, "b", {nullptr, "c"}, "FF", 2},
    {"'b' = ANY (NULL, 'c')", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, "b", {nullptr, "c"}, "UU", 2},
    {"'b' = ALL ('b', NULL)", BINARY, SE_QUANT_ALL, SE_COMP_EQUAL, "b", {"b", nullptr}, "UU", 2},
    {"ANY (empty)", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, "a", {}, "FF", 0},
    {"ALL (empty)", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_EQUAL, "a", {}, "TT", 0},
    {"NULL = ANY (empty)", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, nullptr, {}, "FF", 0},
    {"NULL = ALL (empty)", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_EQUAL, nullptr, {}, "TT", 0},
    {"NULL = ANY reads all three rows", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, nullptr, {"a", nullptr, ""}, "UU", 3},
    {"NULL = ALL reads all three rows", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_EQUAL, nullptr, {"a", "b", "c"},
     "UU", 3},
    {"NULL = ALL (NULL)", CASE_INSENSITIVE, SE_QUANT_ALL, SE_COMP_EQUAL, nullptr, {nullptr}, "UU", 1},
    {"NULL = ANY ('')", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, nullptr, {""}, "UU", 1},
    {"'' = ANY ('')", BINARY, SE_QUANT_ANY, SE_COMP_EQUAL, "", {""}, "TU", 1},
    {"'' < ALL ('a')", BINARY, SE_QUANT_ALL, SE_COMP_LT, "", {"a"}, "TU", 1},
    {"'a' <> ANY ('')", CASE_INSENSITIVE, SE_QUANT_ANY, SE_COMP_NOT_EQUAL, "a", {""}, "TU", 1},
};
// clang-format on

TEST(ETQuantifiedComparisonTest, CharacterValuesCompareThroughTheCollation)
{
    for (const CharCase& c : kCharCases)
    {
        for (bool isEmptyStringNull : kEmptyStringModes)
        {
            SCOPED_TRACE(std::string(c.m_name) + (isEmptyStringNull ? " (empty is NULL)" : ""));
            std::vector<TestCell> rows;
            for (const char* row : c.m_rows)
            {
                rows.push_back(Text(row));
            }
            QuantifiedFixture fixture(SQL_VARCHAR, false, c.m_quantifier, c.m_type, Text(c.m_left), rows,
                                      isEmptyStringNull, CharColumn(c.m_collation));
            // The mode picks the letter: for '' = ANY ('') the pair "TU" means true where empty
            // strings are values and unknown where they are NULL.
            EXPECT_EQ(c.m_expected[isEmptyStringNull ? 1 : 0], fixture.Evaluate());
            EXPECT_EQ(c.m_expectedReads, fixture.m_rows->m_reads);
            EXPECT_EQ(1, fixture.m_rows->m_resets);
        }
    }
}

// If the value were not cleared between rows, the NULL row would be read into a value still
// holding "abc", and the length recorded for it would not be 0.
TEST(ETQuantifiedComparisonTest, NothingOfTheRowBeforeRemainsInTheSubQuerysValue)
{
    for (bool isEmptyStringNull : kEmptyStringModes)
    {
        SCOPED_TRACE(isEmptyStringNull ? "empty is NULL" : "empty is a value");
        // The condition is chosen so that no row ends the scan early: 'z' <> 'abc' and 'z' <> 'x'
        // are true and the NULL is unknown, so ALL has to read all three rows and answers 'U'.
        QuantifiedFixture fixture(SQL_VARCHAR, false, SE_QUANT_ALL, SE_COMP_NOT_EQUAL, TestCell::Text("z"),
                                  {TestCell::Text("abc"), TestCell::Null(), TestCell::Text("x")},
                                  isEmptyStringNull, CharColumn(BINARY));
        EXPECT_EQ('U', fixture.Evaluate());
        EXPECT_EQ((std::vector<uint32_t>{0, 0, 0}), fixture.m_rows->m_lengthsSeen);
    }
}

} // namespace ETQuantifiedComparisonTest
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
