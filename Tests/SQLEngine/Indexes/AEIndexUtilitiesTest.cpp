// Indexable predicates from the conjuncts of filters prepared from SQL over a table T(A, B, S, N,
// D, IHM, IY), where N ignores case; and the LIKE prefixes checked against the binary LIKE
// matcher on random patterns.
#include "AEBuilder/AEBuildHarness.h"
#include "AEManipulator/AEManipulatorTestSupport.h"
#include "Indexes/AEIndexTestSupport.h"

#include "DSI/DSIBinaryCollation.h"
#include "DSI/ILikeMatcher.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/Indexes/AEEqualityPredicate.h"
#include "SQLEngine/Indexes/AEInIndexablePredicate.h"
#include "SQLEngine/Indexes/AEIndexUtilities.h"
#include "SQLEngine/Indexes/AEPrefixPredicate.h"
#include "SQLEngine/Indexes/AERangePredicate.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <random>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

// The widths decide which comparisons keep the keys apart. A DOUBLE has 53 significant bits and a
// REAL 24, so an INTEGER key fits a DOUBLE but not a REAL, a SMALLINT fits both, and a BIGINT fits
// neither. DECIMAL(15,2) and DECIMAL(20,2) stand on the two sides of the 15 decimal digits a
// DOUBLE can tell apart. The default schema lets the statements write T for S.T.
const char kIndexTestSeed[] = "default schema S\n"
                              "table S.T\n"
                              "  column A INTEGER\n"
                              "  column B INTEGER\n"
                              "  column S VARCHAR(20)\n"
                              "  column N VARCHAR(20) COLLATE NOCASE\n"
                              "  column D DATE\n"
                              "  column IHM INTERVAL_HOUR_TO_MINUTE\n"
                              "  column IY INTERVAL_YEAR\n"
                              "  column K BIGINT\n"
                              "  column SI SMALLINT\n"
                              "  column R REAL\n"
                              "  column F DOUBLE\n"
                              "  column DL DECIMAL(20,2)\n"
                              "  column DS DECIMAL(15,2)\n"
                              "end\n";

// An indexed column is a pair of relation and column number; the name is looked up in the
// relation.
std::string IndexTestColumnName(const AEIndexablePredicate* in_predicate)
{
    varav_wstring name;
    in_predicate->GetIndexedColumn().first->GetColumn(in_predicate->GetIndexedColumn().second)->GetName(name);
    return name.GetAsUTF8();
}

// One predicate as text: "EQ A 5", "RANGE A (5,10]", "IN A", "PREFIX S abc exact", "NULL A",
// "NOT NULL A"; a widened range or IN says so after it.
std::string IndexTestText(AEIndexablePredicate* in_predicate)
{
    const std::string column = IndexTestColumnName(in_predicate);
    switch (in_predicate->GetPredicateType())
    {
    case AE_INDEXABLE_EQUALITY:
        return "EQ " + column + " " +
               AEManipulatorTest::AEShapeValueText(
                   in_predicate->GetAsEqualityPredicate()->GetComparisonValue());
    case AE_INDEXABLE_RANGE:
    {
        // A square bracket marks an inclusive bound and a round one an exclusive bound. A missing
        // bound leaves its side of the comma empty, so A > 5 gives "(5," and 10 >= A gives ",10]".
        const AERangePredicate* range = in_predicate->GetAsRangePredicate();
        std::string text = "RANGE " + column + " ";
        if (nullptr != range->GetMinimum())
        {
            text += (range->GetMinimum()->m_isInclusive ? "[" : "(") +
                    AEManipulatorTest::AEShapeValueText(range->GetMinimum()->m_value);
        }
        text += ",";
        if (nullptr != range->GetMaximum())
        {
            text += AEManipulatorTest::AEShapeValueText(range->GetMaximum()->m_value) +
                    (range->GetMaximum()->m_isInclusive ? "]" : ")");
        }
        // Widened means that the range may select rows its comparisons refuse, so the comparisons
        // still have to be tested on the rows found.
        return text + (range->IsLessSelectiveThanParentBoolExprs() ? " widened" : "");
    }
    case AE_INDEXABLE_IN_LIST:
        return "IN " + column + (in_predicate->GetAsInPredicate()->IsWidened() ? " widened" : "");
    case AE_INDEXABLE_PREFIX:
    {
        const AEPrefixPredicate* prefix = in_predicate->GetAsPrefixPredicate();
        return "PREFIX " + column + " " + prefix->GetPrefix().GetAsUTF8() +
               (prefix->IsExact() ? " exact" : "");
    }
    case AE_INDEXABLE_IS_NULL:
        return "NULL " + column;
    case AE_INDEXABLE_IS_NOT_NULL:
        return "NOT NULL " + column;
    }
    // Reached by a predicate type without a case above; the text then differs from the expected
    // one and the test fails.
    return "?";
}

// Prepares a statement over T, splits its WHERE into conjuncts and turns the predicates extracted
// from them into text. The conjuncts are raw pointers into the tree that m_statements owns.
class AEIndexUtilitiesTest : public ::testing::Test
{
protected:
    AEIndexUtilitiesTest() : m_harness(TestStore::TestStoreSeedLoader::Parse(kIndexTestSeed, "index")) {}

    // The predicates of the statement's WHERE over T, one line each; or "error KEY".
    std::string Extract(const std::string& in_where)
    {
        try
        {
            // Kept in the fixture because the conjuncts and predicates refer to this tree. The
            // next Build replaces it, so no pointer from an earlier statement may be used after
            // that.
            m_statements = m_harness.Build("SELECT A FROM T WHERE " + in_where);
            AESelect* select = Select();
            std::vector<AEBooleanExpr*> conjuncts;
            IndexTestConjuncts(select->GetSelectCond(), conjuncts);
            // Owns the predicates and frees them on return; only their text leaves the method.
            AutoVector<AEIndexablePredicate> predicates;
            AEIndexUtilities::ExtractIndexablePredicates(select->GetOperand(), conjuncts, predicates);
            std::string text;
            for (AEIndexablePredicate* predicate : predicates)
            {
                text += IndexTestText(predicate) + "\n";
            }
            return text;
        }
        catch (const ErrorException& e)
        {
            // The leading "error" is what the random pattern test looks for to skip a statement
            // that was refused.
            return "error " + e.GetMessageKeyOrText().GetAsUTF8();
        }
    }

    // Gives the first select node the walker meets, or null when there is none. Callers use the
    // result unchecked, so m_statements must be set and its statement must have a WHERE clause.
    AESelect* Select()
    {
        for (AETreeWalker walker(m_statements->GetStatement(0)); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_SELECT == node->GetNodeType())
            {
                return node->GetAsRelationalExpr()->GetAsSelect();
            }
        }
        return nullptr;
    }

    AEBuildTest::AEBuildHarness m_harness;
    AutoPtr<AEStatements> m_statements;
};

// A condition and the lines Extract must give for it, each ended by a newline; an empty text means
// that no predicate comes out and the condition is left to the filter.
struct IndexCase
{
    const char* m_where;
    const char* m_predicates;
};

// Bounds on one column are joined into a range when one is lower and the other upper. A second
// bound on the same side adds nothing: A > 5 AND A > 7 gives only "(5,". After a pair is complete
// a further bound starts a range of its own: A > 5 AND A < 10 AND A < 20 gives (5,10) and then
// ",20)". The LIKE cases take the text before the first unescaped wildcard as prefix, and call it
// exact when only percent signs follow.
const IndexCase kIndexCases[] = {
    {"A > 5 AND A < 10", "RANGE A (5,10)\n"},
    {"5 < A", "RANGE A (5,\n"},
    {"10 >= A", "RANGE A ,10]\n"},
    {"A >= 5 AND 10 > A", "RANGE A [5,10)\n"},
    {"A > 5 AND A > 7", "RANGE A (5,\n"},
    {"A > 5 AND A < 10 AND A < 20", "RANGE A (5,10)\nRANGE A ,20)\n"},
    {"A <> 5", ""},
    {"A + 1 = 5", ""},
    {"A = B", ""},
    {"5 = 6", ""},
    {"A = 5", "EQ A 5\n"},
    {"A = '5'", "EQ A 5\n"},
    {"S = 'x'", "EQ S x\n"},
    {"D = {ts '2020-01-02 03:04:05'}", ""},
    {"D = {d '2020-01-02'}", "EQ D 2020-01-02\n"},
    {"IHM = INTERVAL '3' DAY", "EQ IHM AEIntervalLiteral: 3; Day Interval\n"},
    {"IY = INTERVAL '3' MONTH", ""},
    {"A IN (1, 2)", "IN A\n"},
    {"A IN (SELECT B FROM T)", ""},
    {"A IN (B, 1)", ""},
    {"S LIKE 'abc%'", "PREFIX S abc exact\n"},
    {"S LIKE 'abc%%'", "PREFIX S abc exact\n"},
    {"S LIKE 'abc%d'", "PREFIX S abc\n"},
    {"S LIKE 'ab_c%'", "PREFIX S ab\n"},
    {"S LIKE '%abc'", ""},
    {"S LIKE '%%'", "NOT NULL S\n"},
    {"S LIKE 'abc'", ""},
    {"S LIKE 'a_c'", ""},
    {"S LIKE 'a!%b%' ESCAPE '!'", "PREFIX S a%b exact\n"},
    {"S LIKE 'a!!%' ESCAPE '!'", "PREFIX S a! exact\n"},
    {"S LIKE 'a!b%' ESCAPE '!'", "PREFIX S a!b exact\n"},
    {"S LIKE 'a!%' ESCAPE '!'", ""},
    {"S LIKE 'a%!' ESCAPE '!'", "PREFIX S a\n"},
    {"S LIKE 'a!_%' ESCAPE '!'", "PREFIX S a_ exact\n"},
    // A column that ignores case: 'abc%' also matches "ABC", which a byte prefix would miss.
    {"N LIKE 'abc%'", ""},
    {"N LIKE '%'", "NOT NULL N\n"},
    {"A IS NULL", "NULL A\n"},
    {"NOT (A IS NULL)", "NOT NULL A\n"},
    {"A IS NOT NULL", "NOT NULL A\n"},
    {"NOT (S LIKE 'x%')", ""},
    {"A > 1 AND B = 2 AND B < 5 AND A IS NULL AND S LIKE 'q%' AND B > 0",
     "EQ B 2\nNULL A\nPREFIX S q exact\nRANGE B (0,5)\nRANGE A (1,\n"},
    {"B < 5 AND A < 3 AND B > 1 AND A > 0", "RANGE B (1,5)\nRANGE A (0,3)\n"},
    {"B < 5 AND A < 3", "RANGE A ,3)\nRANGE B ,5)\n"},
    // A key compared in a type that keeps its order but holds several keys as one value is
    // sought as a widened range, around the value for an equality, each value of an IN; one
    // that orders them otherwise (a number compared as text) is left to the filter.
    {"K = 9007199254740993", "EQ K 9007199254740993\n"},
    {"K = CAST(1 AS FLOAT)", "RANGE K [AEScalarFn: CAST,AEScalarFn: CAST] widened\n"},
    {"K < CAST(1 AS FLOAT) AND K > 0", "RANGE K (0,AEScalarFn: CAST) widened\n"},
    {"K BETWEEN 0 AND CAST(5 AS FLOAT)", "RANGE K [0,AEScalarFn: CAST] widened\n"},
    {"K >= CAST(5 AS FLOAT)", "RANGE K [AEScalarFn: CAST, widened\n"},
    {"K IN (1, 2)", "IN K\n"},
    {"K IN (1, CAST(2 AS FLOAT))", "IN K widened\n"},
    {"K IN (CAST(1 AS FLOAT), 'x')", ""},
    {"K <> CAST(1 AS FLOAT)", ""},
    {"A = CAST(1 AS FLOAT)", "EQ A AEScalarFn: CAST\n"},
    {"A = CAST(1 AS REAL)", "RANGE A [AEScalarFn: CAST,AEScalarFn: CAST] widened\n"},
    {"SI = CAST(1 AS REAL)", "EQ SI AEScalarFn: CAST\n"},
    {"DL = CAST(1.5 AS FLOAT)", "RANGE DL [AEScalarFn: CAST,AEScalarFn: CAST] widened\n"},
    {"DL >= 1.5", "RANGE DL [1.5,\n"},
    {"DS = CAST(1.5 AS FLOAT)", "EQ DS AEScalarFn: CAST\n"},
    {"F = CAST(1.5 AS REAL)", "RANGE F [AEScalarFn: CAST,AEScalarFn: CAST] widened\n"},
    {"R = CAST(1.5 AS FLOAT)", "EQ R AEScalarFn: CAST\n"},
    {"S = 5", ""},
};

// The order is not simply that of the conjuncts. Equalities, null tests and prefixes come as
// written, then the ranges; a range with both bounds comes before one with a single bound. In the
// long mixed case A > 1 is written first, yet its range comes last, after RANGE B (0,5).
TEST_F(AEIndexUtilitiesTest, ConjunctsGiveTheirPredicatesInOrder)
{
    for (const IndexCase& c : kIndexCases)
    {
        SCOPED_TRACE(c.m_where);
        EXPECT_EQ(c.m_predicates, Extract(c.m_where));
    }
}

// The statement writes the upper bound first, so conjuncts[0] is A < 10 and conjuncts[1] is A > 5;
// the parents of the range must come the other way round.
TEST_F(AEIndexUtilitiesTest, RangesKeepTheirComparisonsMinimumFirst)
{
    m_statements = m_harness.Build("SELECT A FROM T WHERE A < 10 AND A > 5");
    std::vector<AEBooleanExpr*> conjuncts;
    IndexTestConjuncts(Select()->GetSelectCond(), conjuncts);
    AutoVector<AEIndexablePredicate> predicates;
    AEIndexUtilities::ExtractIndexablePredicates(Select()->GetOperand(), conjuncts, predicates);
    // Asserted rather than expected, because the lines below index into both vectors.
    ASSERT_EQ(1u, predicates.size());
    ASSERT_EQ(2u, predicates[0]->GetParentBooleanExprs().size());
    EXPECT_EQ(conjuncts[1], predicates[0]->GetParentBooleanExprs()[0]);
    EXPECT_EQ(conjuncts[0], predicates[0]->GetParentBooleanExprs()[1]);
}

// The parent of a negated null test is the NOT node, which is the whole conjunct, and not the null
// test beneath it.
TEST_F(AEIndexUtilitiesTest, NullTestsHaveTheirConjunctAsParent)
{
    m_statements = m_harness.Build("SELECT A FROM T WHERE NOT (A IS NULL) AND B IS NULL");
    std::vector<AEBooleanExpr*> conjuncts;
    IndexTestConjuncts(Select()->GetSelectCond(), conjuncts);
    AutoVector<AEIndexablePredicate> predicates;
    AEIndexUtilities::ExtractIndexablePredicates(Select()->GetOperand(), conjuncts, predicates);
    ASSERT_EQ(2u, predicates.size());
    EXPECT_EQ(AE_NT_NOT, predicates[0]->GetParentBooleanExprs()[0]->GetNodeType());
    EXPECT_EQ(conjuncts[0], predicates[0]->GetParentBooleanExprs()[0]);
    EXPECT_EQ(conjuncts[1], predicates[1]->GetParentBooleanExprs()[0]);
}

TEST_F(AEIndexUtilitiesTest, ANullConjunctThrowsAfterTheOnesBeforeIt)
{
    m_statements = m_harness.Build("SELECT A FROM T WHERE A = 1");
    // The condition has no AND, so it is itself the one conjunct and need not be split.
    std::vector<AEBooleanExpr*> conjuncts(1, Select()->GetSelectCond());
    conjuncts.push_back(nullptr);
    AutoVector<AEIndexablePredicate> predicates;
    EXPECT_THROW(AEIndexUtilities::ExtractIndexablePredicates(Select()->GetOperand(), conjuncts, predicates),
                 SEInvalidArgumentException);
    // The predicate of A = 1 stays in the output although the call threw, so a caller that catches
    // the exception finds a partly filled vector.
    EXPECT_EQ(1u, predicates.size());
}

// Random patterns over a, b, %, _ and the escape !: every value the binary LIKE matcher accepts
// starts with the prefix extracted, and an exact prefix accepts every value that starts with it.
TEST_F(AEIndexUtilitiesTest, LikePrefixesAgreeWithTheBinaryMatcher)
{
    // A fixed seed makes a failing pattern come back on the next run. The numbers are reduced with
    // % because the standard fixes the output of mt19937 but not that of its distributions.
    std::mt19937 random(20261214);
    const char kPatternChars[] = "ab%_!";
    // The values also contain %, _ and !, so that an escaped character in a pattern has something
    // to match literally.
    const char kValueChars[] = "ab%_!";
    size_t checkedPrefixes = 0;
    for (int round = 0; round < 400; ++round)
    {
        std::string pattern;
        const size_t length = 1 + random() % 7;
        for (size_t i = 0; i < length; ++i)
        {
            // Modulo 5 picks one of the five characters and leaves out the null that ends the
            // array.
            pattern += kPatternChars[random() % 5];
        }
        SCOPED_TRACE(pattern);
        const std::string text = Extract("S LIKE '" + pattern + "' ESCAPE '!'");
        // An error, no predicate and a NOT NULL test carry no prefix, so there is nothing to
        // compare with the matcher.
        if ((0 == text.find("error")) || text.empty() || (0 == text.find("NOT NULL")))
        {
            continue;
        }
        ASSERT_EQ(0u, text.find("PREFIX S ")) << text;
        // Cuts off the 9 characters of "PREFIX S " and the final newline. "PREFIX S ab exact" with
        // its newline has 18 characters, so 8 remain, "ab exact"; dropping the 6 of " exact" then
        // leaves "ab". The patterns contain no space, so a prefix cannot end in " exact" by
        // itself.
        std::string prefix = text.substr(9, text.size() - 10);
        const bool exact = (prefix.size() > 6) && (prefix.substr(prefix.size() - 6) == " exact");
        if (exact)
        {
            prefix = prefix.substr(0, prefix.size() - 6);
        }
        ++checkedPrefixes;
        AutoPtr<DSI::ILikeMatcher> matcher = DSI::DSIBinaryCollation().CreateLikeMatcher(
            pattern.data(), static_cast<uint32_t>(pattern.size()), "!", 1, ENC_UTF8);
        for (int v = 0; v < 200; ++v)
        {
            // Even rounds start from the prefix, so that matches are common and the exact case is
            // exercised; odd ones start from nothing and mostly try values without it. With no
            // extra character an even round tests the prefix alone.
            std::string value = (0 == v % 2) ? prefix : std::string();
            const size_t extra = random() % 6;
            for (size_t i = 0; i < extra; ++i)
            {
                value += kValueChars[random() % 5];
            }
            const bool matches = matcher->Match(value.data(), static_cast<uint32_t>(value.size()));
            // This direction must hold for any prefix: a matching value that lacked it would be
            // missed by a seek on the prefix.
            if (matches)
            {
                EXPECT_EQ(0u, value.find(prefix))
                    << "value " << value << " matches but lacks prefix " << prefix;
            }
            // This direction holds for exact prefixes only. The pattern ab_c% gives the inexact
            // prefix ab, and abx starts with it but does not match.
            if (exact && (0 == value.find(prefix)))
            {
                EXPECT_TRUE(matches) << "value " << value << " starts with exact prefix " << prefix;
            }
        }
    }
    // Keeps the test from passing on nothing: if most patterns were skipped, the loop above would
    // have checked next to none.
    EXPECT_LT(50u, checkedPrefixes);
}

// The results agree with the extraction cases above when the source is read as the type of the
// value compared with and the target as that of the column. Thus INTEGER to VARCHAR is refused and
// S = 5 gives no predicate, while VARCHAR to INTEGER is supported and A = '5' gives an equality.
TEST(AEIndexUtilitiesConversionTest, ConversionsForIndexSeeks)
{
    struct Case
    {
        int16_t m_source;
        int16_t m_target;
        bool m_supported;
    };
    // Conversions that would lose part of the value are refused: a timestamp to a date drops the
    // time, and months to years or minutes to hours drop the remainder. The opposite ways are
    // supported, as DATE to TIMESTAMP and YEAR to MONTH show. Day and year intervals do not
    // convert into each other.
    const Case kCases[] = {
        {SQL_INTEGER, SQL_VARCHAR, false},
        {SQL_VARCHAR, SQL_INTEGER, true},
        {SQL_WCHAR, SQL_CHAR, true},
        {SQL_TYPE_TIMESTAMP, SQL_TYPE_DATE, false},
        {SQL_TYPE_TIMESTAMP, SQL_TYPE_TIME, false},
        {SQL_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, true},
        {SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, true},
        {SQL_INTERVAL_YEAR, SQL_INTERVAL_MONTH, true},
        {SQL_INTERVAL_MONTH, SQL_INTERVAL_YEAR, false},
        {SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR_TO_MINUTE, true},
        {SQL_INTERVAL_MINUTE, SQL_INTERVAL_HOUR, false},
        {SQL_INTERVAL_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND, true},
        {SQL_INTERVAL_DAY, SQL_INTERVAL_YEAR, false},
        {SQL_INTERVAL_HOUR, SQL_INTEGER, false},
        {SQL_INTEGER, SQL_DOUBLE, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_source) + " to " + std::to_string(c.m_target));
        AutoPtr<SqlTypeMetadata> source(
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.m_source));
        AutoPtr<SqlTypeMetadata> target(
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.m_target));
        EXPECT_EQ(c.m_supported, AEIndexUtilities::IsSupportedConversionForIndexing(*source, *target));
    }
    AutoPtr<SqlTypeMetadata> source(
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER));
    AutoPtr<SqlTypeMetadata> target(
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER));
    // The SQL type is INTEGER on both sides; the user data type, set on the target alone, is the
    // difference that gets the conversion refused.
    target->SetUserDataType(7);
    EXPECT_FALSE(AEIndexUtilities::IsSupportedConversionForIndexing(*source, *target));
}

// Tells whether an index in key order can be used when keys are compared in another type. A BIGINT
// compared as DOUBLE stays in order, but 2^53 and 2^53 + 1 become one value, so one compared value
// may stand for several keys.
TEST(AEIndexUtilitiesConversionTest, KeysKeptApartOrInOrderByTheCompareType)
{
    struct Type
    {
        // Precision counts bits for the floating types, 53 and 24, and decimal digits for the
        // integers and decimals.
        int16_t m_type;
        int16_t m_precision;
        int16_t m_scale;
        bool m_isUnsigned;
    };
    struct Case
    {
        Type m_key;
        Type m_compare;
        // 'K' kept apart in order, 'O' in order only, '-' neither.
        char m_kept;
    };
    const Type kBigint{SQL_BIGINT, 19, 0, false};
    const Type kDouble{SQL_DOUBLE, 53, 0, false};
    const Type kReal{SQL_REAL, 24, 0, false};
    // The pairs sit on the limits: 15 decimal digits stay apart in a DOUBLE and 16 do not, 6 stay
    // apart in a REAL and 7 do not. A decimal must also keep its whole digits: DECIMAL(12,2) has
    // 10 of them and DECIMAL(12,4) only 8, hence '-'. Numbers compared as text lose their order,
    // since "10" sorts before "9".
    const Case kCases[] = {
        {kBigint, kDouble, 'O'},
        {{SQL_BIGINT, 20, 0, true}, kDouble, 'O'},
        {kBigint, {SQL_FLOAT, 53, 0, false}, 'O'},
        {kBigint, kReal, 'O'},
        {kBigint, kBigint, 'K'},
        {kBigint, {SQL_DECIMAL, 19, 0, false}, 'K'},
        {kBigint, {SQL_INTEGER, 10, 0, false}, '-'},
        {{SQL_BIGINT, 20, 0, true}, {SQL_DECIMAL, 20, 0, false}, 'K'},
        {{SQL_INTEGER, 10, 0, false}, kDouble, 'K'},
        {{SQL_INTEGER, 10, 0, true}, kDouble, 'K'},
        {{SQL_INTEGER, 10, 0, false}, kReal, 'O'},
        {{SQL_INTEGER, 10, 0, true}, kBigint, 'K'},
        {{SQL_INTEGER, 10, 0, false}, {SQL_INTEGER, 10, 0, true}, '-'},
        {{SQL_SMALLINT, 5, 0, false}, kReal, 'K'},
        {{SQL_BIT, 1, 0, false}, kReal, 'K'},
        {{SQL_DECIMAL, 15, 2, false}, kDouble, 'K'},
        {{SQL_DECIMAL, 16, 2, false}, kDouble, 'O'},
        {{SQL_NUMERIC, 6, 0, false}, kReal, 'K'},
        {{SQL_NUMERIC, 7, 0, false}, kReal, 'O'},
        {{SQL_DECIMAL, 5, 2, false}, {SQL_DECIMAL, 10, 2, false}, 'K'},
        {{SQL_DECIMAL, 10, 4, false}, {SQL_DECIMAL, 12, 2, false}, '-'},
        {{SQL_DECIMAL, 12, 2, false}, {SQL_DECIMAL, 12, 4, false}, '-'},
        {kDouble, kReal, 'O'},
        {kDouble, {SQL_FLOAT, 53, 0, false}, 'K'},
        {kReal, kDouble, 'K'},
        {kDouble, {SQL_DECIMAL, 38, 0, false}, '-'},
        {{SQL_INTEGER, 10, 0, false}, {SQL_LONGVARCHAR, 0, 0, false}, '-'},
        {{SQL_TYPE_DATE, 0, 0, false}, {SQL_LONGVARCHAR, 0, 0, false}, '-'},
        {{SQL_VARCHAR, 0, 0, false}, {SQL_INTEGER, 10, 0, false}, '-'},
        {{SQL_VARCHAR, 0, 0, false}, {SQL_WLONGVARCHAR, 0, 0, false}, 'K'},
        {{SQL_TYPE_DATE, 0, 0, false}, {SQL_TYPE_TIMESTAMP, 0, 0, false}, 'K'},
        {{SQL_INTERVAL_DAY, 0, 0, false}, {SQL_INTERVAL_DAY_TO_HOUR, 0, 0, false}, 'K'},
        {{SQL_GUID, 0, 0, false}, {SQL_GUID, 0, 0, false}, 'K'},
        {{SQL_GUID, 0, 0, false}, {SQL_VARCHAR, 0, 0, false}, '-'},
    };
    // Precision and scale are set after creation so that the case decides them. The result is a
    // temporary that lives to the end of the expression that uses it, long enough for the calls
    // below.
    const auto make = [](const Type& in_type) {
        AutoPtr<SqlTypeMetadata> type(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            in_type.m_type, in_type.m_isUnsigned));
        type->SetPrecision(in_type.m_precision);
        type->SetScale(in_type.m_scale);
        return type;
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.m_key.m_type) + "(" + std::to_string(c.m_key.m_precision) + "," +
                     std::to_string(c.m_key.m_scale) + ") compared as " +
                     std::to_string(c.m_compare.m_type) + "(" + std::to_string(c.m_compare.m_precision) +
                     "," + std::to_string(c.m_compare.m_scale) + ")");
        // The two questions exclude each other: 'K' needs yes and no, 'O' no and yes, and '-' no
        // to both, so both are asked for each case.
        EXPECT_EQ('K' == c.m_kept, AEIndexUtilities::IsKeyOrderKeptBy(*make(c.m_key), *make(c.m_compare)));
        EXPECT_EQ('O' == c.m_kept,
                  AEIndexUtilities::IsKeyOrderOnlyKeptBy(*make(c.m_key), *make(c.m_compare)));
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
