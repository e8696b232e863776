// A left outer join whose right operand is an indexed result: each left row seeks the right
// operand with the key its key expressions give, is paired with the rows of the key range for
// which the join condition is TRUE, and comes out once with NULL right columns when there is
// none.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDLEFTOUTERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINDEXEDLEFTOUTERJOIN_H

#include "SQLEngine/Executor/ETree/Relational/ETIndexedJoinProbe.h"
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETIndexedLeftOuterJoin : public ETLeftOuterJoin
{
public:
    // The right operand must be an ETIndexedResult; a null operand or condition, a right operand
    // of another kind or fewer key types than key expressions are refused (InvalidArgument).
    // The key expressions (not owned) are evaluated over the left row.
    ETIndexedLeftOuterJoin(Support::AutoPtr<ETRelationalExpr> in_left,
                           Support::AutoPtr<ETRelationalExpr> in_right,
                           Support::AutoPtr<ETBooleanExpr> in_condition,
                           const std::vector<ETValueExpr*>& in_keyExprs,
                           const std::vector<Support::SqlTypeMetadata*>& in_keyTypes,
                           DSIExtSeekType in_seekType);
    ~ETIndexedLeftOuterJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INDEXED_LEFT_OUTER_JOIN; }
    Support::varav_wstring GetLogString() const override;

    void Close() override;
    void Reset() override;

    // See ETIndexedJoinProbe::SetSeekRange.
    ETIndexedJoinProbe& GetProbe() { return m_probe; }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

    void SetPadded(bool in_left, bool in_right) override;

private:
    // The indexed operand (child 1) is left on no row, so that every reference to its columns
    // reads NULL on the padded row.
    void PadRight(const ETMoveRequest& in_request);

    ETIndexedJoinProbe m_probe;
    ETIndexedResult* m_indexed;
    // Whether the indexed operand stands on a row.
    bool m_rightOnRow;
    // Whether rows after the current one may still match the current left row.
    bool m_hasCandidates;
};

} // namespace SQLEngine
} // namespace Varav

#endif
