/*
 * Computes the signed distance from one timestamp to another in the unit named by a keyword
 * argument. For each row RetrieveData fetches the keyword, start and end, turns the keyword into a
 * unit and passes all three to Difference. Units up to the hour are worked out from a count of
 * elapsed seconds, whereas days and longer units subtract calendar fields and let Truncate take
 * back a last unit that is not complete. A result is negative when the end lies before the start.
 */
#include "SQLEngine/Executor/ETree/Value/ETTimestampDiffFn.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/ZOVDate.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETTimestampDiffFn::ETTimestampDiffFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                     AutoPtr<ETValueList> in_arguments)
    : ETTernaryFnT<unsigned char, ZOVTimestamp, ZOVTimestamp>(in_metadata, std::move(in_arguments))
{
}

varav_wstring ETTimestampDiffFn::GetLogString() const
{
    return varav_wstring(L"ETTimestampDiffFn");
}

bool ETTimestampDiffFn::RetrieveData(ETDataRequest& io_request)
{
    // All three arguments are fetched before any null test, so a null in one does not stop the
    // others from being evaluated. A null timestamp also gives a null result before the keyword is
    // looked at, even if that keyword names no unit.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    const bool isNull3 = RetrieveArgument3();
    if (isNull1 || isNull2 || isNull3)
    {
        return SetResultNull(io_request);
    }
    const ETTimestampInterval::Unit unit =
        ETTimestampInterval::Parse(m_argRequest1.GetSqlData(), SE_ERR_INVALID_FIRST_ARG_FOR_TS_DIFF_FN);
    const int64_t result = Difference(unit, *m_argValue2, *m_argValue3);
    *static_cast<int64_t*>(io_request.GetSqlData()->GetBuffer()) = result;
    return false;
}

int64_t ETTimestampDiffFn::Difference(ETTimestampInterval::Unit in_unit, const ZOVTimestamp& in_start,
                                      const ZOVTimestamp& in_end)
{
    switch (in_unit)
    {
    case ETTimestampInterval::UNIT_FRACTION:
    {
        // Some 292 years of nanoseconds fill 64 bits; a longer span has no answer.
        int64_t nanoseconds = 0;
        // The fraction difference may be negative and borrows from the seconds: from 0.9 s to 1.1
        // s is 1000000000 - 800000000 = 200000000. Both steps are checked, as signed overflow
        // would be undefined.
        if (__builtin_mul_overflow(DiffInSeconds(in_start, in_end), int64_t(1000000000), &nanoseconds) ||
            __builtin_add_overflow(
                nanoseconds, static_cast<int64_t>(in_end.fraction) - static_cast<int64_t>(in_start.fraction),
                &nanoseconds))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR),
                                      {varav_wstring(L"TIMESTAMPDIFF")});
        }
        return nanoseconds;
    }
    case ETTimestampInterval::UNIT_SECOND:
        return DiffInSeconds(in_start, in_end);
    case ETTimestampInterval::UNIT_MINUTE:
        // Integer division drops the remainder toward zero in both directions: 90 seconds give 1
        // minute and -90 give -1.
        return DiffInSeconds(in_start, in_end) / 60;
    case ETTimestampInterval::UNIT_HOUR:
        return DiffInSeconds(in_start, in_end) / 3600;
    case ETTimestampInterval::UNIT_DAY:
    case ETTimestampInterval::UNIT_WEEK:
    {
        const int64_t days = ZOVDate(in_end.year, in_end.month, in_end.day).GetDayNumber() -
                             ZOVDate(in_start.year, in_start.month, in_start.day).GetDayNumber();
        // Four fields means hour to fraction, the part of the timestamp that the day numbers leave
        // out.
        const int64_t whole = Truncate(days, in_start, in_end, 4);
        // Weeks are cut from days that are already whole, so 13 days give 1 week and -13 give -1.
        return (ETTimestampInterval::UNIT_WEEK == in_unit) ? whole / 7 : whole;
    }
    case ETTimestampInterval::UNIT_MONTH:
    case ETTimestampInterval::UNIT_QUARTER:
    case ETTimestampInterval::UNIT_YEAR:
    {
        int64_t years = static_cast<int64_t>(in_end.year) - static_cast<int64_t>(in_start.year);
        // There is no year 0: from -1 to 1 is one year.
        if ((in_start.year < 0) && (in_end.year > 0))
        {
            --years;
        }
        else if ((in_start.year > 0) && (in_end.year < 0))
        {
            ++years;
        }
        if (ETTimestampInterval::UNIT_YEAR == in_unit)
        {
            return Truncate(years, in_start, in_end, 6);
        }
        // From 2023-11-15 to 2024-02-14 the raw count is 12 + 2 - 11 = 3; day 15 is after day 14,
        // so 2 whole months remain, which make 0 quarters.
        const int64_t months =
            Truncate(years * 12 + static_cast<int64_t>(in_end.month) - static_cast<int64_t>(in_start.month),
                     in_start, in_end, 5);
        return (ETTimestampInterval::UNIT_QUARTER == in_unit) ? months / 3 : months;
    }
    }
    // Each case above returns or throws, so only a unit outside the listed ones gets here.
    return 0;
}

int64_t ETTimestampDiffFn::DiffInSeconds(const ZOVTimestamp& in_start, const ZOVTimestamp& in_end)
{
    // Dates lie within some 15,000 years, so every term stays far inside 64 bits.
    const int64_t days = ZOVDate(in_end.year, in_end.month, in_end.day).GetDayNumber() -
                         ZOVDate(in_start.year, in_start.month, in_start.day).GetDayNumber();
    // The 64-bit casts keep each difference signed, so later fields can take back from the days:
    // 23:59:50 to 00:00:10 the next day is 86400 - 82800 - 3540 - 40 = 20. Fractions are not read
    // here; UNIT_FRACTION adds them itself.
    return days * 86400 + (static_cast<int64_t>(in_end.hour) - in_start.hour) * 3600 +
           (static_cast<int64_t>(in_end.minute) - in_start.minute) * 60 +
           (static_cast<int64_t>(in_end.second) - in_start.second);
}

// Moves in_raw one step toward zero when the fields below the counted unit show that its last unit
// is incomplete. in_fieldCount says how many trailing fields to compare: 6 starts at the month, 5
// at the day, 4 at the hour.
int64_t ETTimestampDiffFn::Truncate(int64_t in_raw, const ZOVTimestamp& in_start, const ZOVTimestamp& in_end,
                                    int in_fieldCount)
{
    const uint32_t start[6] = {in_start.month,  in_start.day,    in_start.hour,
                               in_start.minute, in_start.second, in_start.fraction};
    const uint32_t end[6] = {in_end.month,  in_end.day,    in_end.hour,
                             in_end.minute, in_end.second, in_end.fraction};
    for (int i = 6 - in_fieldCount; i < 6; ++i)
    {
        // The most significant field that differs decides. Going back from the 10th at 08:00 to
        // the 8th at 09:00 is -2 raw days but only 47 hours, so the result is -1.
        if (start[i] < end[i])
        {
            return (in_raw < 0) ? in_raw + 1 : in_raw;
        }
        if (start[i] > end[i])
        {
            return (in_raw > 0) ? in_raw - 1 : in_raw;
        }
    }
    return in_raw;
}

} // namespace SQLEngine
} // namespace Varav
