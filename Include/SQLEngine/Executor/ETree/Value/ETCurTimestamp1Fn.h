// CURRENT_TIMESTAMP with a precision: the local date and time with a fraction. The argument is the
// fractional-seconds precision: below 0 counts as 0, above 9 as 9, and the fraction is cut (not rounded) to
// it; a NULL precision gives NULL. The seconds and the fraction come from one clock sample, read when the
// node opens (from the reading its materialization shares when it has one).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCURTIMESTAMP1FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCURTIMESTAMP1FN_H

#include "SQLEngine/Executor/ETree/Value/ETCurrentClockPrecisionFn.h"

#include <memory>

namespace Varav
{
namespace SQLEngine
{

class ETCurTimestamp1Fn : public ETCurrentClockPrecisionFn
{
public:
    // Without a shared reading each Open reads the clock itself.
    ETCurTimestamp1Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                      Support::AutoPtr<ETValueList> in_arguments,
                      std::shared_ptr<ETClockReading> in_sharedReading = nullptr);
    ~ETCurTimestamp1Fn() override;

    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
