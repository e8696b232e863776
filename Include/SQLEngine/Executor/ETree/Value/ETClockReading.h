// One reading of the wall clock as local broken-down time and nanoseconds, both taken from a
// single clock sample so that the seconds and the fraction always agree. The current date and
// time functions of one materialization share one reading (taken at the first Open of any of
// them), so every such call of one execution gives the same instant. The clock source can be
// replaced, so a test can force any instant.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCLOCKREADING_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCLOCKREADING_H

#include <cstdint>
#include <ctime>

namespace Varav
{
namespace SQLEngine
{

class ETClockReading
{
public:
    // Writes the current calendar time (seconds since the epoch and nanoseconds).
    typedef void (*ClockSource)(struct timespec& out_now);

    // Not read yet.
    ETClockReading();

    // Reads the clock unless this object has already done so; the first reading stays.
    void ReadOnce();

    // Reads the clock now, replacing any earlier reading.
    void Read();

    bool IsRead() const { return m_isRead; }

    // The reading in the process's local time zone (all zero before the first reading).
    const struct tm& GetLocalTime() const { return m_localTime; }

    // The nanoseconds of the reading, 0 to 999,999,999.
    uint32_t GetFraction() const { return m_fraction; }

    // Gives the caller's fields the shared reading (read first if nobody has yet), or, without a
    // shared reading, a fresh reading of their own.
    static void Capture(ETClockReading* io_shared, struct tm& out_localTime, uint32_t& out_fraction);

    // Copies the date of a local time into a value with year, month and day fields.
    template <class T> static void CopyDate(const struct tm& in_localTime, T& out_value)
    {
        out_value.year = static_cast<int16_t>(in_localTime.tm_year + 1900);
        out_value.month = static_cast<uint16_t>(in_localTime.tm_mon + 1);
        out_value.day = static_cast<uint16_t>(in_localTime.tm_mday);
    }

    // Copies the time of day (whole seconds) of a local time into a value with hour, minute and
    // second fields.
    template <class T> static void CopyTimeOfDay(const struct tm& in_localTime, T& out_value)
    {
        out_value.hour = static_cast<uint16_t>(in_localTime.tm_hour);
        out_value.minute = static_cast<uint16_t>(in_localTime.tm_min);
        out_value.second = static_cast<uint16_t>(in_localTime.tm_sec);
    }

    // Replaces the clock for every reading made from now on; null restores the system clock.
    // Returns the source in use before. For tests.
    static ClockSource SetClockSource(ClockSource in_source);

private:
    struct tm m_localTime;
    uint32_t m_fraction;
    bool m_isRead;
};

} // namespace SQLEngine
} // namespace Varav

#endif
