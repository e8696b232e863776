// A seek-condition generator whose column after the equality columns lies in a range: a lower
// and an upper end, each inclusive, exclusive or absent, with values from data sources. A value
// rounded into the column's type tightens or loosens its end so that the seek finds exactly the
// rows the comparison accepts; a value beyond the type's range drops its end or leaves no row.
//
// It may also hold several ranges, one per value of an IN list whose values each bound a range
// (a key compared in a type that takes several keys for one value): they are sought in turn, in
// the order of their keys, those that overlap as one, and the index reads each after the other.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRANGESCG_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRANGESCG_H

#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/DSIExt/DSIExtIndexTypes.h"
#include "SQLEngine/DSIExt/DSIExtSimpleColumnCondition.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;

class ETRangeSCG : public ETSeekConditionGenerator
{
public:
    // The index, the equality sources (taken over), and each end's kind with its source
    // (taken over): a source exactly when the kind is not "unbounded". An index that takes no
    // range on the column after the equality columns, a column past its last one, or a source
    // that does not match its kind, is refused (InvalidArgument).
    ETRangeSCG(const IUseableIndexMetadata* in_index,
               Support::AutoVector<ETSeekConditionDataSource>& io_equalitySources,
               DSIExtRangeEndpointType in_lowerType,
               Support::AutoPtr<ETSeekConditionDataSource> in_lowerSource,
               DSIExtRangeEndpointType in_upperType,
               Support::AutoPtr<ETSeekConditionDataSource> in_upperSource);

    // Several ranges: the i-th lower and upper sources (taken over, none null, as many of each)
    // bound the i-th range, every lower end of the kind in_lowerType and every upper end of
    // in_upperType (neither unbounded). The provider (may be null) may supply the comparator
    // that orders the column's keys. Besides the checks above, no range, or ends that do not
    // pair, is refused (InvalidArgument).
    ETRangeSCG(const IUseableIndexMetadata* in_index,
               Support::AutoVector<ETSeekConditionDataSource>& io_equalitySources,
               DSIExtRangeEndpointType in_lowerType,
               Support::AutoVector<ETSeekConditionDataSource>& io_lowerSources,
               DSIExtRangeEndpointType in_upperType,
               Support::AutoVector<ETSeekConditionDataSource>& io_upperSources,
               DSIExtCustomBehaviorProvider* in_provider);

    ~ETRangeSCG() override;

    // The range condition for the index's column after the equality columns, both ends of the
    // given kinds; refused (InvalidArgument) as the constructor says.
    static Support::AutoPtr<DSIExtColumnCondition> CreateRangeCondition(const IUseableIndexMetadata* in_index,
                                                                        uint16_t in_equalityCount,
                                                                        DSIExtRangeEndpointType in_lowerType,
                                                                        DSIExtRangeEndpointType in_upperType);

    // Whether it holds more than one range.
    bool MaySeekSeveralConditions() const override { return 1 < m_lowerSources.size(); }

    // The next range of the last generation, in key order.
    bool NextSeekCondition() override;

protected:
    ETSeekConditionUpdate UpdateLastColumnConditionData() override;

private:
    // One end of a range after an update of its source.
    struct Bound
    {
        bool m_isPresent;
        DSIExtRangeEndpointType m_type;
        DSIExtKeySegment m_value;
    };

    struct Range
    {
        Bound m_lower;
        Bound m_upper;
    };

    // Checks the ends' kinds and sources and lists the sources among the children.
    void CheckEnds();

    // Updates the source of one end; false when no row can lie on the right side of it.
    bool UpdateBound(bool in_isLower, DSIExtRangeEndpointType in_type, ETSeekConditionDataSource* in_source,
                     Bound& out_bound, bool& io_isChanged);

    // Orders the ranges by their lower ends (an absent one first) and joins those that
    // overlap.
    void SortAndJoinRanges();

    // The order of two ends of the same side, or of a range's upper end against the next
    // range's lower one: absent lower ends first, absent upper ends last.
    int32_t CompareBounds(const Bound& in_left, bool in_isLeftLower, const Bound& in_right,
                          bool in_isRightLower) const;

    // Hands the range to the seek condition, as a range or, without ends, as "not NULL".
    void PlaceRange(const Range& in_range);

    DSIExtRangeEndpointType m_lowerType;
    Support::AutoVector<ETSeekConditionDataSource> m_lowerSources;
    DSIExtRangeEndpointType m_upperType;
    Support::AutoVector<ETSeekConditionDataSource> m_upperSources;
    // The condition the seek condition does not hold now.
    Support::AutoPtr<DSIExtColumnCondition> m_simpleCondition;
    Support::AutoPtr<DSIExtColumnCondition> m_rangeCondition;
    // With several ranges: their order, the ranges of the last generation and the next to seek.
    Support::AutoPtr<ICellComparator> m_comparator;
    std::vector<Range> m_ranges;
    size_t m_nextRange;
};

} // namespace SQLEngine
} // namespace Varav

#endif
