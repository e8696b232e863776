/*
 * Runs a procedure call once per parameter set and gathers what each run leaves. Reset fixes the
 * number of sets; each ExecuteCurrentParameterSet then updates the parameters, optimizes a clone
 * of the algebra call, materializes and opens an executable tree and adds one entry to m_results;
 * GetResults hands the collection over. The first set decides whether the collection holds row
 * counts or result sets, and later sets must agree. CreateResultsForMetadata answers without a
 * run, from the results the procedure declares.
 */
#include "SQLEngine/Executor/ETree/ETProcedureResultFactory.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "SQLEngine/AETree/AEColumnHolder.h"
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETMetadataResultSet.h"
#include "SQLEngine/Executor/ETree/ETProcedureResult.h"
#include "SQLEngine/Executor/ETree/ETRowCountResult.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"
#include "SQLEngine/Executor/ETree/Statement/ETProcedureCall.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETProcedureResultFactoryNames
{
const char kSource[] = "ETProcedureResultFactory";

// Called in the initializer list, so that a null call is refused under this class's name before
// the base constructor sees it.
AEProcedureCall* Checked(AEProcedureCall* in_call)
{
    if (nullptr == in_call)
    {
        throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                         SEPlaceParams("ETProcedureResultFactory", kSource, __LINE__));
    }
    return in_call;
}

// Holders of the columns of one of the procedure's result sets, which the procedure owns.
AutoPtr<DSI::DSIResultSetColumns> HoldProcedureColumns(DSI::IColumns* in_columns)
{
    AutoPtr<DSI::DSIResultSetColumns> holders(new DSI::DSIResultSetColumns(true));
    // A null column list counts as zero columns and gives an empty set of holders.
    const uint16_t count = (nullptr == in_columns) ? 0 : in_columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        AutoPtr<AEColumnHolder> holder(new AEColumnHolder(in_columns->GetColumn(i)));
        // The holder is detached only after AddColumn has returned, so an exception thrown there
        // still frees it.
        holders->AddColumn(holder.Get());
        holder.Detach();
    }
    return holders;
}

} // namespace ETProcedureResultFactoryNames

ETProcedureResultFactory::ETProcedureResultFactory(AEProcedureCall* in_call,
                                                   DSIExtExecutorContext* in_context,
                                                   bool in_isCumulativeRowCount,
                                                   bool in_isCumulativeResultSet)
    : ETResultFactory(ETProcedureResultFactoryNames::Checked(in_call), in_context, in_isCumulativeRowCount,
                      in_isCumulativeResultSet),
      m_call(in_call), m_isRowCount(false)
{
}

ETProcedureResultFactory::~ETProcedureResultFactory()
{
    // This drops the factory's own share; procedure results, kept here or already handed out, have
    // shares of their own.
    ReleaseTree();
    m_results.Clear();
}

void ETProcedureResultFactory::ReleaseTree()
{
    if (!m_tree.IsNull())
    {
        // The thread that lets the tree go owns it from now on.
        m_tree->ClaimForCurrentThread();
        m_tree = SharedPtr<ETProcedureCall>();
    }
}

// Reports a result kind that is missing or differs from the expected one. The message carries the
// procedure's name and the caller's line, which tells the failed checks apart.
void ETProcedureResultFactory::ThrowResultTypeError(int in_line) const
{
    varav_wstring name;
    m_call->GetProcedure()->GetProcedure()->GetProcedureName(name);
    throw SEInvalidArgumentException(Support::SI_EK_INVALID_ARG,
                                     {name, varav_wstring(ETProcedureResultFactoryNames::kSource),
                                      varav_wstring(std::to_string(in_line))});
}

uint32_t ETProcedureResultFactory::GetResultsAdded() const
{
    if (m_results.IsNull())
    {
        return 0;
    }
    // The casts below rely on m_isRowCount, which is set together with m_results and names the
    // class behind the interface.
    if (m_isRowCount)
    {
        return static_cast<ETRowCountResult*>(m_results.Get())->GetNumRowCountsAdded();
    }
    return static_cast<DSI::DSIResults*>(m_results.Get())->GetResultsCount();
}

void ETProcedureResultFactory::Reset(uint32_t in_paramSetCount, bool)
{
    if (0 == in_paramSetCount)
    {
        SETHROW_INVALID_ARG_IN(ETProcedureResultFactoryNames::kSource);
    }
    SetParameterSetCount(in_paramSetCount);
    // With the results cleared, the next run counts as a first set again and chooses the kind of
    // result anew.
    m_results.Clear();
}

void ETProcedureResultFactory::ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                                          std::vector<DSI::IParameterSource*>& in_outputs,
                                                          PushedParamDataMap* in_pushed)
{
    // Each finished run adds one result, so the number of results tells how many sets are done:
    // after Reset(3), a fourth call finds 3 >= 3 and throws.
    if ((0 == GetParameterSetCount()) || (GetResultsAdded() >= GetParameterSetCount()))
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETProcedureResultFactoryNames::kSource);
    }
    // m_results is null until the first set creates it further down, so the tables are closed and
    // the bindings fully checked for that set. Both steps must stay ahead of the creation.
    if (m_results.IsNull())
    {
        CloseStatementTables();
    }
    UpdateParameters(in_inputs, in_outputs, in_pushed, m_results.IsNull());

    // The kind of result the procedure reports now decides how the results are kept; it must
    // be there, and must stay the same for every set of the execution.
    DSI::IResult* declared = m_call->GetProcedure()->GetCurrentResult();
    if (nullptr == declared)
    {
        ThrowResultTypeError(__LINE__);
    }
    const bool isRowCount = (DSI::DSI_ROW_COUNT == declared->GetResultType());
    if (m_results.IsNull())
    {
        if (isRowCount)
        {
            m_results =
                AutoPtr<DSI::IResults>(new ETRowCountResult(GetParameterSetCount(), IsCumulativeRowCount()));
        }
        else
        {
            m_results = AutoPtr<DSI::IResults>(new DSI::DSIResults(GetParameterSetCount()));
        }
        m_isRowCount = isRowCount;
    }
    else if (isRowCount != m_isRowCount)
    {
        ThrowResultTypeError(__LINE__);
    }

    // The optimizer works on a clone, so m_call stays as it is for the next set.
    AENode* cloned = m_call->Clone();
    AutoPtr<AEProcedureCall> call(dynamic_cast<AEProcedureCall*>(cloned));
    if (call.IsNull())
    {
        // After a failed cast the AutoPtr is empty and owns nothing, so the clone is deleted by
        // hand before the throw.
        delete cloned;
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETProcedureResultFactoryNames::kSource);
    }

    DSIExtExecutorContext* context = GetExecutorContext();
    {
        AEVaravOptimizer optimizer(context, 1);
        optimizer.Optimize(call.Get());
    }
    // Validation and the marking of needed data follow the optimizer, so that they apply to the
    // tree the materializer reads.
    call->Validate();
    SetDataNeededAll(call.Get());

    AutoPtr<ETMaterializer> materializer = context->GetExecutor()->CreateMaterializer();
    AutoPtr<ETStatement> built = materializer->Materialize(call.Get());
    materializer.Clear();
    if (built.IsNull())
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETProcedureResultFactoryNames::kSource);
    }
    // Refuses (InvalidOperation) a statement of another kind, which then goes with the holder.
    ETProcedureCall* tree = built->GetAsProcedureCall();
    built.Detach();
    // The previous set's tree is let go only now: a set that fails before this point leaves it in
    // place for GetETreeLog.
    ReleaseTree();
    m_tree = SharedPtr<ETProcedureCall>(tree);
    m_tree->ClaimForCurrentThread();

    ETProcedure* procedure = m_tree->GetProcedure();
    // The run needs a cursor type before a reader has asked for one;
    // ETProcedureResult::SetCursorType passes the reader's choice on later.
    procedure->Open(DSI::DSI_FORWARD_ONLY);
    // What the run left must be of the kind the results keep: a row count read from a result
    // set, or a result set kept among row counts, would be read as what it is not.
    if (isRowCount != (DSI::DSI_ROW_COUNT == procedure->GetCurrentResult()->GetResultType()))
    {
        ThrowResultTypeError(__LINE__);
    }
    LogETree(m_tree.Get());

    if (isRowCount)
    {
        // Row counts are kept in 32 bits: 4294967295 passes the cast unchanged, while 4294967296
        // becomes UNKNOWN_ROW_COUNT.
        const uint64_t count = procedure->GetRowCount();
        static_cast<ETRowCountResult*>(m_results.Get())
            ->AddRowCount((count > UINT32_MAX) ? ETRowCountResult::UNKNOWN_ROW_COUNT
                                               : static_cast<uint32_t>(count));
        return;
    }
    // The result takes the clone and a share of the tree, so both outlive the replacement of
    // m_tree by the next set.
    AutoPtr<DSI::IResult> result(new ETProcedureResult(std::move(call), m_tree));
    static_cast<DSI::DSIResults*>(m_results.Get())->AddResult(result);
    if (1 < GetParameterSetCount())
    {
        // Every set's run shares the one procedure, whose results the next set replaces: each
        // result runs the procedure again for its own set when it is opened.
        procedure->Close();
    }
}

AutoPtr<DSI::IResults> ETProcedureResultFactory::GetResults()
{
    // The return below moves the collection out, so a second call without a new execution ends
    // here as well.
    if (m_results.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetResults", ETProcedureResultFactoryNames::kSource);
    }
    m_results->Reset();
    return std::move(m_results);
}

varav_wstring ETProcedureResultFactory::GetETreeLog()
{
    // The log shows the tree of the latest set that was materialized; before that there is nothing
    // to dump.
    if (m_tree.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetETreeLog", ETProcedureResultFactoryNames::kSource);
    }
    return ETTreeLog::DumpToString(m_tree.Get());
}

AutoPtr<DSI::IResults> ETProcedureResultFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::DSIResults> described(new DSI::DSIResults());
    DSI::IResults* declared = m_call->GetProcedure()->GetProcedure()->GetResults();
    if (nullptr != declared)
    {
        declared->Reset();
        // Next is asked only after the current result has been described, and a false answer ends
        // the loop by making result null.
        for (DSI::IResult* result = declared->GetCurrentResult(); nullptr != result;
             result = declared->Next() ? declared->GetCurrentResult() : nullptr)
        {
            AutoPtr<DSI::IResult> description;
            // Nothing has run, so a result of another kind than a result set is described as a row
            // count of unknown size.
            if (DSI::DSI_RESULT_SET == result->GetResultType())
            {
                description = AutoPtr<DSI::IResult>(new ETMetadataResultSet(
                    ETProcedureResultFactoryNames::HoldProcedureColumns(result->GetSelectColumns())));
            }
            else
            {
                description = AutoPtr<DSI::IResult>(
                    new DSI::DSISimpleRowCountResult(DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT));
            }
            described->AddResult(description);
        }
        // The procedure's walk stays where the algebra tree expects it: on the first result.
        declared->Reset();
    }
    return AutoPtr<DSI::IResults>(described.Detach());
}

} // namespace SQLEngine
} // namespace Varav
