/*
 * Evaluates TIMESTAMPADD for a row: the unit, the count and the timestamp are fetched, a NULL in
 * any of them makes the result NULL, and otherwise a copy of the timestamp is moved and written to
 * the result buffer. Units from fraction to week are moved first by ETTimestampArithmetic and have
 * its calendar overflow translated afterwards. Months, quarters and years work out the target year
 * beforehand and move only once it lies in 1 to 9999. Counts that overflow 64 bits raise a range
 * error naming the function, while unreachable years raise an error carrying the year.
 */
#include "SQLEngine/Executor/ETree/Value/ETTimestampAddFn.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampArithmetic.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETTimestampAddFn::ETTimestampAddFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                                   AutoPtr<ETValueList> in_arguments)
    : ETTernaryFnT<unsigned char, int64_t, ZOVTimestamp>(in_metadata, std::move(in_arguments))
{
}

varav_wstring ETTimestampAddFn::GetLogString() const
{
    return varav_wstring(L"ETTimestampAddFn");
}

bool ETTimestampAddFn::RetrieveData(ETDataRequest& io_request)
{
    // All three arguments are retrieved before the NULL test, so an error raised while retrieving
    // a later one surfaces even when an earlier one is NULL.
    const bool isNull1 = RetrieveArgument1();
    const bool isNull2 = RetrieveArgument2();
    const bool isNull3 = RetrieveArgument3();
    if (isNull1 || isNull2 || isNull3)
    {
        return SetResultNull(io_request);
    }
    // Parsed only after the NULL test, so a NULL unit gives a NULL result instead of an
    // invalid-argument error.
    const ETTimestampInterval::Unit unit =
        ETTimestampInterval::Parse(m_argRequest1.GetSqlData(), SE_ERR_INVALID_FIRST_ARG_FOR_TS_ADD_FN);
    // Moved on a copy: a failing move leaves neither the argument nor the result half changed.
    ZOVTimestamp result = *m_argValue3;
    Move(result, unit, *m_argValue2);
    *static_cast<ZOVTimestamp*>(io_request.GetSqlData()->GetBuffer()) = result;
    return false;
}

void ETTimestampAddFn::Move(ZOVTimestamp& io_timestamp, ETTimestampInterval::Unit in_unit, int64_t in_count)
{
    // There is no default case: a unit not listed here would leave the timestamp unchanged without
    // an error, so a new unit needs its own case.
    switch (in_unit)
    {
    case ETTimestampInterval::UNIT_FRACTION:
        MoveDayTime(io_timestamp, io_timestamp.fraction, in_count, &ETTimestampArithmetic::AddNanoseconds);
        break;
    case ETTimestampInterval::UNIT_SECOND:
        MoveDayTime(io_timestamp, io_timestamp.second, in_count, &ETTimestampArithmetic::AddSeconds);
        break;
    case ETTimestampInterval::UNIT_MINUTE:
        MoveDayTime(io_timestamp, io_timestamp.minute, in_count, &ETTimestampArithmetic::AddMinutes);
        break;
    case ETTimestampInterval::UNIT_HOUR:
        MoveDayTime(io_timestamp, io_timestamp.hour, in_count, &ETTimestampArithmetic::AddHours);
        break;
    case ETTimestampInterval::UNIT_DAY:
        MoveDayTime(io_timestamp, io_timestamp.day, in_count, &ETTimestampArithmetic::AddDays);
        break;
    case ETTimestampInterval::UNIT_WEEK:
        MoveDayTime(io_timestamp, io_timestamp.day, CheckedProduct(in_count, 7),
                    &ETTimestampArithmetic::AddDays);
        break;
    case ETTimestampInterval::UNIT_MONTH:
        MoveMonths(io_timestamp, in_count);
        break;
    case ETTimestampInterval::UNIT_QUARTER:
        MoveMonths(io_timestamp, CheckedProduct(in_count, 3));
        break;
    case ETTimestampInterval::UNIT_YEAR:
        MoveYears(io_timestamp, in_count);
        break;
    }
}

void ETTimestampAddFn::MoveDayTime(ZOVTimestamp& io_timestamp, int64_t in_field, int64_t in_count,
                                   void (*in_add)(ZOVTimestamp&, int64_t))
{
    // The sum itself is discarded; only its overflow test matters. With second 30, a count of
    // INT64_MAX raises the range error here, while 10^15 seconds passes and is reported below as
    // year 10000.
    CheckedSum(in_field, in_count);
    // Read before the call because in_add works on io_timestamp in place and the handler needs the
    // year the move started from.
    const int16_t startYear = io_timestamp.year;
    try
    {
        in_add(io_timestamp, in_count);
    }
    catch (const SupportException& e)
    {
        // Only the calendar overflow is translated. Others, such as the invalid-datetime error of
        // CheckValid, go on unchanged.
        if (e.GetMessageKeyOrText() != SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW).GetMsgKey())
        {
            throw;
        }
        // A day-time move walks across the calendar, so the first year it cannot reach is the
        // one it reports: 10000 forwards, 1 BC (-1) backwards. A start before year 1 is itself
        // outside the years a result may have.
        ThrowYearRange((startYear < 1) ? startYear : ((in_count > 0) ? 10000 : -1));
    }
}

void ETTimestampAddFn::MoveMonths(ZOVTimestamp& io_timestamp, int64_t in_months)
{
    const int64_t month = CheckedSum(io_timestamp.month, in_months);
    // Floor division of month - 1 by 12; the month is at most INT64_MAX, so month - 1 cannot wrap
    // and the quotient stays far from the ends of 64 bits.
    const int64_t zeroBased = month - 1;
    // March 2024 minus 15 months: month is -12, zeroBased -13, carry -(12 / 12) - 1 = -2, so the
    // year is 2022. Adding 1 before negating keeps INT64_MIN from overflowing.
    const int64_t carry = (zeroBased >= 0) ? zeroBased / 12 : -((-(zeroBased + 1)) / 12) - 1;
    const int64_t year = (io_timestamp.year < 0) ? io_timestamp.year + 1 : io_timestamp.year;
    // Must precede AddMonths, whose own overflow is a plain SupportException that does not carry
    // the year.
    CheckYear(year + carry);
    ETTimestampArithmetic::AddMonths(io_timestamp, in_months);
}

void ETTimestampAddFn::MoveYears(ZOVTimestamp& io_timestamp, int64_t in_years)
{
    // Shifts BC years up by one so that they count without a gap: -1 becomes 0, and one year later
    // is year 1.
    const int64_t year = (io_timestamp.year < 0) ? io_timestamp.year + 1 : io_timestamp.year;
    CheckYear(CheckedSum(year, in_years));
    // The year checked lies in 1 to 9999, so the months stay far inside 64 bits.
    ETTimestampArithmetic::AddMonths(io_timestamp, in_years * 12);
}

// Takes a year count in which 0 stands for 1 BC and undoes that shift for the message, so 0 is
// reported as -1 and -5 as -6. For INT64_MIN the shift itself overflows and the range error is
// raised instead.
void ETTimestampAddFn::CheckYear(int64_t in_astronomicalYear)
{
    if ((in_astronomicalYear < 1) || (in_astronomicalYear > 9999))
    {
        // There is no year 0: the year before 1 is -1.
        ThrowYearRange((in_astronomicalYear < 1) ? CheckedSum(in_astronomicalYear, -1) : in_astronomicalYear);
    }
}

void ETTimestampAddFn::ThrowYearRange(int64_t in_year)
{
    throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_YEAR_RANGE_ERROR),
                              {NumberConverter::ConvertInt64ToWString(in_year)});
}

void ETTimestampAddFn::ThrowRange()
{
    throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR), {varav_wstring(L"TIMESTAMPADD")});
}

int64_t ETTimestampAddFn::CheckedSum(int64_t in_left, int64_t in_right)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(in_left, in_right, &sum))
    {
        // Has to throw: after an overflow sum holds the wrapped value, which must not reach the
        // caller.
        ThrowRange();
    }
    return sum;
}

int64_t ETTimestampAddFn::CheckedProduct(int64_t in_left, int64_t in_right)
{
    int64_t product = 0;
    if (__builtin_mul_overflow(in_left, in_right, &product))
    {
        ThrowRange();
    }
    return product;
}

} // namespace SQLEngine
} // namespace Varav
