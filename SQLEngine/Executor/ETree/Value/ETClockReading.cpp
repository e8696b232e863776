/*
 * Samples the clock and splits the sample into local calendar time and a nanosecond fraction.
 * Callers that pass Capture the same shared reading all get the time of its first use; without
 * one, each call takes its own sample. The clock is read through a replaceable function held for
 * the whole process.
 */
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"

#include <atomic>
#include <cstring>
#include <time.h>

namespace Varav
{
namespace SQLEngine
{

namespace ETClockReadingDetail
{

void ReadSystemClock(struct timespec& out_now)
{
    if (0 != clock_gettime(CLOCK_REALTIME, &out_now))
    {
        // CLOCK_REALTIME is always there; keep the whole seconds should it fail all the same.
        out_now.tv_sec = time(nullptr);
        out_now.tv_nsec = 0;
    }
}

// Atomic, so that the source can be exchanged while another thread loads it.
std::atomic<ETClockReading::ClockSource> s_source(&ReadSystemClock);

} // namespace ETClockReadingDetail

ETClockReading::ETClockReading() : m_fraction(0), m_isRead(false)
{
    std::memset(&m_localTime, 0, sizeof(m_localTime));
}

void ETClockReading::ReadOnce()
{
    if (!m_isRead)
    {
        Read();
    }
}

void ETClockReading::Read()
{
    struct timespec now;
    now.tv_sec = 0;
    now.tv_nsec = 0;
    ETClockReadingDetail::s_source.load()(now);
    // One sample gives both: the fraction belongs to the very second converted here.
    int64_t nanoseconds = static_cast<int64_t>(now.tv_nsec);
    // A replaced source may deliver anything: a fraction of 1000000000 becomes 0 and is not
    // carried into the seconds.
    if ((nanoseconds < 0) || (nanoseconds > 999999999))
    {
        nanoseconds = 0;
    }
    const time_t seconds = now.tv_sec;
    struct tm local;
    std::memset(&local, 0, sizeof(local));
    if (nullptr == localtime_r(&seconds, &local))
    {
        // Cleared again because a failed conversion may have left some fields written.
        std::memset(&local, 0, sizeof(local));
    }
    m_localTime = local;
    m_fraction = static_cast<uint32_t>(nanoseconds);
    m_isRead = true;
}

void ETClockReading::Capture(ETClockReading* io_shared, struct tm& out_localTime, uint32_t& out_fraction)
{
    if (nullptr != io_shared)
    {
        io_shared->ReadOnce();
        out_localTime = io_shared->m_localTime;
        out_fraction = io_shared->m_fraction;
        return;
    }
    ETClockReading own;
    own.Read();
    out_localTime = own.m_localTime;
    out_fraction = own.m_fraction;
}

// Returns the previous source so that the caller can put it back; null selects the system clock.
ETClockReading::ClockSource ETClockReading::SetClockSource(ClockSource in_source)
{
    return ETClockReadingDetail::s_source.exchange(
        (nullptr == in_source) ? &ETClockReadingDetail::ReadSystemClock : in_source);
}

} // namespace SQLEngine
} // namespace Varav
