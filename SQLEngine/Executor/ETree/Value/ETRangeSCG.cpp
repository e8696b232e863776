#include "SQLEngine/Executor/ETree/Value/ETRangeSCG.h"

#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::Support;

#define ETRANGESCG_SOURCE "ETree/Value/ETRangeSCG"

namespace Varav
{
namespace SQLEngine
{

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
      m_lowerType(in_lowerType), m_lowerSource(std::move(in_lowerSource)), m_upperType(in_upperType),
      m_upperSource(std::move(in_upperSource))
{
    if ((DSIEXT_ENDPOINT_UNBOUNDED == m_lowerType) != m_lowerSource.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
    }
    if ((DSIEXT_ENDPOINT_UNBOUNDED == m_upperType) != m_upperSource.IsNull())
    {
        SETHROW_INVALID_ARG_IN(ETRANGESCG_SOURCE);
    }
    m_simpleCondition =
        AutoPtr<DSIExtColumnCondition>(new DSIExtSimpleColumnCondition(DSIEXT_COLUMN_NOT_NULL));
    AddChild(m_lowerSource.Get());
    AddChild(m_upperSource.Get());
}

ETRangeSCG::~ETRangeSCG() {}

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
    case ET_SCD_ABOVE_RANGE:
        return !in_isLower;
    case ET_SCD_ROUNDED_DOWN:
        // No value of the column lies between the key and the value: above the value means
        // above the key; below the value means at or below the key.
        out_bound.m_type = in_isLower ? DSIEXT_ENDPOINT_EXCLUSIVE : DSIEXT_ENDPOINT_INCLUSIVE;
        break;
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
    DSIExtSeekCondition& seekCondition = GetSeekCondition();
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

    bool isChanged = false;
    Bound lower;
    Bound upper;
    if (!UpdateBound(true, m_lowerType, m_lowerSource.Get(), lower, isChanged))
    {
        return ET_SEEK_CONDITION_NO_MATCH;
    }
    if (!UpdateBound(false, m_upperType, m_upperSource.Get(), upper, isChanged))
    {
        return ET_SEEK_CONDITION_NO_MATCH;
    }
    const ETSeekConditionUpdate answer = isChanged ? ET_SEEK_CONDITION_CHANGED : ET_SEEK_CONDITION_UNCHANGED;

    if (!lower.m_isPresent && !upper.m_isPresent)
    {
        seekCondition.SetLastColumnCondition(std::move(m_simpleCondition));
        return answer;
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
    if (!lower.m_isPresent)
    {
        range.SetMinimumType(DSIEXT_ENDPOINT_UNBOUNDED);
    }
    if (!upper.m_isPresent)
    {
        range.SetMaximumType(DSIEXT_ENDPOINT_UNBOUNDED);
    }
    seekCondition.SetLastColumnCondition(std::move(m_rangeCondition));
    return answer;
}

} // namespace SQLEngine
} // namespace Varav

#undef ETRANGESCG_SOURCE
