// Makes the results of one algebra statement: first the results that describe what the
// statement returns (right after prepare), then, for each parameter set, the execution of the
// statement and the results it leaves. Create chooses the kind by the statement: a result set
// for a query, a row count for a statement that changes data or definitions, the procedure's
// own results for a call.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTFACTORY_H

#include "SQLEngine/DSIExt/PushedParamData.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

namespace Varav
{
namespace DSI
{
class IParameterSource;
class IResults;
} // namespace DSI

namespace SQLEngine
{

class AEStatement;
class DSIExtExecutorContext;

class ETResultFactory
{
public:
    // The pushed pieces of one parameter set, by parameter number (from 1).
    typedef std::map<uint16_t, std::list<PushedParamData>> PushedParamDataMap;

    // A new factory for the statement, owned by the caller. A null statement or context is
    // refused (InvalidArgument); a statement kind without results throws
    // SELogicErrorException.
    static Support::AutoPtr<ETResultFactory> Create(AEStatement* in_statement,
                                                    DSIExtExecutorContext* in_context);

    virtual ~ETResultFactory();

    // New results describing, before any execution, what the statement returns.
    virtual Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() = 0;

    // Runs the statement for the current parameter set. A parameter whose source reports a
    // pushed value takes the first piece of its list in in_pushed (null: no pieces for the set).
    // Statements do not run yet: FeatureNotSupported (HYC00).
    virtual void ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                            std::vector<DSI::IParameterSource*>& in_outputs,
                                            PushedParamDataMap* in_pushed);

    // The execution tree as log text; empty while none is built.
    virtual Support::varav_wstring GetETreeLog();

    // New results of the executions so far: the describing ones while nothing ran.
    virtual Support::AutoPtr<DSI::IResults> GetResults();

    // Readies the factory for an execution over in_paramSetCount sets.
    virtual void Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged);

    AEStatement* GetStatement() const { return m_statement; }
    DSIExtExecutorContext* GetExecutorContext() const { return m_context; }

    ETResultFactory(const ETResultFactory&) = delete;
    ETResultFactory& operator=(const ETResultFactory&) = delete;

protected:
    // Neither is owned; both outlive the factory.
    ETResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context);

private:
    AEStatement* m_statement;
    DSIExtExecutorContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
