// A registry that routes POSIX signals to action objects, for data-store drivers and hosts.
// The handler installed for a registered signal only notes the signal (that is all a signal
// handler may safely do); the registry's dispatch thread then runs the action outside signal
// context.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_SIGNALHANDLERSINGLETON_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_SIGNALHANDLERSINGLETON_H

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace Support
{

class ISignalAction;
class Thread;

class SignalHandlerSingleton
{
public:
    // Creates the instance (and its dispatch thread) if there is none.
    static void InitializeInstance();

    static SignalHandlerSingleton* GetInstance();

    // Restores the default disposition of every registered signal and deletes the actions.
    static void DestroyInstance();

    ~SignalHandlerSingleton();

    SignalHandlerSingleton(const SignalHandlerSingleton&) = delete;
    SignalHandlerSingleton& operator=(const SignalHandlerSingleton&) = delete;

    // Routes the signal to the action, which the registry then owns; a null action makes the
    // signal ignored. Without in_allowOverride a signal whose disposition is already set
    // (by anyone) is left alone.
    void SetSignalAction(int in_signal, ISignalAction* in_action, bool in_allowOverride);

    // Restores the default disposition; the action stays owned by the registry.
    void UnSetSignalAction(int in_signal);

    // The handler installed for every registered signal; async-signal-safe.
    static void StaticHandler(int in_signal);

    // Runs the registered action for a signal that has arrived; called on the dispatch thread.
    void HandleSignal(int in_signal);

    static SignalHandlerSingleton* s_signalHandler;

private:
    SignalHandlerSingleton();

    void IncreaseActionCount(ISignalAction* in_action);
    void DecreaseActionCount(ISignalAction* in_action);

    std::map<int, ISignalAction*> m_actionMap;
    std::map<ISignalAction*, uint32_t> m_useCounts;
    // Registration and dispatch run on different threads.
    CriticalSection m_lock;
    AutoPtr<Thread> m_dispatchThread;
};

} // namespace Support
} // namespace Varav

#endif
