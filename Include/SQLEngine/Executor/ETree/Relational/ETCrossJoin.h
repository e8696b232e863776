// Every pairing of a left row with a right row; an empty right operand makes the join empty.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCROSSJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETCROSSJOIN_H

#include "SQLEngine/Executor/ETree/Relational/ETJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETCrossJoin : public ETJoin
{
public:
    ETCrossJoin(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right);
    ~ETCrossJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CROSS_JOIN; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    // The product of the two counts; unknown when either is.
    uint64_t GetRowCount() override;

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    void ResetThisOnly();

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    bool m_needLeft;
};

} // namespace SQLEngine
} // namespace Varav

#endif
