// The select list: for each row of its child, the values of a list of value expressions,
// computed on demand each time a column is read. The output columns are described by the
// algebra's select list, which must outlive the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETPROJECT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETPROJECT_H

#include "SQLEngine/Executor/ETree/Relational/ETBinaryLeftRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueList;

class ETProject : public ETBinaryLeftRelationalExpr<ETValueList>
{
public:
    // A null child or list is refused (InvalidArgument, the operand holder's), a null algebra
    // list too (InvalidArgument); what was given is released then.
    ETProject(Support::AutoPtr<ETRelationalExpr> in_child, Support::AutoPtr<ETValueList> in_list,
              AEValueList* in_selectList);
    ~ETProject() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_PROJECT; }
    Support::varav_wstring GetLogString() const override;

    // The list, then the child with the cursor type.
    void Open(DSI::DSICursorType in_cursorType) override;
    // The child, then the list.
    void Close() override;
    bool IsOpen() const override;
    // The list, then the child.
    void Reset() override;

    uint16_t GetColumnCount() override;
    // The algebra list's item as a column; null when that item is null.
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    bool GetDataNeeded(uint16_t) override { return true; }
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;
    // RetrieveData checks before it reads the list.
    bool MakesRoomForItsOperands() const override { return true; }

    // The list's expression at that position computes the value from the child's current row.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    ETValueList* GetProjectList() const { return m_rightOperand.Get(); }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    AEValueList* m_selectList;
};

} // namespace SQLEngine
} // namespace Varav

#endif
