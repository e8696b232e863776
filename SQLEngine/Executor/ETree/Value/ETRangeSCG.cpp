/*
 * Turns one or more value ranges on an index column, which follows the columns fixed by equality,
 * into seek conditions that are used one after another. UpdateLastColumnConditionData reads the
 * sources, drops the ranges that can match nothing, sorts and joins the rest and places the first
 * one. NextSeekCondition then places one more range per call until it returns false, so the update
 * has to come first. Two reusable condition objects, one for ranges and one for NOT NULL, move
 * back and forth between this object and the seek condition.
 */
#include "SQLEngine/Executor/ETree/Value/ETRangeSCG.h"

#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"

#include <algorithm>
#include <utility>

using namespace Varav::Support;

#define ETRANGESCG_SOURCE "ETree/Value/ETRangeSCG"

namespace Varav
{
namespace SQLEngine
{

// Runs while the arguments of the base constructor are evaluated, so a null index is refused
// before anything else uses it, and the equality sources are counted before the base can take them
// over. The count is also the position of the range column: after two equality columns it is
// columns[2].
AutoPtr<DSIExtColumnCondition> ETRangeSCG::CreateRangeCondition(const IUseableIndexMetadata* in_index,
                                                                uint16_t in_equalityCount,
                                                                DSIExtRangeEndpointType in_lowerType,
                                                                DSIExtRangeEndpointType in_upperType)
{
    if ((nullptr == in_index) || !in_index->SupportsColumnCondition(DSIEXT_COLUMN_RANGE, in_equalityCount))
    {
        SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
    }
    const std::vector<DSIExtIndexColumn*>& columns = in_index->GetIndexColumns();
    if ((in_equalityCount >= columns.size()) || (nullptr == columns[in_equalityCount]))
    {
        SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
    }
    return AutoPtr<DSIExtColumnCondition>(new DSIExtColumnRangeCondition(
        *columns[in_equalityCount]->GetMetadata(), in_lowerType, in_upperType));
}

// The form for a single range, where either end may be unbounded and then has no source. It
// creates no comparator, since one range is never compared with another.
ETRangeSCG::ETRangeSCG(const IUseableIndexMetadata* in_index,
                       AutoVector<ETSeekConditionDataSource>& io_equalitySources,
                       DSIExtRangeEndpointType in_lowerType,
                       AutoPtr<ETSeekConditionDataSource> in_lowerSource,
                       DSIExtRangeEndpointType in_upperType,
                       AutoPtr<ETSeekConditionDataSource> in_upperSource)
    : ETSeekConditionGenerator(in_index, io_equalitySources,
                               CreateRangeCondition(in_index,
                                                    static_cast<uint16_t>(io_equalitySources.size()),
                                                    in_lowerType, in_upperType)),
      m_lowerType(in_lowerType), m_upperType(in_upperType), m_nextRange(0)
{
    m_lowerSources.push_back(in_lowerSource.Detach());
    m_upperSources.push_back(in_upperSource.Detach());
    CheckEnds();
}

// The form for several ranges: the sources at the same position in both vectors make up one range.
// All ranges share the two endpoint types, and both ends must be bounded.
ETRangeSCG::ETRangeSCG(const IUseableIndexMetadata* in_index,
                       AutoVector<ETSeekConditionDataSource>& io_equalitySources,
                       DSIExtRangeEndpointType in_lowerType,
                       AutoVector<ETSeekConditionDataSource>& io_lowerSources,
                       DSIExtRangeEndpointType in_upperType,
                       AutoVector<ETSeekConditionDataSource>& io_upperSources,
                       DSIExtCustomBehaviorProvider* in_provider)
    : ETSeekConditionGenerator(in_index, io_equalitySources,
                               CreateRangeCondition(in_index,
                                                    static_cast<uint16_t>(io_equalitySources.size()),
                                                    in_lowerType, in_upperType)),
      m_lowerType(in_lowerType), m_upperType(in_upperType), m_nextRange(0)
{
    // The sources change owner here, before the checks, so the caller no longer holds them even
    // when a check throws.
    m_lowerSources.swap(io_lowerSources);
    m_upperSources.swap(io_upperSources);
    if (m_lowerSources.empty() || (m_lowerSources.size() != m_upperSources.size()) ||
        (DSIEXT_ENDPOINT_UNBOUNDED == m_lowerType) || (DSIEXT_ENDPOINT_UNBOUNDED == m_upperType))
    {
        SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
    }
    CheckEnds();
    // The ranges are ordered as the column's keys are.
    DSIExtIndexColumn& column = *in_index->GetIndexColumns()[GetEqualityCount()];
    DSI::DSIColumnMetadata* columnMetadata = column.GetColumnMetadata();
    if (nullptr == columnMetadata)
    {
        SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
    }
    m_comparator =
        ETIndexComparator::CreateCellComparator(*column.GetMetadata(), *columnMetadata, in_provider);
}

void ETRangeSCG::CheckEnds()
{
    // A source must be there exactly when its end is bounded. All pairs are checked before the
    // first one is added as a child.
    for (size_t i = 0; i < m_lowerSources.size(); ++i)
    {
        if (((DSIEXT_ENDPOINT_UNBOUNDED == m_lowerType) != (nullptr == m_lowerSources[i])) ||
            ((DSIEXT_ENDPOINT_UNBOUNDED == m_upperType) != (nullptr == m_upperSources[i])))
        {
            SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
        }
    }
    // Kept ready for PlaceRange, which needs it when neither end limits the column; it still
    // leaves out the NULL keys.
    m_simpleCondition =
        AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(DSIEXT_COLUMN_NOT_NULL));
    for (size_t i = 0; i < m_lowerSources.size(); ++i)
    {
        AddChild(m_lowerSources[i]);
        AddChild(m_upperSources[i]);
    }
}

ETRangeSCG::~ETRangeSCG() {}

// Reads one end of a range. False means that the range can match no row and is to be dropped; true
// with an absent bound means that this side sets no limit. The changed flag is only ever set here,
// so it gathers the changes of all sources.
bool ETRangeSCG::UpdateBound(bool in_isLower, DSIExtRangeEndpointType in_type,
                             ETSeekConditionDataSource* in_source, Bound& out_bound, bool& io_isChanged)
{
    out_bound.m_isPresent = false;
    out_bound.m_type = DSIEXT_ENDPOINT_UNBOUNDED;
    if (DSIEXT_ENDPOINT_UNBOUNDED == in_type)
    {
        return true;
    }
    ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
    if (in_source->UpdateData(status))
    {
        io_isChanged = true;
    }
    switch (status)
    {
    case ET_SCD_EXACT:
        // A comparison with NULL accepts no row.
        if (in_source->IsNullKey())
        {
            return false;
        }
        out_bound.m_type = in_type;
        break;
    case ET_SCD_BELOW_RANGE:
        // Every value of the column lies above the value, none below it.
        return in_isLower;
    // For a 16-bit integer column the value 100000 is above the range: c > 100000 matches nothing,
    // while c < 100000 leaves the upper side open.
    case ET_SCD_ABOVE_RANGE:
        return !in_isLower;
    // With an integer column and 2.5 rounded down to 2, c > 2.5 becomes c > 2 and c < 2.5 becomes
    // c <= 2, whichever endpoint type was asked for.
    case ET_SCD_ROUNDED_DOWN:
        // No value of the column lies between the key and the value: above the value means
        // above the key; below the value means at or below the key.
        out_bound.m_type = in_isLower ? DSIEXT_ENDPOINT_EXCLUSIVE : DSIEXT_ENDPOINT_INCLUSIVE;
        break;
    // The mirror case: with 2.5 rounded up to 3, c > 2.5 becomes c >= 3 and c < 2.5 becomes c < 3.
    case ET_SCD_ROUNDED_UP:
        out_bound.m_type = in_isLower ? DSIEXT_ENDPOINT_INCLUSIVE : DSIEXT_ENDPOINT_EXCLUSIVE;
        break;
    case ET_SCD_NOT_COMPARABLE:
        // NaN lies neither above nor below any value.
        return false;
    default:
        SETHROW_INVALID_OPR_IN("UpdateRangeData", ETRANGESCG_SOURCE);
    }
    out_bound.m_isPresent = true;
    out_bound.m_value = in_source->GetData();
    return true;
}

ETSeekConditionUpdate ETRangeSCG::UpdateLastColumnConditionData()
{
    bool isChanged = false;
    m_ranges.clear();
    m_nextRange = 0;
    for (size_t i = 0; i < m_lowerSources.size(); ++i)
    {
        Range range;
        // The upper source is not read when the lower end already rules the range out.
        if (UpdateBound(true, m_lowerType, m_lowerSources[i], range.m_lower, isChanged) &&
            UpdateBound(false, m_upperType, m_upperSources[i], range.m_upper, isChanged))
        {
            m_ranges.push_back(range);
        }
    }
    // The seek condition keeps its old content here, and NextSeekCondition returns false at once
    // because there is no range.
    if (m_ranges.empty())
    {
        return ET_SEEK_CONDITION_NO_MATCH;
    }
    SortAndJoinRanges();
    PlaceRange(m_ranges[0]);
    m_nextRange = 1;
    // Several ranges leave the index at the last one: every generation seeks from the first.
    return (isChanged || MaySeekSeveralConditions()) ? ET_SEEK_CONDITION_CHANGED
                                                     : ET_SEEK_CONDITION_UNCHANGED;
}

bool ETRangeSCG::NextSeekCondition()
{
    if (m_nextRange >= m_ranges.size())
    {
        return false;
    }
    PlaceRange(m_ranges[m_nextRange]);
    ++m_nextRange;
    return true;
}

// Orders two ends by key alone and ignores whether they are inclusive, so callers must look at the
// types when the result is 0. A present end counts as 0 against an absent one, and two absent
// lower ends are equal.
int32_t ETRangeSCG::CompareBounds(const Bound& in_left, bool in_isLeftLower, const Bound& in_right,
                                  bool in_isRightLower) const
{
    if (!in_left.m_isPresent || !in_right.m_isPresent)
    {
        // An absent lower end lies below everything, an absent upper end above.
        const int32_t left = in_left.m_isPresent ? 0 : (in_isLeftLower ? -1 : 1);
        const int32_t right = in_right.m_isPresent ? 0 : (in_isRightLower ? -1 : 1);
        return (left < right) ? -1 : ((left > right) ? 1 : 0);
    }
    return m_comparator->Compare(in_left.m_value.m_data, in_left.m_value.m_length, in_right.m_value.m_data,
                                 in_right.m_value.m_length);
}

// Sorts by lower end and then joins in one pass, so that overlapping ranges do not return a row
// twice: 1 to 5, 3 to 8 and 10 to 12 become 1 to 8 and 10 to 12.
void ETRangeSCG::SortAndJoinRanges()
{
    // This return also protects the single-range form, which has no comparator.
    if (m_ranges.size() < 2)
    {
        return;
    }
    std::sort(m_ranges.begin(), m_ranges.end(),
              [this](const Range& in_left, const Range& in_right)
              { return CompareBounds(in_left.m_lower, true, in_right.m_lower, true) < 0; });
    size_t kept = 0;
    for (size_t i = 1; i < m_ranges.size(); ++i)
    {
        Range& last = m_ranges[kept];
        const Range& next = m_ranges[i];
        // The next range starts inside the last one, or where it ends when both take that key.
        const int32_t gap = CompareBounds(next.m_lower, true, last.m_upper, false);
        // With equal keys, 1 to 5 and 5 to 9 are joined only when both include 5. If one of them
        // excludes it, they have no key in common and stay apart.
        const bool isOverlapping =
            (gap < 0) || ((0 == gap) && (DSIEXT_ENDPOINT_INCLUSIVE == next.m_lower.m_type) &&
                          (DSIEXT_ENDPOINT_INCLUSIVE == last.m_upper.m_type));
        if (!isOverlapping)
        {
            // Finished ranges are packed to the front. The write position never passes i, so no
            // range is overwritten before it has been read.
            m_ranges[++kept] = next;
            continue;
        }
        // The joined range takes the higher upper end, so 1 to 8 followed by 3 to 5 stays 1 to 8.
        // On equal keys an inclusive end wins over an exclusive one.
        const int32_t order = CompareBounds(next.m_upper, false, last.m_upper, false);
        if ((0 < order) || ((0 == order) && (DSIEXT_ENDPOINT_INCLUSIVE == next.m_upper.m_type)))
        {
            last.m_upper = next.m_upper;
        }
    }
    m_ranges.resize(kept + 1);
}

void ETRangeSCG::PlaceRange(const Range& in_range)
{
    DSIExtSeekCondition& seekCondition = GetSeekCondition();
    // The condition used last is taken back and sorted by its type into the member it belongs to.
    // The first call depends on this: the constructors gave the range condition to the base and
    // left m_rangeCondition empty.
    if (seekCondition.HasLastColumnCondition())
    {
        AutoPtr<DSIExtColumnCondition> held = seekCondition.TakeLastColumnCondition();
        if (DSIEXT_COLUMN_RANGE == held->GetConditionType())
        {
            m_rangeCondition = std::move(held);
        }
        else if (DSIEXT_COLUMN_NOT_NULL == held->GetConditionType())
        {
            m_simpleCondition = std::move(held);
        }
        else
        {
            SETHROW_INVALID_OPR_IN("UpdateRangeData", ETRANGESCG_SOURCE);
        }
    }
    const Bound& lower = in_range.m_lower;
    const Bound& upper = in_range.m_upper;
    // Both limits can vanish even when the ends are bounded: on a 16-bit column, c between -100000
    // and 100000 accepts every value that is not NULL.
    if (!lower.m_isPresent && !upper.m_isPresent)
    {
        seekCondition.SetLastColumnCondition(std::move(m_simpleCondition));
        return;
    }
    DSIExtColumnRangeCondition& range = *m_rangeCondition->GetAsColumnRange();
    // The bounded side is set before the other becomes unbounded: the condition refuses two
    // unbounded ends even for a moment.
    if (lower.m_isPresent)
    {
        range.SetMinimumType(lower.m_type);
        range.SetMinimumSegment(lower.m_value, false);
    }
    if (upper.m_isPresent)
    {
        range.SetMaximumType(upper.m_type);
        range.SetMaximumSegment(upper.m_value, false);
    }
    // The condition object is reused, so an absent end must be reset explicitly or the limit of an
    // earlier range would stay in force.
    if (!lower.m_isPresent)
    {
        range.SetMinimumType(DSIEXT_ENDPOINT_UNBOUNDED);
    }
    if (!upper.m_isPresent)
    {
        range.SetMaximumType(DSIEXT_ENDPOINT_UNBOUNDED);
    }
    seekCondition.SetLastColumnCondition(std::move(m_rangeCondition));
}

} // namespace SQLEngine
} // namespace Varav

#undef ETRANGESCG_SOURCE
