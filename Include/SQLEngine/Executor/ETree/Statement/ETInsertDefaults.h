// INSERT ... DEFAULT VALUES: one row of default values per parameter set. A default that does
// not fit its column fails the row (22001 with the column's number), which is then not finished.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETINSERTDEFAULTS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETINSERTDEFAULTS_H

#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETInsertDefaults : public ETUnaryExprT<ETRowCountStatement, ETTable, Support::AutoPtr<ETTable>>
{
public:
    // A null target is refused (InvalidArgument).
    explicit ETInsertDefaults(Support::AutoPtr<ETTable> in_target);

    // Ends a running execution, ignoring its errors.
    ~ETInsertDefaults() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INSERT_DEFAULTS; }
    Support::varav_wstring GetLogString() const override;

    uint32_t GetRowCount() override { return m_rowCount; }

protected:
    void DoBeginExecution(uint32_t in_numParamSets) override;
    void DoExecuteCurrentParamSet() override;
    void DoEndExecution() override;

private:
    uint32_t m_rowCount;
    bool m_isBatchStarted;
};

} // namespace SQLEngine
} // namespace Varav

#endif
