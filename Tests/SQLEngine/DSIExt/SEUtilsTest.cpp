/*
 * Pins the texts that the SEUtils lookups return for scalar functions, arithmetic, comparisons and
 * aggregates, and a few shared constants. Values in range are compared with literal names, and
 * values without a name must raise SEInvalidArgumentException. Scalar functions are addressed by
 * plain numbers, so the tests also fix the numbering of that enumeration.
 */
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// Variants of one function have ids of their own, and their names end in the argument count: 7
// gives LOCATE2 and 8 gives LOCATE3. A form without arguments may go without a digit, as
// CURRENT_TIME at 22 beside CURRENT_TIME1 at 23.
TEST(SEUtilsTest, ScalarFunctionNamesCarryTheArgumentCountOfTheirVariants)
{
    struct Case
    {
        int m_id;
        const char* m_name;
    };
    // A sample of ids. They are numbers and not enumerators on purpose: inserting a function in
    // the middle of the enumeration shifts the later ids and fails here.
    const Case kCases[] = {
        {0, "ASCII"},
        {1, "CHAR"},
        {3, "INSERT"},
        {7, "LOCATE2"},
        {8, "LOCATE3"},
        {16, "SUBSTRING3"},
        {17, "SUBSTRING2"},
        {22, "CURRENT_TIME"},
        {23, "CURRENT_TIME1"},
        {24, "CURRENT_TIMESTAMP"},
        {25, "CURRENT_TIMESTAMP1"},
        {30, "EXTRACT"},
        {41, "WEEK_ISO"},
        {60, "RAND0"},
        {61, "RAND1"},
        {70, "NULL"},
        {71, "USER"},
        {73, "CAST"},
        {74, "LOWER"},
        {75, "UPPER"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_id);
        EXPECT_EQ(c.m_name, SEGetStringForScalarFn(static_cast<SEScalarFnID>(c.m_id)).GetAsUTF8());
    }
}

TEST(SEUtilsTest, NamesOfOperationsComparisonsAndAggregates)
{
    EXPECT_EQ("division", SEGetStringForArithmeticFn(SE_ARITH_EXPR_DIVIDE).GetAsUTF8());
    // Addresses are compared, so the lookup must return a reference to the shared constant and not
    // a copy of its text.
    EXPECT_EQ(&SE_ARITH_NEGATION_STR, &SEGetStringForArithmeticFn(SE_ARITH_EXPR_NEGATE));
    // A comparison has two texts, the SQL operator and a short name, each with its own lookup:
    // not-equal gives <> from one and NE from the other.
    EXPECT_EQ("<>", SEGetOperatorStringForComparisonType(SE_COMP_NOT_EQUAL).GetAsUTF8());
    EXPECT_EQ("NE", SEGetStringForComparisonType(SE_COMP_NOT_EQUAL).GetAsUTF8());
    EXPECT_EQ("<=", SEGetOperatorStringForComparisonType(SE_COMP_LE).GetAsUTF8());
    EXPECT_EQ("GE", SEGetStringForComparisonType(SE_COMP_GE).GetAsUTF8());
    EXPECT_EQ("VAR", SEGetStringForAggrFn(SE_AGGR_FN_VAR).GetAsUTF8());
    EXPECT_EQ("VAR_POP", SEGetStringForAggrFn(SE_AGGR_FN_VAR_POP).GetAsUTF8());
    EXPECT_EQ("COUNT", SEGetStringForAggrFn(SE_AGGR_FN_COUNT).GetAsUTF8());
    EXPECT_EQ("MAX", SEGetStringForAggrFn(SE_AGGR_FN_MAX).GetAsUTF8());
}

// Each lookup must throw for a value it has no text for, and must not read outside its table.
TEST(SEUtilsTest, ValuesOutsideTheirEnumerationAreRefused)
{
    // Wrapping the calls in std::function lets lookups with different parameter types share one
    // loop. The id 76 is one past UPPER at 75, and -1 tests the lower side. SE_AGGR_FN_COUNT_STAR
    // is a real enumerator that has no name of its own, so it is refused like the values out of
    // range.
    const std::function<void()> kCalls[] = {
        [] { SEGetStringForScalarFn(static_cast<SEScalarFnID>(76)); },
        [] { SEGetStringForScalarFn(static_cast<SEScalarFnID>(-1)); },
        [] { SEGetStringForArithmeticFn(static_cast<SEArithmeticExprType>(5)); },
        [] { SEGetOperatorStringForComparisonType(static_cast<SEComparisonType>(6)); },
        [] { SEGetStringForComparisonType(static_cast<SEComparisonType>(6)); },
        [] { SEGetStringForAggrFn(SE_AGGR_FN_COUNT_STAR); },
        [] { SEGetStringForAggrFn(static_cast<SEAggrFunctionID>(10)); },
    };
    for (const std::function<void()>& call : kCalls)
    {
        try
        {
            call();
            // ADD_FAILURE does not end the test, so the remaining calls are still tried.
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const SEInvalidArgumentException& e)
        {
            EXPECT_EQ("InvalidArgument", e.GetMessageKeyOrText().GetAsUTF8());
            // The size is checked before the second parameter, which names the source of the
            // exception, is read.
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ("DSIExt/SEUtils", e.GetMessageParams()[1].GetAsUTF8());
        }
    }
}

TEST(SEConstantsTest, SeparatorsLimitsAndNumbers)
{
    EXPECT_EQ(std::wstring(L" \r\f\n\t"), SE_WHITESPACE);
    EXPECT_EQ(".", Q_NAME_SEPARATOR.GetAsUTF8());
    // 65535 is the largest 16-bit unsigned value and is kept to mean no column, which leaves 65534
    // as the highest usable number.
    EXPECT_EQ(65535, SE_INVALID_COLUMN_NUMBER);
    EXPECT_EQ(65534, SE_MAX_COLUMN_NUMBER);
    // The two factors are checked against pi in both directions. EXPECT_DOUBLE_EQ allows for a
    // rounding difference in the last places.
    EXPECT_DOUBLE_EQ(180.0, SE_PI * SE_RADIANS_TO_DEGREES);
    EXPECT_DOUBLE_EQ(SE_PI, 180.0 * SE_DEGREES_TO_RADIANS);
    EXPECT_EQ(SE_INSERT_STR.GetAsUTF8(), SE_INSERT_SCALAR_STR.GetAsUTF8());
    EXPECT_EQ("SQL_TSI_FRAC_SECOND", SE_SCALAR_INTERVAL_FRACTION.GetAsUTF8());
    EXPECT_EQ("DOUBLE PRECISION", SE_SQL92_DOUBLE_PRECISION_STR.GetAsUTF8());
    EXPECT_EQ("SQL_WLONGVARCHAR", SE_WLONGVARCHAR_STR.GetAsUTF8());
}

} // namespace
} // namespace Tests
} // namespace Varav
