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

class ParamValueConverterTest : public ::testing::Test
{
protected:
    ParamValueConverterTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8),
          m_databaseChar(varav_wstring::s_databaseCharEncoding, ENC_UTF8), m_diag(m_source)
    {
        m_diag.SetLocale("en-US");
    }

    // The outcome of converting one bound value into a parameter of the SQL type.
    struct Outcome
    {
        bool converted = false;                 // false: the default value was asked for
        bool isNull = false;                    // of the SQL value
        std::string bytes;                      // of the SQL value
        DiagState error = DIAG_GENERAL_WARNING; // the refusal's state, or none
        int row = 0;
        int column = 0;
    };

    Outcome Convert(int16_t in_sqlType, uint32_t in_declaredLength, int16_t in_cType, void* in_data,
                    SQLLEN in_bufferLength, const SQLLEN* in_octetLength, const SQLLEN* in_indicator)
    {
        AutoPtr<SqlTypeMetadata> metadata =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
        if (0 != in_declaredLength)
        {
            metadata->SetLengthOrIntervalPrecision(in_declaredLength);
        }
        AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
        SqlCData cData(in_cType);
        cData.GetMetadata()->SetOctetLength(static_cast<uint32_t>(in_bufferLength));
        cData.SetDataPointer(in_data);
        AutoPtr<ICToSqlConverter> converter =
            SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(cData, *value, &m_diag);
        Outcome outcome;
        try
        {
            outcome.converted = ParamValueConverter::ConvertInputParamValue(
                in_octetLength, in_indicator, cData, 3, 2, *value, m_diag, *converter);
            outcome.isNull = value->IsNull();
            if (!outcome.isNull)
            {
                outcome.bytes.assign(static_cast<const char*>(value->GetBuffer()), value->GetLength());
            }
        }
        catch (ErrorException& e)
        {
            outcome.error = e.GetStateKey();
            outcome.row = e.GetRowNumber();
            outcome.column = e.GetColumnNumber();
        }
        return outcome;
    }

    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    ScopedEncoding m_databaseChar;
    DiagManager m_diag;
};

TEST_F(ParamValueConverterTest, NullDefaultAndMissingDataPointers)
{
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
        if (DIAG_GENERAL_WARNING != c.error)
        {
            EXPECT_EQ(3, outcome.row);
            EXPECT_EQ(2, outcome.column);
            continue;
        }
        EXPECT_EQ(c.converted, outcome.converted);
        EXPECT_EQ(c.isNull, outcome.isNull);
        if (c.converted && !c.isNull)
        {
            EXPECT_EQ("hello", outcome.bytes);
        }
    }
}

TEST_F(ParamValueConverterTest, LengthsOfTheCValue)
{
    char text[] = "abc\0def";
    SQLINTEGER number = 42;
    const SQLLEN nts = SQL_NTS;
    const SQLLEN seven = 7;
    const SQLLEN zero = 0;
    const SQLLEN minusTwo = -2;
    const SQLLEN ignored = 999;
    struct Case
    {
        const char* name;
        int16_t sqlType;
        uint32_t declared;
        int16_t cType;
        void* data;
        const SQLLEN* length;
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
    const char16_t text[] = u"wide";
    const SQLLEN nts = SQL_NTS;
    const Outcome outcome =
        Convert(SQL_VARCHAR, 20, SQL_C_WCHAR, const_cast<char16_t*>(text), 10, &nts, &nts);
    EXPECT_EQ(DIAG_GENERAL_WARNING, outcome.error);
    EXPECT_EQ("wide", outcome.bytes);
}

// A value is converted as the application meant it or refused: text into text must be well formed
// in its C type's encoding (22018), hexadecimal text must hold whole pairs of digits (22018), and
// binary data no more bytes than its declared length (22001).
TEST_F(ParamValueConverterTest, ValuesAreTakenAsMeantOrRefused)
{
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
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        std::string value = c.value;
        const SQLLEN length = static_cast<SQLLEN>(value.size());
        const Outcome outcome = Convert(c.sqlType, c.declared, c.cType, &value[0], length, &length, &length);
        EXPECT_EQ(c.error, outcome.error);
        EXPECT_EQ(c.bytes, outcome.bytes);
    }
}

TEST_F(ParamValueConverterTest, ConversionProblemsNameTheSetAndParameter)
{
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
    AutoPtr<ICToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(cData, *source.GetSqlData(), &m_diag);
    const SQLLEN nts = SQL_NTS;
    ParamValueConverter::ConvertInputParamValue(&nts, &nts, cData, 1, 1, source, m_diag, *converter);
    EXPECT_FALSE(source.IsInputDefaultValue());
    EXPECT_EQ("value", std::string(static_cast<const char*>(source.GetSqlData()->GetBuffer()),
                                   source.GetSqlData()->GetLength()));
    const SQLLEN byDefault = SQL_DEFAULT_PARAM;
    ParamValueConverter::ConvertInputParamValue(&byDefault, &byDefault, cData, 1, 1, source, m_diag,
                                                *converter);
    EXPECT_TRUE(source.IsInputDefaultValue());
}

} // namespace
