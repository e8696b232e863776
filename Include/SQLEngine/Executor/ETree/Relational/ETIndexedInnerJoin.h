// An inner join whose right operand is an indexed result: for each left row the key expressions
// give a probe key, the right operand is sought with it, and only the rows from the seek
// position on that still lie in the key range are tested with the join condition.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDINNERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDINNERJOIN_H

#include "SQLEngine/Executor/ETree/Relational/ETIndexedJoinProbe.h"
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETIndexedInnerJoin : public ETInnerJoin
{
public:
    // The right operand must be an ETIndexedResult; a null operand or condition, a right operand
    // of another kind or fewer key types than key expressions are refused (InvalidArgument).
    // The key expressions (not owned) are evaluated over the left row.
    ETIndexedInnerJoin(Support::AutoPtr<ETRelationalExpr> in_left,
                       Support::AutoPtr<ETRelationalExpr> in_right,
                       Support::AutoPtr<ETBooleanExpr> in_condition,
                       const std::vector<ETValueExpr*>& in_keyExprs,
                       const std::vector<Support::SqlTypeMetadata*>& in_keyTypes,
                       DSIExtSeekType in_seekType);
    ~ETIndexedInnerJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEXED_INNER_JOIN; }
    Support::varav_wstring GetLogString() const override;

    void Close() override;
    void Reset() override;

    // See ETIndexedJoinProbe::SetSeekRange.
    ETIndexedJoinProbe& GetProbe() { return m_probe; }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    // The rows of the current left row's key range are used up before the end of the index.
    void LeaveRange(const ETMoveRequest& in_request);

    ETIndexedJoinProbe m_probe;
    ETIndexedResult* m_indexed;
    bool m_needLeft;
};

} // namespace SQLEngine
} // namespace Varav

#endif
