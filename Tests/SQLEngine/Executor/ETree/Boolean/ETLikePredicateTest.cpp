// LIKE in the execution tree: NULL and empty operands in both empty-string modes, escapes,
// what the collation decides (case, trailing blanks), NOT LIKE, and how often the matcher is
// compiled and called as the operands' relations move.
#include "AETree/AEAlgebraTestSupport.h"
#include "Common/MockWarningListener.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/Executor/ETree/Boolean/ETLikePredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

using DSI::ICollation;
using DSI::ILikeMatcher;

// A matcher that counts its calls.
class CountingLikeMatcher : public ILikeMatcher
{
public:
    // The matcher takes over the inner matcher but only borrows the counter, so whatever holds the
    // int must outlive the matcher.
    CountingLikeMatcher(AutoPtr<ILikeMatcher> in_inner, int* io_matches)
        : m_inner(std::move(in_inner)), m_matches(io_matches)
    {
    }
    bool Match(const void* in_value, uint32_t in_length) override
    {
        // Counted before the inner call, so the number is of calls made, whatever their answer. An
        // evaluation settled by a NULL operand or by the cache does not get here and leaves the
        // counter alone.
        ++*m_matches;
        return m_inner->Match(in_value, in_length);
    }

private:
    AutoPtr<ILikeMatcher> m_inner;
    int* m_matches;
};

// A collation that counts the matchers it builds and their calls, matching as the inner one.
class CountingCollation : public ICollation
{
public:
    explicit CountingCollation(const SharedPtr<ICollation>& in_inner) : m_inner(in_inner) {}

    // The question goes to the inner collation with the other one unchanged, so this wrapper
    // compares equal to whatever its inner collation accepts. GetTypeID likewise passes on the
    // inner identity.
    bool IsEqual(const ICollation& in_other) const override { return m_inner->IsEqual(in_other); }
    const Support::ZOVGuid& GetTypeID() const override { return m_inner->GetTypeID(); }
    AutoPtr<DSI::ICollator> CreateCollator(Support::EncodingType in_encoding) override
    {
        // Collators are passed through uncounted and unwrapped: the two counters speak of LIKE
        // matchers only.
        return m_inner->CreateCollator(in_encoding);
    }
    AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern, uint32_t in_patternLength,
                                            const void* in_escape, uint32_t in_escapeLength,
                                            Support::EncodingType in_encoding) override
    {
        // Counted before the inner collation builds anything, so an attempt that throws would
        // count as well.
        ++m_builds;
        // Copied by length, not up to a terminator, so the bytes are kept exactly as the predicate
        // handed them over, and they stay readable after the predicate's own buffer has changed.
        m_lastPattern.assign(static_cast<const char*>(in_pattern), in_patternLength);
        // Every matcher built here gets the address of the same counter. The total therefore runs
        // on across rebuilds, and the collation must stay alive as long as any of its matchers.
        return AutoPtr<ILikeMatcher>(new CountingLikeMatcher(
            m_inner->CreateLikeMatcher(in_pattern, in_patternLength, in_escape, in_escapeLength, in_encoding),
            &m_matches));
    }

    int m_builds = 0;
    int m_matches = 0;
    std::string m_lastPattern;

private:
    SharedPtr<ICollation> m_inner;
};

// Each call makes a new collation object, so no two predicates in these tests share one.
SharedPtr<ICollation> Binary()
{
    return SharedPtr<ICollation>(new DSI::DSIBinaryCollation());
}

// Only case sensitivity varies between the tests; accents count as differences in both variants.
SharedPtr<ICollation> Unicode(bool in_caseSensitive)
{
    DSI::DSICollatingSequence sequence;
    sequence.m_language = "root";
    sequence.m_caseSensitive = in_caseSensitive;
    sequence.m_accentSensitive = true;
    sequence.m_alternate = 0;
    return SharedPtr<ICollation>(new DSI::DSIUnicodeCollation(sequence));
}

// Defined ahead of the case tables because they copy it while they are initialised:
// namespace-scope objects of one source file are initialised in the order of their definitions.
const TestCell kNull = TestCell::Null();

TestCell T(const char* in_text)
{
    return TestCell::Text(in_text);
}

// A LIKE over constant test values in VARCHAR (the escape absent when in_escape is null).
struct LikeUnderTest
{
    // Builds the operands first and then hands each to a SharedPtr owned by the predicate. A null
    // in_escape means there is no ESCAPE clause at all, whereas a pointer to a NULL cell means an
    // escape operand whose value is NULL; the two give different results.
    LikeUnderTest(const TestCell& in_value, const TestCell& in_pattern, const TestCell* in_escape,
                  bool in_isEmptyStringNull, const SharedPtr<ICollation>& in_collation = Binary())
        : m_type(MakeType(SQL_VARCHAR)), m_value(new TestValue(in_value)),
          m_pattern(new TestValue(in_pattern)),
          m_escape((nullptr == in_escape) ? nullptr : new TestValue(*in_escape))
    {
        // Without an escape, m_escape is null and the predicate receives an empty SharedPtr. This
        // is the constructor that takes type and collation directly, with no algebra node behind
        // it.
        m_like.Attach(new ETLikePredicate(m_type.Get(), in_collation, in_isEmptyStringNull,
                                          SharedPtr<ETValueExpr>(m_value), SharedPtr<ETValueExpr>(m_pattern),
                                          SharedPtr<ETValueExpr>(m_escape)));
    }

    // Declared before m_like, so it is destroyed after the predicate that was given a raw pointer
    // to it.
    AutoPtr<SqlTypeMetadata> m_type;
    // These three pointers own nothing. They let a test look at the operands, and they are valid
    // only as long as the predicate holding the operands exists.
    TestValue* m_value;
    TestValue* m_pattern;
    TestValue* m_escape;
    AutoPtr<ETLikePredicate> m_like;
};

// One row of the truth table. m_escape is read only when m_hasEscape is set, so the kNull in rows
// without an escape is a mere filler.
struct ResultCase
{
    const char* m_name;
    TestCell m_value;
    TestCell m_pattern;
    bool m_hasEscape;
    TestCell m_escape;
    bool m_isEmptyStringNull;
    ETBooleanCode m_expected;
};

// With the empty-string flag set, an empty operand on either side acts as NULL: '' LIKE '%' turns
// from TRUE to UNKNOWN, while 'a' LIKE 'a' stays TRUE. The last two rows fix an order: a NULL
// value or pattern yields UNKNOWN before the escape is checked, so 'ab' and '%' raise no error
// here, though both do in kEscapeErrorCases.
const ResultCase kResultCases[] = {
    {"prefix matches", T("abc"), T("a%"), false, kNull, false, ET_TRUE},
    {"prefix differs", T("abc"), T("b%"), false, kNull, false, ET_FALSE},
    {"one character", T("abc"), T("a_c"), false, kNull, false, ET_TRUE},
    {"NULL pattern", T("abc"), kNull, false, kNull, false, ET_UNKNOWN},
    {"NULL pattern, empty strings NULL", T("abc"), kNull, false, kNull, true, ET_UNKNOWN},
    {"NULL value", kNull, T("a%"), false, kNull, false, ET_UNKNOWN},
    {"NULL value, empty strings NULL", kNull, T("a%"), false, kNull, true, ET_UNKNOWN},
    {"NULL LIKE NULL", kNull, kNull, false, kNull, false, ET_UNKNOWN},
    {"NULL LIKE NULL, empty strings NULL", kNull, kNull, false, kNull, true, ET_UNKNOWN},
    {"'' LIKE ''", T(""), T(""), false, kNull, false, ET_TRUE},
    {"'' LIKE '', empty strings NULL", T(""), T(""), false, kNull, true, ET_UNKNOWN},
    {"NULL LIKE '', empty strings NULL", kNull, T(""), false, kNull, true, ET_UNKNOWN},
    {"'' LIKE NULL, empty strings NULL", T(""), kNull, false, kNull, true, ET_UNKNOWN},
    {"'' LIKE 'a'", T(""), T("a"), false, kNull, false, ET_FALSE},
    {"'' LIKE 'a', empty strings NULL", T(""), T("a"), false, kNull, true, ET_UNKNOWN},
    {"'' LIKE '%'", T(""), T("%"), false, kNull, false, ET_TRUE},
    {"'' LIKE '%', empty strings NULL", T(""), T("%"), false, kNull, true, ET_UNKNOWN},
    {"'a' LIKE ''", T("a"), T(""), false, kNull, false, ET_FALSE},
    {"'a' LIKE '', empty strings NULL", T("a"), T(""), false, kNull, true, ET_UNKNOWN},
    {"'a' LIKE 'a', empty strings NULL", T("a"), T("a"), false, kNull, true, ET_TRUE},
    // Trailing blanks as the binary collation treats them: the value's are ignored, the
    // pattern's are characters to match.
    {"blanks after the value", T("abc  "), T("abc"), false, kNull, false, ET_TRUE},
    {"blanks after the pattern", T("abc"), T("abc "), false, kNull, false, ET_FALSE},
    {"tab after the value", T("abc\t"), T("abc"), false, kNull, false, ET_FALSE},
    {"case differs", T("ABC"), T("abc"), false, kNull, false, ET_FALSE},
    {"escaped underscore", T("a_c"), T("a\\_c"), true, T("\\"), false, ET_TRUE},
    {"escaped underscore is no wildcard", T("abc"), T("a\\_c"), true, T("\\"), false, ET_FALSE},
    {"escaped percent", T("100%"), T("100!%"), true, T("!"), false, ET_TRUE},
    {"escaped percent is no wildcard", T("1000"), T("100!%"), true, T("!"), false, ET_FALSE},
    {"escaped escape", T("a!b"), T("a!!b"), true, T("!"), false, ET_TRUE},
    {"escape unused", T("abc"), T("a%"), true, T("!"), false, ET_TRUE},
    {"NULL escape", T("abc"), T("a%"), true, kNull, false, ET_UNKNOWN},
    {"invalid escape, NULL value", kNull, T("a%"), true, T("ab"), false, ET_UNKNOWN},
    {"invalid escape, NULL pattern", T("abc"), kNull, true, T("%"), false, ET_UNKNOWN},
};

TEST(ETLikePredicateTest, ResultsByOperands)
{
    for (const ResultCase& c : kResultCases)
    {
        SCOPED_TRACE(c.m_name);
        // A fresh predicate for each row, so no matcher or cached answer carries over from one
        // case to the next.
        LikeUnderTest t(c.m_value, c.m_pattern, c.m_hasEscape ? &c.m_escape : nullptr, c.m_isEmptyStringNull);
        t.m_like->Open();
        EXPECT_EQ(c.m_expected, t.m_like->Evaluate().GetCode());
        // A second evaluation gives the same answer, from the cache or not.
        EXPECT_EQ(c.m_expected, t.m_like->Evaluate().GetCode());
        t.m_like->Close();
    }
}

// An escape that is no one character is an invalid escape character (22019); one followed by
// anything but a wildcard or itself, or last in the pattern, an invalid escape sequence (22025).
struct EscapeErrorCase
{
    const char* m_name;
    TestCell m_pattern;
    TestCell m_escape;
    const char* m_key;
    const char* m_sqlState;
    // The order matters: an invalid character reports the escape alone, an invalid sequence
    // reports the escape first and then the whole pattern.
    std::vector<std::string> m_params;
};

// The scan goes from left to right and takes characters in pairs after an escape. In 'a!!!' the
// first two '!' form one literal '!', and the third has nothing left to escape, so the pattern is
// refused just as 'abc!' is.
const EscapeErrorCase kEscapeErrorCases[] = {
    {"two characters", T("a%"), T("ab"), "InvalidEscapeChar", "22019", {"ab"}},
    {"empty", T("a%"), T(""), "InvalidEscapeChar", "22019", {""}},
    {"percent", T("a%"), T("%"), "InvalidEscapeChar", "22019", {"%"}},
    {"underscore", T("a%"), T("_"), "InvalidEscapeChar", "22019", {"_"}},
    {"escape before a letter", T("a!bc"), T("!"), "InvalidEscapeSequence", "22025", {"!", "a!bc"}},
    {"escape last", T("abc!"), T("!"), "InvalidEscapeSequence", "22025", {"!", "abc!"}},
    {"escape after an escaped escape, then last", T("a!!!"), T("!"), "InvalidEscapeSequence", "22025",
     {"!", "a!!!"}},
};

TEST(ETLikePredicateTest, InvalidEscapesAreRefusedAtEveryEvaluation)
{
    for (const EscapeErrorCase& c : kEscapeErrorCases)
    {
        SCOPED_TRACE(c.m_name);
        LikeUnderTest t(T("abc"), c.m_pattern, &c.m_escape, false);
        // The second round shows that a failed evaluation leaves nothing behind that a later one
        // could take for a result: the same error with the same parameters comes again.
        for (int round = 0; round < 2; ++round)
        {
            const CaughtETError caught = CatchETError([&] { t.m_like->Evaluate(); });
            EXPECT_EQ(c.m_key, caught.m_key);
            EXPECT_EQ(c.m_sqlState, caught.m_sqlState);
            EXPECT_EQ(c.m_params, caught.m_params);
        }
    }
}

// Pattern and escape text reach the error as a parameter only: format characters stay text.
TEST(ETLikePredicateTest, EscapeTextIsNeverAFormat)
{
    // Four characters, hence no valid escape. Used as a printf format, %s and %n would each look
    // for an argument that was not passed; the expected parameter is the text unchanged.
    const TestCell escape = T("%s%n");
    LikeUnderTest t(T("abc"), T("a%"), &escape, false);
    const CaughtETError caught = CatchETError([&] { t.m_like->Evaluate(); });
    EXPECT_EQ("InvalidEscapeChar", caught.m_key);
    EXPECT_EQ(std::vector<std::string>{"%s%n"}, caught.m_params);
}

struct CollationCase
{
    const char* m_name;
    bool m_binary;
    // Has no effect when m_binary is set, since the binary collation is then used whatever this
    // says.
    bool m_caseSensitive;
    TestCell m_value;
    TestCell m_pattern;
    ETBooleanCode m_expected;
};

// The same operands, 'ABC' and 'a%', give FALSE under the binary and the case-sensitive collation
// and TRUE under the case-insensitive one, so the answer can come only from the collation. The
// last row adds that the case-insensitive collation ignores blanks after the value too.
const CollationCase kCollationCases[] = {
    {"binary, case differs", true, true, T("ABC"), T("a%"), ET_FALSE},
    {"binary, same case", true, true, T("abc"), T("a%"), ET_TRUE},
    {"case-insensitive, case differs", false, false, T("ABC"), T("a%"), ET_TRUE},
    {"case-insensitive, inner wildcard", false, false, T("xAbCx"), T("%abc%"), ET_TRUE},
    {"case-insensitive, different letters", false, false, T("ABD"), T("abc"), ET_FALSE},
    {"case-sensitive unicode, case differs", false, true, T("ABC"), T("a%"), ET_FALSE},
    {"case-insensitive, blanks after the value", false, false, T("ABC  "), T("abc"), ET_TRUE},
};

TEST(ETLikePredicateTest, TheCollationDecidesCaseAndBlanks)
{
    for (const CollationCase& c : kCollationCases)
    {
        SCOPED_TRACE(c.m_name);
        LikeUnderTest t(c.m_value, c.m_pattern, nullptr, false,
                        c.m_binary ? Binary() : Unicode(c.m_caseSensitive));
        // Evaluated without Open: constant operands need none here.
        EXPECT_EQ(c.m_expected, t.m_like->Evaluate().GetCode());
    }
}

struct NotLikeCase
{
    const char* m_name;
    TestCell m_value;
    TestCell m_pattern;
    bool m_isEmptyStringNull;
    ETBooleanCode m_expected;
};

// Negation swaps TRUE and FALSE but leaves UNKNOWN as it is. A NULL value or pattern therefore
// fails NOT LIKE as well as LIKE, and so does '' NOT LIKE '' once empty strings count as NULL.
const NotLikeCase kNotLikeCases[] = {
    {"matches", T("abc"), T("a%"), false, ET_FALSE},
    {"does not match", T("abc"), T("b%"), false, ET_TRUE},
    {"NULL value", kNull, T("a%"), false, ET_UNKNOWN},
    {"NULL pattern", T("abc"), kNull, false, ET_UNKNOWN},
    {"'' NOT LIKE ''", T(""), T(""), false, ET_FALSE},
    {"'' NOT LIKE '', empty strings NULL", T(""), T(""), true, ET_UNKNOWN},
    {"NULL NOT LIKE NULL, empty strings NULL", kNull, kNull, true, ET_UNKNOWN},
};

TEST(ETLikePredicateTest, NotLike)
{
    for (const NotLikeCase& c : kNotLikeCases)
    {
        SCOPED_TRACE(c.m_name);
        LikeUnderTest t(c.m_value, c.m_pattern, nullptr, c.m_isEmptyStringNull);
        // Detach hands the predicate over to the ETNot and leaves t.m_like empty, so it must not
        // be used from here on. The ETNot is declared after t and so is destroyed first, while the
        // type metadata in t still exists.
        ETNot notLike(AutoPtr<ETBooleanExpr>(t.m_like.Detach()));
        notLike.Open();
        EXPECT_EQ(c.m_expected, notLike.Evaluate().GetCode());
        notLike.Close();
    }
}

// A filter keeps a row on TRUE only: a NULL pattern keeps nothing, with LIKE or NOT LIKE.
TEST(ETLikePredicateTest, NullPatternSelectsNothing)
{
    for (bool negated : {false, true})
    {
        SCOPED_TRACE(negated ? "NOT LIKE" : "LIKE");
        AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
        // A raw pointer because the column reference below needs the relation before the select
        // takes it over. It stays usable for the count at the end, as the select is still alive
        // there.
        TestRelation* rows =
            new TestRelation({SQL_VARCHAR}, {{T("abc")}, {T("")}, {kNull}, {T("NULL")}, {T("x")}});
        AutoPtr<ETBooleanExpr> like(new ETLikePredicate(
            type.Get(), Binary(), false, SharedPtr<ETValueExpr>(new ETColumnRef(rows, 0, false)),
            SharedPtr<ETValueExpr>(new TestValue(kNull)), SharedPtr<ETValueExpr>()));
        if (negated)
        {
            // The argument is built before Attach runs, so the LIKE already belongs to the new
            // ETNot when the pointer takes the ETNot in its place.
            like.Attach(new ETNot(std::move(like)));
        }
        ETSelect select(AutoPtr<ETRelationalExpr>(rows), std::move(like));
        select.Open(DSI::DSI_FORWARD_ONLY);
        // One call walks the whole relation: the select goes on to the next row as long as the
        // filter is not TRUE, and with a NULL pattern it is UNKNOWN for all five rows.
        EXPECT_FALSE(select.Move(ETMoveRequest()));
        // The relation also counts the move that found no further row, so five rows make six
        // moves, and 6 - 1 = 5 shows that each row was visited.
        EXPECT_EQ(5, rows->m_moves - 1);
        select.Close();
    }
}

// The algebra table K.S.T (V VARCHAR, P VARCHAR) materialized as rows in memory.
class ETLikePredicateScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_table.Attach(new AETable(AEAlgebraTest::MakeTable(
            "K", "S", "T", {{"V", SQL_VARCHAR, false, 1}, {"P", SQL_VARCHAR, false, 1}})));
    }

    // The algebra nodes go before the table their columns name.
    void TearDown() override
    {
        // The predicate goes first because its column references point into m_rows, which lives
        // until the fixture itself is destroyed.
        m_like.Clear();
        m_algebra.Clear();
        m_table.Clear();
    }

    // LIKE of column V with column P as pattern or with a constant one, over the rows, through
    // a counting binary collation.
    void Build(const std::vector<TestRow>& in_rows, bool in_patternFromColumn)
    {
        m_rows.reset(new TestRelation({SQL_VARCHAR, SQL_VARCHAR}, in_rows));
        // Ties the algebra table to its rows before the predicate is built from the algebra node.
        // The columns named there then lead to the relation whose moves make the cached answer
        // stale.
        m_table->SetMaterializedExpr(m_rows.get());
        // The algebra side only tells the predicate what the pattern depends on. The text 'p' is
        // not what gets matched: the constant pattern used at run time is the 'a%' of the test
        // value below.
        SharedPtr<AEValueExpr> pattern = in_patternFromColumn
                                             ? SharedPtr<AEValueExpr>(new AEColumn(m_table.Get(), 1))
                                             : AEAlgebraTest::Value("p", SQL_VARCHAR);
        m_algebra.Attach(new AELikePredicate(nullptr, SharedPtr<AEValueExpr>(new AEColumn(m_table.Get(), 0)),
                                             pattern, SharedPtr<AEValueExpr>()));
        // Ownership passes to the metadata's SharedPtr on the next line; m_collation is kept only
        // for reading the counters. The collation has to be in place before the predicate is
        // built, which receives none directly and takes it from the algebra node.
        m_collation = new CountingCollation(Binary());
        m_algebra->GetColumnMetadata()->m_collation = SharedPtr<ICollation>(m_collation);
        SharedPtr<ETValueExpr> patternNode =
            in_patternFromColumn ? SharedPtr<ETValueExpr>(new ETColumnRef(m_rows.get(), 1, false))
                                 : SharedPtr<ETValueExpr>(new TestValue(T("a%")));
        m_like.Attach(new ETLikePredicate(m_algebra.Get(), false,
                                          SharedPtr<ETValueExpr>(new ETColumnRef(m_rows.get(), 0, false)),
                                          patternNode, SharedPtr<ETValueExpr>(), false));
        m_rows->Open(DSI::DSI_FORWARD_ONLY);
        m_like->Open();
    }

    AutoPtr<AETable> m_table;
    AutoPtr<AELikePredicate> m_algebra;
    std::unique_ptr<TestRelation> m_rows;
    // Not owned; valid while the algebra metadata or the predicate holds the collation.
    CountingCollation* m_collation = nullptr;
    AutoPtr<ETLikePredicate> m_like;
};

// The value is the left operand's own CAST of an INTEGER column to VARCHAR (an ETConvert the
// materializer did not add): whatever the pattern, the cast's text is matched, never the integer
// below it read as text.
TEST_F(ETLikePredicateScanTest, TheValuesOwnCastIsMatchedAsItsResult)
{
    struct Case
    {
        const char* m_pattern;
        ETBooleanCode m_expected[3]; // for 12, -5 and NULL
    };
    // The patterns run against the texts '12' and '-5'. For example '%5%' fails on '12' and
    // matches '-5', and '-_' needs a minus and exactly one more character. NULL stays UNKNOWN even
    // under '%'.
    const Case kCases[] = {
        {"1%", {ET_TRUE, ET_FALSE, ET_UNKNOWN}}, {"%2", {ET_TRUE, ET_FALSE, ET_UNKNOWN}},
        {"-_", {ET_FALSE, ET_TRUE, ET_UNKNOWN}}, {"%", {ET_TRUE, ET_TRUE, ET_UNKNOWN}},
        {"12", {ET_TRUE, ET_FALSE, ET_UNKNOWN}}, {"%5%", {ET_FALSE, ET_TRUE, ET_UNKNOWN}},
    };
    // The first column is a decoy. The algebra operand names it while the cast reads the second
    // one, so matching 'x' by mistake would fail '1%' on the first row and give TRUE for '%' on
    // the NULL row.
    const std::vector<TestRow> rows = {
        {T("x"), TestCell::Int(12)}, {T("x"), TestCell::Int(-5)}, {T("x"), kNull}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_pattern);
        // The old predicate and algebra node are dropped before the rows are replaced, since the
        // predicate's operand refers to the previous relation.
        m_like.Clear();
        m_algebra.Clear();
        m_rows.reset(new TestRelation({SQL_VARCHAR, SQL_INTEGER}, rows));
        m_table->SetMaterializedExpr(m_rows.get());
        // The algebra's left operand stands for the cast: a VARCHAR in UTF-8.
        m_algebra.Attach(new AELikePredicate(nullptr, SharedPtr<AEValueExpr>(new AEColumn(m_table.Get(), 0)),
                                             AEAlgebraTest::Value("p", SQL_VARCHAR),
                                             SharedPtr<AEValueExpr>()));
        m_algebra->GetColumnMetadata()->m_collation = Binary();
        ::testing::NiceMock<MockWarningListener> listener;
        AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
        SharedPtr<ETValueExpr> cast(new ETConvert(
            integer.Get(), SharedPtr<ETValueExpr>(new ETColumnRef(m_rows.get(), 1, false)), &listener));
        m_like.Attach(new ETLikePredicate(m_algebra.Get(), false, cast,
                                          SharedPtr<ETValueExpr>(new TestValue(T(c.m_pattern))),
                                          SharedPtr<ETValueExpr>(), false));
        m_rows->Open(DSI::DSI_FORWARD_ONLY);
        m_like->Open();
        for (const ETBooleanCode expected : c.m_expected)
        {
            ASSERT_TRUE(m_rows->Move(ETMoveRequest()));
            EXPECT_EQ(expected, m_like->Evaluate().GetCode());
        }
        m_like->Close();
    }
}

// The counters are running totals since the scan began, not counts for the single row.
struct ScanStep
{
    ETBooleanCode m_expected;
    int m_builds;  // after the row
    int m_matches; // after the row
};

TEST_F(ETLikePredicateScanTest, PatternFromAColumnIsCompiledOnlyWhenItChanges)
{
    // Consecutive rows repeat or change the pattern on purpose, and a NULL pattern stands between
    // two equal ones to see whether the matcher survives it.
    Build({{T("abc"), T("a%")},
           {T("xbc"), T("a%")},
           {T("abd"), T("%d")},
           {T("abd"), T("%d")},
           {T("abc"), kNull},
           {T("abc"), T("%d")},
           {T("abc"), T("a%")}},
          true);
    // Rows 3 and 4 hold the same value and pattern, yet the move makes the match run again (3,
    // then 4) with the matcher kept. The NULL pattern of row 5 changes neither counter, and row 6
    // still uses the matcher for '%d'. Row 7 returns to 'a%' and needs a third build, because only
    // the latest matcher is kept.
    const ScanStep kSteps[] = {
        {ET_TRUE, 1, 1},    {ET_FALSE, 1, 2}, {ET_TRUE, 2, 3}, {ET_TRUE, 2, 4},
        {ET_UNKNOWN, 2, 4}, {ET_FALSE, 2, 5}, {ET_TRUE, 3, 6},
    };
    int row = 0;
    for (const ScanStep& step : kSteps)
    {
        SCOPED_TRACE(row++);
        ASSERT_TRUE(m_rows->Move(ETMoveRequest()));
        EXPECT_EQ(step.m_expected, m_like->Evaluate().GetCode());
        EXPECT_EQ(step.m_builds, m_collation->m_builds);
        EXPECT_EQ(step.m_matches, m_collation->m_matches);
        // Without a move in between the answer comes from the cache.
        EXPECT_EQ(step.m_expected, m_like->Evaluate().GetCode());
        EXPECT_EQ(step.m_builds, m_collation->m_builds);
        EXPECT_EQ(step.m_matches, m_collation->m_matches);
    }
    EXPECT_EQ("a%", m_collation->m_lastPattern);
}

// The pattern is the constant 'a%', so the second column is not read and is left NULL. The third
// row shows that a NULL value is settled without calling the matcher: the match count stays at 2.
TEST_F(ETLikePredicateScanTest, ConstantPatternIsCompiledOncePerScan)
{
    Build({{T("abc"), kNull}, {T("xyz"), kNull}, {kNull, kNull}, {T("a"), kNull}}, false);
    const ScanStep kSteps[] = {{ET_TRUE, 1, 1}, {ET_FALSE, 1, 2}, {ET_UNKNOWN, 1, 2}, {ET_TRUE, 1, 3}};
    for (const ScanStep& step : kSteps)
    {
        ASSERT_TRUE(m_rows->Move(ETMoveRequest()));
        EXPECT_EQ(step.m_expected, m_like->Evaluate().GetCode());
        EXPECT_EQ(step.m_builds, m_collation->m_builds);
        EXPECT_EQ(step.m_matches, m_collation->m_matches);
    }
    // Reset, Open and Close keep the matcher.
    m_like->Reset();
    // The rows are rewound along with the predicate, so the next move reaches 'abc' again and the
    // expected TRUE is that of the first row.
    m_rows->Reset();
    ASSERT_TRUE(m_rows->Move(ETMoveRequest()));
    EXPECT_EQ(ET_TRUE, m_like->Evaluate().GetCode());
    EXPECT_EQ(1, m_collation->m_builds);
}

// Rows reached where the listeners learn nothing (here: a node that registered none, as an index
// walked under a filter moves nothing they listen to) are matched afresh when their value differs,
// and the last answer is kept for the same value.
TEST(ETLikePredicateTest, RowsTheListenersMissAreMatchedByTheirValue)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
    CountingCollation* collation = new CountingCollation(Binary());
    // Declared before the predicate, whose column reference points to it, so it is destroyed after
    // the predicate.
    TestRelation rows({SQL_VARCHAR}, {{T("ab")}, {T("abc")}, {T("abc")}, {T("ax")}, {T("b")}});
    // Built from type and collation alone, the predicate has no algebra node to tell it which
    // relation its value comes from, so the moves below mark nothing as changed.
    ETLikePredicate like(type.Get(), SharedPtr<ICollation>(collation), false,
                         SharedPtr<ETValueExpr>(new ETColumnRef(&rows, 0, false)),
                         SharedPtr<ETValueExpr>(new TestValue(T("a_"))), SharedPtr<ETValueExpr>());
    rows.Open(DSI::DSI_FORWARD_ONLY);
    like.Open();
    struct Step
    {
        ETBooleanCode m_expected;
        int m_matches; // after the row
    };
    // Pattern 'a_' wants exactly two characters. 'ab' matches (1 call), 'abc' does not (2), the
    // second 'abc' is answered from the cache (still 2), and 'ax' and 'b' are new values (3 and
    // 4). Comparing only the listener state would repeat TRUE for every row.
    const Step kSteps[] = {{ET_TRUE, 1}, {ET_FALSE, 2}, {ET_FALSE, 2}, {ET_TRUE, 3}, {ET_FALSE, 4}};
    int row = 0;
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(row++);
        ASSERT_TRUE(rows.Move(ETMoveRequest()));
        EXPECT_EQ(step.m_expected, like.Evaluate().GetCode());
        EXPECT_EQ(step.m_matches, collation->m_matches);
    }
    EXPECT_EQ(1, collation->m_builds);
}

// A value that depends on nothing that moves is matched once.
TEST(ETLikePredicateTest, ConstantOperandsAreMatchedOnce)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
    CountingCollation* collation = new CountingCollation(Binary());
    ETLikePredicate like(type.Get(), SharedPtr<ICollation>(collation), false,
                         SharedPtr<ETValueExpr>(new TestValue(T("abc"))),
                         SharedPtr<ETValueExpr>(new TestValue(T("%b%"))), SharedPtr<ETValueExpr>());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ET_TRUE, like.Evaluate().GetCode());
    }
    EXPECT_EQ(1, collation->m_builds);
    EXPECT_EQ(1, collation->m_matches);
    // A listener the caller marks brings a new match, but the same pattern keeps its matcher.
    like.GetMatchListener()->SetInvalidated(true);
    // This mark makes the predicate look at the pattern again, but what decides on a rebuild is
    // whether the text changed. Hence one build and two matches.
    like.GetPatternEscapeListener()->SetInvalidated(true);
    EXPECT_EQ(ET_TRUE, like.Evaluate().GetCode());
    EXPECT_EQ(1, collation->m_builds);
    EXPECT_EQ(2, collation->m_matches);
}

// Records the node only if AcceptVisitor calls the method meant for LIKE; a dispatch to any other
// visit method would leave m_seen null.
class LikeVisitor : public ETNodeVisitor
{
public:
    void VisitLikePredicate(ETLikePredicate* in_node) override { m_seen = in_node; }
    ETLikePredicate* m_seen = nullptr;
};

TEST(ETLikePredicateTest, NodeShapeAndRefusals)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_VARCHAR);
    const TestCell escape = T("!");
    LikeUnderTest t(T("a"), T("a"), &escape, false);
    EXPECT_EQ(ET_NT_LIKE_PREDICATE, t.m_like->GetNodeType());
    // Pins the number itself, so that inserting or reordering enumerators before this one is
    // noticed.
    EXPECT_EQ(9, static_cast<int>(t.m_like->GetNodeType()));
    EXPECT_EQ("ETLikePredicate", t.m_like->GetLogString().GetAsUTF8());
    // The escape is present here and still not counted as a child. Code that walks the tree
    // through GetChild does not meet it and has to ask GetEscapeOperand.
    EXPECT_EQ(2u, t.m_like->GetChildCount());
    EXPECT_EQ(t.m_value, t.m_like->GetChild(0));
    EXPECT_EQ(t.m_pattern, t.m_like->GetChild(1));
    EXPECT_EQ(t.m_escape, t.m_like->GetEscapeOperand());
    LikeVisitor visitor;
    t.m_like->AcceptVisitor(&visitor);
    EXPECT_EQ(t.m_like.Get(), visitor.m_seen);

    // Open and close reach the escape too; IsOpen stops at the first closed operand.
    EXPECT_FALSE(t.m_like->IsOpen());
    // The value is asked first and is closed, so the pattern is not asked at all.
    EXPECT_EQ(0, t.m_pattern->m_isOpenAsked);
    t.m_like->Open();
    EXPECT_TRUE(t.m_value->m_isOpen && t.m_pattern->m_isOpen && t.m_escape->m_isOpen);
    EXPECT_TRUE(t.m_like->IsOpen());
    // Closing the escape alone is enough for the whole predicate to count as not open, although
    // both children still are.
    t.m_escape->Close();
    EXPECT_FALSE(t.m_like->IsOpen());
    t.m_like->Close();
    EXPECT_FALSE(t.m_value->m_isOpen || t.m_pattern->m_isOpen || t.m_escape->m_isOpen);

    // Builds a predicate and drops it at once, since only the constructor's refusal matters. The
    // escape is empty in each call, which is allowed, so an error must come from the one argument
    // left out.
    const auto make = [&](SqlTypeMetadata* in_type, const SharedPtr<ICollation>& in_collation, bool in_value,
                          bool in_pattern)
    {
        ETLikePredicate like(
            in_type, in_collation, false,
            in_value ? SharedPtr<ETValueExpr>(new TestValue(T("a"))) : SharedPtr<ETValueExpr>(),
            in_pattern ? SharedPtr<ETValueExpr>(new TestValue(T("a"))) : SharedPtr<ETValueExpr>(),
            SharedPtr<ETValueExpr>());
    };
    EXPECT_EQ("InvalidArgument", CatchETError([&] { make(type.Get(), Binary(), false, true); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError([&] { make(type.Get(), Binary(), true, false); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError([&] { make(nullptr, Binary(), true, true); }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { make(type.Get(), SharedPtr<ICollation>(), true, true); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError(
                                     [&]
                                     {
                                         // This overload gets its type and collation through the
                                         // algebra node, so a null node is refused with the same
                                         // key as a missing type or collation.
                                         ETLikePredicate like(static_cast<AELikePredicate*>(nullptr), false,
                                                              SharedPtr<ETValueExpr>(new TestValue(T("a"))),
                                                              SharedPtr<ETValueExpr>(new TestValue(T("a"))),
                                                              SharedPtr<ETValueExpr>(), false);
                                     })
                                     .m_key);
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
