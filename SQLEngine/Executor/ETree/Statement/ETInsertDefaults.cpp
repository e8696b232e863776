/*
 * Inserts one row made up entirely of column defaults for each parameter set. The target is opened
 * and its batch started in DoBeginExecution, each execution appends and finishes one row, and
 * DoEndExecution finishes the batch and closes the table.
 */
#include "SQLEngine/Executor/ETree/Statement/ETInsertDefaults.h"

#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Statement/ETDmlUtils.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETInsertDefaults::ETInsertDefaults(AutoPtr<ETTable> in_target)
    : ETUnaryExprT(std::move(in_target)), m_rowCount(DSIExtResultSet::UNKNOWN_DML_ROW_COUNT),
      m_isBatchStarted(false)
{
}

ETInsertDefaults::~ETInsertDefaults()
{
    try
    {
        EndExecution();
    }
    catch (...)
    {
        // A failing end of the batch must not escape a destructor.
    }
}

void ETInsertDefaults::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitInsertDefaults(this);
}

varav_wstring ETInsertDefaults::GetLogString() const
{
    return varav_wstring("ETInsertDefaults");
}

void ETInsertDefaults::DoBeginExecution(uint32_t in_numParamSets)
{
    // One row per set, so the number of parameter sets is also the expected row count.
    ETDmlUtils::StartBatch(*GetOperand(), DSIExtResultSet::DML_INSERT, in_numParamSets, m_isBatchStarted);
}

void ETInsertDefaults::DoExecuteCurrentParamSet()
{
    ETTable* target = GetOperand();
    m_rowCount = 0;
    target->Reset();
    target->AppendRow();
    const uint16_t columnCount = target->GetColumnCount();
    for (uint16_t column = 0; column < columnCount; ++column)
    {
        // A null buffer with the last argument true asks for the column's default; a true result
        // means that it did not fit. The throw leaves the row unfinished.
        if (target->WriteData(column, nullptr, 0, true))
        {
            ETDmlUtils::ThrowTruncation(-1, static_cast<int32_t>(column) + 1);
        }
    }
    target->OnFinishRowUpdate();
    // Set only after the row is finished; a failed execution leaves 0.
    m_rowCount = 1;
}

void ETInsertDefaults::DoEndExecution()
{
    ETDmlUtils::FinishBatch(*GetOperand(), m_isBatchStarted);
}

} // namespace SQLEngine
} // namespace Varav
