// The current date and time functions: local time under pinned time zones, the precision of
// CURRENT_TIME(p) and CURRENT_TIMESTAMP(p), seconds and fraction from one clock sample, and one
// instant for every call of one materialization.
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "SQLEngine/Executor/ETree/Value/ETCurDateFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurTimeFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurTimestamp1Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurTimestampFn.h"
#include "SQLEngine/Executor/ETree/Value/ETCurrentTime1Fn.h"
#include "SQLEngine/Executor/ETree/Value/ETNowFn.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Support::ZOVDate;
using Varav::Support::ZOVTime;
using Varav::Support::ZOVTimestamp;

namespace ETCurrentDateTimeFnTestDetail
{

// A forced clock: each reading returns the next sample of the list (the last one repeats), and
// the readings are counted.
struct ForcedClock
{
    static std::vector<timespec>& Samples()
    {
        static std::vector<timespec> samples;
        return samples;
    }
    static size_t& Reads()
    {
        static size_t reads = 0;
        return reads;
    }
    static void Source(timespec& out_now)
    {
        const std::vector<timespec>& samples = Samples();
        const size_t index = (Reads() < samples.size()) ? Reads() : samples.size() - 1;
        out_now = samples[index];
        ++Reads();
    }
};

timespec At(time_t in_seconds, int32_t in_nanoseconds)
{
    timespec sample;
    sample.tv_sec = in_seconds;
    sample.tv_nsec = in_nanoseconds;
    return sample;
}

// Installs the forced clock with the samples for the test's life, restoring the clock after.
class ScopedClock
{
public:
    explicit ScopedClock(std::vector<timespec> in_samples)
    {
        ForcedClock::Samples() = std::move(in_samples);
        ForcedClock::Reads() = 0;
        m_previous = ETClockReading::SetClockSource(&ForcedClock::Source);
    }
    ~ScopedClock() { ETClockReading::SetClockSource(m_previous); }
    size_t Reads() const { return ForcedClock::Reads(); }

private:
    ETClockReading::ClockSource m_previous;
};

// Pins the process's time zone for the test's life.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* in_zone)
    {
        const char* previous = std::getenv("TZ");
        m_hadZone = (nullptr != previous);
        if (m_hadZone)
        {
            m_previous = previous;
        }
        setenv("TZ", in_zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadZone)
        {
            setenv("TZ", m_previous.c_str(), 1);
        }
        else
        {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_previous;
};

bool HasZone(const char* in_zone)
{
    struct stat info;
    return 0 == stat((std::string("/usr/share/zoneinfo/") + in_zone).c_str(), &info);
}

std::string Show(const ZOVTimestamp& in_value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02u:%02u:%02u.%09u", in_value.year, in_value.month,
                  in_value.day, in_value.hour, in_value.minute, in_value.second, in_value.fraction);
    return text;
}

std::string Show(const ZOVDate& in_value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02u-%02u", in_value.year, in_value.month, in_value.day);
    return text;
}

std::string Show(const ZOVTime& in_value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u.%09u", in_value.hour, in_value.minute, in_value.second,
                  in_value.fraction);
    return text;
}

// The value of an argumentless node, opened once.
template <class Fn, class Value>
std::string ReadNullary(int16_t in_sqlType, std::shared_ptr<ETClockReading> in_shared = nullptr)
{
    SharedPtr<ETValueExpr> node(new Fn(in_shared));
    // Always open by the base's account; owners open it all the same.
    node->Open();
    ETScalarFnResult result = ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(in_sqlType));
    return result.m_isNull ? std::string("NULL") : Show(result.template As<Value>());
}

// The value of a precision node for the precision (NULL when in_isNull).
template <class Fn, class Value>
std::string ReadPrecision(int16_t in_sqlType, int32_t in_precision, bool in_isNull = false,
                          std::shared_ptr<ETClockReading> in_shared = nullptr)
{
    ETScalarFnCall call;
    if (in_isNull)
    {
        call.Null(SQL_INTEGER);
    }
    else
    {
        call.Value<int32_t>(SQL_INTEGER, in_precision);
    }
    SharedPtr<ETValueExpr> node(new Fn(call.Types(), call.TakeArguments(), in_shared));
    ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(in_sqlType));
    return result.m_isNull ? std::string("NULL") : Show(result.template As<Value>());
}

// 2024-02-29 23:59:59 UTC, a leap day's last second.
const time_t LEAP_DAY_LAST_SECOND = 1709251199;
// 2024-07-01 03:30:00 UTC (summer), 2024-01-15 12:00:00 UTC (winter).
const time_t SUMMER_MORNING = 1719804600;
const time_t WINTER_NOON = 1705320000;
// 2024-02-29 23:30:00 UTC: already March 1 east of UTC.
const time_t LEAP_DAY_LATE = 1709249400;
// 2024-03-31 01:00:00 UTC: central Europe moves from standard to summer time.
const time_t SPRING_CHANGE = 1711846800;

TEST(ETCurrentDateTimeFnTest, ArgumentlessFunctionsGiveLocalTimeInWholeSeconds)
{
    ScopedTimeZone zone("UTC");
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 999999999)});
    EXPECT_EQ("2024-02-29", (ReadNullary<ETCurDateFn, ZOVDate>(SQL_TYPE_DATE)));
    EXPECT_EQ("23:59:59.000000000", (ReadNullary<ETCurTimeFn, ZOVTime>(SQL_TYPE_TIME)));
    EXPECT_EQ("2024-02-29 23:59:59.000000000",
              (ReadNullary<ETCurTimestampFn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP)));
    EXPECT_EQ("2024-02-29 23:59:59.000000000", (ReadNullary<ETNowFn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP)));
}

TEST(ETCurrentDateTimeFnTest, PrecisionCutsTheFractionWithoutRounding)
{
    struct Case
    {
        const char* m_label;
        int32_t m_precision;
        bool m_isNull;
        const char* m_time;
        const char* m_timestamp;
    };
    // 23:59:59.987654321: rounding instead of cutting would carry into the next day.
    const Case kCases[] = {
        {"0", 0, false, "23:59:59.000000000", "2024-02-29 23:59:59.000000000"},
        {"1", 1, false, "23:59:59.900000000", "2024-02-29 23:59:59.900000000"},
        {"3", 3, false, "23:59:59.987000000", "2024-02-29 23:59:59.987000000"},
        {"6", 6, false, "23:59:59.987654000", "2024-02-29 23:59:59.987654000"},
        {"9", 9, false, "23:59:59.987654321", "2024-02-29 23:59:59.987654321"},
        {"10 counts as 9", 10, false, "23:59:59.987654321", "2024-02-29 23:59:59.987654321"},
        {"100 counts as 9", 100, false, "23:59:59.987654321", "2024-02-29 23:59:59.987654321"},
        {"-5 counts as 0", -5, false, "23:59:59.000000000", "2024-02-29 23:59:59.000000000"},
        {"INT_MIN counts as 0", INT32_MIN, false, "23:59:59.000000000", "2024-02-29 23:59:59.000000000"},
        {"NULL", 0, true, "NULL", "NULL"},
    };
    ScopedTimeZone zone("UTC");
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 987654321)});
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        EXPECT_EQ(c.m_time,
                  (ReadPrecision<ETCurrentTime1Fn, ZOVTime>(SQL_TYPE_TIME, c.m_precision, c.m_isNull)));
        EXPECT_EQ(c.m_timestamp, (ReadPrecision<ETCurTimestamp1Fn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP,
                                                                                 c.m_precision, c.m_isNull)));
    }
}

TEST(ETCurrentDateTimeFnTest, NullPrecisionLeavesTheBufferUnwritten)
{
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 5)});
    ETScalarFnCall call;
    call.Null(SQL_INTEGER);
    SharedPtr<ETValueExpr> node(new ETCurTimestamp1Fn(call.Types(), call.TakeArguments()));
    node->Open();
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_TYPE_TIMESTAMP);
    ETDataRequest request(type.Get(), false);
    ZOVTimestamp* buffer = static_cast<ZOVTimestamp*>(request.GetSqlData()->GetBuffer());
    *buffer = ZOVTimestamp(1999, 9, 9, 9, 9, 9, 9);
    EXPECT_FALSE(node->RetrieveData(request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    EXPECT_EQ("1999-09-09 09:09:09.000000009", Show(*buffer));
}

// A clock sample just before a second boundary: the seconds and the fraction must come from the
// same sample. Reading whole seconds first and the fraction from a later sample would pair
// second 59 with the next second's small fraction, or second 00 of the next second with .999.
TEST(ETCurrentDateTimeFnTest, SecondsAndFractionComeFromOneSample)
{
    ScopedTimeZone zone("UTC");
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 999999999), At(LEAP_DAY_LAST_SECOND + 1, 1000)});
    EXPECT_EQ("2024-02-29 23:59:59.999999999",
              (ReadPrecision<ETCurTimestamp1Fn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP, 9)));
    EXPECT_EQ(1u, clock.Reads());
    EXPECT_EQ("00:00:00.000001000", (ReadPrecision<ETCurrentTime1Fn, ZOVTime>(SQL_TYPE_TIME, 9)));
    EXPECT_EQ(2u, clock.Reads());
}

TEST(ETCurrentDateTimeFnTest, RowsOfOneOpenShareTheReadingAndEachOpenReadsAgain)
{
    ScopedTimeZone zone("UTC");
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 500000000), At(LEAP_DAY_LAST_SECOND + 1, 250000000)});
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, 3);
    SharedPtr<ETValueExpr> node(new ETCurTimestamp1Fn(call.Types(), call.TakeArguments()));
    node->Open();
    AutoPtr<SqlTypeMetadata> type = MakeScalarTestType(SQL_TYPE_TIMESTAMP);
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ("2024-02-29 23:59:59.500000000",
                  Show(ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP))
                           .As<ZOVTimestamp>()));
    }
    node->Reset();
    EXPECT_EQ(1u, clock.Reads());
    node->Close();
    node->Open();
    EXPECT_EQ(
        "2024-03-01 00:00:00.250000000",
        Show(
            ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP)).As<ZOVTimestamp>()));
    EXPECT_EQ(2u, clock.Reads());
}

// Every current date and time call of one materialization shares one reading: the first Open
// reads, the others take the same instant even when the clock has moved past a second (or a
// day) boundary meanwhile. A new materialization (a new execution) reads again.
TEST(ETCurrentDateTimeFnTest, CallsSharingAReadingSeeOneInstant)
{
    ScopedTimeZone zone("UTC");
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 999999999), At(LEAP_DAY_LAST_SECOND + 1, 1000),
                       At(LEAP_DAY_LAST_SECOND + 2, 2000)});
    std::shared_ptr<ETClockReading> execution = std::make_shared<ETClockReading>();
    EXPECT_FALSE(execution->IsRead());
    EXPECT_EQ("2024-02-29 23:59:59.000000000",
              (ReadNullary<ETNowFn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP, execution)));
    EXPECT_EQ("2024-02-29 23:59:59.000000000",
              (ReadNullary<ETCurTimestampFn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP, execution)));
    EXPECT_EQ("2024-02-29", (ReadNullary<ETCurDateFn, ZOVDate>(SQL_TYPE_DATE, execution)));
    EXPECT_EQ("23:59:59.000000000", (ReadNullary<ETCurTimeFn, ZOVTime>(SQL_TYPE_TIME, execution)));
    EXPECT_EQ("2024-02-29 23:59:59.999999999",
              (ReadPrecision<ETCurTimestamp1Fn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP, 9, false, execution)));
    EXPECT_EQ("23:59:59.999000000",
              (ReadPrecision<ETCurrentTime1Fn, ZOVTime>(SQL_TYPE_TIME, 3, false, execution)));
    EXPECT_EQ(1u, clock.Reads());

    std::shared_ptr<ETClockReading> nextExecution = std::make_shared<ETClockReading>();
    EXPECT_EQ("2024-03-01 00:00:00.000001000",
              (ReadPrecision<ETCurTimestamp1Fn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP, 9, false, nextExecution)));
    EXPECT_EQ("2024-03-01", (ReadNullary<ETCurDateFn, ZOVDate>(SQL_TYPE_DATE, nextExecution)));
    EXPECT_EQ(2u, clock.Reads());
}

// An argumentless node reports itself open before any Open; an owner that trusts that and reads
// it at once still gets the current instant (not an empty date), read once.
TEST(ETCurrentDateTimeFnTest, ReadWithoutOpenTakesOneReading)
{
    ScopedTimeZone zone("UTC");
    ScopedClock clock({At(LEAP_DAY_LAST_SECOND, 999999999), At(LEAP_DAY_LAST_SECOND + 1, 0)});
    SharedPtr<ETValueExpr> date(new ETCurDateFn());
    SharedPtr<ETValueExpr> now(new ETNowFn());
    EXPECT_TRUE(date->IsOpen());
    EXPECT_EQ("2024-02-29",
              Show(ETScalarFnCall::ReadOpen(date.Get(), MakeScalarTestType(SQL_TYPE_DATE)).As<ZOVDate>()));
    EXPECT_EQ("2024-02-29",
              Show(ETScalarFnCall::ReadOpen(date.Get(), MakeScalarTestType(SQL_TYPE_DATE)).As<ZOVDate>()));
    EXPECT_EQ(1u, clock.Reads());
    EXPECT_EQ(
        "2024-03-01 00:00:00.000000000",
        Show(ETScalarFnCall::ReadOpen(now.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP)).As<ZOVTimestamp>()));
    EXPECT_EQ(2u, clock.Reads());
}

TEST(ETCurrentDateTimeFnTest, LocalTimeFollowsTheProcessTimeZone)
{
    struct Case
    {
        const char* m_zone;
        time_t m_instant;
        const char* m_timestamp;
        const char* m_date;
    };
    const Case kCases[] = {
        {"UTC", SUMMER_MORNING, "2024-07-01 03:30:00.000000000", "2024-07-01"},
        {"UTC", LEAP_DAY_LATE, "2024-02-29 23:30:00.000000000", "2024-02-29"},
        // Summer time, four hours behind UTC: still the previous day.
        {"America/New_York", SUMMER_MORNING, "2024-06-30 23:30:00.000000000", "2024-06-30"},
        // Standard time, five hours behind.
        {"America/New_York", WINTER_NOON, "2024-01-15 07:00:00.000000000", "2024-01-15"},
        // East of UTC shortly after local midnight: the new local day.
        {"Europe/Berlin", LEAP_DAY_LATE, "2024-03-01 00:30:00.000000000", "2024-03-01"},
        {"Europe/Berlin", SUMMER_MORNING, "2024-07-01 05:30:00.000000000", "2024-07-01"},
        // The spring change: the last second of standard time, then summer time an hour later.
        {"Europe/Berlin", SPRING_CHANGE - 1, "2024-03-31 01:59:59.000000000", "2024-03-31"},
        {"Europe/Berlin", SPRING_CHANGE, "2024-03-31 03:00:00.000000000", "2024-03-31"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_zone) + " " + c.m_timestamp);
        if (!HasZone(c.m_zone))
        {
            std::printf("zone database lacks %s: case skipped\n", c.m_zone);
            continue;
        }
        ScopedTimeZone zone(c.m_zone);
        ScopedClock clock({At(c.m_instant, 0)});
        EXPECT_EQ(c.m_timestamp, (ReadNullary<ETNowFn, ZOVTimestamp>(SQL_TYPE_TIMESTAMP)));
        EXPECT_EQ(c.m_date, (ReadNullary<ETCurDateFn, ZOVDate>(SQL_TYPE_DATE)));
    }
}

TEST(ETCurrentDateTimeFnTest, SystemClockGivesAValidCurrentTimestamp)
{
    // No forced clock: the real reading agrees with the C library's idea of today.
    const time_t before = time(nullptr);
    ZOVTimestamp value;
    {
        ETScalarFnCall call;
        call.Value<int32_t>(SQL_INTEGER, 9);
        SharedPtr<ETValueExpr> node(new ETCurTimestamp1Fn(call.Types(), call.TakeArguments()));
        value = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP)).As<ZOVTimestamp>();
    }
    const time_t after = time(nullptr);
    struct tm low;
    struct tm high;
    localtime_r(&before, &low);
    localtime_r(&after, &high);
    EXPECT_TRUE(value.IsValid());
    EXPECT_LT(value.fraction, 1000000000u);
    EXPECT_LE(low.tm_year + 1900, value.year);
    EXPECT_GE(high.tm_year + 1900, value.year);
}

TEST(ETCurrentDateTimeFnTest, LogStrings)
{
    EXPECT_EQ("ETCurDateFn", ETCurDateFn().GetLogString().GetAsUTF8());
    EXPECT_EQ("ETCurTimeFn", ETCurTimeFn().GetLogString().GetAsUTF8());
    EXPECT_EQ("ETCurTimestampFn", ETCurTimestampFn().GetLogString().GetAsUTF8());
    EXPECT_EQ("ETNowFn", ETNowFn().GetLogString().GetAsUTF8());
    ETScalarFnCall time1;
    time1.Value<int32_t>(SQL_INTEGER, 0);
    EXPECT_EQ("ETCurrentTime1Fn",
              SharedPtr<ETValueExpr>(new ETCurrentTime1Fn(time1.Types(), time1.TakeArguments()))
                  ->GetLogString()
                  .GetAsUTF8());
    ETScalarFnCall timestamp1;
    timestamp1.Value<int32_t>(SQL_INTEGER, 0);
    EXPECT_EQ("ETCurTimestamp1Fn",
              SharedPtr<ETValueExpr>(new ETCurTimestamp1Fn(timestamp1.Types(), timestamp1.TakeArguments()))
                  ->GetLogString()
                  .GetAsUTF8());
}

} // namespace ETCurrentDateTimeFnTestDetail
