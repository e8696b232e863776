// UNION ALL: every row of the left operand, then every row of the right one, duplicates kept.
// Both operands have the same columns; nothing is converted. Its bookmark is the bookmark of the
// operand being read, zero-filled up to the larger operand's size, and a last byte telling the
// side (0 left, 1 right), so two bookmarks of one row are equal byte for byte.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETUNIONALL_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETUNIONALL_H

#include "SQLEngine/Executor/ETree/Relational/ETBinaryRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETUnionAll : public ETBinaryRelationalExpr
{
public:
    // A null operand is refused (InvalidArgument); both are released then.
    ETUnionAll(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right);
    ~ETUnionAll() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_UNION_ALL; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    // The left operand's.
    uint16_t GetColumnCount() override;
    bool GetDataNeeded(uint16_t in_column) override;
    // The operand being read.
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // The sum; unknown when either is.
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;

    // 0 when either operand has none; else the larger size plus one.
    uint32_t GetBookmarkSize() override { return m_bookmarkSize; }
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    ETRelationalExpr* Current() const;

    bool m_onLeft;
    uint32_t m_bookmarkSize;
};

} // namespace SQLEngine
} // namespace Varav

#endif
