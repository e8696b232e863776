// SECOND: the whole second of a timestamp, 0 to 59 (the fraction is dropped).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSECONDFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSECONDFN_H

#include "SQLEngine/Executor/ETree/Value/ETTimestampPartFnT.h"

namespace Varav
{
namespace SQLEngine
{

class ETSecondFn final : public ETTimestampPartFnT<ETSecondFn>
{
public:
    ETSecondFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
               Support::AutoPtr<ETValueList> in_arguments);
    ~ETSecondFn() override;

    Support::varav_wstring GetLogString() const override;

    // The result for a non-NULL timestamp.
    static int32_t Compute(const Support::ZOVTimestamp& in_value);
};

} // namespace SQLEngine
} // namespace Varav

#endif
