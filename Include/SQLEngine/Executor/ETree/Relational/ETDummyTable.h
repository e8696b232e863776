// One row without columns: the table of a query without a FROM clause.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDUMMYTABLE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDUMMYTABLE_H

#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

// A leaf whose whole state is one flag: the move that gives the row uses it up, and Close or Reset
// makes it available again.
class ETDummyTable : public ETRelationalExpr
{
public:
    ETDummyTable();
    ~ETDummyTable() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_DUMMY_TABLE; }
    Support::varav_wstring GetLogString() const override;

    uint32_t GetChildCount() const override { return 0; }
    // Refused (InvalidOperation).
    ETNode* GetChild(uint32_t in_index) const override;

    // Leaves m_moved alone, so opening again without a Close or Reset in between does not bring
    // the row back.
    void Open(DSI::DSICursorType) override {}
    // True even before Open or after Close, so it tells a caller nothing about either call.
    bool IsOpen() const override { return true; }
    // The row is there again.
    void Close() override { m_moved = false; }
    void Reset() override { m_moved = false; }

    virtual ETDummyTable* GetAsDummyTable() { return this; }

    // Null for every index, not a refusal, so callers must go by the column count of 0 before
    // dereferencing.
    DSI::IColumn* GetColumn(uint16_t) override { return nullptr; }
    DSI::IColumns* GetColumns() override { return nullptr; }
    uint16_t GetColumnCount() override { return 0; }
    bool GetDataNeeded(uint16_t) override { return false; }
    // Does not depend on m_moved: it stays 1 after the row has been read.
    uint64_t GetRowCount() override { return 1; }
    bool IsOffsetSupported() override { return false; }

    // NULL.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    uint32_t GetBookmarkSize() override { return 0; }
    // Refused (InvalidOperation).
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

protected:
    // True once per open or reset.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    bool m_moved;
};

} // namespace SQLEngine
} // namespace Varav

#endif
