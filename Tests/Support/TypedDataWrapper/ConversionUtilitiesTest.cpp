/*
 * Exercises three jobs of ConversionUtilities: writing the leading field of an interval into a
 * caller's buffer, storing wide text in a SQL value's own encoding, and turning a conversion
 * result into a posted warning or a thrown error. The interval tests run once for each state of a
 * process-wide padding switch, so their fixture has to save and restore it. The text tests need
 * the platform initialised for the whole suite, and they pick an encoding before they touch the
 * value. The result tests need no fixture and watch a mock listener or the exception's row and
 * column.
 */
#include "Support/TypedDataWrapper/ConversionUtilities.h"

#include "Support/ErrorException.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/InvalidOperationException.h"
#include "Support/varav_wstring.h"

#include "Common/MockWarningListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace Varav::Support;
using ::testing::_;

namespace
{

// Sets the process-wide padding switch for the test and puts it back afterwards.
class LeadingFieldFixture : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Read before the overwrite below. The switch is static, so a value left behind would
        // reach later tests of the same process, among them the one that expects it to be off.
        m_saved = ConversionUtilities::s_padIntervalLeadingField;
        ConversionUtilities::s_padIntervalLeadingField = GetParam();
    }
    void TearDown() override { ConversionUtilities::s_padIntervalLeadingField = m_saved; }

    bool m_saved = false;
};

// One input with its text for both states of the switch, so a single table serves both runs of the
// parameterised test.
struct LeadingCase
{
    // The magnitude only. The sign travels apart from it, which is why a zero can still be written
    // as "-0".
    uint32_t value;
    bool isNegative;
    uint32_t precision;
    const char* unpadded;
    const char* padded;
};

// Padding brings the digits up to the precision and does not count the sign: 7, negative, at
// precision 2 becomes "-07", three characters. A value that already has more digits than the
// precision, such as 42 at precision 1, is neither padded nor cut.
const LeadingCase kLeadingCases[] = {
    {7, false, 2, "7", "07"},
    {7, true, 2, "-7", "-07"},
    {0, false, 2, "0", "00"},
    {0, true, 2, "-0", "-00"},
    {12, false, 2, "12", "12"},
    {12, true, 2, "-12", "-12"},
    {5, false, 3, "5", "005"},
    {5, true, 3, "-5", "-005"},
    {999999999, false, 9, "999999999", "999999999"},
    {1, true, 9, "-1", "-000000001"},
    {42, false, 1, "42", "42"},
    {4294967295u, false, 10, "4294967295", "4294967295"},
};

} // namespace

TEST_P(LeadingFieldFixture, WritesTheFieldAtTheEndOfTheBuffer)
{
    for (const LeadingCase& c : kLeadingCases)
    {
        SCOPED_TRACE(std::string(c.unpadded) + " precision " + std::to_string(c.precision));
        // The largest precision in the table is 10, which gives a length of 12, so the sentinel
        // read at buffer[length] stays inside these 16 bytes.
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        // Two more than the digits: one for the sign and one for the terminator. Precision 2 gives
        // 4 characters, exactly enough for "-07".
        const uint16_t length = static_cast<uint16_t>(c.precision + 2);
        // The result points into the buffer and need not be its start. An unpadded "7" in 4
        // characters starts at index 2, with the terminator at index 3.
        char* text =
            ConversionUtilities::GetLeadingIntervalField(c.value, c.isNegative, c.precision, buffer, length);
        EXPECT_STREQ(GetParam() ? c.padded : c.unpadded, text);
        EXPECT_GE(text, buffer);
        EXPECT_LT(text, buffer + length);
        EXPECT_EQ('\0', buffer[length - 1]);
        // Nothing past the buffer's length is touched.
        EXPECT_EQ('#', buffer[length]);
    }
}

TEST_P(LeadingFieldFixture, AFieldWiderThanThePrecisionIsWrittenUncut)
{
    char buffer[8];
    // Precision 1 gives a 3-character buffer: two digits fill it.
    EXPECT_STREQ("42", ConversionUtilities::GetLeadingIntervalField(42, false, 1, buffer, 3));
}

// The sign or the zeros of a field wider than the caller's precision would land before the
// buffer; that is refused like digits that do not fit.
TEST_P(LeadingFieldFixture, TextThatDoesNotFitThrows)
{
    char buffer[8];
    // "-42" and its terminator need 4 characters, one more than the buffer has. The same digits
    // without the sign fit.
    EXPECT_THROW(ConversionUtilities::GetLeadingIntervalField(42, true, 1, buffer, 3),
                 NumberConversionInvalidDataException);
    // Here the digits alone are too many: "123" and the terminator need 4 characters.
    EXPECT_THROW(ConversionUtilities::GetLeadingIntervalField(123, false, 1, buffer, 3),
                 NumberConversionInvalidDataException);
    try
    {
        // "-123" with its terminator needs 5 characters and gets 4. The exception is caught by
        // hand because its message key is compared, and FAIL keeps a call that returns normally
        // from passing.
        ConversionUtilities::GetLeadingIntervalField(123, true, 2, buffer, 4);
        FAIL() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(varav_wstring(L"NumToStrConvFailed"), e.GetMessageKeyOrText());
    }
}

// The generator names the two runs On and Off in place of an index, so a failure shows the state
// of the switch.
INSTANTIATE_TEST_SUITE_P(Padding, LeadingFieldFixture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& in_info)
                         { return in_info.param ? std::string("On") : std::string("Off"); });

TEST(ConversionUtilitiesTest, PaddingIsOffUntilStartUpSetsIt)
{
    // Reads the switch without setting it, so the result also depends on LeadingFieldFixture
    // having put the old value back.
    EXPECT_FALSE(ConversionUtilities::s_padIntervalLeadingField);
}

namespace
{

// A VARCHAR value in the given encoding, with the platform's converters available.
class WStringToSqlDataFixture : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, not before each one. The matching teardown
    // follows the last test.
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }

    void UseEncoding(EncodingType in_encoding)
    {
        // The metadata is filled in before the value is built on it. A second call replaces the
        // earlier value, which lets a test loop over encodings with a fresh value each time.
        m_metadata.SetZOVType(ZOV_SQL_VARCHAR);
        m_metadata.SetLengthOrIntervalPrecision(4);
        m_metadata.SetEncoding(in_encoding);
        m_value.reset(new SqlVarLengthOwnedType(&m_metadata));
    }

    std::string Bytes() const
    {
        // Built from pointer and length, because UTF-16 and UTF-32 text holds zero bytes that
        // would end a C string early.
        return std::string(static_cast<const char*>(m_value->GetBuffer()), m_value->GetLength());
    }

    // Declared before the value that receives its address. Members are destroyed in reverse order,
    // so the metadata outlives the value.
    SqlTypeMetadata m_metadata;
    std::unique_ptr<SqlVarLengthOwnedType> m_value;
};

} // namespace

TEST_F(WStringToSqlDataFixture, TextIsStoredInTheValuesEncoding)
{
    struct Case
    {
        EncodingType encoding;
        const wchar_t* text;
        std::string bytes;
    };
    // One character takes different bytes in each encoding: U+20AC is E2 82 AC in UTF-8 and AC 20
    // in UTF-16 little endian, while U+00E9 is C3 A9 in UTF-8 but the single byte E9 in Latin-1.
    // Expected texts with zero bytes carry an explicit length, as the string would otherwise stop
    // at the first zero.
    const Case kCases[] = {
        {ENC_UTF16_LE, L"abc", std::string("a\0b\0c\0", 6)},
        {ENC_UTF8, L"abc", "abc"},
        {ENC_UTF8, L"h\u00e9\u20ac", "h\xc3\xa9\xe2\x82\xac"},
        {ENC_UTF16_LE, L"\u20ac", "\xac\x20"},
        {ENC_UTF32_LE, L"a", std::string("a\0\0\0", 4)},
        {ENC_LATIN1, L"caf\u00e9", "caf\xe9"},
        // Longer than the value's initial capacity: the value grows.
        {ENC_UTF8, L"a longer text than four", "a longer text than four"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.bytes);
        UseEncoding(c.encoding);
        // Starts out null, so the check below shows that storing text clears the mark.
        m_value->SetNull(true);
        ConversionUtilities::ConvertWStringToSqlData(varav_wstring(c.text), m_value.get());
        EXPECT_FALSE(m_value->IsNull());
        EXPECT_EQ(c.bytes, Bytes());
    }
}

TEST_F(WStringToSqlDataFixture, NullStringMarksTheValueNullAndKeepsItsLength)
{
    UseEncoding(ENC_UTF8);
    // A length that a null string would not produce, so that an untouched length can be told from
    // one reset to 0.
    m_value->SetLength(3);
    ConversionUtilities::ConvertWStringToSqlData(varav_wstring(), m_value.get());
    EXPECT_TRUE(m_value->IsNull());
    EXPECT_EQ(3u, m_value->GetLength());
}

TEST_F(WStringToSqlDataFixture, EmptyStringGivesAnEmptyNonNullValue)
{
    for (EncodingType encoding : {ENC_UTF8, ENC_UTF16_LE})
    {
        SCOPED_TRACE(encoding);
        UseEncoding(encoding);
        // Length and null mark are both set to the opposite of what is expected, so the conversion
        // has to change both.
        m_value->SetLength(3);
        m_value->SetNull(true);
        ConversionUtilities::ConvertWStringToSqlData(varav_wstring(L""), m_value.get());
        EXPECT_FALSE(m_value->IsNull());
        EXPECT_EQ(0u, m_value->GetLength());
    }
}

TEST_F(WStringToSqlDataFixture, AnAttachedValueCannotBeResized)
{
    // Three UTF-8 bytes have to be stored in a value that does not own its buffer. The length
    // cannot be changed there, and this surfaces as an exception, not as cut text.
    m_metadata.SetEncoding(ENC_UTF8);
    SqlVarLengthAttachedType attached(&m_metadata);
    EXPECT_THROW(ConversionUtilities::ConvertWStringToSqlData(varav_wstring(L"abc"), &attached),
                 InvalidOperationException);
}

TEST(CheckConversionResultTest, WarningsArePostedWithRowAndColumn)
{
    Varav::Tests::MockWarningListener listener;
    // The listener gets the row first and then the column, while the two functions below take the
    // column first: 3, 12 arrives as 12, 3. One warning is expected from each form.
    EXPECT_CALL(listener,
                PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, _, varav_wstring(L"StrRightTrunc"), 12, 3))
        .Times(2);
    ConversionUtilities::CheckConversionResultUnsafe(listener, ConversionResult::MAKE_STRING_TRUNCATION(), 3,
                                                     12);
    ConversionUtilities::CheckConversionResult(listener, ConversionResult::STRING_TRUNCATION_CONV_RESULT(), 3,
                                               12);
}

// The owning form frees the result on both paths; the sanitizer run reports a leak otherwise.
TEST(CheckConversionResultTest, ErrorsAreThrownWithRowAndColumn)
{
    Varav::Tests::MockWarningListener listener;
    try
    {
        // Column 5 comes before row 7 here as well; swapping them would show in the two number
        // checks below.
        ConversionUtilities::CheckConversionResult(
            listener, ConversionResult::INVALID_DATETIME_VALUE_CONV_RESULT(), 5, 7);
        FAIL() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(varav_wstring(L"InvalidDatetimeValue"), e.GetMessageKeyOrText());
        EXPECT_EQ(7, e.GetRowNumber());
        EXPECT_EQ(5, e.GetColumnNumber());
    }

    // The form used here does not take ownership, so the result is held by reference and nothing
    // is freed when the call throws.
    const ConversionResult& shared = ConversionResult::MAKE_INVALID_DATA();
    EXPECT_THROW(ConversionUtilities::CheckConversionResultUnsafe(listener, shared, 1, 1), ErrorException);
}
