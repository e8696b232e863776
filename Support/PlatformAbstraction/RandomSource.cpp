#include "Support/PlatformAbstraction/RandomSource.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <sys/random.h>
#include <unistd.h>

namespace Varav
{
namespace Support
{

uint32_t (*RandomSource::s_testSource)() = nullptr;

uint32_t RandomSource::GetUInt32()
{
    if (nullptr != s_testSource)
    {
        return s_testSource();
    }
    uint32_t value = 0;
    for (;;)
    {
        const ssize_t got = getrandom(&value, sizeof(value), GRND_NONBLOCK);
        if (static_cast<ssize_t>(sizeof(value)) == got)
        {
            return value;
        }
        if ((0 > got) && (EINTR == errno))
        {
            continue;
        }
        break;
    }
    // No kernel randomness (an old kernel, or its pool not ready yet): the numbers only need
    // to differ between processes and calls.
    static std::atomic<uint32_t> s_calls(0);
    const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t mixed = now ^ (static_cast<uint64_t>(getpid()) << 32) ^ (0x9E3779B97F4A7C15ull * ++s_calls);
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDull;
    mixed ^= mixed >> 33;
    return static_cast<uint32_t>(mixed);
}

} // namespace Support
} // namespace Varav
