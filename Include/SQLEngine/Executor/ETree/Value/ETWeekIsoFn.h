// WEEK_ISO: the ISO 8601 week of a timestamp: weeks start on Monday, week 1 holds the year's
// first Thursday; early January days may fall in week 52 or 53 of the year before, and late
// December days in week 1 of the year after.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETWEEKISOFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETWEEKISOFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETWeekIsoFn final : public ETTimestampPartFnT<ETWeekIsoFn>
{
public:
    ETWeekIsoFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);
    ~ETWeekIsoFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
