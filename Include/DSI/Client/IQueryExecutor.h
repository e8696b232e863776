// A prepared statement of a data store: the description of its parameters, its execution over
// the application's parameter sets and the results that execution leaves.
//
// What a data store implements:
//  - GetNumParams: the number of parameter markers of the statement (0 for none).
//  - PopulateParameters: describes each parameter through the manager (optional: a store that
//    cannot describe registers nothing, and the application's bindings stand).
//  - HasResultSet: whether running the statement makes a result set.
//  - Execute: runs the statement. Without parameters it runs once. With parameters it calls
//    in_inputs->Next() until false; each true makes the next set's input values readable
//    through in_inputs->GetParameterSet() (a value sent at execution answers IsPushedValue and
//    was handed over before through PushParamData). A store that writes output parameters
//    calls in_outputs->Next() at the start of every set and once after the last one (that call
//    writes the set's outputs back), filling the output sources' GetSqlDataForOutput() values
//    in between. It records each set through in_statuses (success, success with information,
//    or error when it goes on past a failing set). Throwing ends the execution: the driver
//    marks the current set in error and the later sets unused. Warnings and the errors of
//    sets it goes past are posted to in_warnings with the set number as row.
//  - GetResults: the results of the last execution, each before its first row. Before the
//    first execution a store that knows them answers the results that describe what the
//    statement will return (the driver describes a prepared result set from them), else null.
//  - PushParamData: one piece of a value sent at execution (set number from 1); the store
//    copies what it keeps, the source is gone after the call. A store that takes no default
//    values refuses IsInputDefaultValue() with BadDefaultParamException.
//  - FinalizePushedParamData: called before Execute, after the last piece.
//  - CancelExecute / ClearCancel: a cancel of the pending execution and the reset of the
//    cancel before the next one; pieces pushed so far are dropped by the next execution.
#ifndef VARAV_DSI_CLIENT_IQUERYEXECUTOR_H
#define VARAV_DSI_CLIENT_IQUERYEXECUTOR_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class IWarningListener;
} // namespace Support

namespace DSI
{

class IParameterManager;
class IParameterSetIter;
class IParameterSetStatusSet;
class IParameterSource;
class IResults;

class IQueryExecutor
{
public:
    virtual ~IQueryExecutor() {}

    virtual uint16_t GetNumParams() = 0;

    // Registers each parameter with the manager and describes it through the source it gets.
    virtual void PopulateParameters(IParameterManager* in_manager) = 0;

    // Whether running the statement makes a result set (rather than a count of rows).
    virtual bool HasResultSet() = 0;

    // Runs the statement over the parameter sets; the results of an earlier run are dropped
    // first. None of the arguments is null; the iterators are empty without parameters.
    virtual void Execute(Support::IWarningListener* in_warnings, IParameterSetIter* in_inputs,
                         IParameterSetIter* in_outputs, IParameterSetStatusSet* in_statuses) = 0;

    // The results of the last run (owned by the executor), each positioned before its first
    // row; before the first run, those that describe the statement, or null.
    virtual IResults* GetResults() = 0;

    virtual void PushParamData(uint32_t in_setNumber, IParameterSource* in_piece) = 0;

    virtual void FinalizePushedParamData() = 0;

    virtual void CancelExecute() = 0;

    virtual void ClearCancel() = 0;

    // The time limit of the next runs and of fetching their rows, in seconds (0: none); a
    // store without time limits ignores it.
    virtual void SetQueryTimeout(uint32_t) {}
};

} // namespace DSI
} // namespace Varav

#endif
