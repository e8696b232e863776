/*
 * Reads and changes the process's signal dispositions through sigaction, keeping no state of its
 * own.
 */
#include "Support/PlatformAbstraction/SignalHandlerImpl.h"

#include <csignal>
#include <cstring>

namespace Varav
{
namespace Support
{

bool SignalHandlerImpl::IsHandlerSet(int in_signal)
{
    struct sigaction current;
    memset(&current, 0, sizeof(current));
    sigaction(in_signal, nullptr, &current);
    // An ignored signal also counts as set, since only SIG_DFL gives false. If sigaction fails,
    // the zeroed struct reads as SIG_DFL.
    return (0 != (current.sa_flags & SA_SIGINFO)) || (SIG_DFL != current.sa_handler);
}

SignalHandlerImpl::SignalHandlerFunction SignalHandlerImpl::SetSignalHandler(int in_signal,
                                                                           SignalHandlerFunction in_handler)
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = in_handler;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking call interrupted by the handler can fail with EINTR.
    action.sa_flags = 0;
    struct sigaction previous;
    memset(&previous, 0, sizeof(previous));
    sigaction(in_signal, &action, &previous);
    return previous.sa_handler;
}

void SignalHandlerImpl::UnSetSignalHandler(int in_signal)
{
    SetSignalHandler(in_signal, SIG_DFL);
}

} // namespace Support
} // namespace Varav
