// TIMESTAMPADD(interval, count, timestamp): the timestamp moved by count units of the interval.
// The calendar steps are those of TIMESTAMP +/- INTERVAL (a month or year move keeps the day
// within the new month); the result must fall in the years 1 to 9999.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPADDFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPADDFN_H

#include "SQLEngine/Executor/ETree/Value/ETTernaryFnT.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampInterval.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETTimestampAddFn : public ETTernaryFnT<unsigned char, int64_t, Support::ZOVTimestamp>
{
public:
    ETTimestampAddFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                     Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

    // Reads the three arguments, then writes the moved timestamp, or NULL when any argument is
    // NULL. Errors: an unknown keyword (InvalidFirstArgForTSAddFn, 42000); a result outside the
    // years 1 to 9999 (ScalarFnYearRangeError, 22003, with the year); a count whose product or
    // sum leaves 64 bits (ScalarFnRangeError, 22003).
    bool RetrieveData(ETDataRequest& io_request) override;

    // Moves the timestamp in place by in_count units (nothing changes when it throws).
    static void Move(Support::ZOVTimestamp& io_timestamp, ETTimestampInterval::Unit in_unit,
                     int64_t in_count);

private:
    // Moves by a day-time amount: in_field is the value of the field the unit counts, checked
    // against in_count so that their sum stays in 64 bits.
    static void MoveDayTime(Support::ZOVTimestamp& io_timestamp, int64_t in_field, int64_t in_count,
                            void (*in_add)(Support::ZOVTimestamp&, int64_t));

    // Moves by whole months; the year the move reaches is checked before the calendar step.
    static void MoveMonths(Support::ZOVTimestamp& io_timestamp, int64_t in_months);

    // Moves by whole years.
    static void MoveYears(Support::ZOVTimestamp& io_timestamp, int64_t in_years);

    // Throws the year error unless a year counted with a year 0 (1 BC) lies in 1 to 9999.
    static void CheckYear(int64_t in_astronomicalYear);

    [[noreturn]] static void ThrowYearRange(int64_t in_year);
    [[noreturn]] static void ThrowRange();

    static int64_t CheckedSum(int64_t in_left, int64_t in_right);
    static int64_t CheckedProduct(int64_t in_left, int64_t in_right);
};

} // namespace SQLEngine
} // namespace Varav

#endif
