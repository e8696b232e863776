// TIMESTAMPDIFF(interval, start, end): the number of whole units of the interval from start to
// end, negative when the end is earlier, truncated toward zero so that only complete units count.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPDIFFFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPDIFFFN_H

#include "SQLEngine/Executor/ETree/Value/ETTernaryFnT.h"
#include "SQLEngine/Executor/ETree/Value/ETTimestampInterval.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETTimestampDiffFn : public ETTernaryFnT<unsigned char, Support::ZOVTimestamp, Support::ZOVTimestamp>
{
public:
    ETTimestampDiffFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                      Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

    // Reads the three arguments, then writes the difference as a 64-bit integer, or NULL when any
    // argument is NULL. Errors: an unknown keyword (InvalidFirstArgForTSDiffFn, 42000); a
    // nanosecond difference beyond 64 bits (ScalarFnRangeError, 22003).
    bool RetrieveData(ETDataRequest& io_request) override;

    // The difference from in_start to in_end in the unit.
    static int64_t Difference(ETTimestampInterval::Unit in_unit, const Support::ZOVTimestamp& in_start,
                              const Support::ZOVTimestamp& in_end);

private:
    // Whole seconds from start to end; fractions of a second play no part.
    static int64_t DiffInSeconds(const Support::ZOVTimestamp& in_start, const Support::ZOVTimestamp& in_end);

    // Moves a raw difference one step toward zero when the fields below its unit (in_fieldCount of
    // them, month first) say the last unit is not complete.
    static int64_t Truncate(int64_t in_raw, const Support::ZOVTimestamp& in_start,
                            const Support::ZOVTimestamp& in_end, int in_fieldCount);
};

} // namespace SQLEngine
} // namespace Varav

#endif
