// The probing side of an indexed join: builds the index key of the current driving row from the
// key expressions, seeks the indexed inner operand with it, and tells whether an inner row met
// after the seek still lies in the sought key range.
//
// Rows after a seek come in index order, and only the equality part of the key bounds them: once
// an inner row's equality values differ from the probe's, no later row can match. Rows inside
// the range are still tested with the whole join condition by the join.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDJOINPROBE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDJOINPROBE_H

#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/DSIExtSeekType.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;
class ETIndexComparator;
class ETIndexedResult;
struct ETMoveRequest;
class ETRelationalExpr;
class ETValueExpr;

class ETIndexedJoinProbe
{
public:
    // The key expressions (not owned) are evaluated over the driving row; one type per
    // expression, in the same order (fewer types: InvalidArgument).
    ETIndexedJoinProbe(const std::vector<ETValueExpr*>& in_keyExprs,
                       const std::vector<Support::SqlTypeMetadata*>& in_keyTypes,
                       DSIExtSeekType in_seekType);
    ~ETIndexedJoinProbe();

    // Bounds the rows that follow a seek on the complete index: the first in_equalityCount key
    // parts are equalities, and in_innerKeyExprs (not owned) compute them over the inner row.
    // Without this call every row after the seek position is a candidate.
    void SetSeekRange(const std::vector<ETValueExpr*>& in_innerKeyExprs,
                      uint16_t in_equalityCount,
                      const std::vector<DSI::DSIColumnMetadata*>& in_keyColumns,
                      DSIExtCustomBehaviorProvider* in_provider);

    // The inner operand as the indexed result it must be (InvalidArgument otherwise).
    static ETIndexedResult* AsIndexedResult(ETRelationalExpr* in_inner, const char* in_path);

    // Builds the driving row's key (it replaces the previous one) and seeks the inner operand.
    bool Seek(ETIndexedResult* in_inner);

    // Builds the driving row's whole key (it replaces the previous one) without seeking.
    const DSIExtIndexKey& BuildKey();

    // Whether the inner row the inner operand stands on may still match the current key: always
    // while the rows come from the lazy read (they satisfy the seek already) or from a hash
    // index (they have the probe's key), and on the B+tree index only while the equality part
    // of the inner row's key equals the probe's.
    bool IsInRange();

    // Leaves the inner operand on no row, so that its columns read NULL for a padded row (also
    // for an outer join around the join, once the join is used up).
    void LeaveOnNoRow(ETIndexedResult* in_inner, const ETMoveRequest& in_request);

    DSIExtSeekType GetSeekType() const { return m_seekType; }
    const DSIExtIndexKey* GetCurrentKey() const { return m_currentKey.Get(); }

    ETIndexedJoinProbe(const ETIndexedJoinProbe&) = delete;
    ETIndexedJoinProbe& operator=(const ETIndexedJoinProbe&) = delete;

private:
    // Sets io_key to the values the first in_count expressions give now, through the requests
    // (one per expression), followed by in_nullCount NULL segments. The key and its arrays are
    // made once and rewritten in place afterwards (io_capacities holds the size of each array),
    // so that a probe per outer row allocates nothing once the values fit.
    static void FillKey(const std::vector<ETValueExpr*>& in_exprs,
                        std::vector<ETDataRequest>& io_requests,
                        size_t in_count,
                        size_t in_nullCount,
                        Support::AutoPtr<DSIExtIndexKey>& io_key,
                        std::vector<uint32_t>& io_capacities);
    static void InitDataRequests(const std::vector<Support::SqlTypeMetadata*>& in_types,
                                 size_t in_count,
                                 std::vector<ETDataRequest>& out_requests);

    std::vector<ETDataRequest> m_keyRequests;
    std::vector<ETValueExpr*> m_keyExprs;
    Support::AutoPtr<DSIExtIndexKey> m_currentKey;
    std::vector<uint32_t> m_currentCapacities;
    DSIExtSeekType m_seekType;

    // The range bound: inner expressions of the equality part, their requests and comparator.
    std::vector<ETValueExpr*> m_innerExprs;
    std::vector<ETDataRequest> m_innerRequests;
    // The inner row's key, rewritten for each row the range check reads.
    Support::AutoPtr<DSIExtIndexKey> m_innerKey;
    std::vector<uint32_t> m_innerCapacities;
    Support::AutoPtr<ETIndexComparator> m_comparator;
    uint16_t m_equalityCount;
    // Whether the rows after the last seek come from the complete index in key order, where
    // the range ends with the first row of another key.
    bool m_fromIndex;
    // Whether the inner operand was left on no row, which a lazy read must not start from: it
    // computes the keys of the rows it reads through the inner operand's own columns.
    bool m_innerOnNoRow;
};

} // namespace SQLEngine
} // namespace Varav

#endif
