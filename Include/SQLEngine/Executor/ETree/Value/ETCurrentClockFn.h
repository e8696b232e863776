// The base of the current date and time functions without arguments. The clock is read when the
// node opens, from the reading its materialization shares when it has one, so every row and every
// such call of one execution see the same value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCURRENTCLOCKFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCURRENTCLOCKFN_H

#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

namespace Varav
{
namespace SQLEngine
{

class ETCurrentClockFn : public ETNullaryFn
{
public:
    // Takes the clock reading.
    void Open() override
    {
        uint32_t fraction = 0;
        ETClockReading::Capture(m_sharedReading.get(), m_localTime, fraction);
        m_hasReading = true;
    }

protected:
    // Without a shared reading each Open reads the clock itself.
    explicit ETCurrentClockFn(std::shared_ptr<ETClockReading> in_sharedReading)
        : m_sharedReading(std::move(in_sharedReading)), m_hasReading(false)
    {
        std::memset(&m_localTime, 0, sizeof(m_localTime));
    }

    // The reading taken by the last Open. A node read before any Open takes its reading now,
    // rather than showing an empty value: its base counts it as always open, so an owner may read
    // it without opening it.
    const struct tm& GetLocalTime()
    {
        if (!m_hasReading)
        {
            Open();
        }
        return m_localTime;
    }

    // Writes the reading as a timestamp with fraction 0 (CURRENT_TIMESTAMP and NOW); answers false.
    bool WriteTimestamp(ETDataRequest& io_request)
    {
        Support::ZOVTimestamp* value = static_cast<Support::ZOVTimestamp*>(io_request.GetSqlData()->GetBuffer());
        std::memset(static_cast<void*>(value), 0, sizeof(Support::ZOVTimestamp));
        const struct tm& localTime = GetLocalTime();
        ETClockReading::CopyDate(localTime, *value);
        ETClockReading::CopyTimeOfDay(localTime, *value);
        return false;
    }

private:
    std::shared_ptr<ETClockReading> m_sharedReading;
    struct tm m_localTime;
    // Whether m_localTime holds a reading.
    bool m_hasReading;
};

} // namespace SQLEngine
} // namespace Varav

#endif
