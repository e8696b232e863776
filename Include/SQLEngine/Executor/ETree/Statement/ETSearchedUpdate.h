// UPDATE of the rows of a target for which the condition is TRUE: each SET clause writes its
// value into its column. Every value is computed from the row as it was before the update: the
// values that can be held (all but long ones) are read before the first write, and a long value
// is read while it is written only when no column it reads has been written yet (otherwise it is
// held too). So SET a = b, b = a swaps, also over a table that writes in place. When the condition
// or a value reads the target table itself (a sub-query over it), one walk decides the rows and
// computes all their values before a second writes them, so that nothing the statement reads
// sees its own changes. The cancel flag is polled before each row; a row that fails half way is
// never finished, so the table drops it, and rows done before it stay.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSEARCHEDUPDATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETSEARCHEDUPDATE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClauseList.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class ETSearchedUpdate
    : public ETBinaryExprT<ETRowCountStatement, ETUpdatableRelationalExpr, ETSetClauseList,
                           Support::AutoPtr<ETUpdatableRelationalExpr>, Support::AutoPtr<ETSetClauseList>>
{
public:
    // Takes the target, the clauses and the condition over and prepares one request per
    // assigned column from the target's columns, which are then released. A null target or
    // clause list, null columns or a null condition are refused (InvalidArgument), as is a
    // clause whose column the target lacks or that another clause assigns already. The cancel
    // flag (null: never cancelled) must outlive the statement. in_decidesFirst: the condition or
    // a value reads the target table, so the rows and their values are all decided before the
    // first write.
    ETSearchedUpdate(Support::AutoPtr<ETUpdatableRelationalExpr> in_target,
                     Support::AutoPtr<DSI::IColumns> in_columns,
                     Support::AutoPtr<ETSetClauseList> in_setClauses,
                     Support::AutoPtr<ETBooleanExpr> in_condition,
                     const std::atomic<bool>* in_isCanceled = nullptr, bool in_decidesFirst = false);

    // Ends a running execution, ignoring its errors.
    ~ETSearchedUpdate() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SEARCHED_UPDATE; }
    Support::varav_wstring GetLogString() const override;

    uint32_t GetChildCount() const override { return 3; }
    // 0 the target, 1 the SET clauses, 2 the condition (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;

    ETBooleanExpr* GetUpdateCond() const { return m_condition.Get(); }

    // Whether the clause's value is held before the first write of a row (true for every value
    // that is not long, and for long ones that read a column written before them).
    bool IsHeld(uint32_t in_clause) const { return m_isHeld[in_clause]; }

    // Whether the rows and their values are all decided before the first write.
    bool DecidesFirst() const { return m_decidesFirst; }

    uint32_t GetRowCount() override { return m_rowCount; }

protected:
    void DoBeginExecution(uint32_t in_numParamSets) override;
    void DoExecuteCurrentParamSet() override;
    void DoEndExecution() override;

private:
    // A value read before the first write of the row, piece by piece.
    struct HeldValue
    {
        bool m_isDefault = false;
        bool m_isNull = false;
        std::vector<std::string> m_pieces;
    };

    // Decides which clauses are held (see IsHeld).
    void ChooseHeldClauses();

    void UpdateCurrentRow();
    // The two walks of a statement that decides its rows first.
    void UpdateDecidedRows();
    void ReadHeldValue(uint32_t in_clause, HeldValue& out_held);
    void WriteHeldValue(uint32_t in_clause, const HeldValue& in_held);

    Support::AutoPtr<ETBooleanExpr> m_condition;
    // One entry per target column: the request of the column's clause, null without one.
    Support::AutoVector<ETDataRequest> m_requests;
    std::vector<bool> m_isLong;
    std::vector<bool> m_isHeld;
    std::vector<HeldValue> m_held;
    uint32_t m_rowCount;
    bool m_isBatchStarted;
    const std::atomic<bool>* m_isCanceled;
    bool m_decidesFirst;
};

} // namespace SQLEngine
} // namespace Varav

#endif
