#include "Support/PlatformAbstraction/Semaphore.h"

#include "Support/SupportException.h"
#include "Support/varav_wstring.h"

#include <cerrno>
#include <cstring>
#include <sys/time.h>
#include <vector>

namespace Varav
{
namespace Support
{

Semaphore::Semaphore()
{
    Initialize(0);
}

Semaphore::Semaphore(uint32_t in_initialCount)
{
    if (in_initialCount > SEMAPHORE_MAX_VALUE)
    {
        throw SupportException(SupportError(SI_ERR_SEMAPHORE_MAX_VALUE));
    }
    Initialize(in_initialCount);
}

Semaphore::~Semaphore()
{
    sem_destroy(&m_semaphore);
}

void Semaphore::Initialize(uint32_t in_initialCount)
{
    if (0 != sem_init(&m_semaphore, 0, in_initialCount))
    {
        int error = errno;
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring(strerror(error)));
        throw SupportException(SupportError(SI_ERR_SEMAPHORE_INIT), params);
    }
}

void Semaphore::Up()
{
    if (0 != sem_post(&m_semaphore))
    {
        throw SupportException(SupportError(SI_ERR_SEMAPHORE_MAX_VALUE));
    }
}

bool Semaphore::Down() const
{
    while (0 != sem_wait(&m_semaphore))
    {
        if (EINTR != errno)
        {
            // Only an invalid semaphore fails here; the count was not taken.
            return false;
        }
    }
    return true;
}

bool Semaphore::Down(uint32_t in_milliseconds) const
{
    struct timeval now;
    gettimeofday(&now, nullptr);

    const int64_t nanoseconds =
        static_cast<int64_t>(now.tv_usec) * 1000 + static_cast<int64_t>(in_milliseconds % 1000) * 1000000;
    struct timespec deadline;
    deadline.tv_sec = now.tv_sec + static_cast<time_t>(in_milliseconds / 1000) +
                      static_cast<time_t>(nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);

    int result;
    int error = 0;
    do
    {
        result = sem_timedwait(&m_semaphore, &deadline);
        error = (0 == result) ? 0 : errno;
    } while ((0 != result) && (EINTR == error));

    return WasCountTaken(result, error);
}

bool Semaphore::TryDown() const
{
    while (0 != sem_trywait(&m_semaphore))
    {
        if (EINTR != errno)
        {
            return false;
        }
    }
    return true;
}

bool Semaphore::WasCountTaken(int in_waitResult, int /* in_errorNumber */)
{
    // A failure other than the time-out (an invalid deadline or semaphore) must not pass for a
    // taken count: the caller would go on to consume an item that is not there.
    return 0 == in_waitResult;
}

} // namespace Support
} // namespace Varav
