// Reads one table of a data engine through one of its indexes: moves forward over the index
// rows that satisfy the seek condition of its generator (every row without one), answers the
// table's columns from the index, and passes row changes on to the index. It also feeds an
// index bookmark source, which walks it with MoveToNextRow and SeekAndReset.
//
// An unchanged seek condition is never sent again (the index is only rewound), and a condition
// that can match nothing costs no call on the index.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEX_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEX_H

#include "SQLEngine/DSIExt/DSIExtIndex.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETSeekConditionGenerator;

class ETIndex : public ETUpdatableRelationalExpr
{
public:
    // Shares the result set and takes the index and the generator (which may be null) over,
    // also when it throws. The column map comes from the index's metadata; an entry naming a
    // table column the result set does not have is refused (InvalidArgument).
    ETIndex(Support::SharedPtr<DSIExtResultSet> in_resultSet, Support::AutoPtr<DSIExtIndex> in_index,
            Support::AutoPtr<ETSeekConditionGenerator> in_generator, bool in_isOuterJoin);
    ~ETIndex() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEX; }
    // 1 with a generator, else 0.
    uint32_t GetChildCount() const override;
    // The generator for 0; anything else is refused (InvalidArgument).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // Forward-only only (InvalidArgument otherwise). The seek waits for the first move.
    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override { return m_isOpen; }
    // Resets the table, leaves no row current and seeks again (SeekAndReset).
    void Reset() override;

    // Marks the node as read on the NULL-padded side of an outer join: without a current row its
    // columns read as NULL.
    void SetOuterJoin() { m_isOuterJoin = true; }

    // The table's columns, not only those the index carries.
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override;
    // The result set's flag for the same table column.
    bool GetDataNeeded(uint16_t in_column) override;
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }

    // The index's value of the table column; NULL on an outer join's inner side without a
    // current row. A column the index does not carry is refused (InvalidArgument).
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // No bookmarks of its own: the size is 0 and the others are refused (InvalidOperation).
    uint32_t GetBookmarkSize() override { return 0; }
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // Refused (InvalidOperation): rows are not inserted through an index.
    void AppendRow() override;
    void DeleteRow() override;
    void OnFinishDMLBatch() override;
    void OnFinishRowUpdate() override;
    void OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount) override;
    void OnStartRowUpdate() override;
    // A column the index does not carry is refused (InvalidArgument).
    bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                   bool in_isDefault) override;

    // Issues or re-issues the seek for the current outer values: true when a new condition
    // went to the index or the seek has just become one that matches nothing.
    bool Seek();

    // Resets the generator's values and seeks (without a generator: rewinds the index and
    // answers false).
    bool SeekAndReset();

    // The next index row of the seek (the first call after Open issues it); past the last row
    // of one condition of a generation of several, the first row of the next.
    bool MoveToNextRow();

    // Whether the generator may seek several conditions one after the other: the rows come in
    // their order, not in bookmark order.
    bool MaySeekSeveralConditions() const;

    // The index's column number of a table column; SE_INVALID_COLUMN_NUMBER when the index
    // does not carry it. A number past the table's columns is refused (InvalidArgument).
    uint16_t GetMappedColumnIndex(uint16_t in_column) const;

    DSIExtIndex* GetIndex() const { return m_index.Get(); }
    DSIExtResultSet* GetResultSet() const { return m_resultSet.Get(); }

protected:
    // Direction next only (InvalidArgument otherwise).
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    // The index column of a table column the index carries; InvalidArgument otherwise.
    uint16_t MapCarriedColumn(uint16_t in_column) const;

    Support::SharedPtr<DSIExtResultSet> m_resultSet;
    Support::AutoPtr<DSIExtIndex> m_index;
    Support::AutoPtr<ETSeekConditionGenerator> m_generator;
    bool m_isOuterJoin;
    bool m_isOpen;
    bool m_isSeekDone;
    bool m_hasRow;
    bool m_isExhausted;
    std::vector<uint16_t> m_columnMap;
};

} // namespace SQLEngine
} // namespace Varav

#endif
