// Reports an exception that escaped a thread body, a detached function or a pool task: such an
// exception has nobody left to catch it, so it is written to the driver's log when a driver is
// registered and traced to standard error otherwise, and the thread goes on.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_THREADEXCEPTIONREPORTER_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_THREADEXCEPTIONREPORTER_H

namespace Varav
{
namespace Support
{

class ThreadExceptionReporter
{
public:
    // Call only inside a catch block; classifies the exception being handled. Never throws.
    static void ReportCurrentException(const char* in_className, const char* in_functionName);
};

} // namespace Support
} // namespace Varav

#endif
