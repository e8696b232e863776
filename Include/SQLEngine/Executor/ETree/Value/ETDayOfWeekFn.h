// DAYOFWEEK: the weekday of a timestamp, 1 for Sunday to 7 for Saturday.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDAYOFWEEKFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDAYOFWEEKFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETDayOfWeekFn final : public ETTimestampPartFnT<ETDayOfWeekFn>
{
public:
    ETDayOfWeekFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                  Support::AutoPtr<ETValueList> in_arguments);
    ~ETDayOfWeekFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
