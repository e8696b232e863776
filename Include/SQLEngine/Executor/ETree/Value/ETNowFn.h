// NOW: the local date and time, whole seconds (the same value as CURRENT_TIMESTAMP). The clock is read when
// the node opens, from the reading its materialization shares when it has one, so every row and every such
// call of one execution see the same value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNOWFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNOWFN_H

#include "SQLEngine/Executor/ETree/Value/ETCurrentClockFn.h"

#include <memory>

namespace Varav
{
namespace SQLEngine
{

class ETNowFn : public ETCurrentClockFn
{
public:
    // Without a shared reading each Open reads the clock itself.
    explicit ETNowFn(std::shared_ptr<ETClockReading> in_sharedReading = nullptr);
    ~ETNowFn() override;

    Support::varav_wstring GetLogString() const override;

    // Writes the value taken by the last Open (a node read before any Open takes its reading
    // then, rather than showing an empty date); never NULL.
    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
