/*
 * Builds the last-column part of an index seek for an IN list: equality conditions cover the
 * leading index columns, and the column after them gets a set of keys. The constructor takes over
 * the value sources and makes a comparator for that column. Each update then collects the usable
 * keys, sorts them, drops duplicates and hands the set to the seek condition. The return value
 * tells whether the set changed, stayed as it was or can match nothing.
 */
#include "SQLEngine/Executor/ETree/Value/ETInSCG.h"

#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>

using namespace Varav::Support;

#define ETINSCG_SOURCE "ETree/Value/ETInSCG"

namespace Varav
{
namespace SQLEngine
{

namespace ETInSCGDetail
{

// The index column after the equality columns; past the index's last column is refused.
DSIExtIndexColumn& InColumn(const IUseableIndexMetadata* in_index, size_t in_position)
{
    if (nullptr == in_index)
    {
        SETHROW_INVALID_ARG_IN(ETINSCG_SOURCE);
    }
    // The position counts from zero: after 2 equality columns it is 2, the third index column, so
    // an index of only 2 columns is refused.
    const std::vector<DSIExtIndexColumn*>& columns = in_index->GetIndexColumns();
    if ((in_position >= columns.size()) || (nullptr == columns[in_position]))
    {
        SETHROW_INVALID_ARG_IN(ETINSCG_SOURCE);
    }
    return *columns[in_position];
}

AutoPtr<DSIExtColumnCondition> MakeInSetCondition(const IUseableIndexMetadata* in_index, size_t in_position)
{
    return AutoPtr<DSIExtColumnCondition>(
        new DSIExtColumnInSetCondition(*InColumn(in_index, in_position).GetMetadata()));
}

} // namespace ETInSCGDetail

ETInSCG::ETInSCG(const IUseableIndexMetadata* in_index,
                 AutoVector<ETSeekConditionDataSource>& io_equalitySources,
                 AutoVector<ETSeekConditionDataSource>& io_inSources,
                 DSIExtCustomBehaviorProvider* in_provider)
    : ETSeekConditionGenerator(in_index, io_equalitySources,
                               ETInSCGDetail::MakeInSetCondition(in_index, io_equalitySources.size()))
{
    // The IN values are ordered as the index orders its keys.
    DSIExtIndexColumn& column = ETInSCGDetail::InColumn(in_index, GetEqualityCount());
    DSI::DSIColumnMetadata* columnMetadata = column.GetColumnMetadata();
    if (nullptr == columnMetadata)
    {
        SETHROW_INVALID_ARG_IN(ETINSCG_SOURCE);
    }
    m_comparator =
        ETIndexComparator::CreateCellComparator(*column.GetMetadata(), *columnMetadata, in_provider);
    if (io_inSources.empty())
    {
        SETHROW_INVALID_ARG_IN(ETINSCG_SOURCE);
    }
    // The swap moves the sources into this object, so the caller's vector no longer holds them.
    m_inSources.swap(io_inSources);
    for (ETSeekConditionDataSource* source : m_inSources)
    {
        if (nullptr == source)
        {
            SETHROW_INVALID_ARG_IN(ETINSCG_SOURCE);
        }
        AddChild(source);
    }
    m_keys.reserve(m_inSources.size());
}

ETInSCG::~ETInSCG() {}

ETSeekConditionUpdate ETInSCG::UpdateLastColumnConditionData()
{
    bool isChanged = false;
    m_keys.clear();
    for (ETSeekConditionDataSource* source : m_inSources)
    {
        ETSeekConditionDataConversionStatus status = ET_SCD_EXACT;
        // Every source is updated, even once a change is known; stopping early would leave the
        // later keys stale or missing.
        if (source->UpdateData(status))
        {
            isChanged = true;
        }
        // NULL and values that are not exactly a value of the column equal no row.
        if ((ET_SCD_EXACT == status) && !source->IsNullKey())
        {
            m_keys.push_back(source->GetData());
        }
    }
    // This comes before the change test, because an empty list matches no row whether or not a
    // source has changed.
    if (m_keys.empty())
    {
        return ET_SEEK_CONDITION_NO_MATCH;
    }
    // The condition still has the set from an earlier call, so the unsorted m_keys can be left as
    // it is.
    if (!isChanged)
    {
        return ET_SEEK_CONDITION_UNCHANGED;
    }
    ICellComparator& comparator = *m_comparator;
    // Sorting has to come first, since std::unique drops only neighbouring equals: 5, 3, 5 becomes
    // 3, 5, 5 and then 3, 5.
    std::sort(m_keys.begin(), m_keys.end(),
              [&comparator](const DSIExtKeySegment& in_left, const DSIExtKeySegment& in_right)
              {
                  return comparator.Compare(in_left.m_data, in_left.m_length, in_right.m_data,
                                            in_right.m_length) < 0;
              });
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end(),
                             [&comparator](const DSIExtKeySegment& in_left, const DSIExtKeySegment& in_right)
                             {
                                 return 0 == comparator.Compare(in_left.m_data, in_left.m_length,
                                                                in_right.m_data, in_right.m_length);
                             }),
                 m_keys.end());
    GetSeekCondition().GetLastColumnCondition().GetAsColumnInSet()->SetKeyData(m_keys, false);
    return ET_SEEK_CONDITION_CHANGED;
}

} // namespace SQLEngine
} // namespace Varav

#undef ETINSCG_SOURCE
