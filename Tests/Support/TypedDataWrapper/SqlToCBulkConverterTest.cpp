// The row loop of the bulk converter over a recording functor: both segment layouts, NULL
// rows, length slots, the listener's row counter, refused kinds and a functor that throws.
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

#include "Common/RecordingBulkConversionListener.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Varav::Support;
using Varav::Tests::RecordingBulkConversionListener;

namespace
{

// The arguments of one functor call as they arrived. The length is taken on entry, before the
// functor replaces it.
struct Call
{
    const void* source;
    int32_t sourceLength;
    void* target;
    int32_t lengthOnEntry;
};

// Shared between a test and the functor: the test sets the switches before the run and reads the
// calls afterwards.
struct Record
{
    std::vector<Call> calls;
    size_t throwAtCall = 0;   // 1-based; 0 never
    bool leaveLength = false; // the functor does not touch the length
};

// Writes the source's 4-byte value into the target and reports 100 + the source length; a
// source length of 3 posts a string truncation, 5 an out-of-range error.
class RecordingFunctor
{
public:
    // The functor handed to the converter is a temporary, so its state lives behind a pointer to a
    // Record that must outlive the converter.
    explicit RecordingFunctor(Record* in_record) : m_record(in_record) {}

    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener)
    {
        // Recorded before the throw below, so the call that throws is counted as well.
        m_record->calls.push_back(Call{in_src, in_srcLen, out_dst, io_dstLen});
        if (m_record->calls.size() == m_record->throwAtCall)
        {
            throw std::runtime_error("functor failed");
        }
        // Posting does not end the call: a source length of 3 still writes the value and reports
        // 103.
        if (3 == in_srcLen)
        {
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        }
        if (5 == in_srcLen)
        {
            in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
        }
        if (nullptr != out_dst)
        {
            // Copies 4 bytes whatever the source length says. The length serves to select the
            // behaviour and to mark the row.
            std::memcpy(out_dst, in_src, sizeof(int32_t));
        }
        if (!m_record->leaveLength)
        {
            io_dstLen = 100 + in_srcLen;
        }
    }

private:
    Record* m_record;
};

typedef SqlToCBulkConverter<RecordingFunctor> Converter;

const int32_t FILL = 0x5A5A5A5A;
// Passed as the target length, and equal to the 8 bytes between targets that Run uses.
const int32_t TARGET_LENGTH = 8;

// Holds the converter together with the memory that the segments, targets and slots point into.
// Targets and slots start out as FILL, so a test can tell a written element from an untouched one.
class SqlToCBulkConverterTest : public ::testing::Test
{
protected:
    SqlToCBulkConverterTest()
        : m_converter(RecordingFunctor(&m_record)), m_targets(16, FILL), m_slots(16, FILL)
    {
    }

    // Rows of values 10, 20, 30, ... with the given source lengths, as a strided segment whose
    // values are 8 bytes apart and whose lengths are 12 bytes apart.
    StridedColumnSegment Strided(const std::vector<int32_t>& in_lengths)
    {
        // Two ints per row give the 8-byte stride of the values and three ints the 12-byte stride
        // of the lengths. The elements between hold 0 and -7, so a wrong stride would yield a
        // value or length that no test expects.
        m_values.assign(in_lengths.size() * 2, 0);
        m_sourceLengths.assign(in_lengths.size() * 3, -7);
        for (size_t row = 0; row < in_lengths.size(); ++row)
        {
            m_values[row * 2] = static_cast<int32_t>(10 * (row + 1));
            m_sourceLengths[row * 3] = in_lengths[row];
        }
        // The segment owns nothing: its pointers lead into the fixture's vectors.
        StridedColumnSegment segment = {};
        segment.kind = COLUMN_SEGMENT_STRIDED;
        segment.rowCount = static_cast<uint32_t>(in_lengths.size());
        segment.values = m_values.data();
        segment.valueStride = 8;
        segment.valueLengths = m_sourceLengths.data();
        segment.valueLengthStride = 12;
        return segment;
    }

    // The same rows as Strided, but with one pointer and length per row, and with the values back
    // to back.
    PointerArrayColumnSegment PointerArray(const std::vector<int32_t>& in_lengths)
    {
        m_values.assign(in_lengths.size(), 0);
        m_entries.clear();
        for (size_t row = 0; row < in_lengths.size(); ++row)
        {
            m_values[row] = static_cast<int32_t>(10 * (row + 1));
        }
        for (size_t row = 0; row < in_lengths.size(); ++row)
        {
            // Takes addresses inside m_values, which already has its full size and is not resized
            // in this loop, so they stay valid.
            m_entries.push_back(ColumnSegmentEntry{&m_values[row], in_lengths[row]});
        }
        PointerArrayColumnSegment segment = {};
        segment.kind = COLUMN_SEGMENT_POINTER_ARRAY;
        segment.rowCount = static_cast<uint32_t>(in_lengths.size());
        segment.entries = m_entries.data();
        return segment;
    }

    // Targets 8 bytes apart (two ints), slots packed.
    int32_t Run(const AbstractColumnSegment& in_segment, RecordingBulkConversionListener& io_listener,
                bool in_nullTarget = false, int32_t in_lengthStride = 4)
    {
        // The slot stride is 4 bytes by default, the size of one length. With in_nullTarget the
        // target stride stays 8 although there is no buffer.
        return m_converter.Convert(in_segment, in_nullTarget ? nullptr : m_targets.data(), TARGET_LENGTH, 8,
                                   m_slots.data(), in_lengthStride, io_listener);
    }

    // Declared before m_converter so that it is destroyed after it, since the functor inside keeps
    // its address.
    Record m_record;
    Converter m_converter;
    std::vector<int32_t> m_values;
    std::vector<int32_t> m_sourceLengths;
    std::vector<ColumnSegmentEntry> m_entries;
    std::vector<int32_t> m_targets;
    std::vector<int32_t> m_slots;
};

TEST_F(SqlToCBulkConverterTest, BothLayoutsConvertEveryRowAndMarkNullRows)
{
    // The second row is NULL. The third has length -1, which must not be taken for the NULL mark.
    const std::vector<int32_t> lengths = {4, COLUMN_SEGMENT_NULL_LENGTH, -1, 4};
    for (int layout = 0; layout < 2; ++layout)
    {
        SCOPED_TRACE(layout);
        m_record.calls.clear();
        m_targets.assign(16, FILL);
        m_slots.assign(16, FILL);
        RecordingBulkConversionListener listener(7);
        const StridedColumnSegment strided = Strided(lengths);
        const PointerArrayColumnSegment pointers = PointerArray(lengths);
        const AbstractColumnSegment& segment =
            (0 == layout) ? static_cast<const AbstractColumnSegment&>(strided) : pointers;

        EXPECT_EQ(4, Run(segment, listener));
        // The counter starts at 7 and moves on by one for each of the 4 rows, the NULL row
        // included.
        EXPECT_EQ(11u, listener.GetRow());
        // The listener is asked for its counter once per segment, not once per row.
        EXPECT_EQ(1, listener.GetCounterRequests());

        // The NULL row calls nothing; -1 is a length like any other.
        ASSERT_EQ(3u, m_record.calls.size());
        EXPECT_EQ(4, m_record.calls[0].sourceLength);
        EXPECT_EQ(-1, m_record.calls[1].sourceLength);
        EXPECT_EQ(4, m_record.calls[2].sourceLength);
        for (const Call& call : m_record.calls)
        {
            // Each call starts from the full target length, not from what the row before reported.
            EXPECT_EQ(TARGET_LENGTH, call.lengthOnEntry);
        }
        // The target moves on for the NULL row too.
        EXPECT_EQ(&m_targets[0], m_record.calls[0].target);
        // This is the third row: 2 rows of 8 bytes are 16 bytes, or 4 ints, from the start.
        EXPECT_EQ(&m_targets[4], m_record.calls[1].target);
        EXPECT_EQ(&m_targets[6], m_record.calls[2].target);

        // 100 + 4 = 104 and 100 - 1 = 99. The fifth slot lies past the segment and keeps its FILL.
        EXPECT_EQ((std::vector<int32_t>{104, COLUMN_SEGMENT_NULL_LENGTH, 99, 104, FILL}),
                  std::vector<int32_t>(m_slots.begin(), m_slots.begin() + 5));
        EXPECT_EQ(10, m_targets[0]);
        EXPECT_EQ(FILL, m_targets[2]); // the NULL row's buffer is left alone
        EXPECT_EQ(30, m_targets[4]);
        EXPECT_EQ(40, m_targets[6]);
        EXPECT_EQ(FILL, m_targets[8]);
    }
}

TEST_F(SqlToCBulkConverterTest, OutcomesReachTheListenerUnderTheirRow)
{
    RecordingBulkConversionListener listener(7);
    // The rows are numbered 7 to 10: length 3 posts a truncation under row 7 and length 5 a range
    // error under row 10.
    EXPECT_EQ(4, Run(Strided({3, 4, COLUMN_SEGMENT_NULL_LENGTH, 5}), listener));
    EXPECT_EQ("trunc", listener.OutcomesOf(7));
    EXPECT_EQ("range:large", listener.OutcomesOf(10));
    EXPECT_EQ(2u, listener.GetOutcomes().size());
    // A problem does not stop the loop: every row has its slot.
    EXPECT_EQ(103, m_slots[0]);
    EXPECT_EQ(105, m_slots[3]);

    // A second segment goes on from where the counter stands.
    EXPECT_EQ(1, Run(PointerArray({5}), listener));
    EXPECT_EQ("range:large", listener.OutcomesOf(11));
    // The counter was at 11 after the first segment, and the one row here takes it to 12.
    EXPECT_EQ(12u, listener.GetRow());
}

TEST_F(SqlToCBulkConverterTest, EmptySegmentsTouchNothing)
{
    RecordingBulkConversionListener listener(3);
    // Only the common fields: an empty segment need carry nothing more.
    const AbstractColumnSegment kEmpty[] = {{COLUMN_SEGMENT_STRIDED, 0}, {COLUMN_SEGMENT_POINTER_ARRAY, 0}};
    for (const AbstractColumnSegment& segment : kEmpty)
    {
        // A null target and null slots are accepted here, because there is no row to write for.
        EXPECT_EQ(0, m_converter.Convert(segment, nullptr, TARGET_LENGTH, 8, nullptr, 4, listener));
    }
    EXPECT_EQ(3u, listener.GetRow());
    // Each of the two segments still asks for the counter once, though neither moves it.
    EXPECT_EQ(2, listener.GetCounterRequests());
    EXPECT_TRUE(m_record.calls.empty());
}

TEST_F(SqlToCBulkConverterTest, NullTargetGivesLengthsOnly)
{
    RecordingBulkConversionListener listener;
    EXPECT_EQ(3, Run(Strided({4, COLUMN_SEGMENT_NULL_LENGTH, 6}), listener, true));
    ASSERT_EQ(2u, m_record.calls.size());
    EXPECT_EQ(nullptr, m_record.calls[0].target);
    // This call is for the third row: the stride must not be added to a null target, or the
    // functor would see an address of 16.
    EXPECT_EQ(nullptr, m_record.calls[1].target);
    EXPECT_EQ(104, m_slots[0]);
    EXPECT_EQ(COLUMN_SEGMENT_NULL_LENGTH, m_slots[1]);
    EXPECT_EQ(106, m_slots[2]);
}

TEST_F(SqlToCBulkConverterTest, SlotsFollowTheirStrideAndKeepTheTargetLengthWhenUntouched)
{
    // The functor leaves the length alone, so each slot shows what the converter put there before
    // the call.
    m_record.leaveLength = true;
    RecordingBulkConversionListener listener;
    // With a slot stride of 8 bytes every second int belongs to no row and must keep its FILL.
    EXPECT_EQ(3, Run(PointerArray({4, COLUMN_SEGMENT_NULL_LENGTH, 4}), listener, false, 8));
    EXPECT_EQ(
        (std::vector<int32_t>{TARGET_LENGTH, FILL, COLUMN_SEGMENT_NULL_LENGTH, FILL, TARGET_LENGTH, FILL}),
        std::vector<int32_t>(m_slots.begin(), m_slots.begin() + 6));
}

TEST_F(SqlToCBulkConverterTest, AFunctorThatThrowsLeavesTheRowsBeforeItConverted)
{
    m_record.throwAtCall = 3;
    RecordingBulkConversionListener listener(5);
    EXPECT_THROW(Run(Strided({4, 4, 4, 4}), listener), std::runtime_error);
    // The counter stands at the row that threw, 5 + 2 = 7, and not past it.
    EXPECT_EQ(7u, listener.GetRow());
    EXPECT_EQ(104, m_slots[0]);
    EXPECT_EQ(104, m_slots[1]);
    // The slot of the throwing row already holds the target length, which is stored before the
    // functor is called. The slot of the fourth row is never reached.
    EXPECT_EQ(TARGET_LENGTH, m_slots[2]);
    EXPECT_EQ(FILL, m_slots[3]);
}

TEST_F(SqlToCBulkConverterTest, InvalidKindsAreRefusedBeforeAnythingIsTouched)
{
    // None of these is a known layout. 0x7FFF is the last kind refused as an invalid argument;
    // from 0x8000 on the custom hook answers.
    const uint32_t kKinds[] = {0, 3, 0x7FFF};
    for (uint32_t kind : kKinds)
    {
        SCOPED_TRACE(kind);
        StridedColumnSegment segment = Strided({4});
        segment.kind = kind;
        RecordingBulkConversionListener listener(2);
        try
        {
            Run(segment, listener);
            // Reached when Convert returns normally, which would otherwise let the test pass
            // without a check.
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidArgumentException& e)
        {
            EXPECT_EQ(3, e.GetComponentId());
            EXPECT_EQ("InvalidArgument", e.GetMessageKeyOrText().GetAsUTF8());
            // The size is asserted before the parameters are indexed.
            ASSERT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ(SQL_TO_C_BULK_CONVERTER_SOURCE, e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_NE(0, std::stoi(e.GetMessageParams()[1].GetAsUTF8()));
        }
        EXPECT_EQ(2u, listener.GetRow());
        // Zero requests show that the refusal comes before the listener is asked for its counter.
        EXPECT_EQ(0, listener.GetCounterRequests());
        EXPECT_EQ(FILL, m_slots[0]);
        EXPECT_TRUE(m_record.calls.empty());
    }
}

TEST_F(SqlToCBulkConverterTest, CustomKindsAreRefusedByTheCustomHook)
{
    // The two ends of the custom range: the first kind after 0x7FFF and the largest 32-bit value.
    const uint32_t kKinds[] = {0x8000, 0xFFFFFFFF};
    for (uint32_t kind : kKinds)
    {
        SCOPED_TRACE(kind);
        // A producer's own layout extends the common fields as it likes.
        StridedColumnSegment segment = {};
        segment.kind = kind;
        segment.rowCount = 4;
        RecordingBulkConversionListener listener(2);
        try
        {
            // The slots are null for 4 rows, which would be an invalid argument for the built-in
            // layouts. The different exception shows that the kind is looked at first.
            m_converter.Convert(segment, nullptr, 0, 0, nullptr, 0, listener);
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidOperationException& e)
        {
            EXPECT_EQ(3, e.GetComponentId());
            EXPECT_EQ("InvalidOperation", e.GetMessageKeyOrText().GetAsUTF8());
            ASSERT_EQ(3u, e.GetMessageParams().size());
            EXPECT_EQ("SqlToCBulkConverter::ConvertCustom", e.GetMessageParams()[0].GetAsUTF8());
            EXPECT_EQ(SQL_TO_C_BULK_CONVERTER_SOURCE, e.GetMessageParams()[1].GetAsUTF8());
        }
        EXPECT_EQ(2u, listener.GetRow());
        EXPECT_EQ(0, listener.GetCounterRequests());
        EXPECT_TRUE(m_record.calls.empty());
    }
}

// A missing slot array or source would be written or read for every row: refused up front.
TEST_F(SqlToCBulkConverterTest, MissingSlotsOrSourcesAreRefused)
{
    RecordingBulkConversionListener listener;
    const StridedColumnSegment strided = Strided({4, 4});
    // The segment is complete here and just the slot array is missing. The later calls take the
    // slots from Run and leave out one source pointer at a time.
    EXPECT_THROW(m_converter.Convert(strided, m_targets.data(), 8, 8, nullptr, 4, listener),
                 InvalidArgumentException);
    StridedColumnSegment noLengths = strided;
    noLengths.valueLengths = nullptr;
    EXPECT_THROW(Run(noLengths, listener), InvalidArgumentException);
    StridedColumnSegment noValues = strided;
    noValues.values = nullptr;
    EXPECT_THROW(Run(noValues, listener), InvalidArgumentException);
    PointerArrayColumnSegment noEntries = PointerArray({4});
    noEntries.entries = nullptr;
    EXPECT_THROW(Run(noEntries, listener), InvalidArgumentException);
    EXPECT_TRUE(m_record.calls.empty());
    EXPECT_EQ(FILL, m_slots[0]);
    EXPECT_EQ(0u, listener.GetRow());
    // Neither the counter nor a slot was touched by any of the four calls.
    EXPECT_EQ(0, listener.GetCounterRequests());
}

} // namespace
