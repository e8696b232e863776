// INSERT of the rows of a source relation into a table: each source row becomes one new row,
// the listed columns (all columns when none are listed) taking the row's values in list order
// and the others their defaults. The source delivers its columns in the types of the target
// columns (the materializer places the conversions). The cancel flag is polled before each
// source row. A row that fails half way is never finished, so the table drops it; rows done
// before it stay.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETINSERT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETINSERT_H

#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class ETDataRequest;
class ETValueList;

class ETInsert : public ETBinaryExprT<ETRowCountStatement, ETTable, ETRelationalExpr,
                                      Support::AutoPtr<ETTable>, Support::AutoPtr<ETRelationalExpr>>
{
public:
    // Takes the target, its columns, the insert-column list (column references of the target;
    // empty or null when the statement names none) and the source over, also when it throws. A
    // null target or source is refused (InvalidArgument), as are null table columns.
    ETInsert(Support::AutoPtr<ETTable> in_target, Support::AutoPtr<DSI::IColumns> in_tableColumns,
             Support::AutoPtr<ETValueList> in_insertColumns, Support::AutoPtr<ETRelationalExpr> in_source,
             const std::atomic<bool>& in_isCanceled);

    // Ends a running execution, ignoring its errors.
    ~ETInsert() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INSERT; }
    Support::varav_wstring GetLogString() const override;

    // 3 with an insert-column list, else 2.
    uint32_t GetChildCount() const override;
    // 0 the target, 1 the source, 2 the insert-column list (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;

    ETValueList* GetInsertColumns() const { return m_insertColumns.Get(); }

    // The rows expected over the parameter sets: the source's count times the sets, or
    // DSIExtResultSet::UNKNOWN_DML_ROW_COUNT when the count is unknown or would not fit.
    uint32_t GetNumRowsToBeInserted(uint32_t in_numParamSets);

    uint32_t GetRowCount() override { return m_rowCount; }

protected:
    void DoBeginExecution(uint32_t in_numParamSets) override;
    void DoExecuteCurrentParamSet() override;
    void DoEndExecution() override;

private:
    // One row from the source's current row; column numbers in errors are 1-based.
    void InsertCurrentRow();

    Support::AutoPtr<ETValueList> m_insertColumns;
    Support::AutoPtr<DSI::IColumns> m_tableColumns;
    // One entry per table column: the request that reads the column's value, or null when the
    // column takes its default.
    Support::AutoVector<ETDataRequest> m_requests;
    // The source column of each request (by table column).
    std::vector<uint16_t> m_sourceColumns;
    uint32_t m_rowCount;
    bool m_isBatchStarted;
    const std::atomic<bool>& m_isCanceled;
};

} // namespace SQLEngine
} // namespace Varav

#endif
