// The four numeric-to-numeric converters: plain widening, and the upper, lower and two-sided
// range checks, each through both of its entry points.
#include "Support/TypedDataWrapper/Conversions/NumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumMaxCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumMinCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToNumRangeCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// CONVERTS means no result object and a new target value. The other two share one conversion state
// and differ only in the overflow specifier.
enum class Expect
{
    CONVERTS,
    TOO_LARGE,
    TOO_SMALL
};

// What one conversion did to its target. Every integer and float value is exact in a long
// double, so one field carries the target value of every instance.
struct NumOutcome
{
    // A summary instead of the result itself, so the outcome can be copied and owns nothing.
    ResultSummary result;
    bool isNull;
    uint32_t convertedLength;
    long double target;
};

// The value the target holds before the conversion, to see that a failure leaves it alone.
constexpr long double EARLIER_TARGET = 42;

// Converts one number through the chosen entry point and reports the state of the target. The
// types are template arguments, while the value arrives as long double, which gives all instances
// the same signature.
template <class TConverter, class TSource, class TTarget>
NumOutcome RunConversion(long double in_source, ConverterEntry in_entry)
{
    // The value must be within the range of TSource, because casting an out-of-range floating
    // value to an integer is undefined.
    const TSource source = static_cast<TSource>(in_source);
    TestFixedValue<TTarget> target;
    // 42 fits every target type, down to int8_t, and is not the expected value of any converting
    // row. A converter that reports success without writing is therefore caught too.
    target.Value() = static_cast<TTarget>(EARLIER_TARGET);

    AutoPtr<ConversionResult> result;
    TConverter converter;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&source, sizeof(source));
        // Binding to the interface selects the entry point and makes the call the way a holder of
        // only that interface would.
        ICToSqlConverter& entry = converter;
        result = entry.Convert(buffer.Get(), target.Get());
    }
    else
    {
        TestFixedValue<TSource> sqlSource;
        sqlSource.Value() = source;
        ISqlToSqlConverter& entry = converter;
        result = entry.Convert(sqlSource.Get(), target.Get());
    }
    return NumOutcome{Summarise(result), target.Get().IsNull(), target.Get().GetConvertedLength(),
                      static_cast<long double>(target.Value())};
}

// Hides the converter, source and target types, so that rows of all four converters fit in one
// table.
typedef NumOutcome (*RunFunc)(long double, ConverterEntry);

// One row of the table. The first two members are both filled by VARAV_CVT, so they must stay
// adjacent and in this order.
struct NumCase
{
    const char* converter;
    RunFunc run;
    long double source;
    Expect expect;
    long double target; // when the value converts
    // Size in bytes of the target type, expected as the converted length even when the value is
    // refused.
    uint32_t targetSize;
};

// Expands to two initialisers, the printable name and the matching function, so the name in a
// trace can't drift from the instance that ran.
#define VARAV_CVT(in_class, in_source, in_target)                                                            \
    #in_class "<" #in_source ", " #in_target ">",                                                            \
        &RunConversion<in_class<in_source, in_target>, in_source, in_target>

// Most limits are tested on both sides, such as 127 and 128 for int8_t. For float, 16777217 lies
// midway between 16777216 and 16777218 and goes down, while 16777219 lies midway between 16777218
// and 16777220 and goes up; truncation would fail the second. The uint64_t maximum read as signed
// would be -1, which fits int8_t, so that row catches a signed comparison.
const NumCase kCases[] = {
    // Widening never fails; an unsigned source stays unsigned, floating targets round to nearest even.
    {VARAV_CVT(NumToNumCvt, uint8_t, int16_t), 255, Expect::CONVERTS, 255, 2},
    {VARAV_CVT(NumToNumCvt, int8_t, int64_t), -128, Expect::CONVERTS, -128, 8},
    {VARAV_CVT(NumToNumCvt, uint32_t, int64_t), 4294967295.0L, Expect::CONVERTS, 4294967295.0L, 8},
    {VARAV_CVT(NumToNumCvt, int16_t, double), -32768, Expect::CONVERTS, -32768, 8},
    {VARAV_CVT(NumToNumCvt, uint64_t, double), 9223372036854775808.0L, Expect::CONVERTS,
     9223372036854775808.0L, 8},
    {VARAV_CVT(NumToNumCvt, uint64_t, double), 18446744073709551615.0L, Expect::CONVERTS,
     18446744073709551616.0L, 8},
    {VARAV_CVT(NumToNumCvt, int64_t, float), 16777217, Expect::CONVERTS, 16777216, 4},
    {VARAV_CVT(NumToNumCvt, int64_t, float), 16777219, Expect::CONVERTS, 16777220, 4},
    {VARAV_CVT(NumToNumCvt, uint64_t, float), 18446744073709551615.0L, Expect::CONVERTS,
     18446744073709551616.0L, 4},
    {VARAV_CVT(NumToNumCvt, float, double), 0.1f, Expect::CONVERTS, static_cast<long double>(0.1f), 8},

    // Only the upper bound, compared unsigned.
    {VARAV_CVT(NumToNumMaxCvt, uint64_t, int64_t), 9223372036854775807.0L, Expect::CONVERTS,
     9223372036854775807.0L, 8},
    {VARAV_CVT(NumToNumMaxCvt, uint64_t, int64_t), 9223372036854775808.0L, Expect::TOO_LARGE, 0, 8},
    {VARAV_CVT(NumToNumMaxCvt, uint32_t, int32_t), 2147483647, Expect::CONVERTS, 2147483647, 4},
    {VARAV_CVT(NumToNumMaxCvt, uint32_t, int32_t), 2147483648.0L, Expect::TOO_LARGE, 0, 4},
    {VARAV_CVT(NumToNumMaxCvt, uint64_t, uint32_t), 4294967295.0L, Expect::CONVERTS, 4294967295.0L, 4},
    {VARAV_CVT(NumToNumMaxCvt, uint64_t, uint32_t), 4294967296.0L, Expect::TOO_LARGE, 0, 4},
    {VARAV_CVT(NumToNumMaxCvt, uint64_t, int8_t), 18446744073709551615.0L, Expect::TOO_LARGE, 0, 1},
    {VARAV_CVT(NumToNumMaxCvt, uint8_t, int8_t), 127, Expect::CONVERTS, 127, 1},
    {VARAV_CVT(NumToNumMaxCvt, uint8_t, int8_t), 128, Expect::TOO_LARGE, 0, 1},
    {VARAV_CVT(NumToNumMaxCvt, uint16_t, uint8_t), 0, Expect::CONVERTS, 0, 1},

    // Only negative values fail.
    {VARAV_CVT(NumToNumMinCvt, int8_t, uint8_t), -1, Expect::TOO_SMALL, 0, 1},
    {VARAV_CVT(NumToNumMinCvt, int8_t, uint8_t), 0, Expect::CONVERTS, 0, 1},
    {VARAV_CVT(NumToNumMinCvt, int8_t, uint8_t), 127, Expect::CONVERTS, 127, 1},
    {VARAV_CVT(NumToNumMinCvt, int64_t, uint64_t), -1, Expect::TOO_SMALL, 0, 8},
    {VARAV_CVT(NumToNumMinCvt, int64_t, uint64_t), 9223372036854775807.0L, Expect::CONVERTS,
     9223372036854775807.0L, 8},
    {VARAV_CVT(NumToNumMinCvt, int16_t, uint64_t), -32768, Expect::TOO_SMALL, 0, 8},
    {VARAV_CVT(NumToNumMinCvt, int32_t, uint32_t), 2147483647, Expect::CONVERTS, 2147483647, 4},

    // Both bounds; the lower is the one a negative value fails.
    {VARAV_CVT(NumToNumRangeCvt, int16_t, int8_t), -128, Expect::CONVERTS, -128, 1},
    {VARAV_CVT(NumToNumRangeCvt, int16_t, int8_t), 127, Expect::CONVERTS, 127, 1},
    {VARAV_CVT(NumToNumRangeCvt, int16_t, int8_t), -129, Expect::TOO_SMALL, 0, 1},
    {VARAV_CVT(NumToNumRangeCvt, int16_t, int8_t), 128, Expect::TOO_LARGE, 0, 1},
    {VARAV_CVT(NumToNumRangeCvt, int64_t, int32_t), -2147483648.0L, Expect::CONVERTS, -2147483648.0L, 4},
    {VARAV_CVT(NumToNumRangeCvt, int64_t, int32_t), -2147483649.0L, Expect::TOO_SMALL, 0, 4},
    {VARAV_CVT(NumToNumRangeCvt, int64_t, int32_t), 2147483648.0L, Expect::TOO_LARGE, 0, 4},
    {VARAV_CVT(NumToNumRangeCvt, int32_t, uint16_t), -1, Expect::TOO_SMALL, 0, 2},
    {VARAV_CVT(NumToNumRangeCvt, int32_t, uint16_t), 65536, Expect::TOO_LARGE, 0, 2},
    {VARAV_CVT(NumToNumRangeCvt, int32_t, uint16_t), 65535, Expect::CONVERTS, 65535, 2},
    {VARAV_CVT(NumToNumRangeCvt, int64_t, uint32_t), 4294967296.0L, Expect::TOO_LARGE, 0, 4},
    {VARAV_CVT(NumToNumRangeCvt, int64_t, uint8_t), -9223372036854775807.0L - 1, Expect::TOO_SMALL, 0, 1},
};

#undef VARAV_CVT

// Every row runs twice, once for each entry point, and must give the same outcome both times.
TEST(NumToNumCvtTest, CaseTableThroughBothEntryPoints)
{
    for (const NumCase& c : kCases)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            // The cast to double affects only the label. Large neighbours can look alike in it:
            // 9223372036854775807 is shown as 9223372036854775808, so the converter name and the
            // expected outcome help to tell such rows apart.
            SCOPED_TRACE(std::string(c.converter) + " from " + std::to_string(static_cast<double>(c.source)) +
                         " via " + EntryName(entry));
            const NumOutcome outcome = c.run(c.source, entry);
            // A refused value is not a NULL: the flag must stay clear and the length must be the
            // target size for failures as well, which is why both checks stand before the switch.
            EXPECT_FALSE(outcome.isNull);
            EXPECT_EQ(c.targetSize, outcome.convertedLength);
            switch (c.expect)
            {
            case Expect::CONVERTS:
                EXPECT_FALSE(outcome.result.hasResult);
                // Compared exactly, with no tolerance, because the table already holds the rounded
                // value for floating targets.
                EXPECT_EQ(c.target, outcome.target);
                break;
            case Expect::TOO_LARGE:
            case Expect::TOO_SMALL:
                // Without a result, the state and overflow below would mean nothing. A failure
                // here leaves the whole test, so later rows are not run.
                ASSERT_TRUE(outcome.result.hasResult);
                EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, outcome.result.state);
                // The specifier tells which bound was crossed. For int16_t to int8_t, 128 is too
                // large and -129 too small.
                EXPECT_EQ((Expect::TOO_LARGE == c.expect) ? CONV_OVERFLOW_TOO_LARGE : CONV_OVERFLOW_TOO_SMALL,
                          outcome.result.overflow);
                // The target keeps what it held.
                EXPECT_EQ(EARLIER_TARGET, outcome.target);
                break;
            }
        }
    }
}

// A NULL source marks the target NULL and touches nothing else.
template <class TConverter, class TSource, class TTarget>
void ExpectNullPassesThrough(ConverterEntry in_entry)
{
    TestFixedValue<TTarget> target;
    // The 7 and the 99 are markers. No target type used here is 99 bytes long, so a converter that
    // set the length before looking at the NULL flag would be noticed.
    target.Value() = static_cast<TTarget>(7);
    target.Get().SetConvertedLength(99);
    TConverter converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        // The buffer is given no data, only the NULL flag, so the converter has to check the flag
        // before it reads a value.
        TestCBuffer buffer;
        buffer.Get().SetNull(true);
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
    }
    else
    {
        TestFixedValue<TSource> source;
        source.Get().SetNull(true);
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    }
    // NULL is an ordinary outcome for these converters, not an error, so there is nothing to
    // report.
    EXPECT_TRUE(result.IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(99u, target.Get().GetConvertedLength());
    EXPECT_EQ(static_cast<TTarget>(7), target.Value());
}

// One instance of each converter, since a class with a range check must test for NULL before it
// compares the value with its bounds.
TEST(NumToNumCvtTest, NullSourceGivesNullTargetAndNothingElse)
{
    for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        SCOPED_TRACE(EntryName(entry));
        ExpectNullPassesThrough<NumToNumCvt<int32_t, double>, int32_t, double>(entry);
        ExpectNullPassesThrough<NumToNumMaxCvt<uint64_t, int64_t>, uint64_t, int64_t>(entry);
        ExpectNullPassesThrough<NumToNumMinCvt<int8_t, uint8_t>, int8_t, uint8_t>(entry);
        ExpectNullPassesThrough<NumToNumRangeCvt<int64_t, int32_t>, int64_t, int32_t>(entry);
    }
}

// Deleting a derived object through a base pointer is defined only if that base has a virtual
// destructor, so both interfaces need one. With two bases, at least one pointer may not be the
// address that new returned. There is nothing to expect here; the test passes by running without a
// report.
TEST(NumToNumCvtTest, DeletingThroughEitherInterfaceFreesTheConverter)
{
    // The sanitizer build reports a mismatched or partial free.
    ICToSqlConverter* viaC = new NumToNumRangeCvt<int16_t, uint8_t>();
    delete viaC;
    ISqlToSqlConverter* viaSql = new NumToNumRangeCvt<int16_t, uint8_t>();
    delete viaSql;
}

} // namespace

namespace
{

// The tables hand out these converters by the range rule; SQL_C_TINYINT is signed, so its row
// is that of SQL_C_STINYINT.
TEST(NumToNumCvtTest, TablesHandOutTheConverterOfEachRange)
{
    // The types decide the check. uint8_t to int8_t can only be too large, int8_t to uint64_t only
    // too small, int64_t to uint32_t either, and uint32_t to int64_t neither. The LONG and ULONG
    // rows expect 32-bit sources, whatever the width of long on the platform. ZOV_SQL_REAL is
    // stored as float, but ZOV_SQL_FLOAT as double, so a C float is widened for it.
    const TableCellCase kCToSql[] = {
        {ZOV_C_UTINYINT, ZOV_SQL_STINYINT, &IsConverter<NumToNumMaxCvt<uint8_t, int8_t>>},
        {ZOV_C_STINYINT, ZOV_SQL_UBIGINT, &IsConverter<NumToNumMinCvt<int8_t, uint64_t>>},
        {ZOV_C_TINYINT, ZOV_SQL_UBIGINT, &IsConverter<NumToNumMinCvt<int8_t, uint64_t>>},
        {ZOV_C_TINYINT, ZOV_SQL_SSMALLINT, &IsConverter<NumToNumCvt<int8_t, int16_t>>},
        {ZOV_C_SBIGINT, ZOV_SQL_UINTEGER, &IsConverter<NumToNumRangeCvt<int64_t, uint32_t>>},
        {ZOV_C_ULONG, ZOV_SQL_SBIGINT, &IsConverter<NumToNumCvt<uint32_t, int64_t>>},
        {ZOV_C_LONG, ZOV_SQL_SSMALLINT, &IsConverter<NumToNumRangeCvt<int32_t, int16_t>>},
        {ZOV_C_UBIGINT, ZOV_SQL_REAL, &IsConverter<NumToNumCvt<uint64_t, float>>},
        {ZOV_C_SSHORT, ZOV_SQL_DOUBLE, &IsConverter<NumToNumCvt<int16_t, double>>},
        {ZOV_C_FLOAT, ZOV_SQL_FLOAT, &IsConverter<NumToNumCvt<float, double>>},
    };
    // The last argument is true for rows whose source is a C type and false for rows whose source
    // is an SQL type.
    ExpectTableCells(kCToSql, sizeof(kCToSql) / sizeof(kCToSql[0]), true);

    // The same rule with SQL source types. Equal width is not enough to skip a check: uint64_t to
    // int64_t still needs the upper bound, as half of the source values lie above it.
    const TableCellCase kSqlToSql[] = {
        {ZOV_SQL_UTINYINT, ZOV_SQL_STINYINT, &IsConverter<NumToNumMaxCvt<uint8_t, int8_t>>},
        {ZOV_SQL_STINYINT, ZOV_SQL_UBIGINT, &IsConverter<NumToNumMinCvt<int8_t, uint64_t>>},
        {ZOV_SQL_SBIGINT, ZOV_SQL_UINTEGER, &IsConverter<NumToNumRangeCvt<int64_t, uint32_t>>},
        {ZOV_SQL_UINTEGER, ZOV_SQL_SBIGINT, &IsConverter<NumToNumCvt<uint32_t, int64_t>>},
        {ZOV_SQL_UBIGINT, ZOV_SQL_SBIGINT, &IsConverter<NumToNumMaxCvt<uint64_t, int64_t>>},
        {ZOV_SQL_REAL, ZOV_SQL_DOUBLE, &IsConverter<NumToNumCvt<float, double>>},
        {ZOV_SQL_SINTEGER, ZOV_SQL_FLOAT, &IsConverter<NumToNumCvt<int32_t, double>>},
    };
    ExpectTableCells(kSqlToSql, sizeof(kSqlToSql) / sizeof(kSqlToSql[0]), false);
}

} // namespace
