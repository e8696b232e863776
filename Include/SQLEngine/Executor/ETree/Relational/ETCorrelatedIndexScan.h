// The rows of a correlated sub-query's operand whose key equals the current outer row's values:
// the operand, filtered by the conditions that read it alone, is read once into an indexed
// result on first use, and each outer row seeks it instead of scanning the operand again.
//
// The index depends on nothing outside the operand, so it outlives the closes and resets that
// come with each outer row: only ReleaseIndex (called by the sub-query that owns the node when
// it is closed for good) drops it. The correlated conditions themselves, the key equalities
// included, are still tested above this node; a probe value that is NULL gives no rows. When the
// index does not fit the memory it may take (its first blocks refused when it is opened, or
// HY013 while it is built), the node drops it and reads the filtered operand again for each
// outer row, as a sub-query without an index does.
//
// What reads the operand's columns above the node reads them through it, and so do the key
// expressions of the index.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCORRELATEDINDEXSCAN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCORRELATEDINDEXSCAN_H

#include "SQLEngine/Executor/ETree/Relational/ETIndexedJoinProbe.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETIndexedResult;

class ETCorrelatedIndexScan : public ETUnaryRelationalExpr
{
public:
    // The child must be an ETIndexedResult (InvalidArgument otherwise); its key and the probe
    // come with SetProbe, before Open.
    explicit ETCorrelatedIndexScan(Support::AutoPtr<ETRelationalExpr> in_child);
    ~ETCorrelatedIndexScan() override;

    // The probe expressions (not owned) read the outer rows, one type per expression; the key
    // expressions (not owned) read the rows through this node, and the column descriptions are
    // those of the probe values. See ETIndexedJoinProbe.
    void SetProbe(const std::vector<ETValueExpr*>& in_probeExprs,
                  const std::vector<Support::SqlTypeMetadata*>& in_probeTypes,
                  const std::vector<ETValueExpr*>& in_keyExprs,
                  const std::vector<DSI::DSIColumnMetadata*>& in_probeColumns,
                  DSIExtCustomBehaviorProvider* in_provider);

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CORRELATED_INDEX_SCAN; }
    Support::varav_wstring GetLogString() const override;

    // Opens the indexed result unless it is open already; the next move seeks.
    void Open(DSI::DSICursorType in_cursorType) override;
    // Keeps the index.
    void Close() override;
    bool IsOpen() const override { return m_isOpen; }
    // The next move seeks again with the outer values it reads then.
    void Reset() override;

    // Closes the indexed result and drops its rows; the next execution tries the index again.
    void ReleaseIndex();

    // Marks that what the owning sub-query gives depends on the outer row only through the probe
    // values (the materializer knows it): its answer may then be kept per probe key.
    void SetAnswerPerKey() { m_isAnswerPerKey = true; }
    bool IsAnswerPerKey() const { return m_isAnswerPerKey; }

    // The probe values of the current outer row, without seeking.
    const DSIExtIndexKey& ReadProbeKey();

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override;
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // No bookmarks: the size is 0 and the others are refused (InvalidOperation).
    uint32_t GetBookmarkSize() override { return 0; }
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // The scans of the subtree that a sub-query owns: those not below another sub-query (a
    // nested sub-query owns its own), appended to io_scans.
    static void CollectOwned(ETNode* in_subtree, std::vector<ETCorrelatedIndexScan*>& io_scans);

protected:
    // Forward only (InvalidArgument otherwise).
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    // Whether a part of the probe key built by the last seek is NULL.
    bool HasNullProbe() const;

    // The first or next row of the current outer row from the index.
    bool MoveInIndex(const ETMoveRequest& in_request);

    // The first or next row of the current outer row from the filtered operand.
    bool MoveInOperand(const ETMoveRequest& in_request);

    Support::AutoPtr<ETIndexedJoinProbe> m_probe;
    ETIndexedResult* m_indexed;
    // The filtered operand the index reads.
    ETRelationalExpr* m_rows;
    bool m_isOpen;
    bool m_needSeek;
    bool m_isAtEnd;
    // The index outgrew the memory: the operand is read per outer row until ReleaseIndex.
    bool m_isRowByRow;
    bool m_rowsOpen;
    bool m_isAnswerPerKey;
};

} // namespace SQLEngine
} // namespace Varav

#endif
