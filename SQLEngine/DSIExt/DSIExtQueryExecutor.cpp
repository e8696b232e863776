/*
 * Prepares and runs a list of SQL statements, with one result factory for each. PrepareResults
 * must fill the factories before Execute, which runs them all for each parameter set and then
 * gathers their results. Values sent in pieces go through PushParamData and then
 * FinalizePushedParamData into a cache that Execute reads by set and parameter number. A cancel
 * sets a flag in the shared execution context and empties that cache, both under one lock; Execute
 * tests the flag before each set. GetResults gives the metadata results until an execution has
 * produced its own.
 */
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"

#include "DSI/BadDefaultParamException.h"
#include "DSI/Client/IParameterManager.h"
#include "DSI/Client/IParameterSet.h"
#include "DSI/Client/IParameterSetIter.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "DSI/Client/IParameterSource.h"
#include "DSI/Client/IResult.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtCancelForwarder.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/DSIExt/DSIExtQueryTimeoutWatcher.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "SQLEngine/Executor/ETree/ETResults.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/IWarningListener.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kExecutorNamespace[] = "Varav::SQLEngine";
const char kExecutorClassName[] = "DSIExtQueryExecutor";
const char kExecutorSource[] = "DSIExt/DSIExtQueryExecutor";

// The largest value joined from pieces, in bytes.
const uint64_t kMaxJoinedPushedLength = UINT32_MAX;

// Joins two or more pieces of one parameter into one; a single piece stays as it is.
void JoinExecutorPieces(std::list<PushedParamData>& io_pieces)
{
    // Without a piece there is no type to read from front(), so an empty list is an error.
    if (io_pieces.empty())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_PUSHED_PARAM_CONVERSION));
    }
    if (1 == io_pieces.size())
    {
        return;
    }
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    const int16_t sqlType = io_pieces.front().m_sqlType;
    // Only character and binary values can be continued by a further piece; two pieces for an
    // integer parameter, for instance, are refused.
    if (!types.IsCharacterOrBinaryType(sqlType))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_CANT_PUSH_FIXED_LENGTH_DATA_IN_PARTS));
    }
    uint64_t total = 0;
    for (std::list<PushedParamData>::const_iterator piece = io_pieces.begin(); piece != io_pieces.end(); ++piece)
    {
        // The sum is taken in 64 bits, so it cannot wrap before the test: 4294967290 + 10 gives
        // 4294967300, which is over the limit of 4294967295. A total equal to the limit passes.
        if (total + piece->m_length > kMaxJoinedPushedLength)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_PUSHED_PARAM_DATA_TOO_LARGE));
        }
        total += piece->m_length;
        // Each following piece must have the type of the first. These checks finish before
        // anything is allocated or freed, so a refused list is left as it was.
        std::list<PushedParamData>::const_iterator next = piece;
        ++next;
        if ((next != io_pieces.end()) && (next->m_sqlType != sqlType))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_INVALID_PUSHED_PARAM_CONVERSION));
        }
    }
    // Exactly the bytes sent, as a value sent in one piece, with no terminator that would be
    // taken for a character of the value (the total was checked against the 32-bit limit above,
    // so it fits a size_t).
    std::unique_ptr<uint8_t[]> joined(new uint8_t[(0 == total) ? 1 : static_cast<size_t>(total)]);
    size_t offset = 0;
    for (PushedParamData& piece : io_pieces)
    {
        // A null or empty piece adds nothing. Pieces of 3, 0 and 2 bytes are copied to offsets 0
        // and 3, for a total of 5.
        if ((nullptr != piece.m_data) && (0 != piece.m_length))
        {
            std::memcpy(joined.get() + offset, piece.m_data, piece.m_length);
            offset += piece.m_length;
        }
    }
    for (PushedParamData& piece : io_pieces)
    {
        // The list owns the buffers through raw pointers, so they are freed here, before clear()
        // drops the entries, and after the last byte has been copied.
        delete[] piece.m_data;
        piece.m_data = nullptr;
    }
    io_pieces.clear();
    io_pieces.push_back(PushedParamData{sqlType, static_cast<uint32_t>(total), nullptr});
    io_pieces.back().m_data = joined.release();
}

} // namespace

DSIExtQueryExecutor::DSIExtQueryExecutor(AutoPtr<AEStatements> in_statements,
                                         SharedPtr<DSIExtDataEngineContext> in_context, ILogger* in_logger)
    : m_statements(std::move(in_statements)), m_logger(in_logger), m_areParametersCollected(false),
      m_queryTimeoutMilliseconds(0)
{
    // Checked before the body uses either one: the context is dereferenced below to reach the data
    // engine.
    if (m_statements.IsNull() || in_context.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kExecutorSource);
    }
    m_context = AutoPtr<DSIExtExecutorContext>(new DSIExtExecutorContext(in_context, this));
    m_timeoutWatcher = AutoPtr<DSIExtQueryTimeoutWatcher>(new DSIExtQueryTimeoutWatcher(m_context.Get()));
    DSIExtSqlDataEngine* engine = in_context->GetDataEngine();
    // Without a data engine there is no handler factory, pass-down information or cancel
    // forwarder. With one, the executor keeps the created objects as members and lends the context
    // raw pointers, so they must stay in place while the context may use them.
    if (nullptr != engine)
    {
        m_operationHandlerFactory = engine->CreateOperationHandlerFactory();
        m_context->SetOperationHandlerFactory(m_operationHandlerFactory.Get());
        m_passdownInformation = engine->CreatePassdownInformation();
        m_context->SetPassdownInformation(m_passdownInformation.Get());
        m_cancelForwarder = engine->GetCancelForwarder();
    }
}

// The constructor fetches the forwarder but does not register with it, so this call is needed
// before a forwarded cancel can reach the executor. The destructor makes the matching Leave.
void DSIExtQueryExecutor::EnterCancelForwarder()
{
    if (!m_cancelForwarder.IsNull())
    {
        m_cancelForwarder->Enter(this);
    }
}

DSIExtQueryExecutor::~DSIExtQueryExecutor()
{
    // The watcher holds a raw pointer to the context, so its deadline is stopped before anything
    // is torn down.
    m_timeoutWatcher->Stop();
    // A cancel under way on another thread finishes before anything here goes.
    if (!m_cancelForwarder.IsNull())
    {
        m_cancelForwarder->Leave(this);
    }
    DSIExtDataEngineContext* dataEngineContext = m_context->GetDataEngineContext();
    if (nullptr != dataEngineContext)
    {
        // The parameters go with the statements; the context outlives them when the data
        // engine still holds it.
        dataEngineContext->ClearParameters();
    }
    // The members then go in the reverse of their declaration order: the parameter cache
    // first, then the pass-down information, handler factory and context, the results, the
    // factories and last the statements.
}

AutoPtr<ETResultFactory> DSIExtQueryExecutor::CreateResultFactory(AEStatement* in_statement)
{
    return ETResultFactory::Create(in_statement, m_context.Get());
}

// Factories are added in statement order, which later fixes the order of the execution results.
void DSIExtQueryExecutor::PrepareResults()
{
    m_factories.reserve(m_statements->GetCount());
    if (m_prepareResults.IsNull())
    {
        m_prepareResults = AutoPtr<ETResults>(new ETResults());
    }
    m_prepareResults->Clear();
    for (uint32_t i = 0; i < m_statements->GetCount(); ++i)
    {
        AutoPtr<ETResultFactory> factory = CreateResultFactory(m_statements->GetStatement(i));
        if (factory.IsNull())
        {
            SETHROW_INVALID_OPR_IN("PrepareResults", kExecutorSource);
        }
        // The plain pointer is taken first, because `factory` gives up the object in the next
        // call.
        ETResultFactory* created = factory.Get();
        m_factories.TakeOwnership(factory);
        m_prepareResults->AddResults(created->CreateResultsForMetadata());
    }
    // Leaves the metadata results at their start for the first reader.
    m_prepareResults->Reset();
}

void DSIExtQueryExecutor::CollectParameters()
{
    if (m_areParametersCollected)
    {
        return;
    }
    // The flag is set only at the end, so an earlier attempt that threw may have left part of a
    // list here.
    m_parameters.clear();
    DSIExtDataEngineContext* dataEngineContext = m_context->GetDataEngineContext();
    if (nullptr != dataEngineContext)
    {
        // A marker may stand in the tree more than once (BETWEEN tests its value twice): it is
        // one parameter of the statement.
        std::map<uint16_t, AEParameter*> byNumber;
        for (AEParameter* parameter : dataEngineContext->GetNonDefaultParameters())
        {
            // Static defaults are not counted as parameters. The map sorts the rest by number and
            // insert keeps the first node for a number: markers met as 2, 1, 2 give the list 1, 2.
            if (!parameter->IsStaticDefault())
            {
                byNumber.insert(std::make_pair(parameter->GetIndex(), parameter));
            }
        }
        for (const std::pair<const uint16_t, AEParameter*>& entry : byNumber)
        {
            m_parameters.push_back(entry.second);
        }
    }
    m_areParametersCollected = true;
}

uint16_t DSIExtQueryExecutor::GetNumParams()
{
    // Collects on first use, so this may be called before or after PopulateParameters. Execute
    // takes a count of 0 to mean a single run without sets.
    CollectParameters();
    return static_cast<uint16_t>(m_parameters.size());
}

void DSIExtQueryExecutor::PopulateParameters(DSI::IParameterManager* in_manager)
{
    if (nullptr == in_manager)
    {
        SETHROW_INVALID_ARG_IN(kExecutorSource);
    }
    CollectParameters();
    for (AEParameter* parameter : m_parameters)
    {
        // Kept alive while it is described.
        SharedPtr<AEParameter> held(parameter);
        SqlTypeMetadata* metadata = parameter->GetMetadata();
        DSI::IParameterSource* source = in_manager->RegisterParameter(parameter->GetIndex());
        // The parameter has been registered by now; without a source or metadata it is left
        // undescribed and the others go on.
        if ((nullptr == source) || (nullptr == metadata))
        {
            continue;
        }
        // The name and the unnamed flag are set only for a named parameter; otherwise the source
        // keeps its own.
        if (!parameter->IsUnnamed())
        {
            varav_wstring name;
            parameter->GetName(name);
            source->SetName(name);
            source->SetUnnamed(false);
        }
        source->SetSQLType(metadata->GetSqlType());
        source->SetUnsigned(metadata->IsUnsigned());
        source->SetParameterType(parameter->GetParameterType());
        source->SetLength(parameter->GetDescribedLength());
        source->SetPrecision(metadata->GetPrecision());
        source->SetScale(metadata->GetScale());
        source->SetNullable(parameter->GetNullable());
    }
}

DSIExtParameterCacheManager::ParameterCacheReference DSIExtQueryExecutor::GetParameterCacheReference()
{
    // The test and the handing out share one lock with CancelExecute, so no reference is given out
    // between the setting of the flag and the clearing of the cache.
    CriticalSectionGuard guard(m_lock);
    ETCancelCheck::Check(m_context->IsCanceled());
    return m_parameterCache.GetParameterCacheReference();
}

void DSIExtQueryExecutor::CancelExecute()
{
    // The order of the locks: this executor's, then the cache's.
    CriticalSectionGuard guard(m_lock);
    // Sets the flag before the cache is cleared, so a thread waiting for the lock is refused once
    // it gets in. An execution already under way notices at its next check.
    m_context->SetIsCanceled(true);
    m_parameterCache.ClearCache();
}

void DSIExtQueryExecutor::ClearCancel()
{
    // The next execution begins: the deadline of the one before (which runs on through the
    // fetches of its results) no longer counts. Stopped before the flag is cleared, so that it
    // cannot pass afterwards and stop the values sent at execution, or the execution itself,
    // before Execute starts the new one.
    m_timeoutWatcher->Stop();
    m_context->ClearTimedOut();
}

void DSIExtQueryExecutor::ForgetCancel()
{
    // Unlike ClearCancel, this leaves the watcher running, so the current deadline still counts.
    m_context->ClearTimedOut();
}

void DSIExtQueryExecutor::SetQueryTimeout(uint32_t in_seconds)
{
    // Widened before the multiplication: 4294968 seconds make 4294968000 milliseconds, more than
    // 32 bits hold.
    SetQueryTimeoutMilliseconds(static_cast<uint64_t>(in_seconds) * 1000);
}

void DSIExtQueryExecutor::SetQueryTimeoutMilliseconds(uint64_t in_milliseconds)
{
    // Execute gives the watcher this exact value; the context gets only the rounded seconds. For
    // example, 1500 becomes (1500 + 999) / 1000 = 2, while 1000 stays 1 and 0 stays 0.
    m_queryTimeoutMilliseconds = in_milliseconds;
    // Whole seconds, rounded up, as the time-out's report names them.
    const uint64_t seconds = (in_milliseconds + 999) / 1000;
    // A longer time is reported as the largest 32-bit number of seconds instead of being cut to
    // its low bits.
    m_context->SetQueryTimeout((seconds > UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(seconds));
}

void DSIExtQueryExecutor::PushParamData(uint32_t in_setNumber, DSI::IParameterSource* in_piece)
{
    if (nullptr == in_piece)
    {
        SETHROW_INVALID_ARG_IN(kExecutorSource);
    }
    // Refuses the piece after a cancel, before the source is read, and holds the cache until the
    // piece has been added.
    DSIExtParameterCacheManager::ParameterCacheReference reference = GetParameterCacheReference();
    const uint16_t number = in_piece->GetParameterNumber();
    if (in_piece->IsInputDefaultValue())
    {
        // A default is a state of the whole value, not a piece of it.
        throw DSI::BadDefaultParamException(varav_wstring("DefaultParamNotAllowed"),
                                            {NumberConverter::ConvertIntNativeToWString(number)},
                                            static_cast<int>(in_setNumber), number);
    }
    uint32_t length = 0;
    const void* data = in_piece->GetInputData(length);
    std::unique_ptr<uint8_t[]> copy;
    if (nullptr != data)
    {
        // An empty value still gets a buffer of one byte, so its pointer is not null and it stays
        // distinct from a null value, which is stored without a buffer.
        copy.reset(new uint8_t[(0 == length) ? 1 : length]);
        if (0 != length)
        {
            std::memcpy(copy.get(), data, length);
        }
    }
    else
    {
        // A null value counts as zero bytes whatever length was reported, which keeps the total in
        // JoinExecutorPieces right.
        length = 0;
    }
    // The first piece creates the entries for its set and parameter. Later ones are appended, so
    // they must be sent in the order in which they are to be joined.
    std::list<PushedParamData>& pieces = reference.GetParameterCache()[in_setNumber][number];
    // The entry is added with a null pointer and takes the buffer afterwards. If push_back throws,
    // `copy` still owns the bytes and frees them.
    pieces.push_back(PushedParamData{in_piece->GetSqlType(), length, nullptr});
    pieces.back().m_data = copy.release();
}

// Call this after the last piece and before Execute, which hands the lists to the factories. If
// one parameter fails, those joined before it stay joined; a list of one piece is left alone, so a
// repeated call does not harm them.
void DSIExtQueryExecutor::FinalizePushedParamData()
{
    DSIExtParameterCacheManager::ParameterCacheReference reference = GetParameterCacheReference();
    for (auto& set : reference.GetParameterCache())
    {
        for (auto& parameter : set.second)
        {
            JoinExecutorPieces(parameter.second);
        }
    }
}

// Must be called from inside a catch block: the bare throw below raises the current exception
// again to find its type, and with none active the program would terminate. The handlers here end
// that inner throw, so the caller can still rethrow the original.
void DSIExtQueryExecutor::LogFailure()
{
    // A logger set to LOG_FATAL or lower records nothing here.
    if ((nullptr == m_logger) || (m_logger->GetLogLevel() <= LOG_FATAL))
    {
        return;
    }
    try
    {
        throw;
    }
    catch (ErrorException& e)
    {
        m_logger->LogError(kExecutorNamespace, kExecutorClassName, "Execute", e);
    }
    catch (std::exception& e)
    {
        m_logger->LogError(kExecutorNamespace, kExecutorClassName, "Execute", "%s", e.what());
    }
    catch (std::string& e)
    {
        m_logger->LogError(kExecutorNamespace, kExecutorClassName, "Execute", "%s", e.c_str());
    }
    catch (...)
    {
        m_logger->LogError(kExecutorNamespace, kExecutorClassName, "Execute", "%s", "Unknown exception.");
    }
}

void DSIExtQueryExecutor::Execute(IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                                  DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses)
{
    if ((nullptr == in_warnings) || (nullptr == in_inputs) || (nullptr == in_outputs) ||
        (nullptr == in_statuses))
    {
        SETHROW_INVALID_ARG_IN(kExecutorSource);
    }
    // The deadline of the previous execution no longer counts, nor the cancel it caused.
    m_timeoutWatcher->Stop();
    if (m_context->IsTimedOut())
    {
        m_context->ClearTimedOut();
    }
    // Refused after a cancel, before anything changes; held to the end, so the values pushed
    // for this execution stay until it is over, whatever happens.
    DSIExtParameterCacheManager::ParameterCacheReference reference = GetParameterCacheReference();
    // Started only once the reference has been granted, so a refused execution leaves no deadline
    // running.
    m_timeoutWatcher->Start(m_queryTimeoutMilliseconds);
    // The old results go before the factories run again. If the first set then fails, GetResults
    // falls back to the metadata results.
    m_executionResults.Clear();
    // This execution reads the pushed values through `reference`; the manager is emptied so that
    // they do not carry over to the next one.
    m_parameterCache.ClearCache();
    m_context->SetWarningListener(in_warnings);

    // Without parameters the statement runs once.
    const bool hasParameters = (0 != GetNumParams());
    const uint32_t setCount = hasParameters ? in_inputs->GetParameterSetCount() : 1;
    std::vector<DSI::IParameterSource*> inputs;
    std::vector<DSI::IParameterSource*> outputs;
    bool hasBindingChanged = false;
    uint32_t row = 0;
    for (;;)
    {
        // Moving the output walk on writes the outputs of the set before.
        in_outputs->Next();
        // The outputs move on even in the round that finds no further set, which writes those of
        // the last set: two sets take three rounds. Without parameters the input iterator is not
        // touched, and row 0 allows exactly one run.
        const bool hasSet = hasParameters ? in_inputs->Next() : (0 == row);
        if (!hasSet)
        {
            break;
        }
        ++row;
        // `row` counts the rounds, while the set number is the iterator's own and starts at 1. The
        // number selects the status, the pushed values and the row named in diagnostics. A set
        // beyond the end of the status array runs without a status.
        const uint32_t setNumber = hasParameters ? in_inputs->GetParameterSetIndex() : 1;
        const bool hasStatus = hasParameters && (setNumber <= in_statuses->GetStatusSetCount());
        try
        {
            ETCancelCheck::Check(m_context->IsCanceled());
            // The vectors are reused, so the sources of the set before must not remain in them.
            inputs.clear();
            outputs.clear();
            if (hasParameters)
            {
                in_inputs->GetParameterSet()->GetParamSources(inputs);
                if (!in_outputs->IsEmpty() && (nullptr != in_outputs->GetParameterSet()))
                {
                    in_outputs->GetParameterSet()->GetParamSources(outputs);
                }
            }
            // Bindings are compared only on the first set, because only then are the factories
            // reset with the answer. Once true, the flag stays true.
            if (1 == row)
            {
                const std::vector<AEParameter*>& parameters =
                    m_context->GetDataEngineContext()->GetNonDefaultParameters();
                for (DSI::IParameterSource* source : inputs)
                {
                    hasBindingChanged = hasBindingChanged || source->HasBindingChanged();
                    // Sources and parameters are matched by number, and a parameter whose null
                    // state has turned counts as a changed binding too.
                    for (AEParameter* parameter : parameters)
                    {
                        hasBindingChanged =
                            hasBindingChanged || ((parameter->GetIndex() == source->GetParameterNumber()) &&
                                                  ETResultFactory::IsNullTurned(source, parameter));
                    }
                }
                for (DSI::IParameterSource* source : outputs)
                {
                    hasBindingChanged = hasBindingChanged || source->HasBindingChanged();
                }
            }
            DSIExtParameterCacheManager::ParameterCache& cache = reference.GetParameterCache();
            // Uses the set number given to PushParamData. A set without pushed values passes a
            // null pointer to the factories.
            DSIExtParameterCacheManager::ParameterCache::iterator pushed = cache.find(setNumber);
            // For each set the statements run in order: both statements for set 1, then both for
            // set 2. On the first set a factory is reset just before it runs, with the number of
            // sets to expect.
            for (ETResultFactory* factory : m_factories)
            {
                if (1 == row)
                {
                    factory->Reset(setCount, hasBindingChanged);
                }
                factory->ExecuteCurrentParameterSet(inputs, outputs,
                                                    (pushed == cache.end()) ? nullptr : &pushed->second);
            }
            // Reached only when all the statements have run for this set.
            if (hasStatus)
            {
                in_statuses->SetStatus(setNumber, DSI::DSI_PARAM_SET_SUCCESS);
            }
        }
        catch (...)
        {
            // Logged first, while the original exception is still the current one.
            LogFailure();
            if (hasStatus)
            {
                in_statuses->SetStatus(setNumber, DSI::DSI_PARAM_SET_ERROR);
            }
            // A failure of the first set fails the whole execution. The metadata results are
            // rewound, since GetResults returns them again, and the caller gets the time-out error
            // if the deadline caused the failure, otherwise the original one.
            if (1 == row)
            {
                if (!m_prepareResults.IsNull())
                {
                    m_prepareResults->Reset();
                }
                ETCancelCheck::RethrowIfTimedOut(m_context.Get());
                throw;
            }
            // A later set: the application learns of it through the set's status and its
            // diagnostic; the sets before it stand.
            try
            {
                // Thrown again only to sort it by type: the handlers below turn it into a posted
                // error, so it does not leave Execute.
                ETCancelCheck::RethrowIfTimedOut(m_context.Get());
                throw;
            }
            catch (ErrorException& e)
            {
                // The set number goes on a copy, which leaves the caught exception unchanged.
                ErrorException copy(e);
                copy.SetRowNumber(static_cast<int>(setNumber));
                in_warnings->PostError(copy);
            }
            catch (const std::bad_alloc&)
            {
                ErrorException memory(DIAG_MEM_ALLOC_ERR, SQLENGINE_COMPONENT_ID,
                                      varav_wstring("MemAllocErr"), static_cast<int>(setNumber), -1);
                in_warnings->PostError(memory);
            }
            catch (...)
            {
                ErrorException generic(DIAG_GENERAL_ERROR, SQLENGINE_COMPONENT_ID, varav_wstring("GenErr"),
                                       static_cast<int>(setNumber), -1);
                in_warnings->PostError(generic);
            }
            // Marks the sets that will not run. With five sets and a failure in the third, sets 1
            // and 2 are successes, 3 is an error, and 4 and 5 are unused.
            for (uint32_t later = setNumber + 1; later <= in_statuses->GetStatusSetCount(); ++later)
            {
                in_statuses->SetStatus(later, DSI::DSI_PARAM_SET_UNUSED);
            }
            break;
        }
    }

    // Also reached after a later set has failed, so the results of the sets before it are kept.
    // The collection is built apart and stored last; if building it throws, m_executionResults
    // stays empty.
    AutoPtr<ETResults> results(new ETResults());
    for (ETResultFactory* factory : m_factories)
    {
        results->AddResults(factory->GetResults());
    }
    results->Reset();
    m_executionResults = std::move(results);
}

// The executor keeps ownership. The pointer is null when neither PrepareResults nor Execute has
// produced results, and the next Execute drops the results of the one before.
DSI::IResults* DSIExtQueryExecutor::GetResults()
{
    if (!m_executionResults.IsNull())
    {
        return m_executionResults.Get();
    }
    return m_prepareResults.Get();
}

bool DSIExtQueryExecutor::HasResultSet()
{
    DSI::IResults* results = GetResults();
    DSI::IResult* first = nullptr;
    if (nullptr != results)
    {
        // This rewinds the shared results, so a caller part way through them loses its place. Only
        // the first result decides the answer.
        results->Reset();
        first = results->GetCurrentResult();
    }
    return (nullptr != first) && (DSI::DSI_RESULT_SET == first->GetResultType());
}

varav_wstring DSIExtQueryExecutor::GetExecutionTreeLog()
{
    // Needs a finished execution; the check for factories also guards the index below. The log
    // covers the first statement alone.
    if (m_executionResults.IsNull() || m_factories.empty())
    {
        SETHROW_INVALID_OPR_IN("GetExecutionTreeLog", kExecutorSource);
    }
    return m_factories[0]->GetETreeLog();
}

AutoPtr<ETMaterializer> DSIExtQueryExecutor::CreateMaterializer()
{
    // Each call makes a new materializer for the caller to own, tied to this executor's context.
    return AutoPtr<ETMaterializer>(new ETVaravMaterializer(m_context.Get()));
}

} // namespace SQLEngine
} // namespace Varav
