// Bulk conversions of SQL integers into C integers over every segment layout: dense segments
// take the block path, the others the row loop, and both must write what the pair's functor
// writes one row at a time (NULL rows left alone, out-of-range rows posted under their row).
#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

#include "Common/RecordingBulkConversionListener.h"
#include "Common/RecordingConversionListener.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Varav::Support;
using Varav::Tests::RecordingBulkConversionListener;
using Varav::Tests::RecordingConversionListener;

namespace
{

// Each value other than DENSE and POINTER_ARRAY changes one thing about the dense layout, so a
// failure points at the stride or the overlap that caused it.
enum Layout
{
    DENSE,             // values, lengths, targets and slots back to back
    WIDE_VALUES,       // values further apart than their size
    WIDE_TARGETS,      // targets further apart than their size
    WIDE_SLOTS,        // length slots further apart than 4 bytes
    SPREAD_LENGTHS,    // source lengths further apart than 4 bytes
    TARGETS_ON_VALUES, // the targets are the values themselves (converted in place)
    POINTER_ARRAY      // one pointer and length per row
};

struct Case
{
    const char* name;
    Layout layout;
    uint32_t rows;
    // Counts from row 0, so the first row is NULL whenever this isn't 0: with 3, rows 0, 3, 6 and
    // so on.
    uint32_t nullEvery; // every nth row is NULL, 0 for none
};

// Row counts on both sides of the 16-row blocks, NULL rows inside and across blocks.
const Case kCases[] = {
    {"one dense row", DENSE, 1, 0},
    {"a dense block less one", DENSE, 15, 0},
    {"a dense block", DENSE, 16, 0},
    {"dense blocks and a tail", DENSE, 37, 0},
    {"dense with every row NULL", DENSE, 20, 1},
    {"dense with every third row NULL", DENSE, 50, 3},
    {"dense with one NULL in each block", DENSE, 64, 16},
    {"values apart", WIDE_VALUES, 37, 4},
    {"targets apart", WIDE_TARGETS, 37, 4},
    {"slots apart", WIDE_SLOTS, 37, 4},
    {"source lengths apart", SPREAD_LENGTHS, 37, 4},
    {"in place", TARGETS_ON_VALUES, 37, 5},
    {"pointer array", POINTER_ARRAY, 37, 4},
};

const unsigned char FILL = 0xA5;
// Not the width of any integer here (1, 2, 4 or 8), so a slot that merely kept the incoming length
// can be told from one that got a size.
const int32_t TARGET_LENGTH = 99;
// Not 0, so a problem posted under the index within the segment would land on the wrong row
// number.
const uint32_t FIRST_ROW = 7;

// Values across the source type's range, its ends included.
template <typename in_Source> in_Source ValueOf(uint32_t in_row)
{
    // Rows 0 and 1 give the two ends of the range, so segments of two rows or more hold a value
    // that a narrowing pair must refuse.
    switch (in_row % 5)
    {
    case 0:
        return std::numeric_limits<in_Source>::min();
    case 1:
        return std::numeric_limits<in_Source>::max();
    case 2:
        // Row 2 gives 74. For a one-byte type larger products are cut: row 7 gives 259, which is 3
        // as a uint8_t.
        return static_cast<in_Source>(in_row * 37);
    case 3:
        // The row is widened to a signed type first: 0 - 3 in uint32_t would be 4294967293, and a
        // 64-bit source would get that instead of -3. An unsigned source wraps to a value near its
        // maximum.
        return static_cast<in_Source>(0 - static_cast<int64_t>(in_row));
    default:
        return 0;
    }
}

// Runs one pair of types over all cases. The functor, called one row at a time, supplies the
// expected bytes, slots and outcomes, and a single bulk call must reproduce them. The two C++
// types must be the storage types of the two ZOVTypes, because they set the sizes and strides.
template <ZOVType in_sql, ZOVType in_c, typename in_Source, typename in_Target> void CheckPair()
{
    typedef SqlToCFunctor<in_sql, in_c> Functor;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The gap of 3 bytes also takes values off their alignment: 4-byte values lie 7 bytes
        // apart.
        const size_t valueGap = (WIDE_VALUES == c.layout) ? 3 : 0;
        const size_t valueStride = sizeof(in_Source) + valueGap;
        const size_t targetStride = sizeof(in_Target) + ((WIDE_TARGETS == c.layout) ? 5 : 0);
        const size_t lengthStride = (SPREAD_LENGTHS == c.layout) ? 12 : 4;
        const size_t slotStride = (WIDE_SLOTS == c.layout) ? 8 : 4;
        const bool inPlace = (TARGETS_ON_VALUES == c.layout);
        // Converting in place needs equal widths. With a wider target, writing one row would run
        // over the next row's source.
        if (inPlace && (sizeof(in_Source) != sizeof(in_Target)))
        {
            continue;
        }

        std::vector<unsigned char> values(c.rows * valueStride + 1, 0x3C);
        std::vector<unsigned char> lengths(c.rows * lengthStride + 1, 0x3C);
        std::vector<ColumnSegmentEntry> entries(c.rows);
        std::vector<in_Source> sources(c.rows);
        std::vector<bool> isNull(c.rows);
        for (uint32_t row = 0; row < c.rows; ++row)
        {
            sources[row] = ValueOf<in_Source>(row);
            // With 16 this marks rows 0, 16, 32 and 48, the first of each 16-row block.
            isNull[row] = (0 != c.nullEvery) && (0 == row % c.nullEvery);
            const int32_t length =
                isNull[row] ? COLUMN_SEGMENT_NULL_LENGTH : static_cast<int32_t>(sizeof(in_Source));
            // Copied bytewise because the strides can leave a value or length at an unaligned
            // address.
            std::memcpy(&values[row * valueStride], &sources[row], sizeof(in_Source));
            std::memcpy(&lengths[row * lengthStride], &length, sizeof(length));
            // Filled for every layout, but read just in the POINTER_ARRAY case.
            entries[row] = ColumnSegmentEntry{&values[row * valueStride], length};
        }

        // What the functor writes one row at a time.
        std::vector<unsigned char> expectedTargets(c.rows * targetStride + 1, FILL);
        std::vector<int32_t> expectedSlots(c.rows);
        std::vector<std::string> expectedOutcomes(c.rows);
        for (uint32_t row = 0; row < c.rows; ++row)
        {
            if (isNull[row])
            {
                expectedSlots[row] = COLUMN_SEGMENT_NULL_LENGTH;
                // The target of a NULL row is not written, so in place it still holds the source
                // value, and elsewhere the FILL.
                if (inPlace)
                {
                    std::memcpy(&expectedTargets[row * targetStride], &sources[row], sizeof(in_Source));
                }
                continue;
            }
            Functor single{};
            RecordingConversionListener listener;
            int32_t length = TARGET_LENGTH;
            // Puts the source into the expected target first, as in a real in-place run: if the
            // functor refuses the value and writes nothing, those bytes remain.
            if (inPlace)
            {
                std::memcpy(&expectedTargets[row * targetStride], &sources[row], sizeof(in_Source));
            }
            single(&sources[row], sizeof(in_Source), &expectedTargets[row * targetStride], length, listener);
            expectedSlots[row] = length;
            expectedOutcomes[row] = listener.Outcomes();
        }

        // The one byte past the last row is a guard, checked at the end.
        std::vector<unsigned char> targets(c.rows * targetStride + 1, FILL);
        std::vector<unsigned char> slots(c.rows * slotStride + 1, FILL);
        // In place the bulk call reads and writes the same bytes. This layout has no gaps and
        // equal widths, so both strides agree.
        unsigned char* const targetBase = inPlace ? values.data() : targets.data();
        unsigned char* const slotBase = slots.data();
        StridedColumnSegment strided = {};
        strided.kind = COLUMN_SEGMENT_STRIDED;
        strided.rowCount = c.rows;
        strided.values = values.data();
        strided.valueStride = static_cast<int32_t>(valueStride);
        strided.valueLengths = reinterpret_cast<const int32_t*>(lengths.data());
        strided.valueLengthStride = static_cast<int32_t>(lengthStride);
        PointerArrayColumnSegment pointers = {};
        pointers.kind = COLUMN_SEGMENT_POINTER_ARRAY;
        pointers.rowCount = c.rows;
        pointers.entries = entries.data();

        SqlToCBulkConverter<Functor> bulk{Functor{}};
        RecordingBulkConversionListener listener(FIRST_ROW);
        // The cast to the common base gives both branches of the conditional one type. The kind
        // field then tells the converter which layout it has.
        const int32_t converted = bulk.Convert(
            (POINTER_ARRAY == c.layout) ? static_cast<const AbstractColumnSegment&>(pointers) : strided,
            targetBase, TARGET_LENGTH, static_cast<int32_t>(targetStride),
            reinterpret_cast<int32_t*>(slotBase), static_cast<int32_t>(slotStride), listener);

        // The result counts all rows, the NULL ones and those with a refused value included.
        EXPECT_EQ(static_cast<int32_t>(c.rows), converted);
        // Holds for silent pairs too: even where the rows are not counted one by one, the counter
        // must end past the last row.
        EXPECT_EQ(FIRST_ROW + c.rows, listener.GetRow());
        for (uint32_t row = 0; row < c.rows; ++row)
        {
            SCOPED_TRACE(row);
            int32_t slot;
            std::memcpy(&slot, slotBase + row * slotStride, sizeof(slot));
            EXPECT_EQ(expectedSlots[row], slot);
            // Compares the target's width only; the gaps are checked separately below.
            EXPECT_EQ(0, std::memcmp(&expectedTargets[row * targetStride],
                                     inPlace ? &values[row * valueStride] : &targets[row * targetStride],
                                     sizeof(in_Target)));
            // NULL rows and rows that fit expect an empty text, so a problem posted under a
            // neighbouring row fails as well.
            EXPECT_EQ(expectedOutcomes[row], listener.OutcomesOf(FIRST_ROW + row));
        }
        if (!inPlace)
        {
            // Nothing is written between or past the targets.
            for (size_t i = 0; i < targets.size(); ++i)
            {
                // The second condition is for the guard byte: its index is a multiple of the
                // stride, so the remainder is 0 and the first condition would miss it.
                if ((i % targetStride) >= sizeof(in_Target) || (i >= c.rows * targetStride))
                {
                    EXPECT_EQ(FILL, targets[i]) << "byte " << i;
                }
            }
        }
    }
}

// Source and target have the same width and signedness, so every value fits and the in-place case
// runs for each pair.
TEST(SqlToCBulkIntegerCopyTest, CopiesOfOneWidthMatchOneRowAtATime)
{
    CheckPair<ZOV_SQL_STINYINT, ZOV_C_STINYINT, int8_t, int8_t>();
    CheckPair<ZOV_SQL_SSMALLINT, ZOV_C_SSHORT, int16_t, int16_t>();
    CheckPair<ZOV_SQL_USMALLINT, ZOV_C_USHORT, uint16_t, uint16_t>();
    CheckPair<ZOV_SQL_SINTEGER, ZOV_C_SLONG, int32_t, int32_t>();
    CheckPair<ZOV_SQL_SINTEGER, ZOV_C_LONG, int32_t, int32_t>();
    CheckPair<ZOV_SQL_UINTEGER, ZOV_C_ULONG, uint32_t, uint32_t>();
    CheckPair<ZOV_SQL_SBIGINT, ZOV_C_SBIGINT, int64_t, int64_t>();
    CheckPair<ZOV_SQL_UBIGINT, ZOV_C_UBIGINT, uint64_t, uint64_t>();
}

// INTEGER to ULONG and UBIGINT to SBIGINT keep the width but change the sign, so they run in place
// as well and still refuse some values, such as the largest uint64_t. The first two pairs widen
// and always fit.
TEST(SqlToCBulkIntegerCopyTest, WideningAndNarrowingPairsMatchOneRowAtATime)
{
    CheckPair<ZOV_SQL_SSMALLINT, ZOV_C_SLONG, int16_t, int32_t>();
    CheckPair<ZOV_SQL_UTINYINT, ZOV_C_SBIGINT, uint8_t, int64_t>();
    CheckPair<ZOV_SQL_SINTEGER, ZOV_C_SSHORT, int32_t, int16_t>();
    CheckPair<ZOV_SQL_SINTEGER, ZOV_C_ULONG, int32_t, uint32_t>();
    CheckPair<ZOV_SQL_UBIGINT, ZOV_C_SBIGINT, uint64_t, int64_t>();
}

// Only pairs whose target holds every source value skip the row counter; only copies of one
// width take the block path.
static_assert(IsSilent<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_SLONG>>(0), "a copy is silent");
static_assert(IsSilent<SqlToCFunctor<ZOV_SQL_SSMALLINT, ZOV_C_SBIGINT>>(0), "a widening is silent");
// The largest uint32_t, 4294967295, fits an int64_t, so the change of sign does no harm here.
static_assert(IsSilent<SqlToCFunctor<ZOV_SQL_UINTEGER, ZOV_C_SBIGINT>>(0), "a wider signed target is silent");
static_assert(!IsSilent<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_ULONG>>(0), "negative values do not fit");
static_assert(!IsSilent<SqlToCFunctor<ZOV_SQL_UINTEGER, ZOV_C_SLONG>>(0), "large values do not fit");
static_assert(!IsSilent<SqlToCFunctor<ZOV_SQL_SBIGINT, ZOV_C_SLONG>>(0), "a narrowing posts");
static_assert(!IsSilent<SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_CHAR>>(0), "text can be cut");
static_assert(IsSilentCopy<SqlToCFunctor<ZOV_SQL_SBIGINT, ZOV_C_SBIGINT>>(0), "one width");
// This pair is silent, but 2 bytes become 4, so a plain copy of the bytes would not do.
static_assert(!IsSilentCopy<SqlToCFunctor<ZOV_SQL_SSMALLINT, ZOV_C_SLONG>>(0), "two widths");

} // namespace
