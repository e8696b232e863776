#include "SQLEngine/Executor/ETree/ETResultSetFactory.h"

#include "DSI/Client/DSIResults.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETResultSet.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETResultSetFactoryNames
{
const char kSource[] = "Executor/ETree/ETResultSetFactory";

// The query, checked before the base takes it.
AEQuery* Checked(AEQuery* in_query)
{
    if (nullptr == in_query)
    {
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG,
                                         SEPlaceParams("ETResultSetFactory", kSource, __LINE__));
    }
    return in_query;
}
} // namespace ETResultSetFactoryNames

ETResultSetFactory::ETResultSetFactory(AEQuery* in_query, DSIExtExecutorContext* in_context,
                                       bool in_isCumulativeRowCount, bool in_isCumulativeResultSet)
    : ETResultFactory(ETResultSetFactoryNames::Checked(in_query), in_context, in_isCumulativeRowCount,
                      in_isCumulativeResultSet),
      m_query(in_query)
{
}

ETResultSetFactory::~ETResultSetFactory()
{
    ReleaseStatement();
}

void ETResultSetFactory::ReleaseStatement()
{
    if (!m_statement.IsNull())
    {
        // Executions and the freeing of the statement may come from different threads, one at
        // a time: the thread that lets the tree go owns it from now on.
        m_statement->ClaimForCurrentThread();
        m_statement = SharedPtr<ETQuery>();
    }
}

AutoPtr<DSI::IResults> ETResultSetFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::IResult> result = CreateMetadataOnlyResultSet(m_query->CreateResultSetColumns());
    AutoPtr<DSI::DSIResults> results(new DSI::DSIResults(1));
    results->AddResult(result);
    return AutoPtr<DSI::IResults>(results.Detach());
}

void ETResultSetFactory::Reset(uint32_t in_paramSetCount, bool)
{
    if (0 == in_paramSetCount)
    {
        SETHROW_INVALID_ARG_IN(ETResultSetFactoryNames::kSource);
    }
    SetParameterSetCount(in_paramSetCount);
    m_results = AutoPtr<DSI::DSIResults>(new DSI::DSIResults(in_paramSetCount));
}

void ETResultSetFactory::ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                                    std::vector<DSI::IParameterSource*>& in_outputs,
                                                    PushedParamDataMap* in_pushed)
{
    if (m_results.IsNull())
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETResultSetFactoryNames::kSource);
    }
    const uint32_t done = m_results->GetResultsCount();
    if (done >= GetParameterSetCount())
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETResultSetFactoryNames::kSource);
    }
    UpdateParameters(in_inputs, in_outputs, in_pushed, 0 == done);

    // Result sets of earlier sets may still be read: every set but the only one of a statement
    // without parameters works on its own copy.
    const bool isCopy = HasParameters() || (1 < GetParameterSetCount());
    AutoPtr<AEQuery> copy;
    AEQuery* query = m_query;
    if (isCopy)
    {
        AENode* cloned = m_query->Clone();
        copy = AutoPtr<AEQuery>(dynamic_cast<AEQuery*>(cloned));
        if (copy.IsNull())
        {
            delete cloned;
            SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETResultSetFactoryNames::kSource);
        }
        query = copy.Get();
    }
    else
    {
        // The previous tree may use what the query kept for it: it goes first.
        ReleaseStatement();
        query->Reset();
    }

    DSIExtExecutorContext* context = GetExecutorContext();
    {
        AEVaravOptimizer optimizer(context, 1);
        optimizer.Optimize(query);
    }
    query->Validate();
    SetDataNeededAll(query);

    AutoPtr<ETMaterializer> materializer = context->GetExecutor()->CreateMaterializer();
    AutoPtr<ETStatement> built = materializer->Materialize(query);
    materializer.Clear();
    if (built.IsNull() || (nullptr == built->GetAsQuery()))
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETResultSetFactoryNames::kSource);
    }
    ReleaseStatement();
    m_statement = SharedPtr<ETQuery>(built.Detach()->GetAsQuery());
    LogETree(m_statement.Get());

    // The result set owns the copy from here, also when it fails.
    ETResultSet* created = new ETResultSet(isCopy ? copy.Detach() : query, isCopy, m_statement);
    AutoPtr<DSI::IResult> resultSet(created);
    created->SetExecutorContext(context);
    m_results->AddResult(resultSet);
}

AutoPtr<DSI::IResults> ETResultSetFactory::GetResults()
{
    if (m_results.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetResults", ETResultSetFactoryNames::kSource);
    }
    m_results->Reset();
    return AutoPtr<DSI::IResults>(m_results.Detach());
}

varav_wstring ETResultSetFactory::GetETreeLog()
{
    if (m_statement.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetETreeLog", ETResultSetFactoryNames::kSource);
    }
    return ETTreeLog::DumpToString(m_statement.Get());
}

} // namespace SQLEngine
} // namespace Varav
