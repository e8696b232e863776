// A temporary table filled in arrival order, sorted once by its sort keys through the external
// merge sort, then read row by row or with repeated keys skipped. Serves ORDER BY, the sorted
// result sets of data engines and DISTINCT. Long key values compare whole, read from the
// table's long-data cache where a row keeps only their start.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETSORTEDTEMPORARYTABLE_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETSORTEDTEMPORARYTABLE_H

#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/TemporaryTable/ETMoveMode.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class RowBlock;
}

namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;
class ETKeySet;
class ETLongKeyReader;

class ETSortedTemporaryTable : public ETTemporaryTable
{
public:
    // Minimum owned blocks of the row store: two runs and a destination during a merge.
    static constexpr uint32_t MIN_OWNED_BLOCKS = 3;

    // The resident-block count is both asked of the memory manager for the limit and used as
    // the merge fan-in. The cancel flag is the statement's;
    // it is read while Sort runs. The NULL-collation code is the connection's answer to SQL_NULL_COLLATION
    // (0, 1, 2 or 4). Refused: no sort key, a bad code, a key column out of range or without comparator.
    ETSortedTemporaryTable(const std::vector<SESortSpec>& in_sortSpecs,
                           Support::AutoPtr<DSI::TemporaryTableInfo> in_info, ETRelationalExpr* in_source,
                           uint8_t in_bytesPerChar, uint32_t in_blockSize, uint32_t in_residentBlocks,
                           const std::atomic<bool>& in_isCanceled, DSIExtCustomBehaviorProvider* in_provider,
                           uint32_t in_nullCollation);
    virtual ~ETSortedTemporaryTable();

    // Sorts all rows; "OperationCanceled" (HY008) when the cancel flag is set meanwhile. The
    // table must be positioned again afterwards.
    void Sort();
    bool IsSorted() const { return m_isSorted; }

    // Modes ET_MOVE_DISTINCT and ET_MOVE_DISTINCT_SEQUENTIAL restart at the first row.
    void SetMoveMode(ETMoveMode in_mode);
    ETMoveMode GetMoveMode() const { return m_moveMode; }

    // ET_MOVE_NORMAL: any direction of the base table. The two distinct modes: only next, and
    // only once sorted.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // In ET_MOVE_DISTINCT_SEQUENTIAL after a move: the current row has the previous row's key.
    bool IsDuplicateRow();

    // Empties the table; the sort keys and the move mode stay.
    void CloseCursor() override;

    // Sorts, then keeps only the first in_rows rows, in order; more rows may be appended and
    // the table sorted or cut again. The last row kept becomes the bar that a row written to
    // the probe must sort before to be worth appending (while the table holds in_rows rows).
    void KeepFirstRows(uint64_t in_rows);

    // A bar was set by KeepFirstRows and the table was not emptied since.
    bool HasBar() const { return m_hasBar; }

    // Writes a key cell of the probe row, the candidate compared with the bar.
    void WriteProbeData(uint16_t in_column, Support::SqlData* in_data);

    // The probe row sorts strictly before the bar: rows equal to the last row kept are not
    // worth keeping either.
    bool IsProbeBeforeBar();

    const ETKeySet& GetKeySet() const { return *m_keySet; }

private:
    void PrepareRowComparator(const std::vector<SESortSpec>& in_sortSpecs,
                              DSIExtCustomBehaviorProvider* in_provider, uint32_t in_nullCollation);
    bool MoveDistinct();
    bool MoveDistinctSequential();
    bool MoveRelated();
    bool IsDuplicate();

    DSI::RowBlock* m_previousBlock;
    ETMoveMode m_moveMode;
    uint32_t m_fanIn;
    Support::AutoPtr<ETKeySet> m_keySet;
    Support::AutoPtr<ETLongKeyReader> m_longKeyReader;
    ETRowComparator m_rowComparator;
    const std::atomic<bool>& m_isCanceled;
    bool m_isPositioned;
    bool m_isSorted;
    // The last row kept by KeepFirstRows and the probe row, each in a block of its own outside
    // the row store.
    Support::AutoPtr<DSI::RowBlock> m_bar;
    Support::AutoPtr<DSI::RowBlock> m_probe;
    bool m_hasBar;
};

} // namespace SQLEngine
} // namespace Varav

#endif
