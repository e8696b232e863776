#include "SQLEngine/Executor/ETree/ETResultSetFactory.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IParameterSource.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETResultSet.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"
#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

#include <algorithm>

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

// The nodes that keep nothing from one opening to the next but what their parameter values'
// changes reset: a tree of these alone runs again, after changes to the tables it reads, as a
// tree built afresh would. Nodes that cache rows or values (sorts, sub-queries, joins with
// their temporary indexes, aggregations, scalar functions such as the clock's) are not here.
const ETNodeType kReusableNodeTypes[] = {
    ET_NT_QUERY,
    ET_NT_PROJECT,
    ET_NT_SELECT,
    ET_NT_TABLE,
    ET_NT_INDEX,
    ET_NT_INDEXED_TABLE,
    ET_NT_INDEX_BOOKMARK_SOURCE,
    ET_NT_SEEK_CONDITION_GENERATOR,
    ET_NT_TOP,
    ET_NT_AND,
    ET_NT_OR,
    ET_NT_NOT,
    ET_NT_BOOLEAN_TRUE,
    ET_NT_COMPARISON,
    ET_NT_NULL_PREDICATE,
    ET_NT_COLUMN_REF,
    ET_NT_CONVERT,
    ET_NT_LITERAL,
    ET_NT_NULL,
    ET_NT_PARAMETER,
    ET_NT_VALUE_LIST,
    ET_NT_ADD,
    ET_NT_SUBTRACT,
    ET_NT_MULTIPLY,
    ET_NT_DIVIDE,
    ET_NT_UNARY_ARITHMETIC,
};

bool IsReusableNodeType(ETNodeType in_type)
{
    return std::end(kReusableNodeTypes) !=
           std::find(std::begin(kReusableNodeTypes), std::end(kReusableNodeTypes), in_type);
}
} // namespace ETResultSetFactoryNames

ETResultSetFactory::ETResultSetFactory(AEQuery* in_query, DSIExtExecutorContext* in_context,
                                       bool in_isCumulativeRowCount, bool in_isCumulativeResultSet)
    : ETResultFactory(ETResultSetFactoryNames::Checked(in_query), in_context, in_isCumulativeRowCount,
                      in_isCumulativeResultSet),
      m_query(in_query), m_hasBindingChanged(true)
{
}

ETResultSetFactory::~ETResultSetFactory()
{
    ReleaseStatement();
}

void ETResultSetFactory::ReleaseStatement()
{
    m_parameterData.clear();
    if (!m_statement.IsNull())
    {
        // Executions and the freeing of the statement may come from different threads, one at
        // a time: the thread that lets the tree go owns it from now on.
        m_statement->ClaimForCurrentThread();
        m_statement = SharedPtr<ETQuery>();
    }
    // The tree may point into the query it was built from: the query goes after it.
    m_builtQuery.reset();
}

bool ETResultSetFactory::CanReuseTree(std::vector<DSI::IParameterSource*>& in_inputs,
                                      std::vector<DSI::IParameterSource*>& in_outputs) const
{
    // The results of the execution before are gone by now, and with them every other
    // reference to the tree; one still held elsewhere keeps the tree from being opened twice.
    if (!m_builtQuery || m_statement.IsNull() || (1 != m_statement->GetRefCount()) ||
        m_hasBindingChanged || (1 != GetParameterSetCount()) || !in_outputs.empty())
    {
        return false;
    }
    for (DSI::IParameterSource* source : in_inputs)
    {
        if (source->IsInputDefaultValue())
        {
            return false;
        }
    }
    return GetExecutorContext()->GetDataEngineContext()->GetDefaultParameters().empty();
}

bool ETResultSetFactory::IsTreeReusable(AEQuery* in_query)
{
    if ((1 != GetParameterSetCount()) || m_statement.IsNull() ||
        !GetExecutorContext()->GetDataEngineContext()->GetDefaultParameters().empty())
    {
        return false;
    }
    // A table the prepared query did not name is a result a data engine computed while the
    // query was optimized: it holds the rows of that moment.
    const std::vector<SharedPtr<DSIExtResultSet>>& prepared = GetStatementTables();
    for (AETreeWalker walker(in_query); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_TABLE != node->GetNodeType())
        {
            continue;
        }
        const DSIExtResultSet* table = node->GetAsRelationalExpr()->GetAsTable()->GetTable().Get();
        if (prepared.end() == std::find_if(prepared.begin(), prepared.end(),
                                           [table](const SharedPtr<DSIExtResultSet>& in_prepared)
                                           { return in_prepared.Get() == table; }))
        {
            return false;
        }
    }
    for (ETTreeWalker walker(m_statement.Get()); walker.HasMore();)
    {
        if (!ETResultSetFactoryNames::IsReusableNodeType(walker.GetNext()->GetNodeType()))
        {
            return false;
        }
    }
    return true;
}

void ETResultSetFactory::PushParameterValues(std::vector<DSI::IParameterSource*>& in_inputs,
                                             PushedParamDataMap* in_pushed)
{
    for (DSI::IParameterSource* source : in_inputs)
    {
        const uint16_t number = source->GetParameterNumber();
        if ((0 == number) || (number > m_parameterData.size()) || m_parameterData[number - 1].IsNull())
        {
            // The tree does not read the value.
            continue;
        }
        ETParameterData* data = m_parameterData[number - 1].Get();
        PushedParamDataMap::iterator pushed =
            (nullptr == in_pushed) ? PushedParamDataMap::iterator() : in_pushed->find(number);
        const void* converted = nullptr;
        uint32_t convertedLength = 0;
        if (GetConvertedValue(number, converted, convertedLength))
        {
            data->SetInputData(converted, convertedLength);
        }
        else if ((nullptr != in_pushed) && (pushed != in_pushed->end()) && !pushed->second.empty())
        {
            const PushedParamData& piece = pushed->second.front();
            data->SetInputData(piece.m_data, piece.m_length);
        }
        else if (source->IsNull())
        {
            data->SetInputData(nullptr, 0);
        }
        else
        {
            uint32_t length = 0;
            const void* value = source->GetInputData(length);
            data->SetInputData(value, (nullptr == value) ? 0 : length);
        }
    }
}

AutoPtr<DSI::IResults> ETResultSetFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::IResult> result = CreateMetadataOnlyResultSet(m_query->CreateResultSetColumns());
    AutoPtr<DSI::DSIResults> results(new DSI::DSIResults(1));
    results->AddResult(result);
    return AutoPtr<DSI::IResults>(results.Detach());
}

void ETResultSetFactory::Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged)
{
    if (0 == in_paramSetCount)
    {
        SETHROW_INVALID_ARG_IN(ETResultSetFactoryNames::kSource);
    }
    m_hasBindingChanged = in_hasBindingChanged;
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
    DSIExtExecutorContext* context = GetExecutorContext();
    if ((0 == done) && CanReuseTree(in_inputs, in_outputs))
    {
        // The kept tree's nodes close whatever they opened, also after an execution that stopped
        // part-way (ETResultSet), and its result set went before this execution: the tables are
        // where a fresh tree would find them.
        // This execution may run on another thread than the one before.
        m_statement->ClaimForCurrentThread();
        PushParameterValues(in_inputs, in_pushed);
        ETResultSet* created = new ETResultSet(m_builtQuery, m_statement);
        AutoPtr<DSI::IResult> resultSet(created);
        created->SetExecutorContext(context);
        m_results->AddResult(resultSet);
        return;
    }
    if (0 == done)
    {
        CloseStatementTables();
    }
    // Every execution optimizes a copy of the prepared query: result sets of earlier sets may
    // still be read, and a data engine that computed a part of the query while it was optimized
    // left a table of that moment in its place, which the next execution must compute again.
    AutoPtr<AEQuery> copy;
    AEQuery* query = nullptr;
    // The previous tree may use what the query kept for it: it goes first.
    ReleaseStatement();
    std::vector<AEParameter*> parameters;
    {
        AENode* cloned = m_query->Clone();
        copy = AutoPtr<AEQuery>(dynamic_cast<AEQuery*>(cloned));
        if (copy.IsNull())
        {
            delete cloned;
            SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETResultSetFactoryNames::kSource);
        }
        query = copy.Get();
        for (AETreeWalker walker(query); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_PARAMETER == node->GetNodeType())
            {
                AEParameter* parameter = node->GetAsValueExpr()->GetAsParameter();
                parameter->ClearValueRead();
                parameters.push_back(parameter);
            }
        }
    }

    {
        AEVaravOptimizer optimizer(context, 1);
        optimizer.Optimize(query);
    }
    query->Validate();
    SetDataNeededAll(query);
    // A plan made from a value (a row count handed to the data engine) serves that value only.
    bool isValueFree = true;
    for (AEParameter* parameter : parameters)
    {
        isValueFree =
            isValueFree && !parameter->IsValueRead() && (DSI::PARAM_INPUT == parameter->GetParameterType());
    }

    AutoPtr<ETMaterializer> materializer = context->GetExecutor()->CreateMaterializer();
    AutoPtr<ETStatement> built = materializer->Materialize(query);
    materializer.Clear();
    if (built.IsNull() || (nullptr == built->GetAsQuery()))
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETResultSetFactoryNames::kSource);
    }
    m_statement = SharedPtr<ETQuery>(built.Detach()->GetAsQuery());
    LogETree(m_statement.Get());

    bool ownsCopy = true;
    if (isValueFree && IsTreeReusable(query))
    {
        const AEStatement::ParameterDataMap& datas = query->GetParameterDatas();
        if (!datas.empty())
        {
            m_parameterData.assign(datas.rbegin()->first, SharedPtr<ETParameterData>());
            for (const AEStatement::ParameterDataMap::value_type& entry : datas)
            {
                if (0 != entry.first)
                {
                    m_parameterData[entry.first - 1] = entry.second;
                }
            }
        }
        m_builtQuery = std::shared_ptr<AEQuery>(copy.Detach());
        ownsCopy = false;
    }

    // The result set owns the copy from here, also when it fails, unless the factory keeps it.
    ETResultSet* created = ownsCopy ? new ETResultSet(copy.Detach(), true, m_statement)
                                    : new ETResultSet(m_builtQuery, m_statement);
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
