// The base of every statement whose outcome is a count of affected rows (INSERT, UPDATE,
// DELETE and the definition statements). One execution over a parameter array is bracketed:
// BeginExecution, one ExecuteCurrentParamSet per parameter set, EndExecution; GetRowCount tells
// what the last run affected.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETROWCOUNTSTATEMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_STATEMENT_ETROWCOUNTSTATEMENT_H

#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETRowCountStatement : public ETStatement
{
public:
    // The count that stands for "unknown or not applicable".
    static const uint32_t UNKNOWN_ROW_COUNT = 4294967295U;

    ~ETRowCountStatement() override;

    ETRowCountStatement* GetAsRowCountStatement() override { return this; }

    // Ends a running execution, then begins one over in_paramSetCount parameter sets.
    void BeginExecution(uint32_t in_paramSetCount);

    // Runs once for the current parameter values. Outside an execution InvalidOperation; a run
    // that fails ends the execution before its error passes on.
    void ExecuteCurrentParamSet();

    // Ends a running execution; does nothing otherwise.
    void EndExecution();

    bool IsExecuting() const { return m_isExecuting; }

    // The rows the last run affected, or UNKNOWN_ROW_COUNT.
    virtual uint32_t GetRowCount() = 0;

protected:
    ETRowCountStatement() : m_isExecuting(false) {}

    virtual void DoBeginExecution(uint32_t in_paramSetCount) = 0;
    virtual void DoExecuteCurrentParamSet() = 0;
    virtual void DoEndExecution() = 0;

private:
    bool m_isExecuting;
};

} // namespace SQLEngine
} // namespace Varav

#endif
