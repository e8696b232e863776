// NOW: the local date and time, whole seconds (the same value as CURRENT_TIMESTAMP). The clock is read when
// the node opens, from the reading its materialization shares when it has one, so every row and every such
// call of one execution see the same value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNOWFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNOWFN_H

#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"

#include <ctime>
#include <memory>

namespace Varav
{
namespace SQLEngine
{

class ETClockReading;

class ETNowFn : public ETNullaryFn
{
public:
    // Without a shared reading each Open reads the clock itself.
    explicit ETNowFn(std::shared_ptr<ETClockReading> in_sharedReading = nullptr);
    ~ETNowFn() override;

    Support::varav_wstring GetLogString() const override;

    // Takes the clock reading.
    void Open() override;

    // Writes the value taken by the last Open (a node read before any Open takes its reading
    // then, rather than showing an empty date); never NULL.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    std::shared_ptr<ETClockReading> m_sharedReading;
    struct tm m_localTime;
    // Whether m_localTime holds a reading.
    bool m_hasReading;
};

} // namespace SQLEngine
} // namespace Varav

#endif
