/*
 * Checks how one bound C value becomes an SQL parameter value through
 * ParamValueConverter::ConvertInputParamValue, and with which state it is refused. The fixture
 * pins the text encodings, and its Convert helper builds the SQL metadata, the SQL value, the C
 * data and the converter in that order, runs the conversion and folds the result or the thrown
 * ErrorException into an Outcome. Table-driven cases then cover indicators, lengths, encodings,
 * declared sizes and the position reported with an error. The last test calls the overload that
 * takes an ExecuteParamSource directly, without Convert.
 */
#include "ODBC/ParamValueConverter.h"

#include "ODBC/ExecuteParamSource.h"
#include "ODBC/DescValue.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/EncodingTestUtils.h"
#include "Common/ScopedPlatform.h"
#include "KeyEchoMessageSource.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::ScopedPlatform;

namespace
{

// Every conversion of a test shares one DiagManager and one set of encodings. The expected bytes
// in the tables hold only under these settings: UTF-8 for narrow text and UTF-16LE for wide text,
// on both the application and the database side.
class ParamValueConverterTest : public ::testing::Test
{
protected:
    // The members are initialized in the order of their declaration, not of this list: the
    // platform first, then the message source, the encodings and last the diagnostics manager,
    // which is built from the message source.
    ParamValueConverterTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8),
          m_databaseChar(varav_wstring::s_databaseCharEncoding, ENC_UTF8),
          m_databaseWChar(varav_wstring::s_databaseWCharEncoding, ENC_UTF16_LE), m_diag(m_source)
    {
        m_diag.SetLocale("en-US");
    }

    // The outcome of converting one bound value into a parameter of the SQL type.
    struct Outcome
    {
        // Also stays false when the conversion throws, as the assignment is then never reached, so
        // look at error first.
        bool converted = false;                 // false: the default value was asked for
        bool isNull = false;                    // of the SQL value
        std::string bytes;                      // of the SQL value
        // DIAG_GENERAL_WARNING stands for "no exception" here and in the tables, so a refusal that
        // really carried this state could not be told from a success.
        DiagState error = DIAG_GENERAL_WARNING; // the refusal's state, or none
        // Row and column stay 0 unless an ErrorException was caught.
        int row = 0;
        int column = 0;
    };

    // The length and the indicator are separate pointers and either may be null, as in a binding;
    // in_bufferLength is the size of the C buffer, not of the value in it. Only ErrorException
    // becomes an Outcome; another exception leaves this helper and fails the test.
    Outcome Convert(int16_t in_sqlType, uint32_t in_declaredLength, int16_t in_cType, void* in_data,
                    SQLLEN in_bufferLength, const SQLLEN* in_octetLength, const SQLLEN* in_indicator)
    {
        // Declared before the value, so that it is destroyed after the value made from its
        // pointer.
        AutoPtr<SqlTypeMetadata> metadata =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
        // As SQLBindParameter sets it: a text or binary parameter's column size, 0 included (no
        // declared length); other types keep their own.
        if ((0 != in_declaredLength) || metadata->IsAnyCharacterType() || metadata->IsBinaryType())
        {
            metadata->SetLengthOrIntervalPrecision(in_declaredLength);
        }
        // Made only once the declared length is in the metadata, so that the value is created for
        // the size under test.
        AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
        SqlCData cData(in_cType);
        cData.GetMetadata()->SetOctetLength(static_cast<uint32_t>(in_bufferLength));
        cData.SetDataPointer(in_data);
        // Chosen from the C data and the SQL value together, so both must exist with their types
        // set by now.
        AutoPtr<ICToSqlConverter> converter =
            SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(cData, *value, &m_diag);
        Outcome outcome;
        try
        {
            // Row 3 and column 2 differ on purpose of the check: a swap of the two would show up
            // in the outcome.
            outcome.converted = ParamValueConverter::ConvertInputParamValue(
                in_octetLength, in_indicator, cData, 3, 2, *value, m_diag, *converter);
            outcome.isNull = value->IsNull();
            // A NULL has no bytes to read. A default value is not NULL, so its buffer is read too,
            // but the tests do not compare what it holds.
            if (!outcome.isNull)
            {
                // The explicit length keeps embedded NULs: a binary "abc\0def" arrives as 7 bytes,
                // not as "abc".
                outcome.bytes.assign(static_cast<const char*>(value->GetBuffer()), value->GetLength());
            }
        }
        catch (ErrorException& e)
        {
            // The other fields keep their initial values, which is why tables that compare bytes
            // for refusals expect an empty string.
            outcome.error = e.GetStateKey();
            outcome.row = e.GetRowNumber();
            outcome.column = e.GetColumnNumber();
        }
        return outcome;
    }

    ScopedPlatform m_platform;
    // Must stay declared before m_diag, whose constructor takes it.
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    ScopedEncoding m_databaseChar;
    ScopedEncoding m_databaseWChar;
    DiagManager m_diag;
};

// The indicator decides before the data pointer is looked at: SQL_NULL_DATA gives NULL and
// SQL_DEFAULT_PARAM gives the default, with or without data. Only then does a missing pointer
// matter, and the state depends on the length: 5 or SQL_NTS gives DIAG_INVALID_USE_OF_NULL_PTR,
// while no indicator at all gives DIAG_INVALID_STR_OR_BUFFER_LEN.
TEST_F(ParamValueConverterTest, NullDefaultAndMissingDataPointers)
{
    // Five characters and the terminator make the buffer length of 6 passed below.
    char text[] = "hello";
    const SQLLEN nullData = SQL_NULL_DATA;
    const SQLLEN defaultParam = SQL_DEFAULT_PARAM;
    const SQLLEN five = 5;
    const SQLLEN nts = SQL_NTS;
    const SQLLEN dataAtExec = SQL_DATA_AT_EXEC;
    struct Case
    {
        const char* name;
        void* data;
        const SQLLEN* length;
        const SQLLEN* indicator;
        // In rows that expect an error, this field and isNull are not checked.
        bool converted;
        bool isNull;
        DiagState error;
    };
    const Case kCases[] = {
        {"NULL indicator with data", text, &five, &nullData, true, true, DIAG_GENERAL_WARNING},
        {"NULL indicator without data", nullptr, nullptr, &nullData, true, true, DIAG_GENERAL_WARNING},
        {"default value", text, &defaultParam, &defaultParam, false, false, DIAG_GENERAL_WARNING},
        {"default value without data", nullptr, &defaultParam, &defaultParam, false, false,
         DIAG_GENERAL_WARNING},
        // A value the application meant to send is never turned into NULL.
        {"no data, indicator 5", nullptr, &five, &five, true, false, DIAG_INVALID_USE_OF_NULL_PTR},
        {"no data, SQL_NTS", nullptr, &nts, &nts, true, false, DIAG_INVALID_USE_OF_NULL_PTR},
        {"no data, no indicator", nullptr, nullptr, nullptr, true, false, DIAG_INVALID_STR_OR_BUFFER_LEN},
        {"no data, data at execution", nullptr, &dataAtExec, &dataAtExec, true, false,
         DIAG_INVALID_STR_OR_BUFFER_LEN},
        {"data at execution never supplied", text, &dataAtExec, &dataAtExec, true, false,
         DIAG_INVALID_STR_OR_BUFFER_LEN},
        {"a value", text, &five, &five, true, false, DIAG_GENERAL_WARNING},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Convert(SQL_VARCHAR, 20, SQL_C_CHAR, c.data, 6, c.length, c.indicator);
        EXPECT_EQ(c.error, outcome.error);
        // A refusal has no value to compare, only the position that Convert handed in.
        if (DIAG_GENERAL_WARNING != c.error)
        {
            EXPECT_EQ(3, outcome.row);
            EXPECT_EQ(2, outcome.column);
            continue;
        }
        EXPECT_EQ(c.converted, outcome.converted);
        EXPECT_EQ(c.isNull, outcome.isNull);
        // Bytes are compared only where a value was really converted; a default leaves nothing of
        // the application's text to expect.
        if (c.converted && !c.isNull)
        {
            EXPECT_EQ("hello", outcome.bytes);
        }
    }
}

TEST_F(ParamValueConverterTest, LengthsOfTheCValue)
{
    // Holds 8 bytes: "abc", a NUL, "def" and the terminator. SQL_NTS therefore gives 3 bytes, and
    // the length 7 reaches past the inner NUL.
    char text[] = "abc\0def";
    SQLINTEGER number = 42;
    const SQLLEN nts = SQL_NTS;
    const SQLLEN seven = 7;
    const SQLLEN zero = 0;
    const SQLLEN minusTwo = -2;
    // Far beyond the 4 bytes of the integer, so a converter that used it would not give the
    // expected bytes.
    const SQLLEN ignored = 999;
    struct Case
    {
        const char* name;
        int16_t sqlType;
        uint32_t declared;
        int16_t cType;
        void* data;
        const SQLLEN* length;
        // A std::string, as the expected bytes may contain NULs; such a value needs its count
        // spelled out, or it would end at the first NUL.
        std::string bytes;
        DiagState error;
    };
    const Case kCases[] = {
        {"SQL_NTS stops at the first NUL", SQL_VARCHAR, 20, SQL_C_CHAR, text, &nts, "abc",
         DIAG_GENERAL_WARNING},
        {"no length pointer is SQL_NTS", SQL_VARCHAR, 20, SQL_C_CHAR, text, nullptr, "abc",
         DIAG_GENERAL_WARNING},
        {"a length keeps the NUL", SQL_VARBINARY, 20, SQL_C_BINARY, text, &seven, std::string("abc\0def", 7),
         DIAG_GENERAL_WARNING},
        {"length 0", SQL_VARCHAR, 20, SQL_C_CHAR, text, &zero, "", DIAG_GENERAL_WARNING},
        {"declared length 0 is sized from the value", SQL_VARCHAR, 0, SQL_C_CHAR, text, &nts, "abc",
         DIAG_GENERAL_WARNING},
        {"negative length", SQL_VARCHAR, 20, SQL_C_CHAR, text, &minusTwo, "", DIAG_INVALID_STR_OR_BUFFER_LEN},
        {"fixed C types ignore the length", SQL_INTEGER, 0, SQL_C_SLONG, &number, &ignored,
         std::string(reinterpret_cast<const char*>(&number), 4), DIAG_GENERAL_WARNING},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // One pointer serves as length and indicator, so the row without a length pointer has no
        // indicator either.
        const Outcome outcome = Convert(c.sqlType, c.declared, c.cType, c.data, 8, c.length, c.length);
        EXPECT_EQ(c.error, outcome.error);
        if (DIAG_GENERAL_WARNING == c.error)
        {
            EXPECT_EQ(c.bytes, outcome.bytes);
        }
    }
}

TEST_F(ParamValueConverterTest, WideTextIsMeasuredInTheDriverManagersEncoding)
{
    // Four code units and the terminator take 10 bytes, the buffer length passed below. The end
    // must be sought in whole 16-bit units: in UTF-16LE the second byte of 'w' is already 0, and a
    // search by bytes would stop there.
    const char16_t text[] = u"wide";
    const SQLLEN nts = SQL_NTS;
    const Outcome outcome =
        Convert(SQL_VARCHAR, 20, SQL_C_WCHAR, const_cast<char16_t*>(text), 10, &nts, &nts);
    EXPECT_EQ(DIAG_GENERAL_WARNING, outcome.error);
    EXPECT_EQ("wide", outcome.bytes);
}

// A value is converted as the application meant it or refused: text into text must be well formed
// in its C type's encoding (22018), hexadecimal text must hold whole pairs of digits (22018), text
// no more characters than its declared length, whatever the C type it came from (bytes copied
// unchanged, a number or a date written out), and binary data no more bytes (22001). The text of a
// number or a date is the value, without the terminator its converter writes.
TEST_F(ParamValueConverterTest, ValuesAreTakenAsMeantOrRefused)
{
    // The bytes of the number and of the date travel in strings, so that one table can hold C
    // values of every type used here. Written out, 123456 has six characters: a declared length of
    // 5 refuses it and 6 takes it.
    const SQLINTEGER number = 123456;
    const std::string numberBytes(reinterpret_cast<const char*>(&number), sizeof(number));
    // Its text, 2024-02-29, has ten characters, so 9 is too short and 10 fits.
    const SQL_DATE_STRUCT date = {2024, 2, 29};
    const std::string dateBytes(reinterpret_cast<const char*>(&date), sizeof(date));
    // Two, four and one bytes make three characters, so a declared length of 3 takes all 7 bytes
    // and 2 refuses them. The "a" is a literal of its own because it would otherwise be read as a
    // further digit of the \x80 escape.
    const std::string threeCharacters = std::string("\xC3\xA9\xF0\x9F\x98\x80") + "a"; // 'é😀a', 7 bytes
    // Three UTF-16LE code units in 6 bytes: a declared length of 3 fits although the byte count is
    // twice that.
    const std::string wideAbc("a\0b\0c\0", 6);
    struct Case
    {
        const char* name;
        int16_t sqlType;
        uint32_t declared;
        int16_t cType;
        std::string value;
        DiagState error;
        std::string bytes;
    };
    // Most limits are tried from both sides. Eight hexadecimal digits fill 4 declared bytes, seven
    // leave half a pair, and ten make 5 bytes, one too many. In the wide number the literal is
    // split after each \0, since a digit directly behind it would join the octal escape; the count
    // of 12 leaves out the literal's own terminator.
    const Case kCases[] = {
        {"well-formed UTF-8", SQL_VARCHAR, 0, SQL_C_CHAR, "K\xC3\xB6ln", DIAG_GENERAL_WARNING, "K\xC3\xB6ln"},
        {"a lead byte at the end", SQL_VARCHAR, 0, SQL_C_CHAR, "ab\xC3", DIAG_INVALID_CHAR_VAL_FOR_CAST, ""},
        {"FF into wide text", SQL_WVARCHAR, 0, SQL_C_CHAR, "a\xFF\x62", DIAG_INVALID_CHAR_VAL_FOR_CAST, ""},
        {"a lone high surrogate", SQL_VARCHAR, 0, SQL_C_WCHAR, std::string("a\0\x3D\xD8", 4),
         DIAG_INVALID_CHAR_VAL_FOR_CAST, ""},
        {"half a code unit", SQL_WVARCHAR, 0, SQL_C_WCHAR, std::string("a\0b", 3),
         DIAG_INVALID_CHAR_VAL_FOR_CAST, ""},
        {"ill-formed text into a number is no number either", SQL_INTEGER, 0, SQL_C_CHAR, "1\xFF",
         DIAG_INVALID_CHAR_VAL_FOR_CAST, ""},
        {"hexadecimal digits", SQL_VARBINARY, 4, SQL_C_CHAR, "DEADBEEF", DIAG_GENERAL_WARNING,
         "\xDE\xAD\xBE\xEF"},
        {"an odd digit", SQL_VARBINARY, 4, SQL_C_CHAR, "DEADBEE", DIAG_INVALID_CHAR_VAL_FOR_CAST, ""},
        {"more digits than the declared bytes", SQL_BINARY, 4, SQL_C_CHAR, "DEADBEEF00",
         DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"more bytes than declared", SQL_VARBINARY, 4, SQL_C_BINARY, "abcde", DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"as many bytes as declared", SQL_VARBINARY, 5, SQL_C_BINARY, "abcde", DIAG_GENERAL_WARNING, "abcde"},
        // Bytes into text, counted in the characters of the text's encoding.
        {"bytes past a VARCHAR's length", SQL_VARCHAR, 5, SQL_C_BINARY, "abcdef", DIAG_STR_RIGHT_TRUNC_ERR,
         ""},
        {"bytes past a CHAR's length", SQL_CHAR, 5, SQL_C_BINARY, "abcdef", DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"bytes of as many characters as declared", SQL_VARCHAR, 6, SQL_C_BINARY, "abcdef",
         DIAG_GENERAL_WARNING, "abcdef"},
        {"bytes of more characters than declared", SQL_VARCHAR, 2, SQL_C_BINARY, threeCharacters,
         DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"bytes of multi-byte characters", SQL_VARCHAR, 3, SQL_C_BINARY, threeCharacters,
         DIAG_GENERAL_WARNING, threeCharacters},
        {"bytes into wide text past its length", SQL_WVARCHAR, 2, SQL_C_BINARY, wideAbc,
         DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"bytes into wide text", SQL_WVARCHAR, 3, SQL_C_BINARY, wideAbc, DIAG_GENERAL_WARNING, wideAbc},
        {"bytes without a declared length", SQL_VARCHAR, 0, SQL_C_BINARY, "abcdef", DIAG_GENERAL_WARNING,
         "abcdef"},
        // Text into text, through this path when its C type is the default one or its length
        // unknown to the caller.
        {"text past its length", SQL_VARCHAR, 5, SQL_C_CHAR, "abcdef", DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"text of multi-byte characters", SQL_VARCHAR, 3, SQL_C_CHAR, threeCharacters, DIAG_GENERAL_WARNING,
         threeCharacters},
        // The text of a number or a date.
        {"a number of more digits than declared", SQL_VARCHAR, 5, SQL_C_SLONG, numberBytes,
         DIAG_STR_RIGHT_TRUNC_ERR, ""},
        {"a number of as many digits as declared", SQL_VARCHAR, 6, SQL_C_SLONG, numberBytes,
         DIAG_GENERAL_WARNING, "123456"},
        {"a number as wide text", SQL_WVARCHAR, 6, SQL_C_SLONG, numberBytes, DIAG_GENERAL_WARNING,
         std::string("1\0"
                     "2\0"
                     "3\0"
                     "4\0"
                     "5\0"
                     "6\0",
                     12)},
        {"a date longer than declared", SQL_VARCHAR, 9, SQL_C_TYPE_DATE, dateBytes, DIAG_STR_RIGHT_TRUNC_ERR,
         ""},
        {"a date", SQL_CHAR, 10, SQL_C_TYPE_DATE, dateBytes, DIAG_GENERAL_WARNING, "2024-02-29"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A copy, because Convert takes a pointer to writable data and the table is const.
        std::string value = c.value;
        const SQLLEN length = static_cast<SQLLEN>(value.size());
        // The buffer length is the exact size of the value, with no room for a terminator, so the
        // end must come from the length.
        const Outcome outcome = Convert(c.sqlType, c.declared, c.cType, &value[0], length, &length, &length);
        EXPECT_EQ(c.error, outcome.error);
        // Compared for refusals too: their bytes must be empty.
        EXPECT_EQ(c.bytes, outcome.bytes);
    }
}

TEST_F(ParamValueConverterTest, ConversionProblemsNameTheSetAndParameter)
{
    // The leading digits are not taken as 12; the trailing x refuses the whole value.
    char text[] = "12x";
    const SQLLEN nts = SQL_NTS;
    const Outcome outcome = Convert(SQL_INTEGER, 0, SQL_C_CHAR, text, 4, &nts, &nts);
    EXPECT_EQ(DIAG_INVALID_CHAR_VAL_FOR_CAST, outcome.error);
    EXPECT_EQ(3, outcome.row);
    EXPECT_EQ(2, outcome.column);
}

// Into a parameter source of the implementation parameter descriptor: the value lands in
// the source, a default value marks it.
TEST_F(ParamValueConverterTest, IntoAParameterSource)
{
    ImplParamDescriptorRecord record(1);
    record.SetField(SQL_DESC_CONCISE_TYPE, DescValue::Number(SQL_VARCHAR));
    record.SetField(SQL_DESC_LENGTH, DescValue::Number(20));
    ExecuteParamSource source(record, true);
    char text[] = "value";
    SqlCData cData(SQL_C_CHAR);
    cData.GetMetadata()->SetOctetLength(6);
    cData.SetDataPointer(text);
    // Made for the source's own SQL value, so the same converter serves both calls below.
    AutoPtr<ICToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(cData, *source.GetSqlData(), &m_diag);
    const SQLLEN nts = SQL_NTS;
    ParamValueConverter::ConvertInputParamValue(&nts, &nts, cData, 1, 1, source, m_diag, *converter);
    EXPECT_FALSE(source.IsInputDefaultValue());
    EXPECT_EQ("value", std::string(static_cast<const char*>(source.GetSqlData()->GetBuffer()),
                                   source.GetSqlData()->GetLength()));
    const SQLLEN byDefault = SQL_DEFAULT_PARAM;
    // The C data still points to the text, yet the indicator alone turns the same source into a
    // default.
    ParamValueConverter::ConvertInputParamValue(&byDefault, &byDefault, cData, 1, 1, source, m_diag,
                                                *converter);
    EXPECT_TRUE(source.IsInputDefaultValue());
}

} // namespace
