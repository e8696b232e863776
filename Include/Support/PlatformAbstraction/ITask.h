// A unit of work run by the thread pool on one of its workers.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_ITASK_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_ITASK_H

namespace Varav
{
namespace Support
{

class ITask
{
public:
    virtual ~ITask() {}

    // Should not throw; the pool logs and drops whatever escapes and goes on.
    virtual void Run() = 0;
};

} // namespace Support
} // namespace Varav

#endif
