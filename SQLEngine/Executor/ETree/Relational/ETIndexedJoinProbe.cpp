/*
 * Evaluates a join's key expressions into an index key and uses it to place the inner
 * ETIndexedResult on the first candidate row for an outer row. A join calls Seek once per outer
 * row, then IsInRange for each inner row it reaches, to learn whether that row still shares the
 * equality values of the sought key. SetSeekRange builds the comparator for that test and so has
 * to run before the seeks. LeaveOnNoRow parks the inner result for NULL padding, and the next Seek
 * takes it back onto a row if its cache is still being filled.
 */
#include "SQLEngine/Executor/ETree/Relational/ETIndexedJoinProbe.h"

#include "DSI/Client/DSICursorType.h"
#include "DSI/TemporaryTable.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexedJoinProbeImpl
{

const char* const SOURCE_PATH = "ETree/Relational/ETIndexedJoinProbe";

} // namespace ETIndexedJoinProbeImpl


ETIndexedJoinProbe::ETIndexedJoinProbe(const std::vector<ETValueExpr*>& in_keyExprs,
                                       const std::vector<SqlTypeMetadata*>& in_keyTypes,
                                       DSIExtSeekType in_seekType)
    : m_keyExprs(in_keyExprs), m_seekType(in_seekType), m_equalityCount(0), m_fromIndex(false),
      m_innerOnNoRow(false)
{
    InitDataRequests(in_keyTypes, in_keyExprs.size(), m_keyRequests);
}

ETIndexedJoinProbe::~ETIndexedJoinProbe() {}

// Prepares one request per key part that FillKey reuses from row to row. LOB parts get the same
// size limit that ETIndexedResult sets for its own index keys, so sought and stored values are cut
// alike. Surplus types are ignored, but too few or a null one throws.
void ETIndexedJoinProbe::InitDataRequests(const std::vector<SqlTypeMetadata*>& in_types,
                                          size_t in_count,
                                          std::vector<ETDataRequest>& out_requests)
{
    if (in_types.size() < in_count)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedJoinProbeImpl::SOURCE_PATH);
    }
    out_requests.clear();
    out_requests.resize(in_count);
    for (size_t i = 0; i < in_count; ++i)
    {
        SqlTypeMetadata* type = in_types[i];
        if (nullptr == type)
        {
            SETHROW_INVALID_ARG_IN(ETIndexedJoinProbeImpl::SOURCE_PATH);
        }
        out_requests[i].CreateSqlData(type, true);
        out_requests[i].SetMaxSize(
            type->IsLOBType() ? static_cast<int32_t>(DSI::TemporaryTable::GetMaxCachedLOBSize()) : -1);
    }
}

// Declares how many leading key parts are equalities. With three key parts and a count of 2,
// IsInRange compares the first two and leaves the third to the join condition.
void ETIndexedJoinProbe::SetSeekRange(const std::vector<ETValueExpr*>& in_innerKeyExprs,
                                      uint16_t in_equalityCount,
                                      const std::vector<DSI::DSIColumnMetadata*>& in_keyColumns,
                                      DSIExtCustomBehaviorProvider* in_provider)
{
    if ((in_innerKeyExprs.size() < in_equalityCount) || (m_keyExprs.size() < in_equalityCount) ||
        (in_keyColumns.size() < in_equalityCount))
    {
        SETHROW_INVALID_ARG_IN(ETIndexedJoinProbeImpl::SOURCE_PATH);
    }
    // The old comparator goes first, so that a count of 0 leaves none behind and IsInRange then
    // accepts every row.
    m_comparator.Clear();
    m_innerRequests.clear();
    m_innerExprs.assign(in_innerKeyExprs.begin(), in_innerKeyExprs.begin() + in_equalityCount);
    m_equalityCount = in_equalityCount;
    if (0 == in_equalityCount)
    {
        return;
    }
    std::vector<SqlTypeMetadata*> types;
    std::vector<DSI::DSIColumnMetadata*> columns(in_keyColumns.begin(), in_keyColumns.begin() + in_equalityCount);
    for (uint16_t i = 0; i < in_equalityCount; ++i)
    {
        // The inner side takes the types of the sought key, so that both keys hold values of one
        // type when they are compared.
        types.push_back(m_keyRequests[i].GetMetadata());
    }
    m_comparator = new ETIndexComparator(types, columns, in_provider);
    InitDataRequests(types, in_equalityCount, m_innerRequests);
}

// A null operand fails the cast too and ends in the same exception, which carries the caller's
// path. The result is the operand itself, not a new object.
ETIndexedResult* ETIndexedJoinProbe::AsIndexedResult(ETRelationalExpr* in_inner, const char* in_path)
{
    ETIndexedResult* result = dynamic_cast<ETIndexedResult*>(in_inner);
    if (nullptr == result)
    {
        SETHROW_INVALID_ARG_IN(in_path);
    }
    return result;
}

void ETIndexedJoinProbe::FillKey(const std::vector<ETValueExpr*>& in_exprs,
                                 std::vector<ETDataRequest>& io_requests,
                                 size_t in_count,
                                 size_t in_nullCount,
                                 AutoPtr<DSIExtIndexKey>& io_key,
                                 std::vector<uint32_t>& io_capacities)
{
    const size_t total = in_count + in_nullCount;
    // The key is kept while its segment count stays the same. A new key starts with capacities of
    // 0, since the old ones describe the segments of the key just dropped.
    if (io_key.IsNull() || (io_key->GetSegmentCount() != total))
    {
        io_key.Clear();
        io_key = AutoPtr<DSIExtIndexKey>(
            new DSIExtIndexKey(new std::vector<DSIExtIndexKey::Segment>(total, DSIExtIndexKey::Segment(nullptr, 0))));
        io_capacities.assign(total, 0);
    }
    for (size_t i = 0; i < total; ++i)
    {
        const uint16_t position = static_cast<uint16_t>(i);
        if (i >= in_count)
        {
            io_key->SetSegment(position, nullptr, 0, io_capacities[i]);
            continue;
        }
        ETDataRequest& request = io_requests[i];
        SqlData* value = request.GetSqlData();
        // The request still carries the NULL flag and offset of the previous row, and both must be
        // cleared before the expression writes the new value.
        value->SetNull(false);
        request.SetOffset(0);
        in_exprs[i]->RetrieveData(request);
        if (value->IsNull())
        {
            io_key->SetSegment(position, nullptr, 0, io_capacities[i]);
            continue;
        }
        io_key->SetSegment(position, static_cast<const unsigned char*>(value->GetBuffer()), value->GetLength(),
                           io_capacities[i]);
    }
}

bool ETIndexedJoinProbe::Seek(ETIndexedResult* in_inner)
{
    DSIExtSeekType seekType = m_seekType;
    // With keys (a, b), one equality and a = 5, the sought key is (5, NULL) and the seek lands on
    // the first row at or after it. That row may have a = 6, which IsInRange then rejects; the
    // bound on b is not in the key and is left to the join condition.
    if ((DSIEXT_SEEK_FIRST_NOT_NULL == seekType) && (0 < m_equalityCount) && (m_equalityCount < m_keyExprs.size()))
    {
        // An upper bound below an equality: the candidates are the keys that begin with the
        // equality values, the smallest of which has NULL range parts (NULL orders first).
        FillKey(m_keyExprs, m_keyRequests, m_equalityCount, m_keyExprs.size() - m_equalityCount, m_currentKey,
                m_currentCapacities);
        seekType = DSIEXT_SEEK_GREATER_OR_EQUAL;
    }
    else
    {
        FillKey(m_keyExprs, m_keyRequests, m_keyExprs.size(), 0, m_currentKey, m_currentCapacities);
    }
    if (m_innerOnNoRow && !in_inner->IsCacheComplete())
    {
        // Back onto a row before the read goes on: a cached row, or, with none cached yet, a
        // fresh start of the indexed result, which loses nothing.
        const uint8_t firstRow[4] = {0, 0, 0, 0};
        if ((0 == in_inner->GetRowCount()) || !in_inner->GotoBookmark(firstRow))
        {
            // Close has to come first, because Open returns at once while the indexed result still
            // has a cache.
            in_inner->Close();
            in_inner->Open(DSI::DSI_FORWARD_ONLY);
        }
    }
    m_innerOnNoRow = false;
    const bool found = in_inner->Seek(*m_currentKey, seekType);
    // Read after the seek, which may itself complete the cache. Only a walk over a completed,
    // ordered index may stop at the first row outside the range; while the cache is filling, rows
    // come in the operand's order and a match can still follow a row that is out of range.
    m_fromIndex = in_inner->IsCacheComplete() && !in_inner->IsRangeExact();
    return found;
}

// Fills the same key object that Seek uses, with all parts evaluated, so the returned reference
// holds these values only until the next Seek or BuildKey.
const DSIExtIndexKey& ETIndexedJoinProbe::BuildKey()
{
    FillKey(m_keyExprs, m_keyRequests, m_keyExprs.size(), 0, m_currentKey, m_currentCapacities);
    return *m_currentKey;
}

// The inner operand must stand on a row, since the inner expressions are read from it here.
bool ETIndexedJoinProbe::IsInRange()
{
    if (!m_fromIndex || m_comparator.IsNull() || m_currentKey.IsNull())
    {
        return true;
    }
    FillKey(m_innerExprs, m_innerRequests, m_equalityCount, 0, m_innerKey, m_innerCapacities);
    return 0 == m_comparator->Compare(m_innerKey.Get(), m_currentKey.Get());
}

// The failed bookmark clears the row state of the indexed result, which then returns NULL for its
// columns if it was built for an outer join. The inner result must be open, as GotoBookmark throws
// without a cache.
void ETIndexedJoinProbe::LeaveOnNoRow(ETIndexedResult* in_inner, const ETMoveRequest& in_request)
{
    // A bookmark past every row puts the indexed result on no row at once.
    const uint8_t noRow[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    m_innerOnNoRow = true;
    if (in_inner->GotoBookmark(noRow))
    {
        // Only a result of 2^32 rows has such a row: read on to its end instead.
        while (in_inner->Move(in_request))
        {
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
