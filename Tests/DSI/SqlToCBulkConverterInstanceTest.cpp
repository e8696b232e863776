// The bulk converters the connection's factory makes, run on real values: every pair the table
// serves gets a converter that converts and refuses custom segments, and a column converted in
// bulk, in either segment layout, gives each row exactly what the pair's single-value converter
// gives that value alone: the bytes written, the length and the outcome, under its own row.
#include "DSI/DSISqlToCBulkConverterFactory.h"

#include "TestDSIObjects.h"
#include "TestSettings.h"

#include "Common/MockWarningListener.h"
#include "Common/RecordingBulkConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::DSI::Impl;
using namespace Varav::Support;
using Varav::Tests::RecordingBulkConversionListener;
using Varav::Tests::RecordingConversionListener;

namespace
{

// Only the connection's address is kept by the factory.
class TestConnection
{
public:
    // The null connection argument is enough here, because the tests use this object only as
    // something to construct the factory from.
    TestConnection() : m_connection(nullptr, false) {}

    // Lets the fixture pass a TestConnection straight to the factory's constructor, which takes
    // the converted IConnection reference.
    operator IConnection&() { return m_connection; }

private:
    // Members are built in declaration order, so the settings exist before m_connection is
    // constructed and are destroyed only after it is gone.
    Varav::Tests::ScopedTestSettings m_settings;
    Varav::Tests::TestDSIConnection m_connection;
};

typedef DSISqlToCBulkConverterFactory<DefaultSqlToCBulkBuilderFuncGenerator> Factory;
// Writes one value, given as text, into a SqlData. Text is the common form that lets a single
// table hold integers, decimals, timestamps, GUIDs and character data.
typedef void (*FillFunc)(SqlData&, const char*);

// The downcast is unchecked: T has to be the value type held by the SqlData that the factory makes
// for the case's SQL type. A case that pairs a SQL type with the wrong fill function has undefined
// behaviour instead of a clean failure.
template <class T> T& ValueOf(SqlData& io_data)
{
    return static_cast<SqlFixedLengthType<T>&>(io_data).GetValue();
}

// Parses in 64 bits and then narrows without a range check, so the text of a case must fit T
// itself. Values meant to be out of range have to exceed the C target, not the SQL source: 128 is
// a valid int16_t that a signed tinyint cannot hold.
template <class T> void FillInteger(SqlData& io_data, const char* in_text)
{
    ValueOf<T>(io_data) = static_cast<T>(std::strtoll(in_text, nullptr, 10));
}

// Unsigned sources need their own parser, since strtoll would clamp 9223372036854775808 to the
// largest signed value and the case just above the signed range would be lost.
template <class T> void FillUnsigned(SqlData& io_data, const char* in_text)
{
    ValueOf<T>(io_data) = static_cast<T>(std::strtoull(in_text, nullptr, 10));
}

template <class T> void FillFloating(SqlData& io_data, const char* in_text)
{
    ValueOf<T>(io_data) = static_cast<T>(std::strtod(in_text, nullptr));
}

// The value types that parse their own text.
template <class T> void FillParsed(SqlData& io_data, const char* in_text)
{
    ValueOf<T>(io_data) = T(in_text, true);
}

// The length is set before the buffer is requested, so the pointer written through is the one that
// goes with the new length. No terminator is copied, and an empty text gives a value of length 0,
// which is not a NULL.
void FillBytes(SqlData& io_data, const char* in_text)
{
    const size_t length = std::strlen(in_text);
    io_data.SetLength(static_cast<uint32_t>(length));
    std::memcpy(io_data.GetBuffer(), in_text, length);
}

// ASCII text as UTF-16LE.
void FillUtf16(SqlData& io_data, const char* in_text)
{
    // Each character becomes two bytes, the low one first, so "ab" is stored as 'a', 0, 'b', 0
    // with a length of 4. The high byte is fixed at 0, which is right only for ASCII input.
    const size_t length = std::strlen(in_text);
    io_data.SetLength(static_cast<uint32_t>(2 * length));
    uint8_t* bytes = static_cast<uint8_t*>(io_data.GetBuffer());
    for (size_t i = 0; i < length; ++i)
    {
        bytes[2 * i] = static_cast<uint8_t>(in_text[i]);
        bytes[2 * i + 1] = 0;
    }
}

const int NONE = -1; // keep the metadata's own encoding
// Recognised by comparing pointers, so the empty string "" remains an ordinary value of length 0.
const char* const NULL_ROW = nullptr;

// One source and target pair with the values to run through it. There is no field for expected
// results, because the single-value converter supplies them when the test runs.
struct Case
{
    const char* label;
    int16_t sqlType;
    bool isUnsigned;
    // The encodings are plain ints rather than EncodingType so that they can also hold NONE.
    int sqlEncoding;
    int16_t cType;
    uint32_t bufferLength; // for the C types without a fixed size
    int cEncoding;
    // Put into varav_wstring::s_driverManagerEncoding only while the case's metadata and
    // converters are being created; NONE leaves the current value in place.
    int driverManagerEncoding;
    // Must match sqlType, and for character sources sqlEncoding too: FillUtf16 goes with
    // ENC_UTF16_LE and FillBytes with ENC_UTF8.
    FillFunc fill;
    std::vector<const char*> values; // NULL_ROW for a NULL value
};

// Many values sit on either side of a limit. A signed tinyint holds -128 to 127, so 128 and -129
// are each one step outside. Buffer lengths are in bytes and include the terminator: 4 bytes take
// "abc" but not "abcd", and 6 bytes of UTF-16 are three units, which take "25" but not "255". The
// 7-byte UTF-16 buffer is odd on purpose of the case, as only three whole units fit in it. NULL
// rows stand between values so that a row shift after a NULL would show.
const Case kCases[] = {
    {"smallint to signed tinyint, out of range both ways",
     SQL_SMALLINT,
     false,
     NONE,
     SQL_C_STINYINT,
     0,
     NONE,
     NONE,
     &FillInteger<int16_t>,
     {"5", "127", NULL_ROW, "128", "-129", "-128"}},
    {"smallint to SQL_C_TINYINT",
     SQL_SMALLINT,
     false,
     NONE,
     SQL_C_TINYINT,
     0,
     NONE,
     NONE,
     &FillInteger<int16_t>,
     {"-5", "200", NULL_ROW, "-200"}},
    {"smallint to interval year",
     SQL_SMALLINT,
     false,
     NONE,
     SQL_C_INTERVAL_YEAR,
     0,
     NONE,
     NONE,
     &FillInteger<int16_t>,
     {"12", "-3", "1234"}},
    {"smallint to minute to second: never a value",
     SQL_SMALLINT,
     false,
     NONE,
     SQL_C_INTERVAL_MINUTE_TO_SECOND,
     0,
     NONE,
     NONE,
     &FillInteger<int16_t>,
     {"0", NULL_ROW, "7"}},
    {"signed tinyint to short text",
     SQL_TINYINT,
     false,
     NONE,
     SQL_C_CHAR,
     3,
     NONE,
     NONE,
     &FillInteger<int8_t>,
     {"7", "-12", "100", NULL_ROW, "-1"}},
    {"unsigned tinyint to UTF-16LE",
     SQL_TINYINT,
     true,
     NONE,
     SQL_C_WCHAR,
     6,
     ENC_UTF16_LE,
     NONE,
     &FillUnsigned<uint8_t>,
     {"7", "255", NULL_ROW, "25"}},
    {"unsigned tinyint to UTF-32LE",
     SQL_TINYINT,
     true,
     NONE,
     SQL_C_WCHAR,
     12,
     ENC_UTF32_LE,
     NONE,
     &FillUnsigned<uint8_t>,
     {"7", "255", NULL_ROW, "25"}},
    {"unsigned tinyint to numeric",
     SQL_TINYINT,
     true,
     NONE,
     SQL_C_NUMERIC,
     0,
     NONE,
     NONE,
     &FillUnsigned<uint8_t>,
     {"0", "255"}},
    {"integer to double",
     SQL_INTEGER,
     false,
     NONE,
     SQL_C_DOUBLE,
     0,
     NONE,
     NONE,
     &FillInteger<int32_t>,
     {"-2147483648", "0", NULL_ROW, "2147483647"}},
    {"unsigned bigint to signed bigint",
     SQL_BIGINT,
     true,
     NONE,
     SQL_C_SBIGINT,
     0,
     NONE,
     NONE,
     &FillUnsigned<uint64_t>,
     {"9223372036854775807", "9223372036854775808", "1"}},
    {"decimal to signed long",
     SQL_DECIMAL,
     false,
     NONE,
     SQL_C_SLONG,
     0,
     NONE,
     NONE,
     &FillParsed<ZOVExactNumericType>,
     {"123.45", "-5", NULL_ROW, "99999999999", "-2147483648.9"}},
    {"decimal to short text",
     SQL_DECIMAL,
     false,
     NONE,
     SQL_C_CHAR,
     6,
     NONE,
     NONE,
     &FillParsed<ZOVExactNumericType>,
     {"123.45", "12.5", "-0.05", "123456.7", NULL_ROW}},
    {"decimal to UTF-32LE",
     SQL_DECIMAL,
     false,
     NONE,
     SQL_C_WCHAR,
     24,
     ENC_UTF32_LE,
     NONE,
     &FillParsed<ZOVExactNumericType>,
     {"123.45", "-1", "1234567.5"}},
    {"decimal to interval day",
     SQL_DECIMAL,
     false,
     NONE,
     SQL_C_INTERVAL_DAY,
     0,
     NONE,
     NONE,
     &FillParsed<ZOVExactNumericType>,
     {"99.9", "-100", "5"}},
    {"double to small short",
     SQL_DOUBLE,
     false,
     NONE,
     SQL_C_SSHORT,
     0,
     NONE,
     NONE,
     &FillFloating<double>,
     {"1.5", "40000", NULL_ROW, "-32768"}},
    {"real to text",
     SQL_REAL,
     false,
     NONE,
     SQL_C_CHAR,
     8,
     NONE,
     NONE,
     &FillFloating<float>,
     {"1.25", "-3.5e10", "0"}},
    {"varchar to signed long",
     SQL_VARCHAR,
     false,
     ENC_UTF8,
     SQL_C_SLONG,
     0,
     NONE,
     NONE,
     &FillBytes,
     {"12", "abc", NULL_ROW, " 7 ", "99999999999"}},
    {"varchar copied",
     SQL_VARCHAR,
     false,
     ENC_UTF8,
     SQL_C_CHAR,
     4,
     ENC_UTF8,
     NONE,
     &FillBytes,
     {"ab", "abc", "abcd", NULL_ROW, ""}},
    {"wide varchar copied in two-byte units",
     SQL_WVARCHAR,
     false,
     ENC_UTF16_LE,
     SQL_C_WCHAR,
     7,
     ENC_UTF16_LE,
     ENC_UTF16_LE,
     &FillUtf16,
     {"ab", "abc", NULL_ROW, "abcdef"}},
    {"wide varchar transcoded to UTF-8",
     SQL_WVARCHAR,
     false,
     ENC_UTF16_LE,
     SQL_C_CHAR,
     4,
     ENC_UTF8,
     NONE,
     &FillUtf16,
     {"ab", "abcdef", NULL_ROW, "x"}},
    {"varchar transcoded to UTF-32LE",
     SQL_VARCHAR,
     false,
     ENC_UTF8,
     SQL_C_WCHAR,
     12,
     ENC_UTF32_LE,
     ENC_UTF32_LE,
     &FillBytes,
     {"ab", "abcdef", NULL_ROW, "x"}},
    {"wide varchar to numeric",
     SQL_WVARCHAR,
     false,
     ENC_UTF16_LE,
     SQL_C_NUMERIC,
     0,
     NONE,
     NONE,
     &FillUtf16,
     {"12.5", "x", "-7"}},
    {"timestamp to date",
     SQL_TYPE_TIMESTAMP,
     false,
     NONE,
     SQL_C_TYPE_DATE,
     0,
     NONE,
     NONE,
     &FillParsed<ZOVTimestamp>,
     {"2024-02-29 10:11:12", NULL_ROW, "1999-12-31 00:00:00"}},
    {"timestamp to text",
     SQL_TYPE_TIMESTAMP,
     false,
     NONE,
     SQL_C_CHAR,
     12,
     NONE,
     NONE,
     &FillParsed<ZOVTimestamp>,
     {"2024-02-29 10:11:12", "1999-12-31 00:00:00"}},
    {"GUID to UTF-16LE",
     SQL_GUID,
     false,
     NONE,
     SQL_C_WCHAR,
     80,
     NONE,
     ENC_UTF16_LE,
     &FillParsed<ZOVGuid>,
     {"12345678-9ABC-DEF0-1234-56789ABCDEF0", NULL_ROW}},
    {"GUID to UTF-32LE, too short",
     SQL_GUID,
     false,
     NONE,
     SQL_C_WCHAR,
     40,
     NONE,
     ENC_UTF32_LE,
     &FillParsed<ZOVGuid>,
     {"12345678-9ABC-DEF0-1234-56789ABCDEF0"}},
    {"interval second to text",
     SQL_INTERVAL_SECOND,
     false,
     NONE,
     SQL_C_CHAR,
     8,
     NONE,
     NONE,
     &FillParsed<ZOVSecondInterval>,
     {"12.5", "-3", NULL_ROW, "123456.25"}},
    {"interval second to UTF-32LE",
     SQL_INTERVAL_SECOND,
     false,
     NONE,
     SQL_C_WCHAR,
     40,
     NONE,
     ENC_UTF32_LE,
     &FillParsed<ZOVSecondInterval>,
     {"12.5", "-3"}},
    {"interval hour to tinyint",
     SQL_INTERVAL_HOUR,
     false,
     NONE,
     SQL_C_STINYINT,
     0,
     NONE,
     NONE,
     &FillParsed<ZOVSingleFieldInterval>,
     {"12", "-200", NULL_ROW}},
};

// The platform is shared by all tests of the suite, while the connection and the factory are made
// anew for each test, so no converter or factory state passes from one test to the next.
class SqlToCBulkConverterInstanceTest : public ::testing::Test
{
protected:
    SqlToCBulkConverterInstanceTest() : m_factory(m_connection) {}

    // Runs once before the first test of the suite, and so before any fixture constructor creates
    // a connection or a factory.
    static void SetUpTestSuite() { s_platform = new Varav::Tests::ScopedPlatform(); }
    static void TearDownTestSuite()
    {
        delete s_platform;
        s_platform = nullptr;
    }

    // Static because the suite-level hooks that create and delete it are static.
    static Varav::Tests::ScopedPlatform* s_platform;
    // Must stay declared ahead of m_factory, which is constructed from it and holds its address.
    TestConnection m_connection;
    Factory m_factory;
};

Varav::Tests::ScopedPlatform* SqlToCBulkConverterInstanceTest::s_platform = nullptr;

// Fills the target bytes of both the bulk and the single-value buffers, so a byte that only one of
// the two converters writes makes the comparison fail.
const uint8_t UNTOUCHED = 0xEE;
// As a number this is above 1.5 billion, far longer than any value in the cases, so a slot the
// converter skipped cannot pass for a real length.
const int32_t SLOT_FILL = 0x5A5A5A5A;
// Not zero, so that outcomes have to be filed under the listener's row number and not under the
// index in the segment: index 2 is reported as row 102.
const uint32_t FIRST_ROW = 100;

// The target bytes, slots and outcomes of one bulk pass.
struct BulkRun
{
    std::vector<uint8_t> targets;
    std::vector<int32_t> slots;
    // Counts on from FIRST_ROW and is not reset by RunBulk, so each pass needs a BulkRun of its
    // own.
    RecordingBulkConversionListener listener{FIRST_ROW};
    int32_t converted = 0;
};

// Fills both output buffers with their patterns and runs one conversion. in_rows must equal the
// segment's row count, because the buffers are sized from it. The length slots are adjacent
// int32_t values, hence their stride of 4 bytes.
void RunBulk(ISqlToCBulkConverter& in_converter, const AbstractColumnSegment& in_segment, size_t in_rows,
             int32_t in_capacity, int32_t in_stride, BulkRun& out_run)
{
    out_run.targets.assign(in_rows * in_stride, UNTOUCHED);
    out_run.slots.assign(in_rows, SLOT_FILL);
    out_run.converted = in_converter.Convert(in_segment, out_run.targets.data(), in_capacity, in_stride,
                                             out_run.slots.data(), 4, out_run.listener);
}

// For each case, builds both converters from the same metadata, lays the values out as a pointer
// array and as a strided block, converts each layout in bulk, and then repeats every row with the
// single-value converter as the reference.
TEST_F(SqlToCBulkConverterInstanceTest, BulkRowsEqualSingleValueConversions)
{
    // Remembered because the setting is a process-wide static that a case may replace.
    const EncodingType driverManager = varav_wstring::s_driverManagerEncoding;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        if (NONE != c.driverManagerEncoding)
        {
            // Has to come before the metadata and converters are created, so that both converters
            // are built under the same encoding.
            varav_wstring::s_driverManagerEncoding = static_cast<EncodingType>(c.driverManagerEncoding);
        }
        AutoPtr<SqlTypeMetadata> sqlMetadata =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.sqlType, c.isUnsigned);
        if (NONE != c.sqlEncoding)
        {
            sqlMetadata->SetEncoding(static_cast<EncodingType>(c.sqlEncoding));
        }
        // Owns the target metadata as well as the reference value. The bulk converter is created
        // from this same metadata object, so the two converters cannot be given different target
        // descriptions.
        SqlCData single(c.cType);
        SqlCTypeMetadata& cMetadata = *single.GetMetadata();
        // Fixed-size C types bring their own capacity; their cases carry a bufferLength of 0,
        // which must not be applied.
        if (!cMetadata.IsFixedLength())
        {
            cMetadata.SetOctetLength(c.bufferLength);
        }
        if (NONE != c.cEncoding)
        {
            cMetadata.SetEncoding(static_cast<EncodingType>(c.cEncoding));
        }
        AutoPtr<ISqlToCConverter> one =
            SqlConverterFactory::GetInstance().CreateSqlToCConverterFromTable(*sqlMetadata, cMetadata);
        AutoPtr<ISqlToCBulkConverter> bulk = m_factory.Create(*sqlMetadata, cMetadata, nullptr);
        // Restored before the assertions, since a failing ASSERT returns from the test at once and
        // would leave the case's encoding set for later tests. The conversions below therefore run
        // under the restored value.
        varav_wstring::s_driverManagerEncoding = driverManager;
        ASSERT_FALSE(one.IsNull());
        ASSERT_FALSE(bulk.IsNull());

        // The stride that follows always leaves at least 8 bytes behind the capacity: a capacity
        // of 7 rounds up to 8 and gives a stride of 16, and a capacity of 8 gives 16 as well.
        const int32_t capacity =
            cMetadata.IsFixedLength() ? cMetadata.GetFixedCapacity() : static_cast<int32_t>(c.bufferLength);
        // Whole multiples of 8 keep every row's structure aligned; the spare bytes show
        // writes past the capacity.
        const int32_t stride = (capacity + 7) / 8 * 8 + 8;
        const size_t rows = c.values.size();

        // Owns the source values. The pointer-array entries refer to the buffers of these objects,
        // so they have to live until both bulk passes and the row comparisons are finished.
        std::vector<AutoPtr<SqlData>> data;
        std::vector<ColumnSegmentEntry> entries;
        uint32_t widest = 0;
        for (const char* value : c.values)
        {
            data.push_back(SqlDataFactory::GetInstance().CreateNewSqlData(sqlMetadata.Get()));
            // A NULL row has no text to parse, so it must skip the fill function. Its entry has a
            // null pointer and is marked by the length alone.
            if (NULL_ROW == value)
            {
                data.back()->SetNull(true);
                entries.push_back(ColumnSegmentEntry{nullptr, COLUMN_SEGMENT_NULL_LENGTH});
                continue;
            }
            c.fill(*data.back(), value);
            // Taken only after the fill, because FillBytes and FillUtf16 change the length and
            // write through the buffer obtained after that change.
            entries.push_back(
                ColumnSegmentEntry{data.back()->GetBuffer(), static_cast<int32_t>(data.back()->GetLength())});
            // The widest value sets the stride of the block below; NULL rows do not count towards
            // it.
            widest = std::max(widest, data.back()->GetLength());
        }

        // The same rows as one strided block, 8-byte aligned.
        const int32_t valueStride = static_cast<int32_t>((widest + 7) / 8 * 8 + 8);
        // Elements of uint64_t give the block its 8-byte alignment, and the stride is a multiple
        // of 8, so every row starts aligned. Six smallint rows have a stride of 16, which is 96
        // bytes or 12 elements, plus one. The extra element keeps the pointer usable even for
        // little data, and the gaps between values stay zero.
        std::vector<uint64_t> block(rows * valueStride / 8 + 1, 0);
        std::vector<int32_t> blockLengths(rows);
        for (size_t row = 0; row < rows; ++row)
        {
            blockLengths[row] = entries[row].length;
            // The entry of a NULL row holds a null pointer, so only its length is carried over and
            // its place in the block stays zero.
            if (COLUMN_SEGMENT_NULL_LENGTH != entries[row].length)
            {
                std::memcpy(reinterpret_cast<uint8_t*>(block.data()) + row * valueStride, entries[row].value,
                            entries[row].length);
            }
        }

        PointerArrayColumnSegment pointers = {};
        pointers.kind = COLUMN_SEGMENT_POINTER_ARRAY;
        pointers.rowCount = static_cast<uint32_t>(rows);
        pointers.entries = entries.data();
        StridedColumnSegment strided = {};
        strided.kind = COLUMN_SEGMENT_STRIDED;
        strided.rowCount = static_cast<uint32_t>(rows);
        strided.values = block.data();
        strided.valueStride = valueStride;
        strided.valueLengths = blockLengths.data();
        strided.valueLengthStride = 4;

        // Both passes go through the same converter object, so the second one also shows that
        // nothing left over from the first changes the results.
        BulkRun fromPointers;
        RunBulk(*bulk, pointers, rows, capacity, stride, fromPointers);
        BulkRun fromBlock;
        RunBulk(*bulk, strided, rows, capacity, stride, fromBlock);

        for (const BulkRun* run : {&fromPointers, &fromBlock})
        {
            SCOPED_TRACE((run == &fromPointers) ? "pointer array" : "strided");
            // Every row counts as converted, including NULL rows and rows whose value was refused
            // or truncated.
            EXPECT_EQ(static_cast<int32_t>(rows), run->converted);
            // The listener must have moved forward by exactly one for each row; otherwise later
            // outcomes would land under the wrong row.
            EXPECT_EQ(FIRST_ROW + rows, run->listener.GetRow());
            for (size_t row = 0; row < rows; ++row)
            {
                SCOPED_TRACE(::testing::Message() << "row " << row);
                const uint8_t* bulkBytes = run->targets.data() + row * stride;
                // A fresh buffer of a full stride with the same fill pattern, so the reference can
                // be compared with the bulk row byte for byte, spare bytes included.
                std::vector<uint8_t> singleBytes(stride, UNTOUCHED);
                // The same SqlCData is used for all rows, so it is cleared first to keep the NULL
                // state or length of one row from being taken for the next one's.
                single.ClearFields();
                single.SetDataPointer(singleBytes.data());
                AutoPtr<ConversionResult> result = one->Convert(*data[row], single);
                // For a NULL row, the reference reports it through its NULL flag and the bulk
                // converter through the length slot, so the two are checked separately instead of
                // against each other.
                if (NULL_ROW == c.values[row])
                {
                    EXPECT_TRUE(single.IsNull());
                    EXPECT_EQ(COLUMN_SEGMENT_NULL_LENGTH, run->slots[row]);
                    EXPECT_EQ("", run->listener.OutcomesOf(FIRST_ROW + row));
                }
                else
                {
                    EXPECT_EQ(single.GetConvertedLength(), run->slots[row]);
                    // A null result from the single-value converter means the value converted
                    // without remark, which the bulk listener shows as an empty string.
                    EXPECT_EQ(result.IsNull() ? std::string()
                                              : RecordingConversionListener::Describe(*result),
                              run->listener.OutcomesOf(FIRST_ROW + row));
                }
                // Compares the whole stride for NULL and failed rows as well, so both converters
                // must leave the same bytes untouched, not merely produce the same value.
                EXPECT_EQ(0, std::memcmp(singleBytes.data(), bulkBytes, stride));
            }
        }
    }
}

// A value of a signed small integer reaches an application's SQL_C_TINYINT as a signed byte.
TEST_F(SqlToCBulkConverterInstanceTest, TinyintTargetsAreSigned)
{
    AutoPtr<SqlTypeMetadata> smallint =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_SMALLINT);
    AutoPtr<SqlCTypeMetadata> tinyint =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_TINYINT);
    AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*smallint, *tinyint, nullptr);
    ASSERT_FALSE(converter.IsNull());
    const int16_t values[] = {-5, 127, 128};
    // Each source value is an int16_t of 2 bytes, and the values are packed with the same 2-byte
    // stride.
    const int32_t lengths[] = {2, 2, 2};
    StridedColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_STRIDED;
    segment.rowCount = 3;
    segment.values = values;
    segment.valueStride = 2;
    segment.valueLengths = lengths;
    segment.valueLengthStride = 4;
    int8_t targets[3] = {0, 0, 0};
    int32_t slots[3] = {0, 0, 0};
    RecordingBulkConversionListener listener;
    // Capacity and stride are both 1, so the targets form a plain int8_t array with no gaps
    // between rows.
    EXPECT_EQ(3, converter->Convert(segment, targets, 1, 1, slots, 4, listener));
    EXPECT_EQ(-5, targets[0]);
    EXPECT_EQ(127, targets[1]);
    EXPECT_EQ("", listener.OutcomesOf(0));
    // 128 is one above the signed maximum of 127. An unsigned target would have accepted it, and
    // would have refused the -5 of the first row.
    EXPECT_EQ("range:large", listener.OutcomesOf(2));
    EXPECT_EQ(1, slots[0]);
}

// Through the bulk fetch's own listener, errors and warnings mark their rows of the column.
TEST_F(SqlToCBulkConverterInstanceTest, TheFetchListenerRecordsErrorAndWarningRows)
{
    AutoPtr<SqlTypeMetadata> decimal =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DECIMAL);
    AutoPtr<SqlCTypeMetadata> slong =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_SLONG);
    AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*decimal, *slong, nullptr);
    ASSERT_FALSE(converter.IsNull());
    // The rows are one exact value, one that loses its fraction, one marked NULL by its length, so
    // that its stored 0 is not used, and one far beyond a 32-bit integer.
    const ZOVExactNumericType values[] = {ZOVExactNumericType("1", true), ZOVExactNumericType("2.5", true),
                                          ZOVExactNumericType("0", true), ZOVExactNumericType("1e20", true)};
    const int32_t lengths[] = {38, 38, COLUMN_SEGMENT_NULL_LENGTH, 38};
    StridedColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_STRIDED;
    segment.rowCount = 4;
    segment.values = values;
    segment.valueStride = sizeof(ZOVExactNumericType);
    segment.valueLengths = lengths;
    segment.valueLengthStride = 4;
    int32_t targets[4] = {0, 0, 0, 0};
    int32_t slots[4] = {0, 0, 0, 0};

    ::testing::NiceMock<Varav::Tests::MockWarningListener> diagnostics;
    // The listener advances this variable itself: it starts at 1 and stands at 5 after four rows.
    uint32_t row = 1;
    MultiRowsConversionListener listener(2, row, &diagnostics);
    EXPECT_EQ(4, converter->Convert(segment, targets, 4, 4, slots, 4, listener));
    EXPECT_EQ(5u, row);
    // Rows are numbered from 1, so the warning of 2.5, which is cut to 2, belongs to row 2 and the
    // error of 1e20 to row 4. The NULL in row 3 is in neither set.
    EXPECT_EQ(std::set<uint32_t>{2}, listener.GetWarningRows());
    EXPECT_EQ(std::set<uint32_t>{4}, listener.GetErrorRows());
    EXPECT_EQ(1, targets[0]);
    EXPECT_EQ(2, targets[1]);
    EXPECT_EQ(COLUMN_SEGMENT_NULL_LENGTH, slots[2]);
}

// Checks the dynamic type, which identifies the exact source and target pair the factory picked. A
// null converter gives false, so a pair without a converter fails the expectation as well.
template <ZOVType Source, ZOVType Target> bool IsConverterOf(const ISqlToCBulkConverter* in_converter)
{
    return nullptr != dynamic_cast<const SqlToCBulkConverter<SqlToCFunctor<Source, Target>>*>(in_converter);
}

// A binding of SQL_C_DEFAULT gets the converter of the column's default C type.
TEST_F(SqlToCBulkConverterInstanceTest, DefaultBindingsGetTheDefaultTypesConverter)
{
    // Hides the namespace's Case inside this test, as the local kCases hides the larger table.
    struct Case
    {
        int16_t sqlType;
        bool isUnsigned;
        // A pointer to an IsConverterOf instance, which turns the expected template arguments into
        // ordinary table data.
        bool (*isExpected)(const ISqlToCBulkConverter*);
    };
    const Case kCases[] = {
        {SQL_DECIMAL, false, &IsConverterOf<ZOV_SQL_DECIMAL, ZOV_C_CHAR>},
        {SQL_TINYINT, false, &IsConverterOf<ZOV_SQL_STINYINT, ZOV_C_STINYINT>},
        {SQL_TINYINT, true, &IsConverterOf<ZOV_SQL_UTINYINT, ZOV_C_UTINYINT>},
        {SQL_SMALLINT, false, &IsConverterOf<ZOV_SQL_SSMALLINT, ZOV_C_SSHORT>},
        {SQL_INTEGER, false, &IsConverterOf<ZOV_SQL_SINTEGER, ZOV_C_SLONG>},
        {SQL_BIGINT, true, &IsConverterOf<ZOV_SQL_UBIGINT, ZOV_C_UBIGINT>},
        {SQL_INTERVAL_MINUTE, false, &IsConverterOf<ZOV_SQL_INTERVAL_MINUTE, ZOV_C_INTERVAL_MINUTE>},
        {SQL_INTERVAL_SECOND, false, &IsConverterOf<ZOV_SQL_INTERVAL_SECOND, ZOV_C_INTERVAL_SECOND>},
        {SQL_INTERVAL_YEAR_TO_MONTH, false,
         &IsConverterOf<ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOV_C_INTERVAL_YEAR_TO_MONTH>},
        {SQL_GUID, false, &IsConverterOf<ZOV_SQL_GUID, ZOV_C_GUID>},
    };
    // One SQL_C_DEFAULT binding is used for every row, so the expected target differs only through
    // the SQL type and its signedness: SQL_TINYINT leads to ZOV_C_STINYINT or ZOV_C_UTINYINT.
    AutoPtr<SqlCTypeMetadata> cDefault =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_DEFAULT);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.sqlType << (c.isUnsigned ? " unsigned" : ""));
        AutoPtr<SqlTypeMetadata> sql =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.sqlType, c.isUnsigned);
        AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*sql, *cDefault, nullptr);
        EXPECT_TRUE(c.isExpected(converter.Get()));
    }
}

// The transcoder makes its stream converter on the first value and keeps it for later
// segments; NULL rows make none. A copy fills up to the buffer it was built for, whatever
// length a call passes.
TEST_F(SqlToCBulkConverterInstanceTest, CharacterConvertersKeepTheirStateAcrossSegments)
{
    AutoPtr<SqlTypeMetadata> wide =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_WVARCHAR);
    wide->SetEncoding(ENC_UTF16_LE);
    AutoPtr<SqlCTypeMetadata> narrow =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_CHAR);
    narrow->SetEncoding(ENC_UTF8);
    // Eight bytes, terminator included. The same metadata also serves the copying converter
    // further down, where this limit decides the truncation.
    narrow->SetOctetLength(8);
    AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*wide, *narrow, nullptr);
    // The concrete type is needed to look into the functor; the cast also confirms that differing
    // encodings select the transcoder.
    const SqlToCBulkConverter<CharToFromWCharCvtFunctor>* transcoder =
        dynamic_cast<const SqlToCBulkConverter<CharToFromWCharCvtFunctor>*>(converter.Get());
    ASSERT_NE(nullptr, transcoder);

    const uint8_t text[] = {'h', 0, 'i', 0};
    // The NULL comes first so that a row count of 1 presents only the NULL, and raising the count
    // to 2 adds the text without building another segment.
    ColumnSegmentEntry entries[] = {{nullptr, COLUMN_SEGMENT_NULL_LENGTH}, {text, 4}};
    PointerArrayColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_POINTER_ARRAY;
    segment.rowCount = 1;
    segment.entries = entries;
    char targets[16];
    int32_t slots[2];
    RecordingBulkConversionListener listener;
    EXPECT_EQ(1, converter->Convert(segment, targets, 8, 8, slots, 4, listener));
    // Still empty after a segment that held nothing but a NULL.
    EXPECT_EQ(nullptr, transcoder->GetFunctor().m_streamConverter.Get());

    segment.rowCount = 2;
    EXPECT_EQ(2, converter->Convert(segment, targets, 8, 8, slots, 4, listener));
    // Kept as a bare address for comparison with the one found after the next segment; an equal
    // address shows that the stream converter was not replaced.
    const IWStreamConverter* kept = transcoder->GetFunctor().m_streamConverter.Get();
    ASSERT_NE(nullptr, kept);
    // Four source bytes become two target bytes, and the slot counts them without the terminator.
    // Row 1 starts at offset 8 of the targets.
    EXPECT_EQ(2, slots[1]);
    EXPECT_STREQ("hi", targets + 8);
    EXPECT_EQ(2, converter->Convert(segment, targets, 8, 8, slots, 4, listener));
    EXPECT_EQ(kept, transcoder->GetFunctor().m_streamConverter.Get());

    // Equal encodings copy; the capacity is the bound buffer's, not the call's length.
    AutoPtr<SqlTypeMetadata> varchar =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    varchar->SetEncoding(ENC_UTF8);
    AutoPtr<ISqlToCBulkConverter> copy = m_factory.Create(*varchar, *narrow, nullptr);
    const char value[] = "abcdefghij";
    ColumnSegmentEntry copied[] = {{value, 10}, {value, 3}};
    segment.entries = copied;
    // A non-zero fill means the string comparisons below succeed only if the converter writes the
    // terminators itself.
    std::memset(targets, 'z', sizeof(targets));
    // The call passes a capacity of 0, yet the first row still receives seven characters and a
    // terminator, the 8 bytes set on the metadata.
    EXPECT_EQ(2, copy->Convert(segment, targets, 0, 8, slots, 4, listener));
    EXPECT_EQ(std::string("abcdefg"), std::string(targets));
    // The slot holds the full length of the source value, 10, and not the 7 characters that
    // fitted.
    EXPECT_EQ(10, slots[0]);
    EXPECT_EQ(std::string("abc"), std::string(targets + 8));
    EXPECT_EQ(3, slots[1]);
    // The listener has been shared by all the calls: the earlier ones covered 1, 2 and 2 rows, so
    // the two copied rows are numbers 5 and 6.
    EXPECT_EQ("trunc", listener.OutcomesOf(5));
    EXPECT_EQ("", listener.OutcomesOf(6));
}

// Which of the values a builder can copy a functor keeps, as bits in the order of FunctorValue
// (both encodings of the C side land in m_targetEncoding).
#define VARAV_HAS_MEMBER(in_member)                                                                          \
    template <class F, class = void> struct Has_##in_member : std::false_type                                \
    {                                                                                                        \
    };                                                                                                       \
    template <class F> struct Has_##in_member<F, decltype(void(&F::in_member))> : std::true_type             \
    {                                                                                                        \
    };
// Each use defines a trait that is true only when &F::member is well-formed; otherwise the
// specialization drops out and the false primary template is chosen. The name must match the
// functor's field exactly, and a renamed or inaccessible field counts as absent.
VARAV_HAS_MEMBER(m_targetLength)
VARAV_HAS_MEMBER(m_targetEncoding)
VARAV_HAS_MEMBER(m_sourceEncoding)
VARAV_HAS_MEMBER(m_sourceLeadingPrecision)
VARAV_HAS_MEMBER(m_targetLeadingPrecision)
VARAV_HAS_MEMBER(m_sourcePrecision)
VARAV_HAS_MEMBER(m_targetPrecision)
VARAV_HAS_MEMBER(m_targetScale)
#undef VARAV_HAS_MEMBER

constexpr uint32_t ValueBit(FunctorValue in_value)
{
    // The driver manager's encoding shares the bit of the target encoding, because a functor
    // stores either one in the same field. For all other values the enumerator is the bit
    // position.
    return (FV_DRIVER_MANAGER_ENCODING == in_value) ? (1u << FV_TARGET_ENCODING) : (1u << in_value);
}

// Builds the mask from the functor's type alone, so no functor object is needed and the result can
// be used in constant expressions.
template <class F> constexpr uint32_t KeptValues()
{
    return (Has_m_targetLength<F>::value ? ValueBit(FV_TARGET_CAPACITY) : 0u) |
           (Has_m_targetEncoding<F>::value ? ValueBit(FV_TARGET_ENCODING) : 0u) |
           (Has_m_sourceEncoding<F>::value ? ValueBit(FV_SOURCE_ENCODING) : 0u) |
           (Has_m_sourceLeadingPrecision<F>::value ? ValueBit(FV_SOURCE_LEADING_PRECISION) : 0u) |
           (Has_m_targetLeadingPrecision<F>::value ? ValueBit(FV_TARGET_LEADING_PRECISION) : 0u) |
           (Has_m_sourcePrecision<F>::value ? ValueBit(FV_SOURCE_PRECISION) : 0u) |
           (Has_m_targetPrecision<F>::value ? ValueBit(FV_TARGET_PRECISION) : 0u) |
           (Has_m_targetScale<F>::value ? ValueBit(FV_TARGET_SCALE) : 0u);
}

constexpr uint32_t ListedValues(const SqlToCBulkCell& in_cell)
{
    uint32_t values = 0;
    // Only the first count entries of the cell are meaningful. A cell that lists both C-side
    // encodings sets a single bit, since the bits are combined with OR.
    for (int32_t i = 0; i < in_cell.count; ++i)
    {
        values |= ValueBit(in_cell.values[i]);
    }
    return values;
}

// Counts the functor cells of a row whose functor lacks a value the table lists.
template <int32_t Source, int32_t... Targets>
int32_t MissingValues(std::integer_sequence<int32_t, Targets...>)
{
    // Takes the target as an integral_constant, so its value is part of the parameter's type and
    // can be used as a template argument inside the lambda.
    auto missing = [](auto in_target) -> int32_t
    {
        constexpr int32_t target = decltype(in_target)::value;
        constexpr SqlToCBulkCell cell = GetSqlToCBulkCell(Source, target);
        // Must be if constexpr: for cells without a functor the branch is discarded, and
        // SqlToCFunctor is not instantiated for a pair that may not support it.
        if constexpr (BULK_FUNCTOR == cell.kind)
        {
            constexpr uint32_t kept =
                KeptValues<SqlToCFunctor<static_cast<ZOVType>(Source), static_cast<ZOVType>(target)>>();
            // Leaves the bits that are listed but not kept, so extra fields in a functor are
            // accepted. With bits 0 and 1 listed and bits 0 and 2 kept, bit 1 remains and the cell
            // is counted.
            if (0 != (ListedValues(cell) & ~kept))
            {
                // A non-fatal failure that names the pair, so one run reports every faulty cell
                // and not just the first.
                ADD_FAILURE() << Source << " to " << target << " lacks a listed value";
                return 1;
            }
        }
        return 0;
    };
    // The leading 0 gives the sum a value even for an empty pack of targets.
    return (0 + ... + missing(std::integral_constant<int32_t, Targets>()));
}

template <int32_t... Sources> int32_t MissingValuesOfRows(std::integer_sequence<int32_t, Sources...>)
{
    // The source sequence counts from 0 and is shifted to start at ZOV_SQL_CHAR. The targets run
    // from 0 up to and including ZOV_C_GUID, hence the + 1.
    return (0 + ... +
            MissingValues<Sources + ZOV_SQL_CHAR>(std::make_integer_sequence<int32_t, ZOV_C_GUID + 1>()));
}

// Every functor keeps each value the table says its builder copies (some interval functors
// keep seconds precisions too, exactly as their single-value converters do).
TEST(SqlToCBulkFunctorValuesTest, EveryFunctorKeepsTheValuesItsCellLists)
{
    // Covers the rows from ZOV_SQL_CHAR up to, but not including, ZOV_SQL_NOTYPE.
    EXPECT_EQ(0, MissingValuesOfRows(std::make_integer_sequence<int32_t, ZOV_SQL_NOTYPE - ZOV_SQL_CHAR>()));
}

// Every cell with a builder makes a converter that converts an empty segment and refuses a
// custom one; every other cell of the table makes none.
TEST_F(SqlToCBulkConverterInstanceTest, EveryServedPairHasAWorkingConverterAndNoOtherHasOne)
{
    int32_t made = 0;
    for (int32_t sqlType = ZOV_SQL_CHAR; sqlType < SQL_TO_C_BULK_TABLE_SIZE; ++sqlType)
    {
        for (int32_t cType = 0; cType <= ZOV_C_CUSTOM; ++cType)
        {
            // A default binding is resolved to another C type first, so its own cell does not say
            // whether a converter is made.
            if (ZOV_C_DEFAULT == cType)
            {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << sqlType << " to " << cType);
            AutoPtr<SqlTypeMetadata> sql =
                SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_CHAR);
            // The metadata is created as SQL_CHAR and then relabelled, which lets the loop reach
            // every internal type by number. The other attributes remain those of a character
            // type, which is enough because no value is converted here.
            sql->SetZOVType(static_cast<ZOVType>(sqlType));
            AutoPtr<SqlCTypeMetadata> c =
                SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_CHAR);
            c->SetZOVType(static_cast<ZOVType>(cType));
            AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*sql, *c, nullptr);
            const bool served = BULK_EMPTY != GetSqlToCBulkCell(sqlType, cType).kind;
            // Fatal on a mismatch, so the converter used below is known to be non-null whenever
            // the cell is served.
            ASSERT_EQ(served, !converter.IsNull());
            if (!served)
            {
                continue;
            }
            ++made;
            RecordingBulkConversionListener listener(4);
            // With zero rows there is nothing to read or write, which is why null targets and
            // slots can be passed.
            const AbstractColumnSegment empty = {COLUMN_SEGMENT_STRIDED, 0};
            EXPECT_EQ(0, converter->Convert(empty, nullptr, 0, 0, nullptr, 4, listener));
            // Claims one row, so the refusal must come from the segment kind and not from an empty
            // segment, and it must come before the null targets are used.
            const AbstractColumnSegment custom = {COLUMN_SEGMENT_FIRST_CUSTOM, 1};
            EXPECT_THROW(converter->Convert(custom, nullptr, 0, 0, nullptr, 4, listener),
                         InvalidOperationException);
            // Neither the empty nor the refused segment may move the listener away from its
            // starting row.
            EXPECT_EQ(4u, listener.GetRow());
        }
    }
    // Pins the number of served pairs. The loop only compares the factory with the table, so cells
    // lost from both would go unnoticed without this total; it has to be updated when pairs are
    // added or removed.
    EXPECT_EQ(884, made);
}

} // namespace
