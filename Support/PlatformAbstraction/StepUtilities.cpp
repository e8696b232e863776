/*
 * Finds the thread-specific key that the process exports as Varav_stepKey and sends step messages
 * through the calling thread's own step_record. Until GetStepKey has found the key, messages are
 * dropped; a thread without a record passes null, which step_at ignores.
 */
#include "Support/PlatformAbstraction/StepUtilities.h"

#include "Support/PlatformAbstraction/StepChannel.h"

#include <dlfcn.h>

namespace Varav
{
namespace Support
{

std::atomic<pthread_key_t*> StepUtilities::s_stepKey(nullptr);

void StepUtilities::GetStepKey()
{
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (nullptr == self)
    {
        s_stepKey = nullptr;
        return;
    }
    s_stepKey = static_cast<pthread_key_t*>(dlsym(self, "Varav_stepKey"));
    dlclose(self);
}

void StepUtilities::SendStepMessage(const char* in_stepName)
{
    pthread_key_t* key = s_stepKey.load();
    if (nullptr == key)
    {
        return;
    }
    step_at(static_cast<step_record*>(pthread_getspecific(*key)), in_stepName);
}

} // namespace Support
} // namespace Varav
