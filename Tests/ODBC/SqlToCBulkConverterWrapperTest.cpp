/*
 * Feeds blocks of column cells to the bulk converter wrapper and checks the application's buffers,
 * its length and indicator arrays, and the diagnostics. The broad test takes each pair of SQL and
 * C types that has a bulk converter and compares the block with the same rows converted one by
 * one, so the row-by-row converters serve as the expected answer. The narrower tests use integer
 * blocks to pin down where consecutive segments land, how NULL is reported for each way of
 * binding, and what the constructor refuses. The fixture holds encodings and chunk sizes fixed and
 * keeps separate diagnostics for the two paths.
 */
#include "ODBC/SqlToCBulkConverterWrapper.h"

#include "DSI/DSISqlToCBulkConverterFactory.h"
#include "ODBC/DiagManager.h"
#include "ODBC/FixedWidthCellConverter.h"
#include "ODBC/OutputDataMultipartConverter.h"
#include "Support/ErrorException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/PointerArrayColumnSegment.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/EncodingTestUtils.h"
#include "Common/ScopedPlatform.h"
#include "FakeResult.h"
#include "KeyEchoMessageSource.h"
#include "ScopedChunkSizes.h"
#include "StubConnection.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::DSI::DSISqlToCBulkConverterFactory;
using Varav::DSI::Impl::BULK_EMPTY;
using Varav::DSI::Impl::DefaultSqlToCBulkBuilderFuncGenerator;
using Varav::DSI::Impl::GetSqlToCBulkCell;
using Varav::Tests::FakeResult;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::ScopedChunkSizes;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::ScopedPlatform;
using Varav::Tests::StubConnection;

namespace
{

// The same generator that GetSqlToCBulkCell() is asked about, so a pair listed there is one this
// factory is expected to build.
typedef DSISqlToCBulkConverterFactory<DefaultSqlToCBulkBuilderFuncGenerator> Factory;

// The SQL types in the order of their type codes from ZOV_SQL_CHAR on.
struct SqlTypeOf
{
    int16_t sqlType;
    // ODBC has one type code for an integer of either sign, so this flag is what tells the paired
    // entries below apart.
    bool isUnsigned;
};
// The position is part of the data: entry s must have the type code ZOV_SQL_CHAR + s, so SQL_BIT
// at index 6 stands for ZOV_SQL_CHAR + 6. An entry added out of order shifts those after it, which
// the assertion at the top of the pair test catches.
const SqlTypeOf kSqlTypes[] = {
    {SQL_CHAR, false},
    {SQL_VARCHAR, false},
    {SQL_LONGVARCHAR, false},
    {SQL_WCHAR, false},
    {SQL_WVARCHAR, false},
    {SQL_WLONGVARCHAR, false},
    {SQL_BIT, false},
    {SQL_BINARY, false},
    {SQL_VARBINARY, false},
    {SQL_LONGVARBINARY, false},
    {SQL_NUMERIC, false},
    {SQL_DECIMAL, false},
    {SQL_TINYINT, false},
    {SQL_TINYINT, true},
    {SQL_SMALLINT, false},
    {SQL_SMALLINT, true},
    {SQL_INTEGER, false},
    {SQL_INTEGER, true},
    {SQL_BIGINT, false},
    {SQL_BIGINT, true},
    {SQL_REAL, false},
    {SQL_FLOAT, false},
    {SQL_DOUBLE, false},
    {SQL_TYPE_DATE, false},
    {SQL_TYPE_TIME, false},
    {SQL_TYPE_TIMESTAMP, false},
    {SQL_INTERVAL_DAY, false},
    {SQL_INTERVAL_DAY_TO_HOUR, false},
    {SQL_INTERVAL_DAY_TO_MINUTE, false},
    {SQL_INTERVAL_DAY_TO_SECOND, false},
    {SQL_INTERVAL_HOUR, false},
    {SQL_INTERVAL_HOUR_TO_MINUTE, false},
    {SQL_INTERVAL_HOUR_TO_SECOND, false},
    {SQL_INTERVAL_MINUTE, false},
    {SQL_INTERVAL_MINUTE_TO_SECOND, false},
    {SQL_INTERVAL_MONTH, false},
    {SQL_INTERVAL_SECOND, false},
    {SQL_INTERVAL_YEAR, false},
    {SQL_INTERVAL_YEAR_TO_MONTH, false},
    {SQL_GUID, false},
};

// The C types in the order of their type codes from 0 on; the three codes without a sign
// prefix are described by their signed twins with the code set afterwards.
const int16_t kCTypes[] = {
    SQL_C_CHAR,
    SQL_C_BIT,
    SQL_C_WCHAR,
    SQL_C_BINARY,
    SQL_C_NUMERIC,
    SQL_C_STINYINT,
    SQL_C_UTINYINT,
    SQL_C_TINYINT,
    SQL_C_SBIGINT,
    SQL_C_UBIGINT,
    SQL_C_SSHORT,
    SQL_C_USHORT,
    SQL_C_SHORT,
    SQL_C_SLONG,
    SQL_C_ULONG,
    SQL_C_LONG,
    SQL_C_FLOAT,
    SQL_C_DOUBLE,
    SQL_C_TYPE_DATE,
    SQL_C_TYPE_TIME,
    SQL_C_TYPE_TIMESTAMP,
    SQL_C_INTERVAL_DAY,
    SQL_C_INTERVAL_DAY_TO_HOUR,
    SQL_C_INTERVAL_DAY_TO_MINUTE,
    SQL_C_INTERVAL_DAY_TO_SECOND,
    SQL_C_INTERVAL_HOUR,
    SQL_C_INTERVAL_HOUR_TO_MINUTE,
    SQL_C_INTERVAL_HOUR_TO_SECOND,
    SQL_C_INTERVAL_MINUTE,
    SQL_C_INTERVAL_MINUTE_TO_SECOND,
    SQL_C_INTERVAL_MONTH,
    SQL_C_INTERVAL_SECOND,
    SQL_C_INTERVAL_YEAR,
    SQL_C_INTERVAL_YEAR_TO_MONTH,
    SQL_C_GUID,
};

// Texts that some SQL type reads; each type keeps those it takes without an error.
const char* const kSampleTexts[] = {
    "0",
    "1",
    "-5",
    "127",
    "200",
    "70000",
    "3000000000",
    "12.75",
    "-0.5",
    "1e10",
    "abc",
    "2024-02-29",
    "23:59:58",
    "2024-02-29 23:59:58.123456",
    "1 02",
    "1 02:03",
    "1 02:03:04.5",
    "02:03",
    "02:03:04",
    "03:04.5",
    "1-06",
    "01234567-89ab-cdef-0123-456789abcdef",
    "0123456789ABCDEF0123456789",
    "",
};

// What a conversion left in one application row.
struct RowOutcome
{
    // As large as one element and filled with 0xEE beforehand, so bytes the conversion did not
    // touch can be compared too.
    std::vector<uint8_t> bytes;
    SQLLEN length;
    std::vector<std::string> states;
};

// The settings that conversions depend on are members that put the old values back when destroyed.
// They are declared ahead of the diagnostics managers and the factory, so they are in force before
// those are built and until after they are gone.
class SqlToCBulkConverterWrapperTest : public ::testing::Test
{
protected:
    // The message source comes first because both diagnostics managers share it, and the
    // connection comes before the factory that is built on it. With the encodings set here, the
    // bytes compared do not depend on the machine's locale.
    SqlToCBulkConverterWrapperTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8),
          m_databaseChar(varav_wstring::s_databaseCharEncoding, ENC_UTF8),
          m_databaseWide(varav_wstring::s_databaseWCharEncoding, ENC_UTF16_LE), m_chunks(65532, 65532),
          m_bulkDiag(m_source), m_rowDiag(m_source), m_factory(m_connection)
    {
        m_bulkDiag.SetLocale("en-US");
        m_rowDiag.SetLocale("en-US");
    }

    static AutoPtr<SqlTypeMetadata> SqlMeta(size_t in_index)
    {
        AutoPtr<SqlTypeMetadata> metadata = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            kSqlTypes[in_index].sqlType, kSqlTypes[in_index].isUnsigned);
        // Character and binary types need a length. It is the same 64 that the pair test gives its
        // result column, so both paths convert from the same description.
        if (metadata->IsAnyCharacterType() || metadata->IsBinaryType())
        {
            metadata->SetLengthOrIntervalPrecision(64);
        }
        return metadata;
    }

    // Sets the code after the metadata was made from the ODBC type, which is how a target gets one
    // of the codes that its ODBC type alone would not produce.
    static void DescribeTarget(SqlCData& io_target, int32_t in_zovType, SQLLEN in_bufferLength)
    {
        io_target.GetMetadata()->SetZOVType(static_cast<ZOVType>(in_zovType));
        io_target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(in_bufferLength));
    }

    // Values of the SQL type made from the sample texts, as the bytes a result keeps.
    std::vector<std::string> SampleValues(SqlTypeMetadata* in_metadata)
    {
        std::vector<std::string> values;
        for (const char* text : kSampleTexts)
        {
            // A fresh value for each text, so nothing of the previous conversion is left in it.
            AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(in_metadata);
            SqlCData source(SQL_C_CHAR);
            source.SetDataPointer(const_cast<char*>(text));
            source.SetLength(static_cast<uint32_t>(std::strlen(text)));
            // Also fresh for each text: the record count below then speaks of this text alone, and
            // the managers the test compares stay untouched.
            DiagManager ignored(m_source);
            try
            {
                value->Convert(source, ignored);
            }
            catch (...)
            {
                // Not a value of this type.
                continue;
            }
            // A text that converts only with a diagnostic is dropped as well. "abc" therefore
            // gives no value for an integer type but does give one for a character type.
            if (!value->IsNull() && (0 == ignored.GetNumberOfRecords()))
            {
                // Copied with an explicit length because these are raw bytes: the integer 1
                // contains zero bytes that would end a C string early.
                values.emplace_back(static_cast<const char*>(value->GetBuffer()), value->GetLength());
            }
        }
        return values;
    }

    // SQLSTATEs by 1-based row.
    static std::map<SQLLEN, std::vector<std::string>> StatesByRow(DiagManager& io_diag)
    {
        std::map<SQLLEN, std::vector<std::string>> states;
        // ODBC numbers diagnostic records from 1, so the loop includes the count itself.
        for (SQLSMALLINT i = 1; i <= io_diag.GetNumberOfRecords(); ++i)
        {
            // Five characters of SQLSTATE and the terminator.
            SQLCHAR state[6] = {0};
            io_diag.SQLGetDiagRec(i, state, nullptr, nullptr, 0, nullptr);
            SQLLEN row = 0;
            io_diag.SQLGetDiagField(i, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
            // States of one row keep the order of their records, so the later comparison is also
            // about order, not just about which states occurred.
            states[row].push_back(reinterpret_cast<const char*>(state));
        }
        return states;
    }

    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    ScopedEncoding m_databaseChar;
    ScopedEncoding m_databaseWide;
    ScopedChunkSizes m_chunks;
    DiagManager m_bulkDiag;
    DiagManager m_rowDiag;
    StubConnection m_connection;
    Factory m_factory;
};

// Every pair with a bulk converter: a block of rows (the samples and a NULL) through the
// wrapper, and the same rows one at a time through the row-by-row converters, leave the same
// bytes, lengths and SQLSTATEs in every row.
TEST_F(SqlToCBulkConverterWrapperTest, BlockFetchMatchesRowByRowForEveryPair)
{
    for (size_t s = 0; s < sizeof(kSqlTypes) / sizeof(kSqlTypes[0]); ++s)
    {
        AutoPtr<SqlTypeMetadata> sqlMeta = SqlMeta(s);
        // Checks the table order before anything relies on it; s is used below both as an index
        // and as an offset from ZOV_SQL_CHAR.
        ASSERT_EQ(static_cast<int32_t>(ZOV_SQL_CHAR + s), sqlMeta->GetZOVType());
        std::vector<std::string> values = SampleValues(sqlMeta.Get());
        // Without samples the type would be compared on the NULL row alone and would appear to
        // pass.
        ASSERT_FALSE(values.empty()) << s;
        std::vector<std::optional<std::string>> cells(values.begin(), values.end());
        // The NULL goes last, after the real values, and is a row like the others in both paths.
        cells.push_back(std::nullopt);

        // Here c is the type code itself and also the index into kCTypes, which is why that table
        // has to keep the order of the codes.
        for (int32_t c = 0; c <= ZOV_C_GUID; ++c)
        {

            if (BULK_EMPTY == GetSqlToCBulkCell(ZOV_SQL_CHAR + static_cast<int32_t>(s), c).kind)
            {
                continue;
            }
            const bool isVariable = (ZOV_C_CHAR == c) || (ZOV_C_WCHAR == c) || (ZOV_C_BINARY == c);
            // 64 bytes is the roomy case, 6 forces truncation: as SQL_C_CHAR, "2024-02-29" leaves
            // five characters and a terminator. Both paths then have to agree on the cut, the full
            // length reported and the warning.
            for (SQLLEN bufferLength : {SQLLEN(64), SQLLEN(6)})
            {
                // The size of a fixed type does not come from the buffer length, so the second
                // turn would only repeat the first.
                if (!isVariable && (6 == bufferLength))
                {
                    continue;
                }
                SCOPED_TRACE(::testing::Message()
                             << "SQL " << (ZOV_SQL_CHAR + s) << " to C " << c << ", buffer " << bufferLength);
                SqlCData target(kCTypes[c]);
                DescribeTarget(target, c, bufferLength);
                const SqlCTypeMetadata& cMeta = *target.GetMetadata();
                // The bytes one row takes in the application's buffer. It serves below as the size
                // of a single row's buffer and as the distance between rows in the block.
                const SQLLEN element = cMeta.IsFixedLength() ? cMeta.GetFixedCapacity() : bufferLength;

                // Rows one at a time, as a cursor converts bound columns.
                m_rowDiag.Clear();
                FakeResult result;
                result.Columns().Add(kSqlTypes[s].sqlType,
                                     (sqlMeta->IsAnyCharacterType() || sqlMeta->IsBinaryType()) ? 64 : 0,
                                     kSqlTypes[s].isUnsigned);
                for (const std::optional<std::string>& cell : cells)
                {
                    result.AddRow({cell});
                }
                std::vector<RowOutcome> byRow;
                // Row by row there are two kinds of converter, and the pair of types decides which
                // one applies. Both are built, but only the matching one is used in the loop.
                const bool multipart = OutputDataMultipartConverter::RequiresMultipartConverter(
                    kSqlTypes[s].sqlType, kCTypes[c]);
                FixedWidthCellConverter fixed(&result, m_rowDiag, 1);
                AutoPtr<OutputDataMultipartConverter> parts =
                    OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(m_rowDiag, 1, &result,
                                                                                     true);
                for (size_t r = 0; r < cells.size(); ++r)
                {
                    result.SetRow(r);
                    // The same filler as in the block, so a byte that one path writes and the
                    // other leaves alone shows up as a difference.
                    RowOutcome outcome{std::vector<uint8_t>(static_cast<size_t>(element), 0xEE), 0, {}};
                    target.SetDataPointer(outcome.bytes.data());
                    // Diagnostics count rows from 1 while the cells are indexed from 0.
                    const int32_t row = static_cast<int32_t>(r + 1);
                    try
                    {
                        if (multipart)
                        {
                            // One converter serves the whole column, so it is restarted before
                            // each row's value.
                            parts->Restart();
                            parts->Convert(target, &outcome.length, &outcome.length, row);
                        }
                        else
                        {
                            fixed.Convert(target, &outcome.length, &outcome.length, row);
                        }
                    }
                    catch (ErrorException& e)
                    {
                        // A row that fails ends in an exception here, while the wrapper posts it
                        // and goes on. Posting it by hand puts both paths in the same form for
                        // StatesByRow().
                        m_rowDiag.PostError(e);
                    }
                    catch (std::exception& e)
                    {
                        // Any other exception is no valid outcome of a conversion. It is recorded
                        // with its row, and the loop goes on so that byRow still gets one entry
                        // for each cell.
                        ADD_FAILURE() << "row " << (r + 1) << ": " << e.what();
                    }
                    byRow.push_back(outcome);
                }

                // The same rows in one block.
                m_bulkDiag.Clear();
                // Holds the rows back to back: row r starts at r * element.
                std::vector<uint8_t> block(static_cast<size_t>(element) * cells.size(), 0xEE);
                std::vector<SQLLEN> lengths(cells.size(), 0);
                // The element size is also the stride, so there are no gaps between rows. Lengths
                // and indicators share one array, which is where SQL_NULL_DATA shows up for the
                // last row.
                const BulkBufferLayout layout = {
                    block.data(),   element,        static_cast<SQLULEN>(element),
                    lengths.data(), lengths.data(), sizeof(SQLLEN)};
                SqlToCBulkConverterWrapper wrapper(0, *result.Columns().GetColumn(0)->GetMetadata(), cMeta,
                                                   layout, m_bulkDiag, m_factory);
                std::vector<ColumnSegmentEntry> entries;
                for (const std::optional<std::string>& cell : cells)
                {
                    // Entries point into the strings held by the cells and copy nothing, so the
                    // cells must stay as they are until Process() returns. A NULL has no pointer
                    // and is marked by its length.
                    entries.push_back(
                        cell ? ColumnSegmentEntry{cell->data(), static_cast<int32_t>(cell->size())}
                             : ColumnSegmentEntry{nullptr, COLUMN_SEGMENT_NULL_LENGTH});
                }
                PointerArrayColumnSegment segment;
                segment.kind = COLUMN_SEGMENT_POINTER_ARRAY;
                segment.rowCount = static_cast<uint32_t>(entries.size());
                segment.entries = entries.data();
                try
                {
                    // Rows that are NULL or fail to convert count as processed too, so the result
                    // is the full number of cells.
                    EXPECT_EQ(cells.size(), wrapper.Process(segment));
                }
                catch (std::exception& e)
                {
                    ADD_FAILURE() << "block: " << e.what();
                }

                std::map<SQLLEN, std::vector<std::string>> bulkStates = StatesByRow(m_bulkDiag);
                std::map<SQLLEN, std::vector<std::string>> rowStates = StatesByRow(m_rowDiag);
                for (size_t r = 0; r < cells.size(); ++r)
                {
                    const SQLLEN row = static_cast<SQLLEN>(r + 1);
                    // Indexing a map adds an empty list for a row without records, so two rows
                    // without diagnostics compare as equal.
                    EXPECT_EQ(rowStates[row], bulkStates[row]) << "row " << row;
                    // SQLSTATE class 01 is a warning: after "01004" the data is still compared.
                    // With "22003" the row counts as failed and only its states have to agree,
                    // since the buffers hold no result.
                    const bool isError =
                        !rowStates[row].empty() && (0 != rowStates[row][0].compare(0, 2, "01"));
                    if (isError)
                    {
                        continue;
                    }
                    EXPECT_EQ(byRow[r].length, lengths[r]) << "row " << row;
                    // A NULL leaves no value to compare; the matching SQL_NULL_DATA was checked
                    // just above.
                    if (SQL_NULL_DATA == lengths[r])
                    {
                        continue;
                    }
                    // Cuts row r out of the block; with 64-byte elements, row 2 is bytes 128 to
                    // 191.
                    const std::vector<uint8_t> bulkBytes(block.begin() + static_cast<ptrdiff_t>(r * element),
                                                         block.begin() +
                                                             static_cast<ptrdiff_t>((r + 1) * element));
                    EXPECT_EQ(byRow[r].bytes, bulkBytes) << "row " << row;
                }
            }
        }
    }
}

// Integer rows for the wrapper cases: value i + 1 in row i, NULL in the rows given.
class IntegerBlock
{
public:
    // Both vectors get their final size here and do not grow later, which keeps the addresses
    // stored in the entries valid. The entries refer to this object's own values, so a block
    // should be used in place and not copied. Null rows are 0-based and must be below in_rows.
    IntegerBlock(uint32_t in_rows, std::vector<uint32_t> in_nullRows) : m_values(in_rows), m_entries(in_rows)
    {
        for (uint32_t i = 0; i < in_rows; ++i)
        {
            m_values[i] = static_cast<int32_t>(i + 1);
            m_entries[i] = ColumnSegmentEntry{&m_values[i], 4};
        }
        for (uint32_t row : in_nullRows)
        {
            // Replaces only the entry; the number stays in m_values but nothing points to it any
            // more.
            m_entries[row] = ColumnSegmentEntry{nullptr, COLUMN_SEGMENT_NULL_LENGTH};
        }
    }

    // The segment of rows [in_first, in_first + in_count).
    PointerArrayColumnSegment Segment(uint32_t in_first, uint32_t in_count) const
    {
        // The segment borrows the entries, so it must not outlive the block, and the range has to
        // lie within its rows. Segment(60, 40) covers indexes 60 to 99, which hold the values 61
        // to 100.
        PointerArrayColumnSegment segment;
        segment.kind = COLUMN_SEGMENT_POINTER_ARRAY;
        segment.rowCount = in_count;
        segment.entries = m_entries.data() + in_first;
        return segment;
    }

private:
    std::vector<int32_t> m_values;
    std::vector<ColumnSegmentEntry> m_entries;
};

TEST_F(SqlToCBulkConverterWrapperTest, SegmentsLandInConsecutiveRows)
{
    AutoPtr<SqlTypeMetadata> sqlMeta =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlCTypeMetadata> cMeta =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_SBIGINT);
    IntegerBlock block(100, {});
    // Neither -1 nor the -7 below is an expected outcome, so an element that was skipped is
    // noticed.
    std::vector<int64_t> values(100, -1);
    std::vector<SQLLEN> lengths(100, -7);
    const BulkBufferLayout layout = {values.data(), 8, 8, lengths.data(), lengths.data(), sizeof(SQLLEN)};
    SqlToCBulkConverterWrapper wrapper(0, *sqlMeta, *cMeta, layout, m_bulkDiag, m_factory);
    EXPECT_EQ(60u, wrapper.Process(block.Segment(0, 60)));
    // No position is passed: the wrapper remembers that 60 rows are done and writes this segment
    // from index 60 on. The loop below would find -1 in the last 40 elements if it did not.
    EXPECT_EQ(40u, wrapper.Process(block.Segment(60, 40)));
    for (size_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(static_cast<int64_t>(i + 1), values[i]) << i;
        EXPECT_EQ(8, lengths[i]) << i;
    }

    // The next fetch starts again at the first row of buffers that may have moved.
    std::vector<int64_t> moved(2, -1);
    std::vector<SQLLEN> movedLengths(2, -7);
    // Takes the new addresses and puts the write position back to 0. These buffers have room for
    // two rows, so a position still at 100 would lie outside them.
    wrapper.Reset({moved.data(), 8, 8, movedLengths.data(), movedLengths.data(), sizeof(SQLLEN)});
    EXPECT_EQ(2u, wrapper.Process(block.Segment(10, 2)));
    // Source row and target row are independent: the segment starts at index 10, with the value
    // 11, and lands at index 0.
    EXPECT_EQ((std::vector<int64_t>{11, 12}), moved);
    EXPECT_EQ(0, m_bulkDiag.GetNumberOfRecords());
}

// A NULL needs an indicator to be reported in. With one shared array it gets SQL_NULL_DATA; with
// two arrays the indicator gets SQL_NULL_DATA and the length gets 0. Without an indicator the row
// becomes an error with SQLSTATE 22002, whether or not a length is bound.
TEST_F(SqlToCBulkConverterWrapperTest, NullRowsByBindingOfLengthAndIndicator)
{
    AutoPtr<SqlTypeMetadata> sqlMeta =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlCTypeMetadata> cMeta =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_SLONG);
    // Index 1 is the NULL, which diagnostics and GetErrorRows() call row 2. It has a value on
    // either side of it.
    IntegerBlock block(3, {1});
    enum Binding
    {
        ONE_ARRAY,
        TWO_ARRAYS,
        LENGTH_ONLY,
        NONE
    };
    struct Case
    {
        Binding binding;
        SQLLEN lengthOfNull;
        SQLLEN indicatorOfNull;
        std::vector<std::string> states;
        std::set<uint32_t> errorRows;
    };
    const Case kCases[] = {
        {ONE_ARRAY, SQL_NULL_DATA, SQL_NULL_DATA, {}, {}},
        {TWO_ARRAYS, 0, SQL_NULL_DATA, {}, {}},
        {LENGTH_ONLY, 99, 99, {"22002"}, {2}},
        {NONE, 99, 99, {"22002"}, {2}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(static_cast<int>(c.binding));
        m_bulkDiag.Clear();
        std::vector<int32_t> values(3, 0);
        // 99 is no length an integer row can report, so finding it again proves that the NULL row
        // left the array alone.
        std::vector<SQLLEN> lengths(3, 99);
        std::vector<SQLLEN> indicators(3, 99);
        SQLLEN* const length = (NONE == c.binding) ? nullptr : lengths.data();
        // For ONE_ARRAY this is the same pointer as the length; for LENGTH_ONLY and NONE there is
        // no indicator at all.
        SQLLEN* const indicator = (ONE_ARRAY == c.binding)    ? lengths.data()
                                  : (TWO_ARRAYS == c.binding) ? indicators.data()
                                                              : nullptr;
        SqlToCBulkConverterWrapper wrapper(0, *sqlMeta, *cMeta,
                                           {values.data(), 4, 4, length, indicator, sizeof(SQLLEN)},
                                           m_bulkDiag, m_factory);
        // Three rows even when the middle one is an error, as a failed row does not end the block.
        EXPECT_EQ(3u, wrapper.Process(block.Segment(0, 3)));
        EXPECT_EQ(c.lengthOfNull, lengths[1]);
        // Without an array of its own the indicator is looked up in the lengths: SQL_NULL_DATA for
        // the shared array, the untouched 99 where no indicator is bound.
        EXPECT_EQ(c.indicatorOfNull, (TWO_ARRAYS == c.binding) ? indicators[1] : lengths[1]);
        // The row after the NULL is still converted and still lands in its own place.
        EXPECT_EQ(3, values[2]);
        std::vector<std::string> states;
        for (const auto& row : StatesByRow(m_bulkDiag))
        {
            // The keys are the row numbers of the records, so a record posted for the block as a
            // whole or for a neighbouring row fails here.
            EXPECT_EQ(2, row.first);
            states.insert(states.end(), row.second.begin(), row.second.end());
        }
        EXPECT_EQ(c.states, states);
        EXPECT_EQ(c.errorRows, wrapper.GetErrorRows());
    }
}

// A date has no bulk conversion to an integer. The refusal comes from the constructor, before any
// row is processed, so a caller learns of it while binding.
TEST_F(SqlToCBulkConverterWrapperTest, PairWithoutBulkConverterIsRefused)
{
    AutoPtr<SqlTypeMetadata> sqlMeta =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_TYPE_DATE);
    AutoPtr<SqlCTypeMetadata> cMeta =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_SLONG);
    int32_t value = 0;
    try
    {
        SqlToCBulkConverterWrapper wrapper(0, *sqlMeta, *cMeta, {&value, 4, 4, nullptr, nullptr, 0},
                                           m_bulkDiag, m_factory);
        ADD_FAILURE() << "no refusal";
    }
    catch (InvalidTypeConversionException& e)
    {
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
    }
}

// Element sizes and strides that the converters cannot address are refused when binding.
TEST_F(SqlToCBulkConverterWrapperTest, SizesTheConvertersCannotAddressAreRefused)
{
    AutoPtr<SqlTypeMetadata> sqlMeta =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlCTypeMetadata> cMeta =
        SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_SLONG);
    int32_t value = 0;
    struct Case
    {
        SQLLEN elementSize;
        SQLULEN stride;
    };
    // Each case has one bad number and one usable one, so the two checks are tested apart. The
    // cast comes before the addition, which makes it unsigned; INT32_MAX + 1 as an int would
    // overflow.
    const Case kCases[] = {{-1, 4}, {4, static_cast<SQLULEN>(INT32_MAX) + 1}};
    for (const Case& c : kCases)
    {
        // The temporary is the whole statement: no Process() call is needed for the exception.
        EXPECT_THROW(SqlToCBulkConverterWrapper(0, *sqlMeta, *cMeta,
                                                {&value, c.elementSize, c.stride, nullptr, nullptr, 0},
                                                m_bulkDiag, m_factory),
                     ErrorException);
    }
}

} // namespace
