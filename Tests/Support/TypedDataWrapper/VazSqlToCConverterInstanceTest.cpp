// The single-value SQL-to-C converters of exact and approximate numbers, big integers,
// intervals, GUIDs and long text and binary values, built as the table builds them and run on
// real values: the value written, the length reported and the outcome handed back.
#include "Support/TypedDataWrapper/VazSqlToCDefaultBuilder.h"

#include "Common/ScopedPlatform.h"
#include "Support/TypedDataWrapper/SqlApproxNumToCFunctor.h"
#include "Support/TypedDataWrapper/SqlBitToCFunctor.h"
#include "Support/TypedDataWrapper/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"
#include "Support/TypedDataWrapper/SqlIntegerToCIntervalFunctor.h"
#include "Support/TypedDataWrapper/SqlIntervalToCFunctor.h"
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBinaryFunctor.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <typeinfo>
#include <string>
#include <vector>

using namespace Varav::Support;

namespace
{

// Plain function pointers keep the case table a simple constant array. The lambdas in it must
// therefore capture nothing, as only such lambdas convert to these types.
typedef AutoPtr<ISqlToCConverter> (*BuildFunc)(const SqlTypeMetadata&, const SqlCTypeMetadata&);
typedef void (*FillFunc)(SqlData&);
typedef void (*VerifyFunc)(const uint8_t*);

// The cast is unchecked, so T has to be the type that the factory's SqlData for the SQL type
// really holds: float for SQL_REAL, but double for SQL_DOUBLE. A wrong T would be undefined
// behaviour, not a failed test.
template <class T> T& ValueOf(SqlData& io_data)
{
    return static_cast<SqlFixedLengthType<T>&>(io_data).GetValue();
}

// The length is set first and the buffer pointer fetched afterwards, so the copy goes to the
// buffer as it is for the new length. No terminator is copied. A literal passed in ends at its
// first zero byte, because it becomes a std::string on the way.
void SetBytes(SqlData& io_data, const std::string& in_bytes)
{
    io_data.SetLength(static_cast<uint32_t>(in_bytes.size()));
    std::memcpy(io_data.GetBuffer(), in_bytes.data(), in_bytes.size());
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble
// when a structure is read from a byte buffer.
template <class T> T Read(const uint8_t* in_bytes)
{
    T value;
    std::memcpy(&value, in_bytes, sizeof(T));
    return value;
}

// 36 characters, so a text buffer needs 37 bytes with the terminator, the size used by the case
// that succeeds.
const char GUID_TEXT[] = "12345678-9ABC-DEF0-1234-56789ABCDEF0";

struct InstanceCase
{
    const char* label;
    BuildFunc build;
    int16_t sqlType;
    int16_t cType;
    uint32_t bufferLength; // the octet length of a variable-length C type
    FillFunc fill;
    // False means that Convert must return a null pointer, which is how a conversion without
    // anything to report ends. The state beside it is then only a filler and is not compared.
    bool hasResult;
    TypeConversionState state; // when there is a result
    // Bytes without the terminator: the text "-7.5" reports 4. Fixed-size targets report their
    // size even when the value is out of range.
    int32_t reportedLength;
    VerifyFunc verify; // null when the value is an error
};

// Yields the address of the static Builder for a pair of types. The types have to agree with the
// ODBC codes in the same row, since the metadata is made from the codes.
#define VARAV_BUILDER(in_source, in_target) &VazSqlToCDefaultBuilder<in_source, in_target>::Builder

// The first row must remain an exact numeric with a fraction going to a 32-bit integer, because
// the null-value test takes kCases[0] and relies on both. A result does not always mean that
// nothing was written: 123.45 leaves 123 behind and reports the dropped fraction, while 1e10 is
// above 2147483647 and has no value to verify. Rows with a text target and no result are used
// again by the test without a buffer.
const InstanceCase kCases[] = {
    {"numeric to long, fraction dropped", VARAV_BUILDER(ZOV_SQL_NUMERIC, ZOV_C_SLONG), SQL_NUMERIC,
     SQL_C_SLONG, 0,
     [](SqlData& d) { ValueOf<ZOVExactNumericType>(d) = ZOVExactNumericType("123.45", false); }, true,
     CONV_FRACTIONAL_TRUNCATION, 4, [](const uint8_t* t) { EXPECT_EQ(123, Read<int32_t>(t)); }},
    {"decimal to text", VARAV_BUILDER(ZOV_SQL_DECIMAL, ZOV_C_CHAR), SQL_DECIMAL, SQL_C_CHAR, 20,
     [](SqlData& d) { ValueOf<ZOVExactNumericType>(d) = ZOVExactNumericType("-7.5", false); }, false,
     CONV_LOGIC_ERROR, 4, [](const uint8_t* t) { EXPECT_STREQ("-7.5", reinterpret_cast<const char*>(t)); }},
    {"double beyond a long", VARAV_BUILDER(ZOV_SQL_DOUBLE, ZOV_C_SLONG), SQL_DOUBLE, SQL_C_SLONG, 0,
     [](SqlData& d) { ValueOf<double>(d) = 1e10; }, true, CONV_NUMERIC_OUT_OF_RANGE, 4, nullptr},
    {"real to double", VARAV_BUILDER(ZOV_SQL_REAL, ZOV_C_DOUBLE), SQL_REAL, SQL_C_DOUBLE, 0,
     [](SqlData& d) { ValueOf<float>(d) = 0.5f; }, false, CONV_LOGIC_ERROR, 8,
     [](const uint8_t* t) { EXPECT_EQ(0.5, Read<double>(t)); }},
    {"big integer to a day interval", VARAV_BUILDER(ZOV_SQL_SBIGINT, ZOV_C_INTERVAL_DAY), SQL_BIGINT,
     SQL_C_INTERVAL_DAY, 0, [](SqlData& d) { ValueOf<int64_t>(d) = -42; }, false, CONV_LOGIC_ERROR,
     static_cast<int32_t>(sizeof(SQL_INTERVAL_STRUCT)),
     [](const uint8_t* t)
     {
         // An ODBC interval keeps its sign apart from its fields, so -42 is expected as the sign
         // flag plus an unsigned 42.
         const SQL_INTERVAL_STRUCT interval = Read<SQL_INTERVAL_STRUCT>(t);
         EXPECT_EQ(SQL_IS_DAY, interval.interval_type);
         EXPECT_EQ(SQL_TRUE, interval.interval_sign);
         EXPECT_EQ(42u, interval.intval.day_second.day);
     }},
    {"hour interval to a short", VARAV_BUILDER(ZOV_SQL_INTERVAL_HOUR, ZOV_C_SSHORT), SQL_INTERVAL_HOUR,
     SQL_C_SSHORT, 0,
     [](SqlData& d) { ValueOf<ZOVSingleFieldInterval>(d) = ZOVSingleFieldInterval(7, true); }, false,
     CONV_LOGIC_ERROR, 2, [](const uint8_t* t) { EXPECT_EQ(-7, Read<int16_t>(t)); }},
    {"year interval to year-month", VARAV_BUILDER(ZOV_SQL_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR_TO_MONTH),
     SQL_INTERVAL_YEAR, SQL_C_INTERVAL_YEAR_TO_MONTH, 0,
     [](SqlData& d) { ValueOf<ZOVSingleFieldInterval>(d) = ZOVSingleFieldInterval(3, false); }, false,
     CONV_LOGIC_ERROR, static_cast<int32_t>(sizeof(SQL_INTERVAL_STRUCT)),
     [](const uint8_t* t)
     {
         // The three years fill the year field, and the month, which the source does not have,
         // must be 0 and not the filler of the buffer.
         const SQL_INTERVAL_STRUCT interval = Read<SQL_INTERVAL_STRUCT>(t);
         EXPECT_EQ(SQL_IS_YEAR_TO_MONTH, interval.interval_type);
         EXPECT_EQ(3u, interval.intval.year_month.year);
         EXPECT_EQ(0u, interval.intval.year_month.month);
     }},
    {"minute interval to text", VARAV_BUILDER(ZOV_SQL_INTERVAL_MINUTE, ZOV_C_CHAR), SQL_INTERVAL_MINUTE,
     SQL_C_CHAR, 20,
     [](SqlData& d) { ValueOf<ZOVSingleFieldInterval>(d) = ZOVSingleFieldInterval(5, false); }, false,
     CONV_LOGIC_ERROR, 1, [](const uint8_t* t) { EXPECT_STREQ("5", reinterpret_cast<const char*>(t)); }},
    {"GUID to the GUID structure", VARAV_BUILDER(ZOV_SQL_GUID, ZOV_C_GUID), SQL_GUID, SQL_C_GUID, 0,
     [](SqlData& d) { ValueOf<ZOVGuid>(d) = ZOVGuid(GUID_TEXT, false); }, false, CONV_LOGIC_ERROR, 16,
     [](const uint8_t* t)
     {
         // The first two groups of the text are compared as whole integers, so they must be stored
         // in the machine's byte order. Data4 is a plain byte array whose last element comes from
         // the last two digits, F0.
         const SQLGUID guid = Read<SQLGUID>(t);
         EXPECT_EQ(0x12345678u, guid.Data1);
         EXPECT_EQ(0x9ABC, guid.Data2);
         EXPECT_EQ(0xF0, guid.Data4[7]);
     }},
    // A GUID's text is never cut: without room for all of it nothing is written.
    {"GUID text without room", VARAV_BUILDER(ZOV_SQL_GUID, ZOV_C_CHAR), SQL_GUID, SQL_C_CHAR, 10,
     [](SqlData& d) { ValueOf<ZOVGuid>(d) = ZOVGuid(GUID_TEXT, false); }, true, CONV_NUMERIC_OUT_OF_RANGE, 10,
     [](const uint8_t* t) { EXPECT_EQ(0xEE, t[0]); }},
    {"GUID text", VARAV_BUILDER(ZOV_SQL_GUID, ZOV_C_CHAR), SQL_GUID, SQL_C_CHAR, 37,
     [](SqlData& d) { ValueOf<ZOVGuid>(d) = ZOVGuid(GUID_TEXT, false); }, false, CONV_LOGIC_ERROR, 36,
     [](const uint8_t* t) { EXPECT_STREQ(GUID_TEXT, reinterpret_cast<const char*>(t)); }},
    {"long binary as hexadecimal text", VARAV_BUILDER(ZOV_SQL_LONGVARBINARY, ZOV_C_CHAR), SQL_LONGVARBINARY,
     SQL_C_CHAR, 20, [](SqlData& d) { SetBytes(d, "\xAB\x01"); }, false, CONV_LOGIC_ERROR, 4,
     [](const uint8_t* t) { EXPECT_STREQ("AB01", reinterpret_cast<const char*>(t)); }},
    {"long text to a long", VARAV_BUILDER(ZOV_SQL_LONGVARCHAR, ZOV_C_SLONG), SQL_LONGVARCHAR, SQL_C_SLONG, 0,
     [](SqlData& d) { SetBytes(d, " 42 "); }, false, CONV_LOGIC_ERROR, 4,
     [](const uint8_t* t) { EXPECT_EQ(42, Read<int32_t>(t)); }},
    {"long text that is no number", VARAV_BUILDER(ZOV_SQL_LONGVARCHAR, ZOV_C_SLONG), SQL_LONGVARCHAR,
     SQL_C_SLONG, 0, [](SqlData& d) { SetBytes(d, "4x2"); }, true, CONV_INVALID_CHAR_VAL_FOR_CAST, 4,
     nullptr},
};

#undef VARAV_BUILDER

// Shares one ScopedPlatform among all tests of the suite; it is created before the first test and
// deleted after the last, so tests must not leave changes in it that others would notice.
class VazSqlToCConverterInstanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_platform = new Varav::Tests::ScopedPlatform(); }
    static void TearDownTestSuite()
    {
        delete s_platform;
        s_platform = nullptr;
    }

    static Varav::Tests::ScopedPlatform* s_platform;
};

Varav::Tests::ScopedPlatform* VazSqlToCConverterInstanceTest::s_platform = nullptr;

// The source value and the application buffer of a case, and the converter the builder makes.
struct CaseSetup
{
    explicit CaseSetup(const InstanceCase& in_case)
        : sqlMetadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_case.sqlType)),
          source(SqlDataFactory::GetInstance().CreateNewSqlData(sqlMetadata.Get())), target(in_case.cType),
          buffer(64, 0xEE)
    {
        // The source gets its value before any conversion, through the row's own function, which
        // knows the stored type.
        in_case.fill(*source);
        if (!target.GetMetadata()->IsFixedLength())
        {
            // Only variable-length targets take their size from the row; for fixed-length ones the
            // 0 in the table is not used.
            target.GetMetadata()->SetOctetLength(in_case.bufferLength);
        }
        // The target keeps a raw pointer into the vector, so the buffer must not be resized and
        // the setup must not be copied. Its 64 bytes have room for each row's target, and the 0xEE
        // filler makes untouched bytes recognisable.
        target.SetDataPointer(buffer.data());
        // Comes last so that the builder sees the target metadata with its octet length already
        // set.
        converter = in_case.build(*sqlMetadata, *target.GetMetadata());
    }

    // Members are initialised in the order of declaration, and source is created from sqlMetadata,
    // so this one has to stay first.
    AutoPtr<SqlTypeMetadata> sqlMetadata;
    AutoPtr<SqlData> source;
    SqlCData target;
    std::vector<uint8_t> buffer;
    AutoPtr<ISqlToCConverter> converter;
};

TEST_F(VazSqlToCConverterInstanceTest, ValuesOfEachSourceGroup)
{
    for (const InstanceCase& c : kCases)
    {
        SCOPED_TRACE(c.label);
        CaseSetup setup(c);
        ASSERT_FALSE(setup.converter.IsNull());
        AutoPtr<ConversionResult> result = setup.converter->Convert(*setup.source, setup.target);
        // Even a conversion that fails must leave the target marked as not null.
        EXPECT_FALSE(setup.target.IsNull());
        EXPECT_EQ(c.reportedLength, setup.target.GetConvertedLength());
        // An ASSERT, since the state is read through the result pointer below; a mismatch ends the
        // test and skips the remaining rows.
        ASSERT_EQ(c.hasResult, !result.IsNull());
        if (c.hasResult)
        {
            EXPECT_EQ(c.state, result->GetConversionState());
        }
        if (nullptr != c.verify)
        {
            c.verify(setup.buffer.data());
        }
    }
}

// The factory's table hands out the same instance for each pair.
TEST_F(VazSqlToCConverterInstanceTest, TableHandsOutTheseInstances)
{
    SqlConverterFactory factory;
    for (const InstanceCase& c : kCases)
    {
        SCOPED_TRACE(c.label);
        CaseSetup setup(c);
        AutoPtr<ISqlToCConverter> fromTable =
            factory.CreateSqlToCConverterFromTable(*setup.sqlMetadata, *setup.target.GetMetadata());
        ASSERT_FALSE(fromTable.IsNull());
        const ISqlToCConverter* instance = setup.converter.Get();
        const ISqlToCConverter* tableInstance = fromTable.Get();
        // Dereferencing gives the dynamic class of each converter; typeid of the pointers would be
        // equal for any two. Same instance here means the same class, as the objects themselves
        // are separate.
        EXPECT_TRUE(typeid(*instance) == typeid(*tableInstance));
    }
}

TEST_F(VazSqlToCConverterInstanceTest, WithoutABufferOnlyTheLengthIsReported)
{
    for (const InstanceCase& c : kCases)
    {
        // Selects the rows that succeed with a text target: decimal, minute interval, GUID with
        // room, and long binary.
        if (!c.hasResult && (SQL_C_CHAR == c.cType))
        {
            SCOPED_TRACE(c.label);
            CaseSetup setup(c);
            // The data pointer still points at the buffer, so the unchanged filler shows that this
            // flag alone must prevent the write.
            setup.target.SetBufferPresent(false);
            EXPECT_TRUE(setup.converter->Convert(*setup.source, setup.target).IsNull());
            EXPECT_EQ(c.reportedLength, setup.target.GetConvertedLength());
            EXPECT_EQ(std::vector<uint8_t>(64, 0xEE), setup.buffer);
        }
    }
}

TEST_F(VazSqlToCConverterInstanceTest, NullValueMarksTheTargetOnlyAndEachCallStandsAlone)
{
    CaseSetup setup(kCases[0]);
    // A length that no conversion here reports, so finding it again proves that a null source
    // leaves the length alone.
    setup.target.SetConvertedLength(-5);
    setup.source->SetNull(true);
    EXPECT_TRUE(setup.converter->Convert(*setup.source, setup.target).IsNull());
    EXPECT_TRUE(setup.target.IsNull());
    EXPECT_EQ(-5, setup.target.GetConvertedLength());
    EXPECT_EQ(std::vector<uint8_t>(64, 0xEE), setup.buffer);

    // The same converter for the next values: an outcome does not carry over.
    setup.source->SetNull(false);
    // The source still holds 123.45 from the setup, because marking it null did not clear the
    // value, so the dropped fraction is reported once more.
    EXPECT_FALSE(setup.converter->Convert(*setup.source, setup.target).IsNull());
    // 9 has no fraction, so a result here could only be left over from the call before. The
    // target's null mark from the first call must be gone as well.
    ValueOf<ZOVExactNumericType>(*setup.source) = ZOVExactNumericType("9", false);
    EXPECT_TRUE(setup.converter->Convert(*setup.source, setup.target).IsNull());
    EXPECT_FALSE(setup.target.IsNull());
    EXPECT_EQ(9, Read<int32_t>(setup.buffer.data()));
}

} // namespace
