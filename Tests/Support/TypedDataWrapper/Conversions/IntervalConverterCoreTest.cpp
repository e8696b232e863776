// Interval converters handed out by the converter tables: application intervals and SQL
// intervals into literal text, numbers and intervals of other kinds, with the range, precision
// and truncation outcomes of each direction.
#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"

#include "Common/ConverterTestUtils.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// A fixed-size SQL value over raw bytes, so one helper serves every interval layout, integer
// and exact numeric.
class RawSqlValue : public SqlData
{
public:
    // The base class is constructed before the members, so it is handed the address of metadata
    // that gets its values only in the body below. For intervals in_leadingPrecision and
    // in_precision are the leading and fractional precision; for exact numerics in_precision and
    // in_scale describe the number.
    RawSqlValue(ZOVType in_type, uint32_t in_leadingPrecision = 2, int16_t in_precision = 6,
                int16_t in_scale = 0)
        : SqlData(&m_metadata)
    {
        m_metadata.SetZOVType(in_type);
        m_metadata.SetLengthOrIntervalPrecision(in_leadingPrecision);
        m_metadata.SetPrecision(in_precision);
        m_metadata.SetScale(in_scale);
        // A non-zero fill makes unwritten bytes visible: a field the converter skipped reads as
        // 0xEEEEEEEE and not as a plausible 0. This matters for expectations such as {72, 0, 0,
        // 0}.
        std::memset(m_storage.bytes, 0xEE, sizeof(m_storage.bytes));
    }

    // The converter writes straight into this fixed 64-byte storage. The largest interval used
    // here has five 32-bit fields and four more bytes, 24 in all.
    void* GetBuffer() override { return m_storage.bytes; }

    // The interval layout: 32-bit fields (the fraction included), then the negative flag.
    std::vector<uint32_t> Fields(size_t in_count) const
    {
        // The value does not know how many fields its kind has, so the caller passes the count,
        // with the fraction included. Passing too many would read the flag bytes as a field.
        std::vector<uint32_t> fields(in_count);
        std::memcpy(fields.data(), m_storage.bytes, 4 * in_count);
        return fields;
    }
    // The flag sits directly behind the fields, so its offset depends on the same count: byte 20
    // for five fields, byte 8 for two.
    bool IsNegative(size_t in_count) const { return 0 != m_storage.bytes[4 * in_count]; }

    // Writes the layout that Fields and IsNegative read back. in_fields must be in layout order,
    // leading unit first, with the fraction last for kinds that end in seconds.
    void SetInterval(const std::vector<uint32_t>& in_fields, bool in_isNegative)
    {
        std::memcpy(m_storage.bytes, in_fields.data(), 4 * in_fields.size());
        m_storage.bytes[4 * in_fields.size()] = in_isNegative ? 1 : 0;
        // The three bytes after the flag complete a 32-bit unit and would otherwise keep the 0xEE
        // fill. Together with the flag they are the extra 4 bytes in the length that
        // CheckIntervalResult expects.
        m_storage.bytes[4 * in_fields.size() + 1] = 0;
        m_storage.bytes[4 * in_fields.size() + 2] = 0;
        m_storage.bytes[4 * in_fields.size() + 3] = 0;
    }

    template <class T> T As() const
    {
        // Copying the bytes out avoids reading the storage through a pointer of another type. T
        // has to match the width the converter wrote, or the fill bytes end up in the value.
        T value;
        std::memcpy(&value, m_storage.bytes, sizeof(T));
        return value;
    }

    // Gives a view of the storage without a copy, so it is meaningful only after a converter has
    // stored an exact numeric. The tests call it just for cases that expect a value, since
    // otherwise it would interpret the fill.
    const ZOVExactNumericType& Exact() const
    {
        return *reinterpret_cast<const ZOVExactNumericType*>(m_storage.bytes);
    }

private:
    SqlTypeMetadata m_metadata;
    union Storage
    {
        // Not read or written by name; its presence gives the byte array 8-byte alignment, which
        // the cast in Exact and converters writing wide integers into the buffer rely on.
        uint64_t align;
        unsigned char bytes[64];
    } m_storage;
};

// One factory is shared by the tests and built on the first call. The calls come from test bodies
// and their helpers, so it is created after SetUpTestSuite has initialised the platform.
SqlConverterFactory& Factory()
{
    static SqlConverterFactory s_factory;
    return s_factory;
}

// An application interval: the members by unit, a fraction and the sign member.
struct CInterval
{
    // The order fixes how the brace lists in the case tables read: {0, 0, 3, 4, 0, 0, 0, 1} is 3
    // days 4 hours with sign member 1.
    uint32_t year, month, day, hour, minute, second, fraction;
    int16_t sign;
};

// Fills one arm of the union, chosen by the value and not by the interval kind: a non-zero year or
// month selects year_month, anything else day_second. A case must therefore not mix the two
// groups, because day to fraction would be dropped. An all-zero year or month value takes the
// second arm, which gives the same zeros.
SQL_INTERVAL_STRUCT MakeStruct(const CInterval& in_value)
{
    SQL_INTERVAL_STRUCT s;
    // The year_month arm covers only two fields, so clearing the whole structure first keeps the
    // rest of the union from holding stack contents.
    std::memset(&s, 0, sizeof(s));
    s.interval_type = SQL_IS_YEAR; // never consulted
    s.interval_sign = in_value.sign;
    if ((0 != in_value.year) || (0 != in_value.month))
    {
        s.intval.year_month.year = in_value.year;
        s.intval.year_month.month = in_value.month;
    }
    else
    {
        s.intval.day_second.day = in_value.day;
        s.intval.day_second.hour = in_value.hour;
        s.intval.day_second.minute = in_value.minute;
        s.intval.day_second.second = in_value.second;
        s.intval.day_second.fraction = in_value.fraction;
    }
    return s;
}

// Runs one application interval through the C-to-SQL table: it wraps the structure in a buffer,
// describes it in the metadata, looks up the builder for the pair of types and converts. The
// interval kind comes from in_cType alone. io_target needs its type and precisions set beforehand,
// because the builder is given its metadata.
AutoPtr<ConversionResult> ConvertC(int16_t in_cType, const CInterval& in_value, uint32_t in_leadingPrecision,
                                   int16_t in_precision, SqlData& io_target, bool in_isNull = false)
{
    const SQL_INTERVAL_STRUCT s = MakeStruct(in_value);
    TestCBuffer buffer(&s, sizeof(s), in_cType);
    SqlCTypeMetadata* metadata = buffer.Get().GetMetadata();
    // Both precisions are set before the builder runs, since the converter is built from this
    // metadata.
    metadata->SetLengthOrIntervalPrecision(in_leadingPrecision);
    metadata->SetPrecision(in_precision);
    buffer.Get().SetNull(in_isNull);
    const CToSqlBuilderFunc builder =
        Factory().GetCToSqlBuilder(metadata->GetZOVType(), io_target.GetMetadata()->GetZOVType());
    // The ASSERT macros contain a plain return, which a function returning a value cannot use, so
    // the check is an EXPECT.
    EXPECT_NE(nullptr, builder);
    AutoPtr<ICToSqlConverter> converter = builder(*metadata, *io_target.GetMetadata());
    return converter->Convert(buffer.Get(), io_target);
}

// The SQL-to-SQL counterpart of ConvertC. Here the source arrives complete, so the caller sets its
// fields, precisions and null flag before the call.
AutoPtr<ConversionResult> ConvertSql(RawSqlValue& in_source, SqlData& io_target)
{
    const SqlToSqlBuilderFunc builder = Factory().GetSqlToSqlBuilder(in_source.GetMetadata()->GetZOVType(),
                                                                     io_target.GetMetadata()->GetZOVType());
    EXPECT_NE(nullptr, builder);
    AutoPtr<ISqlToSqlConverter> converter = builder(*in_source.GetMetadata(), *io_target.GetMetadata());
    return converter->Convert(in_source, io_target);
}

// Outcomes the case tables name besides the conversion states.
const TypeConversionState CONV_OK = static_cast<TypeConversionState>(-1);
// Not a state a result reports: ExpectOutcome recognises this marker and compares the message key
// instead. It differs from CONV_OK so that a table row can tell the two apart.
const TypeConversionState CONV_INVALID_LEADING_PRECISION = static_cast<TypeConversionState>(-2);

// Checks a result against a table row. With in_hasResult false only the absence of a result is
// tested, and the state and specifier are ignored. The ASSERT ends this helper but not the calling
// test, so callers go on to their own checks after a mismatch.
void ExpectOutcome(const AutoPtr<ConversionResult>& in_result, bool in_hasResult,
                   TypeConversionState in_state, int in_specifier)
{
    ASSERT_EQ(in_hasResult, !in_result.IsNull());
    if (in_hasResult && (CONV_INVALID_LEADING_PRECISION == in_state))
    {
        // This error is identified by its key, and the early return keeps the marker from being
        // compared with a real conversion state.
        EXPECT_EQ(varav_wstring("InvalidLeadingPrecision"), in_result->GetMessageKey());
        return;
    }
    if (in_hasResult)
    {
        // The reverse check: a case expecting an ordinary state must not pass with the leading
        // precision error, whatever state that error carries.
        EXPECT_NE(varav_wstring("InvalidLeadingPrecision"), in_result->GetMessageKey());
        EXPECT_EQ(in_state, in_result->GetConversionState());
        // The specifier is compared for the two overflow states and for fractional truncation
        // only. For other states, such as string truncation or the multi-field error, the callers
        // pass NONE and it is not looked at.
        if (CONV_INTERVAL_FIELD_OVERFLOW == in_state || CONV_NUMERIC_OUT_OF_RANGE == in_state)
        {
            EXPECT_EQ(in_specifier, static_cast<int>(in_result->GetOverflowSpecifier()));
        }
        if (CONV_FRACTIONAL_TRUNCATION == in_state)
        {
            EXPECT_EQ(in_specifier, static_cast<int>(in_result->GetFractionalTruncationSpecifier()));
        }
    }
}

// The platform is set up once for the whole suite and torn down after its last test. The padding
// switch is the one piece of global state the tests change, so it is restored after each of them.
class IntervalConverterCoreTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
    // The switch is static, so a value left on by one test would turn "3 04" into "03 04" in the
    // tests that follow.
    void TearDown() override { ConversionUtilities::s_padIntervalLeadingField = false; }
};

// Stands for success in the overflow column of the integer table, and fills the specifier column
// wherever ExpectOutcome does not compare it.
const int NONE = -1;

// ---- application intervals into text ----

TEST_F(IntervalConverterCoreTest, ApplicationIntervalsBecomeLiteralText)
{
    struct Case
    {
        int16_t cType;
        CInterval value;
        // Leading and fractional precision of the source. The first sets the width for padding,
        // the second the number of fraction digits printed.
        uint32_t lp;
        int16_t fp;
        bool pad;
        const char* text;
    };
    // The fraction is a count of units at its precision, so 5 with three digits prints as ".005",
    // and with precision 0 the fraction and its point disappear. Padding fills the leading field
    // to its precision: 7 becomes "007" at three digits, while 123 is already full. Fields after
    // the leading one have two digits regardless of the switch, as in "2-06".
    const Case kCases[] = {
        {SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 3, 4, 0, 0, 0, 0}, 2, 0, false, "3 04"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 3, 4, 0, 0, 0, 1}, 2, 0, false, "-3 04"},
        {SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 3, 4, 0, 0, 0, 1}, 2, 0, true, "-03 04"},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, {2, 6, 0, 0, 0, 0, 0, 0}, 2, 0, false, "2-06"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, {0, 0, 1, 2, 3, 4, 250000, 0}, 2, 6, false, "1 02:03:04.250000"},
        {SQL_C_INTERVAL_DAY_TO_SECOND, {0, 0, 1, 2, 3, 4, 250000, 0}, 2, 0, false, "1 02:03:04"},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 75, 5, 0}, 2, 3, false, "75.005"},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 0, 0, 0}, 2, 6, false, "0.000000"},
        // A fraction longer than its precision keeps its leading digits.
        {SQL_C_INTERVAL_MINUTE_TO_SECOND, {0, 0, 0, 0, 7, 8, 123456, 0}, 2, 3, false, "7:08.123"},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, {0, 0, 0, 12, 5, 0, 0, 0}, 2, 0, false, "12:05"},
        {SQL_C_INTERVAL_DAY, {0, 0, 7, 0, 0, 0, 0, 1}, 3, 0, true, "-007"},
        {SQL_C_INTERVAL_DAY, {0, 0, 123, 0, 0, 0, 0, 1}, 3, 0, true, "-123"},
        // Only a sign member of 1 is negative.
        {SQL_C_INTERVAL_HOUR, {0, 0, 0, 5, 0, 0, 0, -1}, 2, 0, false, "5"},
        {SQL_C_INTERVAL_HOUR, {0, 0, 0, 5, 0, 0, 0, 2}, 2, 0, false, "5"},
        {SQL_C_INTERVAL_MONTH, {0, 11, 0, 0, 0, 0, 0, 0}, 2, 0, false, "11"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // Set for every case, because the previous row may have left the other value behind.
        ConversionUtilities::s_padIntervalLeadingField = c.pad;
        TestVarValue target(ZOV_SQL_VARCHAR, ENC_UTF8);
        target.Get().GetMetadata()->SetLengthOrIntervalPrecision(2); // the column size is not consulted
        EXPECT_TRUE(ConvertC(c.cType, c.value, c.lp, c.fp, target.Get()).IsNull());
        const std::string text(c.text);
        EXPECT_EQ(text.size(), target.Get().GetConvertedLength());
        // On this path the stored bytes include a terminator that the converted length leaves out:
        // "3 04" reports 4 and stores 5 bytes.
        EXPECT_EQ(text + std::string(1, '\0'), target.Bytes());
    }
}

TEST_F(IntervalConverterCoreTest, ApplicationIntervalTextInWideEncodings)
{
    TestVarValue target(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    EXPECT_TRUE(
        ConvertC(SQL_C_INTERVAL_YEAR_TO_MONTH, {2, 6, 0, 0, 0, 0, 0, 0}, 2, 0, target.Get()).IsNull());
    EXPECT_EQ(8u, target.Get().GetConvertedLength());
    // An octal escape takes up to three digits, so "\0000" is one zero byte followed by the
    // character 0. The literal is thus "2-06" in four two-byte units, which make up the converted
    // length of 8, plus a two-byte terminator.
    EXPECT_EQ(std::string("2\0-\0000\0006\0\0\0", 10), target.Bytes());
}

TEST_F(IntervalConverterCoreTest, ApplicationIntervalTextRangeAndPrecisionErrors)
{
    struct Case
    {
        int16_t cType;
        CInterval value;
        uint32_t lp;
        TypeConversionState state;
    };
    // Trailing fields are held to their natural limits, so hour 24, minute 60 and month 12 fail,
    // as does a fraction of 1000000000. A leading field that is too long for its precision is a
    // different error: 100 days at precision 2. Precision 0 refuses even the value 0.
    const Case kCases[] = {
        {SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 3, 24, 0, 0, 0, 0}, 2, CONV_INTERVAL_FIELD_OVERFLOW},
        {SQL_C_INTERVAL_HOUR_TO_MINUTE, {0, 0, 0, 3, 60, 0, 0, 0}, 2, CONV_INTERVAL_FIELD_OVERFLOW},
        {SQL_C_INTERVAL_YEAR_TO_MONTH, {1, 12, 0, 0, 0, 0, 0, 0}, 2, CONV_INTERVAL_FIELD_OVERFLOW},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 1, 1000000000, 0}, 2, CONV_INTERVAL_FIELD_OVERFLOW},
        // The range test runs first.
        {SQL_C_INTERVAL_DAY, {0, 0, 1000000000, 0, 0, 0, 0, 0}, 2, CONV_INTERVAL_FIELD_OVERFLOW},
        {SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 100, 4, 0, 0, 0, 0}, 2, CONV_INVALID_LEADING_PRECISION},
        {SQL_C_INTERVAL_DAY, {0, 0, 0, 0, 0, 0, 0, 0}, 0, CONV_INVALID_LEADING_PRECISION},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.cType);
        TestVarValue target(ZOV_SQL_VARCHAR, ENC_UTF8);
        // All overflow rows share this specifier. For the leading precision rows it is ignored.
        ExpectOutcome(ConvertC(c.cType, c.value, c.lp, 6, target.Get()), true, c.state,
                      CONV_OVERFLOW_INVALID);
        // A refused conversion must not pass for NULL: the flag stays clear and the length stays
        // 0.
        EXPECT_FALSE(target.Get().IsNull());
        EXPECT_EQ(0u, target.Get().GetLength());
    }
}

TEST_F(IntervalConverterCoreTest, NullApplicationIntervalGivesNullTarget)
{
    TestVarValue text(ZOV_SQL_VARCHAR, ENC_UTF8);
    EXPECT_TRUE(
        ConvertC(SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 999, 99, 0, 0, 0, 0}, 2, 0, text.Get(), true).IsNull());
    EXPECT_TRUE(text.Get().IsNull());
    RawSqlValue interval(ZOV_SQL_INTERVAL_HOUR);
    EXPECT_TRUE(ConvertC(SQL_C_INTERVAL_DAY, {0, 0, 5, 0, 0, 0, 0, 0}, 2, 0, interval, true).IsNull());
    EXPECT_TRUE(interval.IsNull());
}

// A target that cannot grow to the text gets what fits and a warning, nothing beyond it.
TEST_F(IntervalConverterCoreTest, ApplicationIntervalTextIntoTargetThatCannotGrow)
{
    // "3 04" needs four characters, so a capacity of 3 loses the last digit and yields the
    // truncation state.
    CappedSqlData target(3);
    ExpectOutcome(ConvertC(SQL_C_INTERVAL_DAY_TO_HOUR, {0, 0, 3, 4, 0, 0, 0, 0}, 2, 0, target), true,
                  CONV_STRING_TRUNCATION, NONE);
    EXPECT_EQ("3 0", target.Bytes());
    EXPECT_EQ(std::string(8, '#'), target.Guard());
}

// ---- application intervals into numbers ----

TEST_F(IntervalConverterCoreTest, ApplicationSingleFieldsIntoIntegers)
{
    struct Case
    {
        int16_t cType;
        CInterval value;
        ZOVType target;
        // Signed and 64 bits wide, so it holds each expected value in the table from INT32_MIN up
        // to 4294967295. Refused rows carry a 0 here that is not compared.
        int64_t expected;
        int overflow; // NONE for success
    };
    // The magnitude is unsigned and the sign is separate, so 128 fits a signed byte only when
    // negative, and 2147483648 with a sign is exactly INT32_MIN. An unsigned target refuses the
    // sign itself: a negative zero is reported as too small.
    const Case kCases[] = {
        {SQL_C_INTERVAL_DAY, {0, 0, 5, 0, 0, 0, 0, 1}, ZOV_SQL_SINTEGER, -5, NONE},
        {SQL_C_INTERVAL_DAY, {0, 0, 0, 0, 0, 0, 0, 1}, ZOV_SQL_UTINYINT, 0, CONV_OVERFLOW_TOO_SMALL},
        {SQL_C_INTERVAL_HOUR, {0, 0, 0, 128, 0, 0, 0, 1}, ZOV_SQL_STINYINT, -128, NONE},
        {SQL_C_INTERVAL_HOUR, {0, 0, 0, 129, 0, 0, 0, 1}, ZOV_SQL_STINYINT, 0, CONV_OVERFLOW_TOO_SMALL},
        {SQL_C_INTERVAL_HOUR, {0, 0, 0, 128, 0, 0, 0, 0}, ZOV_SQL_STINYINT, 0, CONV_OVERFLOW_TOO_LARGE},
        {SQL_C_INTERVAL_MINUTE, {0, 0, 0, 0, 65535, 0, 0, 0}, ZOV_SQL_USMALLINT, 65535, NONE},
        {SQL_C_INTERVAL_MINUTE, {0, 0, 0, 0, 65536, 0, 0, 0}, ZOV_SQL_USMALLINT, 0, CONV_OVERFLOW_TOO_LARGE},
        {SQL_C_INTERVAL_MONTH, {0, 4294967295u, 0, 0, 0, 0, 0, 0}, ZOV_SQL_SBIGINT, 4294967295LL, NONE},
        {SQL_C_INTERVAL_MONTH, {0, 4294967295u, 0, 0, 0, 0, 0, 0}, ZOV_SQL_UINTEGER, 4294967295LL, NONE},
        {SQL_C_INTERVAL_YEAR, {2147483648u, 0, 0, 0, 0, 0, 0, 1}, ZOV_SQL_SINTEGER, INT32_MIN, NONE},
        {SQL_C_INTERVAL_YEAR, {1, 0, 0, 0, 0, 0, 0, 1}, ZOV_SQL_UBIGINT, 0, CONV_OVERFLOW_TOO_SMALL},
        // The fraction of a SECOND value does not reach an integer.
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 12, 999999, 0}, ZOV_SQL_SINTEGER, 12, NONE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.cType << " into " << c.target << " expecting " << c.expected);
        RawSqlValue target(c.target);
        // The leading precision passed is 9, yet the ten-digit 4294967295 converts, so on this
        // path the range of the target decides and not the precision of the source.
        AutoPtr<ConversionResult> result = ConvertC(c.cType, c.value, 9, 6, target);
        ExpectOutcome(result, NONE != c.overflow, CONV_NUMERIC_OUT_OF_RANGE, c.overflow);
        // The converted length is the byte width of the target type, for instance 2 for a 16-bit
        // integer, and is expected for refused values as well.
        EXPECT_EQ(static_cast<uint32_t>(IntegerValueBits(SqlValueOf(c.target)) / 8),
                  target.GetConvertedLength());
        if (NONE == c.overflow)
        {
            // The storage has to be read at the width the converter wrote, since the bytes behind
            // it still hold the fill.
            switch (IntegerValueBits(SqlValueOf(c.target)))
            {
            case 8:
                EXPECT_EQ(c.expected, IsSignedIntegerValue(SqlValueOf(c.target)) ? target.As<int8_t>()
                                                                                 : target.As<uint8_t>());
                break;
            case 16:
                EXPECT_EQ(c.expected, IsSignedIntegerValue(SqlValueOf(c.target)) ? target.As<int16_t>()
                                                                                 : target.As<uint16_t>());
                break;
            case 32:
                // The casts are needed here: the common type of int32_t and uint32_t is unsigned,
                // so without them -5 would be compared as 4294967291. The narrower types above
                // both promote to int and keep their sign.
                EXPECT_EQ(c.expected, IsSignedIntegerValue(SqlValueOf(c.target))
                                          ? static_cast<int64_t>(target.As<int32_t>())
                                          : static_cast<int64_t>(target.As<uint32_t>()));
                break;
            default:
                // The one successful 64-bit row is a signed target holding 4294967295; the UBIGINT
                // row is refused and does not get here.
                EXPECT_EQ(c.expected, target.As<int64_t>());
                break;
            }
        }
    }
}

TEST_F(IntervalConverterCoreTest, ApplicationIntervalsIntoExactNumerics)
{
    struct Case
    {
        int16_t cType;
        CInterval value;
        // The number of digits the source fraction stands for: 250000 at precision 6 is .25.
        int16_t fp;
        int16_t precision;
        int16_t scale;
        const char* expected; // null when refused
        TypeConversionState state;
        int specifier;
    };
    // Precision less scale gives the digits left of the point: DECIMAL(4,2) has two and refuses
    // 123, DECIMAL(5,2) has three and takes it. The sign of a refused value picks too large or too
    // small. 1000000000 seconds fail as an interval field even though DECIMAL(20,2) has room for
    // them.
    const Case kCases[] = {
        {SQL_C_INTERVAL_YEAR,
         {123, 0, 0, 0, 0, 0, 0, 0},
         0,
         4,
         2,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_LARGE},
        {SQL_C_INTERVAL_YEAR,
         {123, 0, 0, 0, 0, 0, 0, 1},
         0,
         4,
         2,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_SMALL},
        {SQL_C_INTERVAL_YEAR, {123, 0, 0, 0, 0, 0, 0, 0}, 0, 5, 2, "123", CONV_OK, NONE},
        {SQL_C_INTERVAL_DAY, {0, 0, 7, 0, 0, 0, 0, 1}, 0, 5, 0, "-7", CONV_OK, NONE},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 5, 250000, 0}, 6, 10, 6, "5.25", CONV_OK, NONE},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 5, 250000, 0}, 6, 10, 8, "5.25", CONV_OK, NONE},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 5, 250000, 1}, 6, 10, 6, "-5.25", CONV_OK, NONE},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 5, 0, 0}, 0, 10, 0, "5", CONV_OK, NONE},
        {SQL_C_INTERVAL_SECOND, {0, 0, 0, 0, 0, 5, 0, 0}, 6, 10, 2, "5", CONV_OK, NONE},
        // A fraction longer than its precision would carry into the seconds.
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 5, 1234, 0},
         2,
         10,
         3,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_INVALID},
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 5, 123, 0},
         2,
         10,
         3,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_INVALID},
        // Digits below the target scale are cut and reported.
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 5, 123456, 0},
         6,
         10,
         2,
         "5.12",
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_DOWN},
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 1000000000, 0, 0},
         6,
         20,
         2,
         nullptr,
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 123, 0, 1},
         6,
         4,
         2,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_SMALL},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.cType << " into DECIMAL(" << c.precision << "," << c.scale << ")");
        RawSqlValue target(ZOV_SQL_DECIMAL, 0, c.precision, c.scale);
        AutoPtr<ConversionResult> result = ConvertC(c.cType, c.value, 9, c.fp, target);
        ExpectOutcome(result, CONV_OK != c.state, c.state, c.specifier);
        // Tests for an expected value and not for success, because the truncated row both reports
        // a state and stores 5.12.
        if (nullptr != c.expected)
        {
            // Compares as numbers and not as bytes: the rows with scale 6 and scale 8 both expect
            // "5.25".
            EXPECT_TRUE(ZOVExactNumericType(c.expected, true) == target.Exact())
                << target.Exact().ToString(true);
            EXPECT_EQ(sizeof(ZOVExactNumericType), target.GetConvertedLength());
        }
    }
}

// The pair of types alone decides this refusal, so it is expected for a NULL source too, and the
// target does not become NULL. Both tables are checked, with a decimal, a signed and an unsigned
// target.
TEST_F(IntervalConverterCoreTest, MultiFieldIntervalsMakeNoNumber)
{
    for (ZOVType target : {ZOV_SQL_DECIMAL, ZOV_SQL_STINYINT, ZOV_SQL_UBIGINT})
    {
        for (bool isNull : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << target << (isNull ? " NULL" : ""));
            RawSqlValue value(target, 0, 10, 0);
            ExpectOutcome(
                ConvertC(SQL_C_INTERVAL_YEAR_TO_MONTH, {1, 2, 0, 0, 0, 0, 0, 0}, 2, 0, value, isNull), true,
                CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, NONE);
            EXPECT_FALSE(value.IsNull());

            RawSqlValue sqlSource(ZOV_SQL_INTERVAL_DAY_TO_HOUR);
            sqlSource.SetInterval({1, 2}, false);
            sqlSource.SetNull(isNull);
            RawSqlValue sqlTarget(target, 0, 10, 0);
            ExpectOutcome(ConvertSql(sqlSource, sqlTarget), true,
                          CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, NONE);
            // Even with no number produced, the SQL-to-SQL path reports the fixed width of the
            // target: 1 for STINYINT, 8 for UBIGINT and the structure size for DECIMAL.
            const uint32_t width = (ZOV_SQL_DECIMAL == target)
                                       ? static_cast<uint32_t>(sizeof(ZOVExactNumericType))
                                       : static_cast<uint32_t>(IntegerValueBits(SqlValueOf(target)) / 8);
            EXPECT_EQ(width, sqlTarget.GetConvertedLength());
        }
    }
}

// ---- intervals into intervals ----

struct IntervalCase
{
    int16_t source; // SQL_C_INTERVAL_* for application sources, an SQL ZOVType otherwise
    CInterval value;
    // The fractional precision of the source; tp below is that of the target. The converter
    // rescales the fraction from one to the other.
    int16_t sourcePrecision;
    ZOVType target;
    // The leading precision of the target, which limits the digits of its first field.
    uint32_t lp;
    int16_t tp;
    std::vector<uint32_t> expected; // the target's fields, fraction included
    TypeConversionState state;
    int specifier;
};

// Shared by the application and the SQL interval tests. The number of expected fields doubles as
// the layout size, so a row must list every field of the target kind, the fraction included, for
// the sign and length to be found.
void CheckIntervalResult(const IntervalCase& c, const AutoPtr<ConversionResult>& in_result,
                         RawSqlValue& in_target)
{
    ExpectOutcome(in_result, CONV_OK != c.state, c.state, c.specifier);
    // One state covers two situations. Too large or too small means the leading field did not fit,
    // and no value is compared. The invalid specifier means lower units were lost, and the
    // remaining fields are still expected in the target, as with 49 hours giving 2 days.
    const bool isLeadingOverflow =
        (CONV_INTERVAL_FIELD_OVERFLOW == c.state) && (CONV_OVERFLOW_INVALID != c.specifier);
    if (!isLeadingOverflow)
    {
        EXPECT_EQ(c.expected, in_target.Fields(c.expected.size()));
        EXPECT_EQ(1 == c.value.sign, in_target.IsNegative(c.expected.size()));
        // Four bytes per field, and four more for the flag and its padding: 24 for a full day to
        // second value.
        EXPECT_EQ(4 * c.expected.size() + 4, in_target.GetConvertedLength());
    }
}

TEST_F(IntervalConverterCoreTest, ApplicationIntervalsIntoOtherKinds)
{
    // Values are carried through the smallest unit needed: 1 day 2:03:04 is 86400 + 7200 + 180 + 4
    // = 93784 seconds, and a fraction of 5 at one digit becomes 500 at three. With target
    // precision 0 that fraction becomes 0 without a warning. 50000 days are 4320000000 seconds,
    // more than 32 bits hold.
    const IntervalCase kCases[] = {
        {SQL_C_INTERVAL_DAY,
         {0, 0, 3, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_HOUR_TO_SECOND,
         2,
         6,
         {72, 0, 0, 0},
         CONV_OK,
         NONE},
        {SQL_C_INTERVAL_DAY,
         {0, 0, 5, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_HOUR,
         2,
         6,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_LARGE},
        {SQL_C_INTERVAL_DAY,
         {0, 0, 5, 0, 0, 0, 0, 1},
         0,
         ZOV_SQL_INTERVAL_HOUR,
         2,
         6,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_SMALL},
        {SQL_C_INTERVAL_HOUR,
         {0, 0, 0, 49, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_DAY,
         2,
         6,
         {2},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        {SQL_C_INTERVAL_HOUR, {0, 0, 0, 48, 0, 0, 0, 0}, 0, ZOV_SQL_INTERVAL_DAY, 2, 6, {2}, CONV_OK, NONE},
        {SQL_C_INTERVAL_MINUTE_TO_SECOND,
         {0, 0, 0, 0, 61, 5, 0, 0},
         6,
         ZOV_SQL_INTERVAL_HOUR_TO_MINUTE,
         2,
         6,
         {1, 1},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        {SQL_C_INTERVAL_DAY_TO_SECOND,
         {0, 0, 1, 2, 3, 4, 5, 0},
         1,
         ZOV_SQL_INTERVAL_SECOND,
         6,
         3,
         {93784, 500},
         CONV_OK,
         NONE},
        {SQL_C_INTERVAL_DAY_TO_SECOND,
         {0, 0, 1, 2, 3, 4, 5, 0},
         1,
         ZOV_SQL_INTERVAL_SECOND,
         6,
         0,
         {93784, 0},
         CONV_OK,
         NONE},
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 7, 1234567, 0},
         6,
         ZOV_SQL_INTERVAL_SECOND,
         2,
         6,
         {7, 1234567},
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_DOWN},
        {SQL_C_INTERVAL_DAY,
         {0, 0, 50000, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_SECOND,
         9,
         6,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_LARGE},
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 93784, 0, 0},
         6,
         ZOV_SQL_INTERVAL_DAY_TO_MINUTE,
         2,
         6,
         {1, 2, 3},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        // Source fields are carried as they are, not normalised.
        {SQL_C_INTERVAL_DAY_TO_HOUR,
         {0, 0, 1, 30, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_DAY_TO_MINUTE,
         2,
         6,
         {1, 30, 0},
         CONV_OK,
         NONE},
        {SQL_C_INTERVAL_YEAR_TO_MONTH,
         {2, 5, 0, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_YEAR,
         2,
         0,
         {2},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        {SQL_C_INTERVAL_YEAR_TO_MONTH,
         {2, 5, 0, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_MONTH,
         2,
         0,
         {29},
         CONV_OK,
         NONE},
        {SQL_C_INTERVAL_MONTH,
         {0, 25, 0, 0, 0, 0, 0, 1},
         0,
         ZOV_SQL_INTERVAL_YEAR_TO_MONTH,
         2,
         0,
         {2, 1},
         CONV_OK,
         NONE},
        // A fraction the 32-bit field cannot hold after scaling is refused rather than wrapped.
        {SQL_C_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 1, 999999999, 0},
         0,
         ZOV_SQL_INTERVAL_SECOND,
         2,
         9,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
    };
    for (const IntervalCase& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " into " << c.target);
        RawSqlValue target(c.target, c.lp, c.tp);
        // The source's leading precision is 2 throughout, although rows hold 50000 days or 93784
        // seconds; only the precision of the target limits these conversions.
        AutoPtr<ConversionResult> result = ConvertC(c.source, c.value, 2, c.sourcePrecision, target);
        // Refused rows list no fields and stop here. CheckIntervalResult would not do for the last
        // one: its specifier is the invalid one, so an empty list would be read as a layout of no
        // fields with length 4.
        if (c.expected.empty())
        {
            ExpectOutcome(result, true, c.state, c.specifier);
            continue;
        }
        CheckIntervalResult(c, result, target);
    }
}

// ---- SQL intervals ----

TEST_F(IntervalConverterCoreTest, SqlIntervalsBecomeLiteralText)
{
    struct Case
    {
        ZOVType source;
        // In the layout order of the source kind, so kinds ending in seconds have one more entry
        // for the fraction: {12, 7} is 12 seconds and a fraction of 7.
        std::vector<uint32_t> fields;
        bool isNegative;
        int16_t fp;
        bool pad;
        const char* text;
    };
    // The source fraction is padded on the left to its precision: 7 at two digits prints as ".07",
    // and 5 at three as ".005". The padding switch affects a zero leading field as well, turning
    // "0:00" into "00:00".
    const Case kCases[] = {
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, {5, 3}, true, 0, false, "-5 03"},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, {5, 3}, true, 0, true, "-05 03"},
        {ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, {0, 0}, false, 0, false, "0:00"},
        {ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, {0, 0}, false, 0, true, "00:00"},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, {1, 2}, false, 0, false, "1-02"},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}, false, 3, false, "1 02:03:04.005"},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND, {1, 2, 3, 4, 5}, false, 0, false, "1 02:03:04"},
        {ZOV_SQL_INTERVAL_SECOND, {12, 7}, false, 2, false, "12.07"},
        {ZOV_SQL_INTERVAL_DAY_TO_MINUTE, {12, 3, 4}, false, 0, false, "12 03:04"},
        // Single fields hold one digit beyond the precision when positive.
        {ZOV_SQL_INTERVAL_YEAR, {123}, false, 0, false, "123"},
        {ZOV_SQL_INTERVAL_MONTH, {7}, true, 0, false, "-7"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ConversionUtilities::s_padIntervalLeadingField = c.pad;
        RawSqlValue source(c.source, 2, c.fp);
        source.SetInterval(c.fields, c.isNegative);
        TestVarValue target(ZOV_SQL_CHAR, ENC_UTF8);
        // A column length of 1 is shorter than every expected text, yet the whole text must arrive
        // without a warning.
        target.Get().GetMetadata()->SetLengthOrIntervalPrecision(1);
        EXPECT_TRUE(ConvertSql(source, target.Get()).IsNull());
        // Unlike the application path, the bytes seen here end with the text and include no
        // terminator.
        EXPECT_EQ(std::string(c.text), target.Bytes());
        EXPECT_EQ(std::strlen(c.text), target.Get().GetConvertedLength());
    }
}

TEST_F(IntervalConverterCoreTest, SqlIntervalTextWideAndFailures)
{
    RawSqlValue source(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, 2, 0);
    source.SetInterval({1, 2}, false);
    TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    EXPECT_TRUE(ConvertSql(source, wide.Get()).IsNull());
    EXPECT_EQ(8u, wide.Get().GetConvertedLength());
    EXPECT_EQ(std::string("1\0-\0000\0002\0", 8), wide.Bytes());
    // The two-byte terminator is written behind the converted length, so it is read from the raw
    // buffer at offset 8 and not through Bytes.
    EXPECT_EQ(0, std::memcmp("\0\0", static_cast<char*>(wide.Get().GetBuffer()) + 8, 2));

    struct Case
    {
        ZOVType source;
        std::vector<uint32_t> fields;
        bool isNegative;
        uint32_t lp;
        TypeConversionState state;
    };
    // The natural limit of a trailing field and the precision of the leading one give different
    // errors, as for application intervals: hour 24 is an overflow, 100 days at precision 2 is a
    // precision error. The null flag and target type play no part in these rows.
    const Case kCases[] = {
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, {3, 24}, false, 2, CONV_INTERVAL_FIELD_OVERFLOW},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, {100, 1}, false, 2, CONV_INVALID_LEADING_PRECISION},
        {ZOV_SQL_INTERVAL_SECOND, {0, 0}, false, 0, CONV_INVALID_LEADING_PRECISION},
        // A negative single field one digit beyond the precision has no room for its sign.
        {ZOV_SQL_INTERVAL_DAY, {123}, true, 2, CONV_INVALID_LEADING_PRECISION},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.source);
        RawSqlValue value(c.source, c.lp, 3);
        value.SetInterval(c.fields, c.isNegative);
        TestVarValue target(ZOV_SQL_VARCHAR, ENC_UTF8);
        ExpectOutcome(ConvertSql(value, target.Get()), true, c.state, CONV_OVERFLOW_INVALID);
        EXPECT_EQ(0u, target.Get().GetLength());
    }

    // Three fraction digits at precision 2 raise an exception instead of returning a result, so
    // callers of this path have two ways of failure to handle.
    RawSqlValue longFraction(ZOV_SQL_INTERVAL_SECOND, 2, 2);
    longFraction.SetInterval({1, 123}, false);
    TestVarValue target(ZOV_SQL_VARCHAR, ENC_UTF8);
    EXPECT_THROW(ConvertSql(longFraction, target.Get()), NumberConversionInvalidDataException);
    // Four digits at precision 2 throw as well. Together with the rows above this gives three
    // outcomes for a single field: a positive 123 becomes text, a negative 123 returns an error
    // result, and 1234 throws.
    RawSqlValue longDay(ZOV_SQL_INTERVAL_DAY, 2, 0);
    longDay.SetInterval({1234}, false);
    EXPECT_THROW(ConvertSql(longDay, target.Get()), NumberConversionInvalidDataException);

    // The fields are left at the 0xEE fill, far outside any range, so success here depends on the
    // null flag being tested first.
    RawSqlValue null(ZOV_SQL_INTERVAL_DAY_TO_HOUR);
    null.SetNull(true);
    EXPECT_TRUE(ConvertSql(null, target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
}

TEST_F(IntervalConverterCoreTest, SqlIntervalsIntoNumbers)
{
    struct Case
    {
        ZOVType source;
        std::vector<uint32_t> fields;
        bool isNegative;
        // The fractional precision of the source, used only by the rows with seconds.
        int16_t sp;
        ZOVType target;
        int16_t precision;
        int16_t scale;
        // Parsed as an exact numeric or as an integer depending on the target; null marks a
        // refused row.
        const char* expected;
        TypeConversionState state;
        int specifier;
    };
    // A fraction lost on the way is reported here, also for integers: 12.5 gives 12 rounded down
    // and -12.5 gives -12 rounded up, since cutting moves towards zero. The application path drops
    // it silently. A fraction of 5000 at six digits is 0.005, below scale 2, so 1 remains with a
    // warning. NUMERIC(7,2) has the five whole digits 12345 needs, NUMERIC(6,2) has four.
    const Case kCases[] = {
        {ZOV_SQL_INTERVAL_DAY, {127}, false, 0, ZOV_SQL_STINYINT, 0, 0, "127", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_DAY,
         {128},
         false,
         0,
         ZOV_SQL_STINYINT,
         0,
         0,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_LARGE},
        {ZOV_SQL_INTERVAL_DAY, {128}, true, 0, ZOV_SQL_STINYINT, 0, 0, "-128", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_DAY,
         {129},
         true,
         0,
         ZOV_SQL_STINYINT,
         0,
         0,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_SMALL},
        {ZOV_SQL_INTERVAL_MINUTE,
         {0},
         true,
         0,
         ZOV_SQL_UINTEGER,
         0,
         0,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_SMALL},
        {ZOV_SQL_INTERVAL_YEAR, {999999999}, false, 0, ZOV_SQL_SBIGINT, 0, 0, "999999999", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_HOUR, {12345}, false, 0, ZOV_SQL_NUMERIC, 7, 2, "12345", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_HOUR,
         {12345},
         false,
         0,
         ZOV_SQL_NUMERIC,
         6,
         2,
         nullptr,
         CONV_NUMERIC_OUT_OF_RANGE,
         CONV_OVERFLOW_TOO_LARGE},
        {ZOV_SQL_INTERVAL_SECOND,
         {12, 5},
         false,
         1,
         ZOV_SQL_SINTEGER,
         0,
         0,
         "12",
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_DOWN},
        {ZOV_SQL_INTERVAL_SECOND,
         {12, 5},
         true,
         1,
         ZOV_SQL_SINTEGER,
         0,
         0,
         "-12",
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_UP},
        {ZOV_SQL_INTERVAL_SECOND, {1, 0}, false, 6, ZOV_SQL_NUMERIC, 10, 2, "1", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_SECOND,
         {1, 5000},
         false,
         6,
         ZOV_SQL_NUMERIC,
         10,
         2,
         "1",
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_DOWN},
        {ZOV_SQL_INTERVAL_SECOND, {1, 5}, false, 1, ZOV_SQL_NUMERIC, 10, 3, "1.5", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_SECOND, {1, 5}, true, 1, ZOV_SQL_NUMERIC, 10, 3, "-1.5", CONV_OK, NONE},
        {ZOV_SQL_INTERVAL_SECOND,
         {1000000000, 0},
         false,
         1,
         ZOV_SQL_NUMERIC,
         20,
         3,
         nullptr,
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " into " << c.target << " " << c.fields[0]);
        RawSqlValue source(c.source, 9, c.sp);
        source.SetInterval(c.fields, c.isNegative);
        RawSqlValue target(c.target, 0, c.precision, c.scale);
        AutoPtr<ConversionResult> result = ConvertSql(source, target);
        ExpectOutcome(result, CONV_OK != c.state, c.state, c.specifier);
        // Refused rows leave nothing to read, and the null pointer must not reach the parsing
        // below.
        if (nullptr == c.expected)
        {
            continue;
        }
        if (IsSqlExactNumericCode(c.target))
        {
            EXPECT_TRUE(ZOVExactNumericType(c.expected, true) == target.Exact())
                << target.Exact().ToString(true);
        }
        else
        {
            const int64_t expected = std::stoll(c.expected);
            switch (c.target)
            {
            case ZOV_SQL_STINYINT:
                EXPECT_EQ(expected, target.As<int8_t>());
                break;
            case ZOV_SQL_SINTEGER:
                EXPECT_EQ(expected, target.As<int32_t>());
                break;
            // Only SBIGINT gets here, as the UINTEGER row is refused and skipped above. A narrower
            // type must have its own branch: reading eight bytes of a four-byte value would take
            // in the 0xEE fill.
            default:
                EXPECT_EQ(expected, target.As<int64_t>());
                break;
            }
        }
    }
}

TEST_F(IntervalConverterCoreTest, SqlIntervalsIntoOtherKinds)
{
    // 3661.5 seconds become 61 minutes, 1 second and 500 thousandths. 100 days are 2400 hours,
    // which need leading precision 4 and overflow at 3. When the fraction is cut from 123456 to
    // 123, the sign decides between rounded down and rounded up. Leading precision 0 refuses even
    // a zero of the same kind.
    const IntervalCase kCases[] = {
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR,
         {0, 0, 1, 2, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_HOUR,
         2,
         0,
         {26},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_HOUR,
         {0, 0, 0, 26, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_DAY_TO_HOUR,
         2,
         0,
         {1, 2},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_HOUR,
         {0, 0, 0, 26, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_DAY,
         2,
         0,
         {1},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        {ZOV_SQL_INTERVAL_MINUTE,
         {0, 0, 0, 0, 90, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_HOUR_TO_MINUTE,
         2,
         0,
         {1, 30},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 3661, 5, 0},
         1,
         ZOV_SQL_INTERVAL_MINUTE_TO_SECOND,
         2,
         3,
         {61, 1, 500},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND,
         {0, 0, 0, 0, 0, 1, 123456, 0},
         6,
         ZOV_SQL_INTERVAL_SECOND,
         2,
         3,
         {1, 123},
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_DOWN},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND,
         {0, 0, 0, 0, 0, 1, 123456, 1},
         6,
         ZOV_SQL_INTERVAL_SECOND,
         2,
         3,
         {1, 123},
         CONV_FRACTIONAL_TRUNCATION,
         CONV_FRACTION_ROUNDED_UP},
        {ZOV_SQL_INTERVAL_SECOND,
         {0, 0, 0, 0, 0, 9, 0, 0},
         6,
         ZOV_SQL_INTERVAL_SECOND,
         2,
         0,
         {9, 0},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_DAY,
         {0, 0, 100, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_HOUR,
         3,
         0,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_LARGE},
        {ZOV_SQL_INTERVAL_DAY,
         {0, 0, 100, 0, 0, 0, 0, 1},
         0,
         ZOV_SQL_INTERVAL_HOUR,
         3,
         0,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_SMALL},
        {ZOV_SQL_INTERVAL_DAY,
         {0, 0, 100, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_HOUR,
         4,
         0,
         {2400},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_DAY,
         {0, 0, 50000, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_SECOND,
         9,
         0,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_LARGE},
        {ZOV_SQL_INTERVAL_YEAR,
         {3, 0, 0, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_YEAR_TO_MONTH,
         2,
         0,
         {3, 0},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH,
         {1, 2, 0, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_MONTH,
         2,
         0,
         {14},
         CONV_OK,
         NONE},
        {ZOV_SQL_INTERVAL_MONTH,
         {0, 25, 0, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_YEAR,
         2,
         0,
         {2},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_INVALID},
        {ZOV_SQL_INTERVAL_DAY,
         {0, 0, 0, 0, 0, 0, 0, 0},
         0,
         ZOV_SQL_INTERVAL_DAY,
         0,
         0,
         {},
         CONV_INTERVAL_FIELD_OVERFLOW,
         CONV_OVERFLOW_TOO_LARGE},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND,
         {0, 0, 5, 6, 7, 8, 9, 1},
         6,
         ZOV_SQL_INTERVAL_DAY_TO_SECOND,
         2,
         6,
         {5, 6, 7, 8, 9},
         CONV_OK,
         NONE},
    };
    for (const IntervalCase& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " into " << c.target);
        // The source's fields in layout order from the unit members of the case.
        const uint32_t units[6] = {c.value.year, c.value.month,  c.value.day,
                                   c.value.hour, c.value.minute, c.value.second};
        // Position of the source kind in the two tables below, which must keep the order that
        // IntervalKindIndex returns.
        const int32_t index = IntervalKindIndex(c.source);
        // First unit of each kind as an index into units, with kLast giving the last one. Entries
        // 2 and 5 mean day to second, 1 and 1 a single month.
        static const int kLeading[13] = {2, 2, 2, 2, 3, 3, 3, 4, 4, 1, 5, 0, 0};
        static const int kLast[13] = {2, 3, 4, 5, 3, 4, 5, 4, 5, 1, 5, 0, 1};
        std::vector<uint32_t> fields;
        // Takes the run of units from first to last: for day to hour, units[2] and units[3], so
        // {0, 0, 1, 2, ...} becomes {1, 2}.
        for (int unit = kLeading[index]; unit <= kLast[index]; ++unit)
        {
            fields.push_back(units[unit]);
        }
        // A kind that ends in seconds has the fraction as one more field. Without it the sign flag
        // written by SetInterval would land where the converter reads the fraction.
        if (5 == kLast[index])
        {
            fields.push_back(c.value.fraction);
        }
        RawSqlValue source(static_cast<ZOVType>(c.source), 9, c.sourcePrecision);
        source.SetInterval(fields, 1 == c.value.sign);
        RawSqlValue target(c.target, c.lp, c.tp);
        AutoPtr<ConversionResult> result = ConvertSql(source, target);
        // Refused rows only have an outcome to check, since the case defines no target fields for
        // them.
        if (c.expected.empty())
        {
            ExpectOutcome(result, true, c.state, c.specifier);
            continue;
        }
        CheckIntervalResult(c, result, target);
    }
}

// Every cell of both tables with an interval source hands out a working converter.
TEST_F(IntervalConverterCoreTest, TablesHandOutIntervalConverters)
{
    // Both loops step through the codes by adding one, so they rely on the interval types being
    // numbered without gaps between these two ends.
    for (int32_t source = ZOV_SQL_INTERVAL_DAY; source <= ZOV_SQL_INTERVAL_YEAR_TO_MONTH; ++source)
    {
        for (int32_t target = ZOV_SQL_INTERVAL_DAY; target <= ZOV_SQL_INTERVAL_YEAR_TO_MONTH; ++target)
        {
            // Year and month kinds convert only among themselves, and so do the day to second
            // kinds. A pair that crosses the groups must have no builder in either table.
            const bool sameGroup = IsYearMonthIntervalCode(source) == IsYearMonthIntervalCode(target);
            SCOPED_TRACE(::testing::Message() << source << " into " << target);
            // Maps the SQL code to its application counterpart by its distance from the first one,
            // which needs both ranges to list the kinds in the same order.
            const int32_t cSource = source - ZOV_SQL_INTERVAL_DAY + ZOV_C_INTERVAL_DAY;
            EXPECT_EQ(sameGroup, nullptr != Factory().GetSqlToSqlBuilder(static_cast<ZOVType>(source),
                                                                         static_cast<ZOVType>(target)));
            EXPECT_EQ(sameGroup, nullptr != Factory().GetCToSqlBuilder(static_cast<ZOVType>(cSource),
                                                                       static_cast<ZOVType>(target)));
            if (sameGroup)
            {
                RawSqlValue value(static_cast<ZOVType>(source), 9, 6);
                // Five zero fields cover the longest layout, day to second with its fraction. For
                // shorter kinds the flag position falls inside these zeros, so the value still
                // reads as a positive zero.
                value.SetInterval({0, 0, 0, 0, 0}, false);
                RawSqlValue result(static_cast<ZOVType>(target), 9, 6);
                // Zero fits every target, so a null result is expected for each allowed pair. Only
                // the SQL-to-SQL converters are run here; the application cells are checked just
                // for having a builder.
                EXPECT_TRUE(ConvertSql(value, result).IsNull());
            }
        }
    }
}

} // namespace
