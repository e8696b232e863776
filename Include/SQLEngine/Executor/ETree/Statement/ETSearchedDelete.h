// DELETE of the rows of a target for which the condition is TRUE (FALSE and UNKNOWN keep the
// row). A condition that reads the target table itself (a sub-query over it) is judged on every
// row before the first is deleted, so that it never sees the statement's own deletions: one walk
// decides the rows, a second deletes them. The cancel flag is polled before each row; rows
// deleted before a failure stay deleted.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSEARCHEDDELETE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSEARCHEDDELETE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETSearchedDelete : public ETUnaryExprT<ETRowCountStatement, ETUpdatableRelationalExpr,
                                             Support::AutoPtr<ETUpdatableRelationalExpr>>
{
public:
    // Takes both over; a null target or condition is refused (InvalidArgument). The cancel flag
    // (null: never cancelled) must outlive the statement. in_decidesFirst: the condition reads
    // the target table, so the rows are all decided before the first is deleted.
    ETSearchedDelete(Support::AutoPtr<ETUpdatableRelationalExpr> in_target,
                     Support::AutoPtr<ETBooleanExpr> in_condition,
                     const std::atomic<bool>* in_isCanceled = nullptr, bool in_decidesFirst = false);

    // Ends a running execution, ignoring its errors.
    ~ETSearchedDelete() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SEARCHED_DELETE; }
    Support::varav_wstring GetLogString() const override;

    uint32_t GetChildCount() const override { return 2; }
    // 0 the target, 1 the condition (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;

    ETBooleanExpr* GetDeleteCond() const { return m_condition.Get(); }

    // Whether the rows are all decided before the first is deleted.
    bool DecidesFirst() const { return m_decidesFirst; }

    uint32_t GetRowCount() override { return m_rowCount; }

protected:
    void DoBeginExecution(uint32_t in_numParamSets) override;
    void DoExecuteCurrentParamSet() override;
    void DoEndExecution() override;

private:
    Support::AutoPtr<ETBooleanExpr> m_condition;
    uint32_t m_rowCount;
    bool m_isBatchStarted;
    const std::atomic<bool>* m_isCanceled;
    bool m_decidesFirst;
};

} // namespace SQLEngine
} // namespace Varav

#endif
