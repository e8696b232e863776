// One row whose columns are the values of a list of value expressions: a row value constructor
// (VALUES) in the execution tree.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTABLECONSTRUCTOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTABLECONSTRUCTOR_H

#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETTableConstructor : public ETUnaryExprT<ETRelationalExpr, ETValueList, Support::AutoPtr<ETValueList>>
{
public:
    // A null list is refused (InvalidArgument).
    explicit ETTableConstructor(Support::AutoPtr<ETValueList> in_row);
    ~ETTableConstructor() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_TABLE_CONSTRUCTOR; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    // The list's, and the row is there again.
    void Close() override;
    void Reset() override;
    // Every expression of the list open.
    bool IsOpen() const override;

    uint16_t GetColumnCount() override;
    bool GetDataNeeded(uint16_t) override { return true; }
    uint64_t GetRowCount() override { return 1; }
    bool IsOffsetSupported() override { return false; }

    // The expression at that position fills the request.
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
