// BIT values into numbers, exact numerics, text and binary; numbers and text into BIT; the
// refused application bytes and the table cells.
#include "Support/TypedDataWrapper/Conversions/BitCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToBitCvt.h"

#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The bit target starts at 9, so a refused value shows it was not written.
ConversionOutcome TextToBit(const std::string& in_text, ConverterEntry in_entry, int& out_bit)
{
    TestFixedValue<uint8_t> target(ZOV_SQL_BIT);
    target.Value() = 9;
    CharToBitCvt<char*> converter;
    AutoPtr<ConversionResult> result;
    // The converter serves both directions, and the cast to one interface selects which Convert
    // runs.
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(in_text.data(), static_cast<uint32_t>(in_text.size()), SQL_C_CHAR);
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
    }
    else
    {
        TestVarValue source;
        source.SetBytes(in_text);
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    }
    // The length is 1 whatever the outcome, so it can't be used to tell whether a value was
    // stored.
    EXPECT_EQ(1u, target.Get().GetConvertedLength());
    out_bit = target.Value();
    return OutcomeOf(result);
}

// The last field is what the target holds afterwards; 9 is the preset value and means that nothing
// was written.
struct TextCase
{
    const char* text;
    ConversionOutcome outcome;
    int bit;
};

// A fraction is dropped with a warning outcome: "0.5" stores 0 and "1.5" stores 1, each with its
// own rounding outcome. Infinity is matched without regard to case or outer blanks, and a
// beginning such as "iNfIn" is enough, but "in" is too short and counts as an invalid character.
// Empty and blank text are out of range, not invalid.
const TextCase kTextCases[] = {
    {"0", CLEAN, 0},          {"1", CLEAN, 1},
    {"  1  ", CLEAN, 1},      {"1.0", CLEAN, 1},
    {"+1", CLEAN, 1},         {"0.5", ROUNDED_UP, 0},
    {"1.5", ROUNDED_DOWN, 1}, {"2", TOO_LARGE, 9},
    {"-1", TOO_SMALL, 9},     {"INFINITY", OUT_OF_RANGE, 9},
    {"inf", OUT_OF_RANGE, 9}, {" iNfIn ", OUT_OF_RANGE, 9},
    {"NAN", OUT_OF_RANGE, 9}, {"-inf", OUT_OF_RANGE, 9},
    {"in", INVALID_CHAR, 9},  {"-in", INVALID_CHAR, 9},
    {"abc", INVALID_CHAR, 9}, {"", OUT_OF_RANGE, 9},
    {"   ", OUT_OF_RANGE, 9},
};

// Both entries must agree on each row, so a change to the text parsing has to keep the two
// directions in step.
TEST(CharToBitCvtTest, TextIntoBitInBothDirections)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const TextCase& c : kTextCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " '" << c.text << "'");
            int bit = 0;
            EXPECT_EQ(c.outcome, TextToBit(c.text, entry, bit));
            EXPECT_EQ(c.bit, bit);
        }
    }
}

TEST(CharToBitCvtTest, WideTextAboveOneByteIsRefused)
{
    ScopedPlatform platform;
    // This is the Arabic-Indic digit one, a digit in Unicode but not in ASCII. Its low byte is
    // 0x61, so code that narrowed the unit to one byte would see the letter 'a' instead.
    const std::u16string text = u"\u0661";
    TestVarValue source(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    // The bytes are taken in the host's order, which matches the UTF-16 little-endian source only
    // on a little-endian machine. The 2 is the byte size of one unit.
    source.SetBytes(std::string(reinterpret_cast<const char*>(text.data()), 2));
    TestFixedValue<uint8_t> target(ZOV_SQL_BIT);
    CharToBitCvt<wchar_t*> converter;
    EXPECT_EQ(INVALID_CHAR,
              OutcomeOf(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get())));
    const std::u16string one = u" 1 ";
    // Three units make 6 bytes. The blanks around the digit are skipped in wide text just as in
    // narrow text.
    source.SetBytes(std::string(reinterpret_cast<const char*>(one.data()), 6));
    EXPECT_EQ(CLEAN,
              OutcomeOf(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get())));
    EXPECT_EQ(1, target.Value());
}

// Follows the same pattern as TextToBit: the target is preset to 9, one of the two entries is run,
// and the bit is handed back beside the outcome, so a caller can tell a refusal from a stored 0 or
// 1.
template <class T> ConversionOutcome NumberToBit(T in_value, ConverterEntry in_entry, int& out_bit)
{
    TestFixedValue<uint8_t> target(ZOV_SQL_BIT);
    target.Value() = 9;
    NumToBitCvt<T> converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&in_value, sizeof(in_value));
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
    }
    else
    {
        TestFixedValue<T> source;
        source.Value() = in_value;
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    }
    EXPECT_EQ(1u, target.Get().GetConvertedLength());
    out_bit = target.Value();
    return OutcomeOf(result);
}

// The value is the magnitude divided by ten to the scale, so 15 with scale 1 is 1.5. Sign 1 is
// positive and 0 is negative. Only the lowest magnitude byte is set, which limits the magnitude to
// 255, and clearing the structure first keeps the higher bytes at zero.
SQL_NUMERIC_STRUCT MakeNumeric(uint8_t in_magnitude, int8_t in_scale, uint8_t in_sign)
{
    SQL_NUMERIC_STRUCT numeric;
    std::memset(&numeric, 0, sizeof(numeric));
    numeric.scale = static_cast<SQLSCHAR>(in_scale);
    numeric.sign = in_sign;
    numeric.val[0] = in_magnitude;
    return numeric;
}

TEST(NumToBitCvtTest, NumbersIntoBit)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        SCOPED_TRACE(EntryName(entry));
        int bit = 0;
        EXPECT_EQ(CLEAN, NumberToBit<int32_t>(0, entry, bit));
        EXPECT_EQ(0, bit);
        EXPECT_EQ(CLEAN, NumberToBit<int64_t>(1, entry, bit));
        EXPECT_EQ(1, bit);
        EXPECT_EQ(TOO_LARGE, NumberToBit<int16_t>(2, entry, bit));
        EXPECT_EQ(9, bit);
        EXPECT_EQ(TOO_SMALL, NumberToBit<int8_t>(-1, entry, bit));
        // An unsigned value with all bits set must be read as a large number. Taken as signed it
        // would be -1 and come out as TOO_SMALL.
        EXPECT_EQ(TOO_LARGE, NumberToBit<uint8_t>(0xFF, entry, bit));
        EXPECT_EQ(TOO_LARGE, NumberToBit<uint64_t>(UINT64_MAX, entry, bit));

        // The structures stand for 0.5, 1.5, 1.0, -1 and 2.0 in turn. The 1.0 is clean because its
        // fraction is zero, although its scale is not.
        EXPECT_EQ(ROUNDED_UP, NumberToBit<SQL_NUMERIC_STRUCT>(MakeNumeric(5, 1, 1), entry, bit));
        EXPECT_EQ(0, bit);
        EXPECT_EQ(ROUNDED_DOWN, NumberToBit<SQL_NUMERIC_STRUCT>(MakeNumeric(15, 1, 1), entry, bit));
        EXPECT_EQ(1, bit);
        EXPECT_EQ(CLEAN, NumberToBit<SQL_NUMERIC_STRUCT>(MakeNumeric(10, 1, 1), entry, bit));
        EXPECT_EQ(1, bit);
        EXPECT_EQ(TOO_SMALL, NumberToBit<SQL_NUMERIC_STRUCT>(MakeNumeric(1, 0, 0), entry, bit));
        EXPECT_EQ(TOO_LARGE, NumberToBit<SQL_NUMERIC_STRUCT>(MakeNumeric(20, 1, 1), entry, bit));
    }
    int bit = 0;
    // The exact numeric type is tried from the SQL side only. 0.25 loses its fraction and stores
    // 0, as 0.5 does above.
    EXPECT_EQ(ROUNDED_UP, NumberToBit<ZOVExactNumericType>(ZOVExactNumericType("0.25", true),
                                                           ConverterEntry::SQL_TO_SQL, bit));
    EXPECT_EQ(0, bit);
    EXPECT_EQ(TOO_LARGE, NumberToBit<ZOVExactNumericType>(ZOVExactNumericType("2", true),
                                                          ConverterEntry::SQL_TO_SQL, bit));
}

// The caller owns the target and so chooses its type and room, which must suit T. The source and
// the converter are local, so the returned result must not depend on them.
template <class T>
AutoPtr<ConversionResult> BitInto(uint8_t in_bit, ConverterEntry in_entry, SqlData& io_target)
{
    BitCvt<T> converter;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&in_bit, 1, SQL_C_BIT);
        return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target);
    }
    TestFixedValue<uint8_t> source(ZOV_SQL_BIT);
    source.Value() = in_bit;
    return static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target);
}

TEST(BitCvtTest, BitIntoNumbers)
{
    TestFixedValue<int64_t> wide;
    EXPECT_TRUE(BitInto<int64_t>(1, ConverterEntry::SQL_TO_SQL, wide.Get()).IsNull());
    EXPECT_EQ(1, wide.Value());
    // For a number the converted length is the size of the target type, not of the one-byte
    // source.
    EXPECT_EQ(8u, wide.Get().GetConvertedLength());

    TestFixedValue<double> real;
    EXPECT_TRUE(BitInto<double>(1, ConverterEntry::C_TO_SQL, real.Get()).IsNull());
    EXPECT_EQ(1.0, real.Value());

    TestFixedValue<ZOVExactNumericType> exact(ZOV_SQL_NUMERIC);
    EXPECT_TRUE(BitInto<ZOVExactNumericType>(1, ConverterEntry::SQL_TO_SQL, exact.Get()).IsNull());
    EXPECT_EQ("1", exact.Value().ToString(true));
    EXPECT_EQ(sizeof(ZOVExactNumericType), exact.Get().GetConvertedLength());

    // An application's byte other than 0 or 1 is no BIT.
    TestFixedValue<int32_t> number;
    // The preset 7 must survive, which shows that the refusal comes before any write.
    number.Value() = 7;
    EXPECT_EQ(TOO_LARGE, OutcomeOf(BitInto<int32_t>(2, ConverterEntry::C_TO_SQL, number.Get())));
    EXPECT_EQ(7, number.Value());
}

TEST(BitCvtTest, BitIntoTextAndBinary)
{
    ScopedPlatform platform;
    TestVarValue narrow;
    EXPECT_TRUE(BitInto<char*>(1, ConverterEntry::C_TO_SQL, narrow.Get()).IsNull());
    // The application entry stores a terminator after the digit but leaves it out of the converted
    // length: two bytes stored, length 1. The SQL entry below stores the digit alone. The wide
    // target shows the same difference with two-byte units, 4 bytes against 2.
    EXPECT_EQ(std::string("1\0", 2), narrow.Bytes());
    EXPECT_EQ(1u, narrow.Get().GetConvertedLength());
    EXPECT_TRUE(BitInto<char*>(0, ConverterEntry::SQL_TO_SQL, narrow.Get()).IsNull());
    EXPECT_EQ("0", narrow.Bytes());

    TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    EXPECT_TRUE(BitInto<wchar_t*>(1, ConverterEntry::C_TO_SQL, wide.Get()).IsNull());
    EXPECT_EQ(std::string("1\0\0\0", 4), wide.Bytes());
    EXPECT_EQ(2u, wide.Get().GetConvertedLength());
    EXPECT_TRUE(BitInto<wchar_t*>(1, ConverterEntry::SQL_TO_SQL, wide.Get()).IsNull());
    EXPECT_EQ(std::string("1\0", 2), wide.Bytes());

    TestVarValue binary(ZOV_SQL_VARBINARY);
    EXPECT_TRUE(BitInto<unsigned char*>(1, ConverterEntry::SQL_TO_SQL, binary.Get()).IsNull());
    // Binary receives the byte value 1, not the character '1'. This pairing exists only from the
    // SQL side; the application entry throws instead of returning a result.
    EXPECT_EQ(std::string("\1", 1), binary.Bytes());
    EXPECT_THROW(BitInto<unsigned char*>(1, ConverterEntry::C_TO_SQL, binary.Get()),
                 InvalidOperationException);

    // One byte has room for the digit but not for the terminator that the application entry adds,
    // so the value is refused and not cut.
    CappedSqlData full(1);
    EXPECT_EQ(OUT_OF_RANGE, OutcomeOf(BitInto<char*>(1, ConverterEntry::C_TO_SQL, full)));
}

TEST(BitCvtTest, NullSourceAndTableCells)
{
    TestFixedValue<uint8_t> source(ZOV_SQL_BIT);
    source.Get().SetNull(true);
    TestFixedValue<int16_t> target;
    // The preset 5 shows that a null source leaves the converted length alone and sets only the
    // null flag.
    target.Get().SetConvertedLength(5);
    BitCvt<int16_t> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(5u, target.Get().GetConvertedLength());

    // These rows are looked up as application to SQL, which the final true selects; the second
    // array passes false for SQL to SQL. The same converter templates appear in both, since each
    // class serves both directions.
    const TableCellCase cToSql[] = {
        {ZOV_C_BIT, ZOV_SQL_SINTEGER, &IsConverter<BitCvt<int32_t>>},
        {ZOV_C_BIT, ZOV_SQL_NUMERIC, &IsConverter<BitCvt<ZOVExactNumericType>>},
        {ZOV_C_SLONG, ZOV_SQL_BIT, &IsConverter<NumToBitCvt<int32_t>>},
        {ZOV_C_NUMERIC, ZOV_SQL_BIT, &IsConverter<NumToBitCvt<tagSQL_NUMERIC_STRUCT>>},
        {ZOV_C_CHAR, ZOV_SQL_BIT, &IsConverter<CharToBitCvt<char*>>},
        {ZOV_C_WCHAR, ZOV_SQL_BIT, &IsConverter<CharToBitCvt<wchar_t*>>},
    };
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_BIT, ZOV_SQL_DOUBLE, &IsConverter<BitCvt<double>>},
        {ZOV_SQL_BIT, ZOV_SQL_VARCHAR, &IsConverter<BitCvt<char*>>},
        {ZOV_SQL_BIT, ZOV_SQL_WCHAR, &IsConverter<BitCvt<wchar_t*>>},
        {ZOV_SQL_BIT, ZOV_SQL_BINARY, &IsConverter<BitCvt<unsigned char*>>},
        {ZOV_SQL_DECIMAL, ZOV_SQL_BIT, &IsConverter<NumToBitCvt<ZOVExactNumericType>>},
        {ZOV_SQL_UBIGINT, ZOV_SQL_BIT, &IsConverter<NumToBitCvt<uint64_t>>},
        {ZOV_SQL_CHAR, ZOV_SQL_BIT, &IsConverter<CharToBitCvt<char*>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
