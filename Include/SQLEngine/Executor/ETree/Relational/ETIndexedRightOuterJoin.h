// An indexed left outer join over the exchanged operands: the rows of the operand given as right
// drive and probe the operand given as left, which is the indexed result; the columns of the
// operand given as left still come first, as the query lists them.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDRIGHTOUTERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDRIGHTOUTERJOIN_H

#include "SQLEngine/Executor/ETree/Relational/ETIndexedLeftOuterJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETIndexedRightOuterJoin : public ETIndexedLeftOuterJoin
{
public:
    // The operand given as left must be an ETIndexedResult; the key expressions (not owned) are
    // evaluated over the rows of the operand given as right. Refusals as for the indexed left
    // outer join.
    ETIndexedRightOuterJoin(Support::AutoPtr<ETRelationalExpr> in_left,
                            Support::AutoPtr<ETRelationalExpr> in_right,
                            Support::AutoPtr<ETBooleanExpr> in_condition,
                            const std::vector<ETValueExpr*>& in_keyExprs,
                            const std::vector<Support::SqlTypeMetadata*>& in_keyTypes,
                            DSIExtSeekType in_seekType);
    ~ETIndexedRightOuterJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEXED_RIGHT_OUTER_JOIN; }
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
