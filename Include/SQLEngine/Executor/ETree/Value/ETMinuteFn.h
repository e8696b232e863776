// MINUTE: the minute of a timestamp, 0 to 59.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMINUTEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMINUTEFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETMinuteFn final : public ETTimestampPartFnT<ETMinuteFn>
{
public:
    ETMinuteFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);
    ~ETMinuteFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
