/*
 * Checks which converter the builders create for a pair of SQL and C types and which parameters
 * they store in it; no data is converted here. SqlMeta and CMeta describe the column and the
 * application's binding, a builder turns the two into an ISqlToCConverter, and As looks inside
 * that converter for the expected functor. The character builder also depends on two global
 * encodings, those of the application and the driver manager, so the tests set them before they
 * build.
 */
#include "Support/TypedDataWrapper/CharToCharIdentEncCvtFunctor.h"
#include "Support/TypedDataWrapper/CharToFromWCharCvtFunctor.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBinaryFunctor.h"
#include "Support/TypedDataWrapper/SqlToCIdentCharCvtBuilder.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/VazSqlToCDefaultBuilder.h"

#include "Common/EncodingTestUtils.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using namespace Varav::Support;
using Varav::Tests::ScopedEncoding;

namespace
{

// ENC_UNSPECIFIED means that the encoding chosen by the factory stays as it is.
AutoPtr<SqlTypeMetadata> SqlMeta(int16_t in_type, EncodingType in_encoding = ENC_UNSPECIFIED)
{
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type);
    if (ENC_UNSPECIFIED != in_encoding)
    {
        metadata->SetEncoding(in_encoding);
    }
    return metadata;
}

// The octet length stands for the buffer length the application gave, from which the builders
// derive the target length.
AutoPtr<SqlCTypeMetadata> CMeta(int16_t in_type, uint32_t in_octetLength)
{
    AutoPtr<SqlCTypeMetadata> metadata =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_type);
    metadata->SetOctetLength(in_octetLength);
    return metadata;
}

// Gives null when the converter wraps any other functor, so the cast itself is the check of the
// builder's choice. The pointer is borrowed: in_converter must outlive its use.
template <class F> const VazSqlToCConverter<F>* As(const AutoPtr<ISqlToCConverter>& in_converter)
{
    return dynamic_cast<const VazSqlToCConverter<F>*>(in_converter.Get());
}

} // namespace

// A fixed-size C type converts into its capacity whatever buffer length the application gave.
TEST(VazSqlToCDefaultBuilderTest, TargetLengthIsTheFixedCapacityOrTheOctetLength)
{
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_INTEGER);
    // The binding claims 100 bytes, but a 4-byte integer target must come out as 4.
    AutoPtr<ISqlToCConverter> toLong =
        VazSqlToCDefaultBuilder<ZOV_SQL_SINTEGER, ZOV_C_SLONG>::Builder(*integer, *CMeta(SQL_C_SLONG, 100));
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // arguments.
    ASSERT_NE(nullptr, (As<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>>(toLong)));
    EXPECT_EQ(4, (As<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>>(toLong)->GetTargetLength()));

    AutoPtr<ISqlToCConverter> toChar =
        VazSqlToCDefaultBuilder<ZOV_SQL_SINTEGER, ZOV_C_CHAR>::Builder(*integer, *CMeta(SQL_C_CHAR, 33));
    const auto* charConverter = As<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_CHAR>>(toChar);
    ASSERT_NE(nullptr, charConverter);
    EXPECT_EQ(33, charConverter->GetTargetLength());
    // The length is held in two places, by the converter and by its functor, and both must follow
    // the binding.
    EXPECT_EQ(33, charConverter->GetFunctor().m_targetLength);

    // 3 bytes are too few for a 4-byte integer, yet building succeeds and keeps the 3. The size is
    // judged when the functor runs.
    AutoPtr<ISqlToCConverter> toBinary =
        VazSqlToCDefaultBuilder<ZOV_SQL_SINTEGER, ZOV_C_BINARY>::Builder(*integer, *CMeta(SQL_C_BINARY, 3));
    EXPECT_EQ(3, (As<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_BINARY>>(toBinary)->GetFunctor().m_targetLength));
}

TEST(VazSqlToCDefaultBuilderTest, CopiesTheRoutinesParametersAtBuildTime)
{
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_BIGINT);
    AutoPtr<SqlCTypeMetadata> numeric = CMeta(SQL_C_NUMERIC, 0);
    numeric->SetPrecision(12);
    numeric->SetScale(3);
    AutoPtr<ISqlToCConverter> converter =
        VazSqlToCDefaultBuilder<ZOV_SQL_SBIGINT, ZOV_C_NUMERIC>::Builder(*integer, *numeric);
    // Changes the metadata after the build: the converter must still hold 12, which shows that it
    // copied the value and does not look back at the binding.
    numeric->SetPrecision(1);
    const auto* built = As<SqlToCFunctor<ZOV_SQL_SBIGINT, ZOV_C_NUMERIC>>(converter);
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(12, built->GetFunctor().m_targetPrecision);
    EXPECT_EQ(3, built->GetFunctor().m_targetScale);
    // The size of SQL_NUMERIC_STRUCT: one byte each for precision, scale and sign, and 16 for the
    // value. The binding's octet length of 0 plays no part.
    EXPECT_EQ(19, built->GetTargetLength());

    // Integer text takes the binding's own encoding.
    AutoPtr<SqlCTypeMetadata> wide = CMeta(SQL_C_WCHAR, 40);
    wide->SetEncoding(ENC_UTF32_LE);
    AutoPtr<ISqlToCConverter> toWide =
        VazSqlToCDefaultBuilder<ZOV_SQL_SBIGINT, ZOV_C_WCHAR>::Builder(*integer, *wide);
    const auto* wideBuilt = As<SqlToCFunctor<ZOV_SQL_SBIGINT, ZOV_C_WCHAR>>(toWide);
    ASSERT_NE(nullptr, wideBuilt);
    EXPECT_EQ(ENC_UTF32_LE, wideBuilt->GetFunctor().m_targetEncoding);
    EXPECT_EQ(40, wideBuilt->GetFunctor().m_targetLength);
}

TEST(VazSqlToCDefaultBuilderTest, DriverManagerEncodingSources)
{
    // For wide targets, bit, binary, GUID and interval sources follow the driver manager's
    // encoding, while the integer, decimal and date sources below do not.
    EXPECT_TRUE(UsesDriverManagerEncoding(ZOV_SQL_BIT, ZOV_C_WCHAR));
    EXPECT_TRUE(UsesDriverManagerEncoding(ZOV_SQL_LONGVARBINARY, ZOV_C_WCHAR));
    EXPECT_TRUE(UsesDriverManagerEncoding(ZOV_SQL_GUID, ZOV_C_WCHAR));
    EXPECT_TRUE(UsesDriverManagerEncoding(ZOV_SQL_INTERVAL_DAY, ZOV_C_WCHAR));
    EXPECT_TRUE(UsesDriverManagerEncoding(ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOV_C_WCHAR));
    EXPECT_FALSE(UsesDriverManagerEncoding(ZOV_SQL_SINTEGER, ZOV_C_WCHAR));
    EXPECT_FALSE(UsesDriverManagerEncoding(ZOV_SQL_DECIMAL, ZOV_C_WCHAR));
    EXPECT_FALSE(UsesDriverManagerEncoding(ZOV_SQL_TYPE_DATE, ZOV_C_WCHAR));
    // A GUID again, but with a narrow target: the answer depends on both types, not on the source
    // alone.
    EXPECT_FALSE(UsesDriverManagerEncoding(ZOV_SQL_GUID, ZOV_C_CHAR));

    // The binding names UTF-32, the driver manager UTF-16: GUID text follows the driver manager.
    ScopedEncoding dm(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE);
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    AutoPtr<SqlCTypeMetadata> wide = CMeta(SQL_C_WCHAR, 80);
    // Must differ from the driver manager's encoding set above, or the check could not tell which
    // of the two was used.
    wide->SetEncoding(ENC_UTF32_LE);
    AutoPtr<ISqlToCConverter> converter =
        VazSqlToCDefaultBuilder<ZOV_SQL_GUID, ZOV_C_WCHAR>::Builder(*guid, *wide);
    const auto* built = As<SqlToCFunctor<ZOV_SQL_GUID, ZOV_C_WCHAR>>(converter);
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(ENC_UTF16_LE, built->GetFunctor().m_targetEncoding);
    EXPECT_EQ(80, built->GetFunctor().m_targetLength);
}

namespace
{

// The number in a COPY value is the code-unit size in bytes, the template argument of the expected
// copying functor.
enum Choice
{
    COPY_1,
    COPY_2,
    COPY_4,
    REENCODE
};

// One column and binding under a given pair of global encodings, with the converter expected for
// them.
struct IdentCase
{
    const char* name;
    int16_t sqlType;
    EncodingType columnEncoding;
    int16_t cType;
    EncodingType appEncoding;
    EncodingType dmEncoding;
    Choice choice;
    EncodingType targetEncoding; // of the re-encoding
};

// Equal encodings on both sides give a plain copy, different ones a re-encoding. SQL_C_DEFAULT
// takes the width of the column: on a WCHAR column it behaves like SQL_C_WCHAR, on a CHAR column
// like SQL_C_CHAR. A narrow target uses the application's encoding and a wide one the driver
// manager's, so Latin-1 CHAR data with a UTF-8 application is re-encoded even under SQL_C_DEFAULT.
const IdentCase IDENT_CASES[] = {
    {"CHAR as app encoding to CHAR", SQL_CHAR, ENC_UTF8, SQL_C_CHAR, ENC_UTF8, ENC_UTF16_LE, COPY_1,
     ENC_UTF8},
    {"CHAR latin1 to CHAR utf8", SQL_VARCHAR, ENC_LATIN1, SQL_C_CHAR, ENC_UTF8, ENC_UTF16_LE, REENCODE,
     ENC_UTF8},
    {"CHAR to WCHAR", SQL_CHAR, ENC_UTF8, SQL_C_WCHAR, ENC_UTF8, ENC_UTF16_LE, REENCODE, ENC_UTF16_LE},
    {"WCHAR utf16 to WCHAR utf16", SQL_WVARCHAR, ENC_UTF16_LE, SQL_C_WCHAR, ENC_UTF8, ENC_UTF16_LE, COPY_2,
     ENC_UTF16_LE},
    {"WCHAR utf32 to WCHAR utf32", SQL_WCHAR, ENC_UTF32_LE, SQL_C_WCHAR, ENC_UTF8, ENC_UTF32_LE, COPY_4,
     ENC_UTF32_LE},
    {"WCHAR utf16 to WCHAR utf32", SQL_WCHAR, ENC_UTF16_LE, SQL_C_WCHAR, ENC_UTF8, ENC_UTF32_LE, REENCODE,
     ENC_UTF32_LE},
    {"WCHAR utf16 to CHAR", SQL_WLONGVARCHAR, ENC_UTF16_LE, SQL_C_CHAR, ENC_UTF8, ENC_UTF16_LE, REENCODE,
     ENC_UTF8},
    {"DEFAULT on WCHAR", SQL_WCHAR, ENC_UTF16_LE, SQL_C_DEFAULT, ENC_UTF8, ENC_UTF16_LE, COPY_2,
     ENC_UTF16_LE},
    {"DEFAULT on CHAR", SQL_CHAR, ENC_UTF8, SQL_C_DEFAULT, ENC_UTF8, ENC_UTF16_LE, COPY_1, ENC_UTF8},
    {"DEFAULT on latin1 CHAR", SQL_CHAR, ENC_LATIN1, SQL_C_DEFAULT, ENC_UTF8, ENC_UTF16_LE, REENCODE,
     ENC_UTF8},
    // Any code-unit size other than 1 or 2 gives the 4-byte copy.
    {"WCHAR utf32be to WCHAR utf32be", SQL_WCHAR, ENC_UTF32_BE, SQL_C_WCHAR, ENC_UTF8, ENC_UTF32_BE, COPY_4,
     ENC_UTF32_BE},
};

} // namespace

TEST(SqlToCIdentCharCvtBuilderTest, ChoosesPlainCopyOrReEncoding)
{
    for (const IdentCase& c : IDENT_CASES)
    {
        SCOPED_TRACE(c.name);
        // The expected choice holds just for this row's pair of encodings, so both must be in
        // place before the builder runs.
        ScopedEncoding app(varav_wstring::s_appCharEncoding, c.appEncoding);
        ScopedEncoding dm(varav_wstring::s_driverManagerEncoding, c.dmEncoding);
        AutoPtr<SqlTypeMetadata> column = SqlMeta(c.sqlType, c.columnEncoding);
        // No encoding is set on the binding, so the target encoding has to come from the two
        // globals.
        AutoPtr<SqlCTypeMetadata> binding = CMeta(c.cType, 50);
        AutoPtr<ISqlToCConverter> converter = SqlToCIdentCharCvtBuilder(*column, *binding);
        switch (c.choice)
        {
        case COPY_1:
            // A failed ASSERT leaves the test at once, which keeps the lines below from using a
            // null pointer but also skips the remaining rows.
            ASSERT_NE(nullptr, As<CharToCharIdentEncCvtFunctor<1>>(converter));
            EXPECT_EQ(50, As<CharToCharIdentEncCvtFunctor<1>>(converter)->GetFunctor().m_targetLength);
            EXPECT_EQ(50, As<CharToCharIdentEncCvtFunctor<1>>(converter)->GetTargetLength());
            break;
        case COPY_2:
            ASSERT_NE(nullptr, As<CharToCharIdentEncCvtFunctor<2>>(converter));
            break;
        case COPY_4:
            ASSERT_NE(nullptr, As<CharToCharIdentEncCvtFunctor<4>>(converter));
            break;
        case REENCODE:
        {
            const auto* reencoding = As<CharToFromWCharCvtFunctor>(converter);
            ASSERT_NE(nullptr, reencoding);
            // The source encoding is the column's own, not one of the globals.
            EXPECT_EQ(c.columnEncoding, reencoding->GetFunctor().m_sourceEncoding);
            EXPECT_EQ(c.targetEncoding, reencoding->GetFunctor().m_targetEncoding);
            // Straight after the build the functor holds no stream converter yet.
            EXPECT_TRUE(reencoding->GetFunctor().m_streamConverter.IsNull());
            EXPECT_EQ(50, reencoding->GetTargetLength());
            break;
        }
        }
    }
}
