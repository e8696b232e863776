// Floating values into intervals of one field: the largest field and the leading precision,
// signs, the fraction cut with a warning or kept as the fraction of a second, NaN, and the
// table cells.
#include "Support/TypedDataWrapper/Conversions/ApproxNumToSingleFieldIntervalCvt.h"

#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// An interval target of a given kind, leading precision and precision; its field starts at 77.
template <class TInterval> class IntervalTarget
{
public:
    IntervalTarget(ZOVType in_type, uint32_t in_leadingPrecision, int16_t in_precision = 0)
    {
        // The metadata is complete before the value is created from its address. The leading
        // precision limits the digits of the field, and the precision sets the digits kept of a
        // second's fraction.
        m_metadata.SetZOVType(in_type);
        m_metadata.SetLengthOrIntervalPrecision(in_leadingPrecision);
        m_metadata.SetPrecision(in_precision);
        m_value.Attach(new SqlFixedLengthType<TInterval>(&m_metadata));
        // The two interval structs name their field differently. With a plain if both branches
        // would have to compile for both types; if constexpr drops the one that does not apply.
        if constexpr (std::is_same<TInterval, ZOVSecondInterval>::value)
        {
            m_value->GetValue().second = 77;
        }
        else
        {
            m_value->GetValue().value = 77;
        }
    }
    SqlFixedLengthType<TInterval>& Get() { return *m_value; }
    TInterval& Value() { return m_value->GetValue(); }

private:
    // Comes before m_value so that it is destroyed after the value that was built on its address.
    SqlTypeMetadata m_metadata;
    AutoPtr<SqlFixedLengthType<TInterval>> m_value;
};

// Source type and interval kind are named by the caller, and the interval struct is deduced from
// the target. The target is passed in, so a test can convert into it more than once.
template <class TSource, int32_t Kind, class TInterval>
ConversionOutcome ConvertInto(TSource in_value, ConverterEntry in_entry, IntervalTarget<TInterval>& io_target)
{
    ApproxNumToSingleFieldIntervalCvt<TSource, Kind> converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&in_value, sizeof(in_value));
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target.Get());
    }
    else
    {
        TestFixedValue<TSource> source;
        source.Value() = in_value;
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target.Get());
    }
    EXPECT_FALSE(io_target.Get().IsNull());
    // Expected whatever the outcome: a refused value leaves the field alone but still sets the
    // converted length to the size of the struct.
    EXPECT_EQ(sizeof(TInterval), io_target.Get().GetConvertedLength());
    return OutcomeOf(result);
}

// What one conversion leaves behind. The field is an unsigned magnitude, so the sign has to be
// reported beside it.
struct FieldOutcome
{
    ConversionOutcome outcome;
    uint32_t value;
    bool isNegative;
};

// Builds a new target for each call, so a field of 77 afterwards means that the conversion did not
// write it. The same Kind goes into the metadata and the converter, which keeps the two in
// agreement.
template <class TSource, int32_t Kind>
FieldOutcome FloatingInto(double in_value, uint32_t in_leadingPrecision, ConverterEntry in_entry)
{
    IntervalTarget<ZOVSingleFieldInterval> target(static_cast<ZOVType>(Kind), in_leadingPrecision);
    const ConversionOutcome outcome =
        ConvertInto<TSource, Kind>(static_cast<TSource>(in_value), in_entry, target);
    return FieldOutcome{outcome, target.Value().value, target.Value().isNegative};
}

// A single outcome serves both directions, because a fraction from an application is cut with a
// warning here and not refused.
struct Case
{
    const char* name;
    FieldOutcome (*run)(double, uint32_t, ConverterEntry);
    double source;
    uint32_t leadingPrecision;
    ConversionOutcome outcome;
    uint32_t value; // 77 when the field keeps its value
    bool isNegative;
};

// Gives the printed name and the function together, filling the first two members of a row.
#define VARAV_FLOAT(in_type, in_kind) #in_type " into " #in_kind, &FloatingInto<in_type, in_kind>

const double kInf = std::numeric_limits<double>::infinity();

// Leading precision 2 allows fields up to 99, so 99 fits and 100 does not. The limit applies
// before the cut: 999999999.5 is too large at precision 9 although its whole part would fit. The
// sign is stored apart from the field, so -0.5 gives a negative 0, and -100 sets the sign even
// though the field keeps 77. Cutting -2.5 to -2 raises the value and is reported as rounded up.
const Case kCases[] = {
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_HOUR), 2.5, 2, ROUNDED_DOWN, 2, false},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_HOUR), -2.5, 2, ROUNDED_UP, 2, true},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), -0.5, 2, ROUNDED_UP, 0, true},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), 99.0, 2, CLEAN, 99, false},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), 100.0, 2, FIELD_TOO_LARGE, 77, false},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), -100.0, 2, FIELD_TOO_SMALL, 77, true},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_YEAR), 999999999.0, 9, CLEAN, 999999999, false},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), 999999999.5, 9, FIELD_TOO_LARGE, 77, false},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), kInf, 9, FIELD_TOO_LARGE, 77, false},
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), -kInf, 9, FIELD_TOO_SMALL, 77, true},
    // NaN has no field value: refused instead of an undefined conversion.
    {VARAV_FLOAT(double, ZOV_SQL_INTERVAL_DAY), std::numeric_limits<double>::quiet_NaN(), 9,
     FIELD_OUT_OF_RANGE, 77, false},
    {VARAV_FLOAT(float, ZOV_SQL_INTERVAL_MINUTE), 12.0, 2, CLEAN, 12, false},
    {VARAV_FLOAT(float, ZOV_SQL_INTERVAL_MONTH), -3.0, 1, CLEAN, 3, true},
};

TEST(ApproxNumToSingleFieldIntervalCvtTest, FloatingValuesIntoOneField)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " " << c.name << " of " << c.source
                                              << " with leading precision " << c.leadingPrecision);
            const FieldOutcome outcome = c.run(c.source, c.leadingPrecision, entry);
            EXPECT_EQ(c.outcome, outcome.outcome);
            EXPECT_EQ(c.value, outcome.value);
            // For NaN the sign is left open; only the outcome and the untouched field are checked.
            if (FIELD_OUT_OF_RANGE != c.outcome)
            {
                EXPECT_EQ(c.isNegative, outcome.isNegative);
            }
        }
    }
}

TEST(ApproxNumToSingleFieldIntervalCvtTest, SecondsKeepTheFractionAtThePrecision)
{
    typedef IntervalTarget<ZOVSecondInterval> SecondTarget;
    // The fraction counts units of the given precision. With 3 digits the half second of 1.5 is
    // stored as 500.
    SecondTarget target(ZOV_SQL_INTERVAL_SECOND, 2, 3);
    EXPECT_EQ(CLEAN, (ConvertInto<double, ZOV_SQL_INTERVAL_SECOND>(1.5, ConverterEntry::C_TO_SQL, target)));
    EXPECT_EQ(1u, target.Value().second);
    EXPECT_EQ(500u, target.Value().fraction);
    EXPECT_FALSE(target.Value().isNegative);
    // Uses the same target again, so the sign left by the previous conversion has to be replaced,
    // while second and fraction must come out as before.
    EXPECT_EQ(CLEAN,
              (ConvertInto<double, ZOV_SQL_INTERVAL_SECOND>(-1.5, ConverterEntry::SQL_TO_SQL, target)));
    EXPECT_EQ(1u, target.Value().second);
    EXPECT_EQ(500u, target.Value().fraction);
    EXPECT_TRUE(target.Value().isNegative);

    // With one digit the fraction of 2.25 is cut to 2 tenths, not rounded to 3. The outcome is
    // still CLEAN, so the dropped 0.05 is not reported.
    SecondTarget tenths(ZOV_SQL_INTERVAL_SECOND, 2, 1);
    EXPECT_EQ(CLEAN,
              (ConvertInto<double, ZOV_SQL_INTERVAL_SECOND>(2.25, ConverterEntry::SQL_TO_SQL, tenths)));
    EXPECT_EQ(2u, tenths.Value().second);
    EXPECT_EQ(2u, tenths.Value().fraction);

    // The leading precision limits seconds as it does other fields: 100 has three digits where 2
    // are allowed.
    EXPECT_EQ(FIELD_TOO_LARGE,
              (ConvertInto<float, ZOV_SQL_INTERVAL_SECOND>(100.0f, ConverterEntry::SQL_TO_SQL, tenths)));
}

TEST(ApproxNumToSingleFieldIntervalCvtTest, NullSourceSetsTheConvertedLength)
{
    IntervalTarget<ZOVSingleFieldInterval> target(ZOV_SQL_INTERVAL_DAY, 2);
    // Starts from 0, so the size expected below can only come from the conversion.
    target.Get().SetConvertedLength(0);
    TestFixedValue<double> source;
    source.Get().SetNull(true);
    ApproxNumToSingleFieldIntervalCvt<double, ZOV_SQL_INTERVAL_DAY> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    // Differs from the integer and text converters, which leave the length as it was for a null
    // source. The field itself stays at 77.
    EXPECT_EQ(sizeof(ZOVSingleFieldInterval), target.Get().GetConvertedLength());
    EXPECT_EQ(77u, target.Value().value);
}

TEST(ApproxNumToSingleFieldIntervalCvtTest, TablesHandItOut)
{
    // The interval kind appears twice in a row, as the target type and as the converter's template
    // argument, and the two must match. Seconds use the same converter template although their
    // struct is a different one.
    const TableCellCase cToSql[] = {
        {ZOV_C_DOUBLE, ZOV_SQL_INTERVAL_SECOND,
         &IsConverter<ApproxNumToSingleFieldIntervalCvt<double, ZOV_SQL_INTERVAL_SECOND>>},
        {ZOV_C_FLOAT, ZOV_SQL_INTERVAL_YEAR,
         &IsConverter<ApproxNumToSingleFieldIntervalCvt<float, ZOV_SQL_INTERVAL_YEAR>>},
    };
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    // Here ZOV_SQL_REAL is the float source and ZOV_SQL_DOUBLE the double one, each paired with
    // the interval kind of its cell.
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_REAL, ZOV_SQL_INTERVAL_HOUR,
         &IsConverter<ApproxNumToSingleFieldIntervalCvt<float, ZOV_SQL_INTERVAL_HOUR>>},
        {ZOV_SQL_DOUBLE, ZOV_SQL_INTERVAL_MINUTE,
         &IsConverter<ApproxNumToSingleFieldIntervalCvt<double, ZOV_SQL_INTERVAL_MINUTE>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
