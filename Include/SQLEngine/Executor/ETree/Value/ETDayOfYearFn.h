// DAYOFYEAR: the day of the year of a timestamp, 1 to 366.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDAYOFYEARFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDAYOFYEARFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETDayOfYearFn final : public ETTimestampPartFnT<ETDayOfYearFn>
{
public:
    ETDayOfYearFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                  Support::AutoPtr<ETValueList> in_arguments);
    ~ETDayOfYearFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
