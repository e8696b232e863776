// A seek-condition generator whose column after the equality columns lies in a range: a lower
// and an upper end, each inclusive, exclusive or absent, with values from data sources. A value
// rounded into the column's type tightens or loosens its end so that the seek finds exactly the
// rows the comparison accepts; a value beyond the type's range drops its end or leaves no row.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRANGESCG_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRANGESCG_H

#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/DSIExt/DSIExtIndexTypes.h"
#include "SQLEngine/DSIExt/DSIExtSimpleColumnCondition.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"

namespace Varav
{
namespace SQLEngine
{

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

    ~ETRangeSCG() override;

    // The range condition for the index's column after the equality columns, both ends of the
    // given kinds; refused (InvalidArgument) as the constructor says.
    static Support::AutoPtr<DSIExtColumnCondition> CreateRangeCondition(const IUseableIndexMetadata* in_index,
                                                                        uint16_t in_equalityCount,
                                                                        DSIExtRangeEndpointType in_lowerType,
                                                                        DSIExtRangeEndpointType in_upperType);

protected:
    ETSeekConditionUpdate UpdateLastColumnConditionData() override;

private:
    // One end of the range after an update of its source.
    struct Bound
    {
        bool m_isPresent;
        DSIExtRangeEndpointType m_type;
        DSIExtKeySegment m_value;
    };

    // Updates the source of one end; false when no row can lie on the right side of it.
    bool UpdateBound(bool in_isLower, DSIExtRangeEndpointType in_type, ETSeekConditionDataSource* in_source,
                     Bound& out_bound, bool& io_isChanged);

    DSIExtRangeEndpointType m_lowerType;
    Support::AutoPtr<ETSeekConditionDataSource> m_lowerSource;
    DSIExtRangeEndpointType m_upperType;
    Support::AutoPtr<ETSeekConditionDataSource> m_upperSource;
    // The condition the seek condition does not hold now.
    Support::AutoPtr<DSIExtColumnCondition> m_simpleCondition;
    Support::AutoPtr<DSIExtColumnCondition> m_rangeCondition;
};

} // namespace SQLEngine
} // namespace Varav

#endif
