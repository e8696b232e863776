// MONTH: the month of a timestamp, 1 to 12.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMONTHFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMONTHFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETMonthFn final : public ETTimestampPartFnT<ETMonthFn>
{
public:
    ETMonthFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);
    ~ETMonthFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
