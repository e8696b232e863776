// The leaf over one table of a data engine: moves, reads, bookmarks and row changes go to the
// table's result set. On the inner side of an outer join a read while the table stands on no row
// gives SQL NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTABLE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTABLE_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETTable : public ETUpdatableRelationalExpr
{
public:
    // A null result set is refused (InvalidArgument).
    ETTable(Support::SharedPtr<DSIExtResultSet> in_resultSet, bool in_isOuterJoin);
    ~ETTable() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_TABLE; }
    // "ETTable: catalog.schema.table" (an empty name leaves its place empty).
    Support::varav_wstring GetLogString() const override;

    uint32_t GetChildCount() const override { return 0; }
    // Refused (InvalidOperation): a leaf has no child.
    ETNode* GetChild(uint32_t in_index) const override;

    // The result set's cursor type.
    void Open(DSI::DSICursorType in_cursorType) override;
    // The result set's cursor closed.
    void Close() override;
    bool IsOpen() const override { return m_isOpen; }
    // The result set back before its first row.
    void Reset() override;

    ETTable* GetAsTable() override { return this; }

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override;
    bool GetDataNeeded(uint16_t in_column) override;
    // The result set's count; unknown when it tells none.
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;

    // On the inner side of an outer join without a current row: NULL (InvalidArgument past the
    // last column). Else the result set's value.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    uint32_t GetBookmarkSize() override;
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    void AppendRow() override;
    void DeleteRow() override;
    void OnFinishDMLBatch() override;
    void OnFinishRowUpdate() override;
    void OnStartDMLBatch(DSIExtResultSet::DMLType in_type, uint32_t in_rowCount) override;
    void OnStartRowUpdate() override;
    bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                   bool in_isDefault) override;

    DSIExtResultSet* GetResultSet() const { return m_resultSet.Get(); }
    bool IsOuterJoin() const { return m_isOuterJoin; }

    // Puts the table on the padded side of an outer join: an outer join whose padded operand
    // is a join marks every table of that join, since the columns above it are read from the
    // tables themselves.
    void SetOuterJoin() { m_isOuterJoin = true; }

protected:
    // The result set's move; the outcome is the has-row flag.
    bool DoMove(const ETMoveRequest& in_request) override;

    // The outer-join rule: true (with the request NULL) when the table stands on no row of an
    // outer join's inner side. in_path names the class in the error of a bad column.
    bool AnswerMissingRow(uint16_t in_column, ETDataRequest& io_request, const char* in_path);

    bool HasRow() const { return m_hasRow; }
    void SetHasRow(bool in_hasRow) { m_hasRow = in_hasRow; }
    void SetOpen(bool in_isOpen) { m_isOpen = in_isOpen; }

    // "ETTable: catalog.schema.table".
    Support::varav_wstring TableLogString() const;

private:
    Support::SharedPtr<DSIExtResultSet> m_resultSet;
    bool m_isOuterJoin;
    bool m_hasRow;
    bool m_isOpen;
};

} // namespace SQLEngine
} // namespace Varav

#endif
