// HOUR: the hour of a timestamp, 0 to 23.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETHOURFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETHOURFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETHourFn final : public ETTimestampPartFnT<ETHourFn>
{
public:
    ETHourFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);
    ~ETHourFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
