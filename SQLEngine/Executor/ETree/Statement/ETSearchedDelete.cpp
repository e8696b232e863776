/*
 * Deletes the rows of one target that satisfy a condition and counts them afresh for each
 * parameter set. The base class brackets the runs with a batch begin and end, and this class
 * supplies the three steps in between. A run either deletes while it walks the target, or first
 * notes the places of the matching rows and deletes them in a second walk.
 */
#include "SQLEngine/Executor/ETree/Statement/ETSearchedDelete.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Statement/ETDmlUtils.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSearchedDelete::ETSearchedDelete(AutoPtr<ETUpdatableRelationalExpr> in_target,
                                   AutoPtr<ETBooleanExpr> in_condition,
                                   const std::atomic<bool>* in_isCanceled, bool in_decidesFirst)
    : ETUnaryExprT(std::move(in_target)), m_condition(std::move(in_condition)),
      m_rowCount(DSIExtResultSet::UNKNOWN_DML_ROW_COUNT), m_isBatchStarted(false),
      m_isCanceled(in_isCanceled), m_decidesFirst(in_decidesFirst)
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETSearchedDelete");
    }
}

ETSearchedDelete::~ETSearchedDelete()
{
    try
    {
        // Ended here rather than left to a base destructor: by then the virtual DoEndExecution
        // would no longer reach this class, and the condition and target are still alive at this
        // point.
        EndExecution();
    }
    catch (...)
    {
        // A failing end of the batch must not escape a destructor.
    }
    ReleaseChild(m_condition);
}

void ETSearchedDelete::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSearchedDelete(this);
}

varav_wstring ETSearchedDelete::GetLogString() const
{
    return varav_wstring("ETSearchedDelete");
}

ETNode* ETSearchedDelete::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return GetOperand();
    }
    if (1 == in_index)
    {
        return m_condition.Get();
    }
    SETHROW_INVALID_ARG_IN("ETree/Statement/ETSearchedDelete");
}

void ETSearchedDelete::DoBeginExecution(uint32_t)
{
    ETDmlUtils::StartBatch(*GetOperand(), DSIExtResultSet::DML_DELETE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT,
                           m_isBatchStarted);
}

void ETSearchedDelete::DoExecuteCurrentParamSet()
{
    ETUpdatableRelationalExpr* target = GetOperand();
    m_rowCount = 0;
    target->Reset();
    if (!m_decidesFirst)
    {
        ETDmlUtils::ForEachMatchingRow(*target, *m_condition, m_isCanceled, m_rowCount,
                                       [target]() { target->DeleteRow(); });
        return;
    }
    // The condition is evaluated for the whole target before the first row goes, so it cannot see
    // the effect of the statement's own deletes. The callback is empty because a delete has no
    // values to compute per match; the Reset that follows restarts the target for the second walk.
    std::vector<uint64_t> places;
    ETDmlUtils::FindMatchingRows(*target, *m_condition, m_isCanceled, places, []() {});
    target->Reset();
    ETDmlUtils::ForEachFoundRow(*target, places, m_isCanceled, m_rowCount,
                                [target](size_t) { target->DeleteRow(); });
}

void ETSearchedDelete::DoEndExecution()
{
    ETDmlUtils::FinishBatch(*GetOperand(), m_isBatchStarted);
}

} // namespace SQLEngine
} // namespace Varav
