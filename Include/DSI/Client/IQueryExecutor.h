// What a prepared statement of a data store offers before it runs: the description of its
// parameters. Execution is added with the statements that run queries.
#ifndef VARAV_DSI_CLIENT_IQUERYEXECUTOR_H
#define VARAV_DSI_CLIENT_IQUERYEXECUTOR_H

namespace Varav
{
namespace DSI
{

class IParameterManager;

class IQueryExecutor
{
public:
    virtual ~IQueryExecutor() {}
    // Registers each parameter with the manager and describes it through the source it gets.
    virtual void PopulateParameters(IParameterManager* in_manager) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
