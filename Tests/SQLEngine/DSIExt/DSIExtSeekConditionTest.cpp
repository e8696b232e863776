/*
 * Checks the description of an index seek: values compared for equality on the leading key
 * columns, optionally followed by one condition on a later column. The seek tests build a
 * two-column TestUseableIndex, switch on the seeks it takes and hand it to a DSIExtSeekCondition,
 * which refuses a shape when it is constructed. The last three tests exercise the column
 * conditions on their own. Refusals are caught by CatchError and mostly compared through
 * ExpectRefused. Key values travel as pointer and length, so tests overwrite the caller's buffer
 * afterwards to tell an attached value from a copied one.
 */
#include "IndexTestSupport.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnPrefixCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/DSIExt/DSIExtSeekCondition.h"
#include "SQLEngine/DSIExt/DSIExtSimpleColumnCondition.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Without in_operation only the error key is compared; with it, the first error parameter must
// also name the refusing operation.
void ExpectRefused(const CaughtError& in_caught, const char* in_key, const char* in_operation = nullptr)
{
    EXPECT_TRUE(in_caught.m_thrown);
    EXPECT_EQ(in_key, in_caught.m_key);
    if (nullptr != in_operation)
    {
        // Keeps m_params[0] from being read on an empty list. A fatal assertion leaves only this
        // helper, so the calling test carries on.
        ASSERT_FALSE(in_caught.m_params.empty());
        EXPECT_EQ(in_operation, in_caught.m_params[0]);
    }
}

// A new condition bounded below and open above, with no minimum value set yet; the caller owns it.
AutoPtr<DSIExtColumnCondition> Range(const SqlTypeMetadata& in_type)
{
    return AutoPtr<DSIExtColumnCondition>(
        new DSIExtColumnRangeCondition(in_type, DSIEXT_ENDPOINT_INCLUSIVE, DSIEXT_ENDPOINT_UNBOUNDED));
}

struct ShapeCase
{
    const char* m_name;
    bool m_partialSeeks;
    // Registers a range on column number 1, counted from zero, as a condition the index takes.
    bool m_rangeOnSecond;
    // Values for the leading columns; a range, when present, counts as one more column.
    uint16_t m_equalityCount;
    bool m_withRange;
    bool m_accepted;
};

// With two index columns, one equality value plus a range covers 1 + 1 = 2 and is accepted if the
// index takes that range, while two plus a range needs 3 and is refused. Without partial seeks,
// one value out of two is too few.
const ShapeCase kShapeCases[] = {
    {"full key required, one column", false, false, 1, false, false},
    {"full key required, two columns", false, false, 2, false, true},
    {"three columns on a two-column index", false, true, 2, true, false},
    {"partial with a range the index takes", true, true, 1, true, true},
    {"partial with a range the index refuses", true, false, 1, true, false},
    {"nothing at all", true, true, 0, false, false},
    {"only a range", true, false, 0, true, false},
};

TEST(DSIExtSeekConditionTest, ShapesTheIndexCannotServeAreRefused)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({4, 4});
    for (const ShapeCase& c : kShapeCases)
    {
        SCOPED_TRACE(c.m_name);
        // Built anew for each row, so a range registered for one row cannot carry over to the
        // next.
        TestUseableIndex index(*columns, 2);
        index.m_partialSeeks = c.m_partialSeeks;
        if (c.m_rangeOnSecond)
        {
            index.m_conditions.insert(std::make_pair(static_cast<int>(DSIEXT_COLUMN_RANGE), uint16_t(1)));
        }
        CaughtError caught = CatchError(
            [&]
            {
                // The first column's type serves for the range in each row because both columns
                // are created alike. An empty pointer means no last condition.
                DSIExtSeekCondition condition(index, c.m_equalityCount,
                                              c.m_withRange
                                                  ? Range(*columns->GetColumn(uint16_t(0))->GetMetadata())
                                                  : AutoPtr<DSIExtColumnCondition>());
            });
        EXPECT_EQ(!c.m_accepted, caught.m_thrown);
        if (caught.m_thrown)
        {
            EXPECT_EQ("InvalidArgument", caught.m_key);
        }
    }
}

TEST(DSIExtSeekConditionTest, SegmentsAttachOrCopyAsAsked)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({12, 4});
    TestUseableIndex index(*columns, 2);
    DSIExtSeekCondition condition(index, 2, AutoPtr<DSIExtColumnCondition>());
    // A segment exists for each equality value from the start, but stays null until it is set.
    EXPECT_TRUE(condition.GetEqualitySegments()[0].IsNull());
    // Two equality values have positions 0 and 1, so 2 is the first position out of range.
    ExpectRefused(CatchError([&] { condition.SetSegment(2, DSIExtKeySegment("a", 1), false); }),
                  "InvalidOperation", "SetSegment");

    char text[] = "hello";
    // With false the segment keeps the caller's pointer, so the buffer must outlive its use; with
    // true the bytes are copied.
    condition.SetSegment(0, DSIExtKeySegment(text, 5), false);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(text), condition.GetEqualitySegments()[0].m_data);
    condition.SetSegment(0, DSIExtKeySegment(text, 5), true);
    EXPECT_NE(reinterpret_cast<const uint8_t*>(text), condition.GetEqualitySegments()[0].m_data);
    // The buffer now reads "jello"; the copied segment must still read "hello".
    text[0] = 'j';
    EXPECT_EQ(0, std::memcmp("hello", condition.GetEqualitySegments()[0].m_data, 5));
    const int number = 17;
    condition.SetSegment(1, DSIExtKeySegment(&number, sizeof(number)), false);
    EXPECT_EQ(sizeof(int), condition.GetEqualitySegments()[1].m_length);
}

TEST(DSIExtSeekConditionTest, CloneOwnsCopiesOfAttachedValues)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({12, 12});
    TestUseableIndex index(*columns, 2);
    // Partial seeks and a range on column 1 are both set so that one equality value plus a range
    // is an accepted shape.
    index.m_partialSeeks = true;
    index.m_conditions.insert(std::make_pair(static_cast<int>(DSIEXT_COLUMN_RANGE), uint16_t(1)));
    DSIExtSeekCondition condition(index, 1, Range(*columns->GetColumn(uint16_t(1))->GetMetadata()));
    char text[] = "abc";
    char bound[] = "m";
    condition.SetSegment(0, DSIExtKeySegment(text, 3), false);
    condition.GetLastColumnCondition().GetAsColumnRange()->SetMinimumSegment(DSIExtKeySegment(bound, 1),
                                                                             false);
    AutoPtr<DSIExtSeekCondition> clone = condition.Clone();
    // Both values were attached, so the original now sees "zbc" and "z", while the clone must keep
    // "abc" and "m" in memory of its own.
    text[0] = 'z';
    bound[0] = 'z';
    EXPECT_EQ(0, std::memcmp("abc", clone->GetEqualitySegments()[0].m_data, 3));
    EXPECT_EQ('m', clone->GetLastColumnCondition().GetAsColumnRange()->GetMinimumSegment().m_data[0]);
    EXPECT_EQ('z', condition.GetEqualitySegments()[0].m_data[0]);
}

TEST(DSIExtSeekConditionTest, LastConditionIsTakenAndPutBackOnce)
{
    AutoPtr<DSIResultSetColumns> columns = MakeColumns({4, 4});
    TestUseableIndex index(*columns, 2);
    index.m_partialSeeks = true;
    index.m_conditions.insert(std::make_pair(static_cast<int>(DSIEXT_COLUMN_RANGE), uint16_t(1)));
    DSIExtSeekCondition condition(index, 1, Range(*columns->GetColumn(uint16_t(1))->GetMetadata()));
    // Ownership moves to the caller and the place is left empty; taking or reading it again throws
    // instead of giving a null.
    AutoPtr<DSIExtColumnCondition> taken = condition.TakeLastColumnCondition();
    EXPECT_FALSE(condition.HasLastColumnCondition());
    ExpectRefused(CatchError([&] { condition.TakeLastColumnCondition(); }), "InvalidOperation",
                  "TakeLastColumnCondition");
    ExpectRefused(CatchError([&] { condition.GetLastColumnCondition(); }), "InvalidOperation",
                  "GetLastColumnCondition");
    // Null is refused even while the place is empty, so it cannot be used to say "no condition".
    ExpectRefused(CatchError([&] { condition.SetLastColumnCondition(AutoPtr<DSIExtColumnCondition>()); }),
                  "InvalidArgument");
    condition.SetLastColumnCondition(
        AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(DSIEXT_COLUMN_NOT_NULL)));
    EXPECT_EQ(DSIEXT_COLUMN_NOT_NULL, condition.GetLastColumnCondition().GetConditionType());
    // The place is occupied again, and setting does not replace: the present condition has to be
    // taken out first.
    ExpectRefused(CatchError([&] { condition.SetLastColumnCondition(std::move(taken)); }), "InvalidOperation",
                  "SetLastColumnCondition");
}

TEST(DSIExtSeekConditionTest, RangeEndsNeverBothUnbounded)
{
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(4);
    DSIExtColumnRangeCondition range(*type, DSIEXT_ENDPOINT_INCLUSIVE, DSIEXT_ENDPOINT_UNBOUNDED);
    // A bounded end without a value reads as a null segment, whereas an unbounded end throws on
    // both reading and setting.
    EXPECT_TRUE(range.GetMinimumSegment().IsNull());
    ExpectRefused(CatchError([&] { range.GetMaximumSegment(); }), "InvalidOperation", "GetMaximumSegment");
    ExpectRefused(CatchError([&] { range.SetMaximumSegment(DSIExtKeySegment(), false); }), "InvalidOperation",
                  "SetMaximumSegment");
    // Repeating unbounded for the maximum is allowed because the minimum still bounds the range;
    // only losing both ends is refused.
    range.SetMaximumType(DSIEXT_ENDPOINT_UNBOUNDED);
    ExpectRefused(CatchError([&] { range.SetMinimumType(DSIEXT_ENDPOINT_UNBOUNDED); }), "InvalidArgument");
    // The refused change leaves the earlier type in place.
    EXPECT_EQ(DSIEXT_ENDPOINT_INCLUSIVE, range.GetMinimumType());
    ExpectRefused(CatchError(
                      [&] {
                          DSIExtColumnRangeCondition both(*type, DSIEXT_ENDPOINT_UNBOUNDED,
                                                          DSIEXT_ENDPOINT_UNBOUNDED);
                      }),
                  "InvalidArgument");

    // An end made bounded later gets its buffer when it is first set.
    range.SetMaximumType(DSIEXT_ENDPOINT_EXCLUSIVE);
    EXPECT_TRUE(range.GetMaximumSegment().IsNull());
    const int high = 9;
    range.SetMaximumSegment(DSIExtKeySegment(&high, sizeof(high)), false);
    int read = 0;
    // Copying the bytes reads the integer without assuming how m_data is aligned.
    std::memcpy(&read, range.GetMaximumSegment().m_data, sizeof(read));
    EXPECT_EQ(9, read);
    EXPECT_EQ(range.GetAsColumnRange(), &range);
}

TEST(DSIExtSeekConditionTest, InSetRefusesNoValuesAndStopsAtANull)
{
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(12);
    DSIExtColumnInSetCondition inSet(*type);
    ExpectRefused(CatchError([&] { inSet.SetKeyData({}, false); }), "InvalidArgument");
    ExpectRefused(CatchError(
                      [&] {
                          inSet.SetKeyData(
                              {DSIExtKeySegment("a", 1), DSIExtKeySegment(), DSIExtKeySegment("c", 1)},
                              false);
                      }),
                  "InvalidArgument");
    // The refused call still keeps the values ahead of the null: "a" stays, the null and "c" do
    // not. A caller that catches the error must not expect the earlier contents.
    ASSERT_EQ(1u, inSet.GetKeyData().size());
    EXPECT_EQ('a', inSet.GetKeyData()[0].m_data[0]);

    char first[] = "x";
    char second[] = "yy";
    // A new call replaces the list, so the "a" left from before is gone and the clone below holds
    // two values, not three.
    inSet.SetKeyData({DSIExtKeySegment(first, 1), DSIExtKeySegment(second, 2)}, false);
    AutoPtr<DSIExtColumnCondition> clone = inSet.Clone();
    first[0] = 'q';
    const std::vector<DSIExtKeySegment>& cloned = clone->GetAsColumnInSet()->GetKeyData();
    ASSERT_EQ(2u, cloned.size());
    EXPECT_EQ('x', cloned[0].m_data[0]);
    EXPECT_EQ(2u, cloned[1].m_length);
    // The original is still attached to the changed buffer, which shows that the clone's "x" is a
    // copy.
    EXPECT_EQ('q', inSet.GetKeyData()[0].m_data[0]);
}

TEST(DSIExtSeekConditionTest, KindsAnswerOnlyTheirOwnCast)
{
    DSIExtColumnPrefixCondition prefix(varav_wstring(L"ab"));
    // A cast to another kind throws rather than returning null, so callers check the condition
    // type first or handle the error.
    ExpectRefused(CatchError([&] { prefix.GetAsColumnRange(); }), "InvalidOperation", "GetAsColumnRange");
    ExpectRefused(CatchError([&] { prefix.GetAsColumnInSet(); }), "InvalidOperation", "GetAsColumnInSet");
    EXPECT_EQ(&prefix, prefix.GetAsColumnPrefix());
    // The temporary clone lives until the end of the full expression, long enough for its prefix
    // to be read.
    EXPECT_EQ("ab", prefix.Clone()->GetAsColumnPrefix()->GetPrefix().GetAsUTF8());
    ExpectRefused(CatchError([&] { DSIExtColumnPrefixCondition empty(varav_wstring(L"")); }),
                  "InvalidArgument");

    DSIExtSimpleColumnCondition notNull(DSIEXT_COLUMN_NOT_NULL);
    EXPECT_EQ(DSIEXT_COLUMN_NOT_NULL, notNull.Clone()->GetConditionType());
    ExpectRefused(CatchError([&] { notNull.GetAsColumnPrefix(); }), "InvalidOperation", "GetAsColumnPrefix");
    // The constructor rejects the invalid kind, so no such condition comes into being.
    ExpectRefused(CatchError([&] { DSIExtSimpleColumnCondition bad(DSIEXT_COLUMN_INVALID); }),
                  "InvalidArgument");
}

} // namespace
