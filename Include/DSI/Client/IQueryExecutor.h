// A prepared statement of a data store: the description of its parameters, its execution and
// the results that execution leaves.
#ifndef VARAV_DSI_CLIENT_IQUERYEXECUTOR_H
#define VARAV_DSI_CLIENT_IQUERYEXECUTOR_H

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IParameterManager;
class IResults;

class IQueryExecutor
{
public:
    virtual ~IQueryExecutor() {}
    // Registers each parameter with the manager and describes it through the source it gets.
    virtual void PopulateParameters(IParameterManager* in_manager) = 0;

    // Whether running the statement makes a result set (rather than a count of rows).
    virtual bool HasResultSet() = 0;

    // Runs the statement; the results of an earlier run are dropped first.
    virtual void Execute() = 0;

    // The results of the last run (owned by the executor), each positioned before its first
    // row; null before the first run.
    virtual IResults* GetResults() = 0;

    // The time limit of the next runs and of fetching their rows, in seconds (0: none); a
    // store without time limits ignores it.
    virtual void SetQueryTimeout(uint32_t) {}
};

} // namespace DSI
} // namespace Varav

#endif
