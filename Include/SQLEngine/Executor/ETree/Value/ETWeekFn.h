// WEEK: the week of the year of a timestamp, weeks starting on Sunday, week 1 being the week
// that holds January 1. A leap year that starts on a Saturday reaches week 54 on December 31
// (2000-12-31): weeks are counted as they fall, not folded into 53.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETWEEKFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETWEEKFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETWeekFn final : public ETTimestampPartFnT<ETWeekFn>
{
public:
    ETWeekFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);
    ~ETWeekFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
