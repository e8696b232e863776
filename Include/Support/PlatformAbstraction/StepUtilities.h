// A hook for an external harness that follows the driver through named points ("steps").
// The harness publishes a per-thread key as the symbol "Varav_stepKey"; when it is
// present, each thread's value for that key is its step channel and steps are sent through it.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_STEPUTILITIES_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_STEPUTILITIES_H

#include <atomic>
#include <pthread.h>

namespace Varav
{
namespace Support
{

class StepUtilities
{
public:
    // Looks the harness's key up in the running program; without it steps are not sent.
    static void GetStepKey();

    // Sends the step through the calling thread's channel, if there is one.
    static void SendStepMessage(const char* in_stepName);

    // The harness's key, or null. Set by the start-up and read by every thread.
    static std::atomic<pthread_key_t*> s_stepKey;
};

} // namespace Support
} // namespace Varav

#endif
