// A left outer join over the exchanged operands: the rows of the operand given as right drive,
// yet the columns of the operand given as left come first, as the query lists them. Child 0 (the
// driving operand) is therefore the operand given as right.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRIGHTOUTERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRIGHTOUTERJOIN_H

#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETRightOuterJoin : public ETLeftOuterJoin
{
public:
    // A null operand or condition is refused (InvalidArgument); all three are released then.
    ETRightOuterJoin(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right,
                     Support::AutoPtr<ETBooleanExpr> in_condition);
    ~ETRightOuterJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_RIGHT_OUTER_JOIN; }
    Support::varav_wstring GetLogString() const override;

    // Columns 0 to K - 1 are the operand given as left (K its column count), then the operand
    // given as right.
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    // A column past the last is refused (InvalidArgument).
    bool GetDataNeeded(uint16_t in_column) override;
    // A column of the operand given as left is NULL while the driving row has no match.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

private:
    // The column count of the operand given as left.
    uint16_t m_outerColumnCount;
};

} // namespace SQLEngine
} // namespace Varav

#endif
