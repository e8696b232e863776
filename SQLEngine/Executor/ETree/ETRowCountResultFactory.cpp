#include "SQLEngine/Executor/ETree/ETRowCountResultFactory.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/DSISimpleRowCountResult.h"
#include "DSI/Client/IParameterSource.h"
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETRowCountResult.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "SQLEngine/Executor/ETree/Value/ETParameterData.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

#include <algorithm>
#include <set>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETRowCountResultFactoryNames
{
const char kSource[] = "ETRowCountResultFactory";

// The statement, checked before the base takes it.
AERowCountStatement* Checked(AERowCountStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        throw SEInvalidArgumentException(SI_EK_INVALID_ARG,
                                         SEPlaceParams("ETRowCountResultFactory", kSource, __LINE__));
    }
    return in_statement;
}
} // namespace ETRowCountResultFactoryNames

ETRowCountResultFactory::ETRowCountResultFactory(AERowCountStatement* in_statement,
                                                 DSIExtExecutorContext* in_context,
                                                 bool in_isCumulativeRowCount, bool in_isCumulativeResultSet)
    : ETResultFactory(ETRowCountResultFactoryNames::Checked(in_statement), in_context,
                      in_isCumulativeRowCount, in_isCumulativeResultSet),
      m_statement(in_statement)
{
}

ETRowCountResultFactory::~ETRowCountResultFactory()
{
    m_result.Clear();
    DiscardTree();
}

void ETRowCountResultFactory::DiscardTree()
{
    if (!m_tree.IsNull())
    {
        // Executions and the freeing of the statement may come from different threads, one at
        // a time: the thread that lets the tree go owns it from now on.
        m_tree->ClaimForCurrentThread();
        m_tree = SharedPtr<ETRowCountStatement>();
    }
    m_parameterData.clear();
    m_clone.Clear();
}

AutoPtr<DSI::IResults> ETRowCountResultFactory::CreateResultsForMetadata()
{
    AutoPtr<DSI::IResult> result(
        new DSI::DSISimpleRowCountResult(DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT));
    AutoPtr<DSI::DSIResults> results(new DSI::DSIResults(1));
    results->AddResult(result);
    return AutoPtr<DSI::IResults>(results.Detach());
}

void ETRowCountResultFactory::Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged)
{
    if (0 == in_paramSetCount)
    {
        SETHROW_INVALID_ARG_IN(ETRowCountResultFactoryNames::kSource);
    }
    if (!m_tree.IsNull() && (!m_isTreeReusable || (in_paramSetCount != GetParameterSetCount()) ||
                             in_hasBindingChanged || (HasParameters() && (1 == GetParameterSetCount()))))
    {
        DiscardTree();
    }
    SetParameterSetCount(in_paramSetCount);
    m_result = AutoPtr<ETRowCountResult>(new ETRowCountResult(in_paramSetCount, IsCumulativeRowCount()));
}

void ETRowCountResultFactory::ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                                         std::vector<DSI::IParameterSource*>& in_outputs,
                                                         PushedParamDataMap* in_pushed)
{
    if (m_result.IsNull())
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETRowCountResultFactoryNames::kSource);
    }
    const uint32_t done = m_result->GetNumRowCountsAdded();
    if (done >= GetParameterSetCount())
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParameterSet", ETRowCountResultFactoryNames::kSource);
    }
    if (0 == done)
    {
        CloseStatementTables();
    }
    if (m_tree.IsNull())
    {
        MaterializeETree(in_inputs, in_outputs, in_pushed);
    }
    else
    {
        // The set's values into the algebra parameters first: those converted to their places'
        // types are converted there, and the tree reads them so.
        UpdateParameters(in_inputs, in_outputs, in_pushed, false);
        UpdateETParameters(in_inputs, in_pushed);
    }
    if (0 == done)
    {
        m_tree->ClaimForCurrentThread();
        m_tree->BeginExecution(GetParameterSetCount());
    }
    m_tree->ExecuteCurrentParamSet();
    m_result->AddRowCount(m_tree->GetRowCount());
    if ((done + 1) == GetParameterSetCount())
    {
        m_tree->EndExecution();
    }
}

void ETRowCountResultFactory::MaterializeETree(std::vector<DSI::IParameterSource*>& in_inputs,
                                               std::vector<DSI::IParameterSource*>& in_outputs,
                                               PushedParamDataMap* in_pushed)
{
    UpdateParameters(in_inputs, in_outputs, in_pushed, true);
    // A tree built before may still use what the statement kept for it: it goes first.
    DiscardTree();
    m_statement->Reset();

    DSIExtExecutorContext* context = GetExecutorContext();
    std::vector<AEParameter*>& nonDefault = context->GetDataEngineContext()->GetNonDefaultParameters();
    std::vector<AEParameter*> parameters;
    // The tree is built from a copy of the statement: a data engine that computes a part of the
    // statement while it is optimized (the rows a condition passed down to it selects) leaves a
    // table of that moment in the copy, and the prepared statement stays as it was for the next
    // tree.
    AENode* cloned = m_statement->Clone();
    AutoPtr<AERowCountStatement> copy(dynamic_cast<AERowCountStatement*>(cloned));
    if (copy.IsNull())
    {
        delete cloned;
        SETHROW_INVALID_OPR_IN("MaterializeETree", ETRowCountResultFactoryNames::kSource);
    }
    m_clone = std::move(copy);
    std::set<uint16_t> numbers;
    for (AEParameter* parameter : nonDefault)
    {
        numbers.insert(parameter->GetIndex());
    }
    AETreeWalker walker(m_clone.Get());
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        if (AE_NT_PARAMETER == node->GetNodeType())
        {
            AEParameter* parameter = static_cast<AEParameter*>(node);
            if (numbers.end() != numbers.find(parameter->GetIndex()))
            {
                parameters.push_back(parameter);
            }
        }
    }
    AERowCountStatement* statement = m_clone.Get();

    const bool isArray = (1 < GetParameterSetCount());
    if (isArray)
    {
        SetParameterVariabilty(parameters, true);
    }
    {
        AEVaravOptimizer optimizer(context, GetParameterSetCount());
        optimizer.Optimize(statement);
    }
    if (isArray)
    {
        SetParameterVariabilty(parameters, false);
    }
    statement->Validate();
    SetDataNeededAll(statement);
    // A table the prepared statement did not name holds the rows of this moment: the tree serves
    // this execution's parameter sets only.
    const std::vector<SharedPtr<DSIExtResultSet>>& prepared = GetStatementTables();
    m_isTreeReusable = true;
    for (AETreeWalker tables(statement); m_isTreeReusable && tables.HasMore();)
    {
        AENode* node = tables.GetNext();
        if (AE_NT_TABLE == node->GetNodeType())
        {
            const DSIExtResultSet* table = node->GetAsRelationalExpr()->GetAsTable()->GetTable().Get();
            m_isTreeReusable =
                prepared.end() != std::find_if(prepared.begin(), prepared.end(),
                                               [table](const SharedPtr<DSIExtResultSet>& in_prepared)
                                               { return in_prepared.Get() == table; });
        }
    }

    AutoPtr<ETMaterializer> materializer = context->GetExecutor()->CreateMaterializer();
    AutoPtr<ETStatement> built = materializer->Materialize(statement);
    materializer.Clear();
    if (built.IsNull())
    {
        SETHROW_INVALID_OPR_IN("MaterializeETree", ETRowCountResultFactoryNames::kSource);
    }
    // Refuses (InvalidOperation) a statement of another kind, which then goes with the holder.
    ETRowCountStatement* tree = built->GetAsRowCountStatement();
    built.Detach();
    m_tree = SharedPtr<ETRowCountStatement>(tree);

    const AEStatement::ParameterDataMap& datas = statement->GetParameterDatas();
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
    LogETree(m_tree.Get());
}

void ETRowCountResultFactory::UpdateETParameters(std::vector<DSI::IParameterSource*>& in_inputs,
                                                 PushedParamDataMap* in_pushed)
{
    for (DSI::IParameterSource* source : in_inputs)
    {
        const uint16_t number = source->GetParameterNumber();
        // A number the tree holds no value for (none at all, or past the last one the tree
        // reads) cannot be written: refused rather than written through an empty entry.
        if ((0 == number) || (number > m_parameterData.size()) || m_parameterData[number - 1].IsNull())
        {
            SETHROW_INVALID_ARG_IN(ETRowCountResultFactoryNames::kSource);
        }
        ETParameterData* data = m_parameterData[number - 1].Get();
        if (source->IsInputDefaultValue())
        {
            data->SetIsDefaultValue(true);
            continue;
        }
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
        else if (source->IsPushedValue())
        {
            // A pushed value whose pieces did not come: nothing to write.
            SETHROW_INVALID_ARG_IN(ETRowCountResultFactoryNames::kSource);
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

AutoPtr<DSI::IResults> ETRowCountResultFactory::GetResults()
{
    if (m_result.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetResults", ETRowCountResultFactoryNames::kSource);
    }
    m_result->Reset();
    return AutoPtr<DSI::IResults>(m_result.Detach());
}

varav_wstring ETRowCountResultFactory::GetETreeLog()
{
    if (m_tree.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetETreeLog", ETRowCountResultFactoryNames::kSource);
    }
    return ETTreeLog::DumpToString(m_tree.Get());
}

} // namespace SQLEngine
} // namespace Varav
