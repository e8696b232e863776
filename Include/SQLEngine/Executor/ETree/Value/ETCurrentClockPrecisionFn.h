// The base of the current time functions with a fractional-seconds precision argument. The
// precision counts below 0 as 0 and above 9 as 9, and the fraction is cut (not rounded) to it.
// The seconds and the fraction come from one clock sample, read when the node opens (from the
// reading its materialization shares when it has one).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCURRENTCLOCKPRECISIONFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCURRENTCLOCKPRECISIONFN_H

#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

namespace Varav
{
namespace SQLEngine
{

class ETCurrentClockPrecisionFn : public ETUnaryFnT<int>
{
public:
    // Opens the argument, then takes the clock reading.
    void Open() override
    {
        ETUnaryFnT<int>::Open();
        ETClockReading::Capture(m_sharedReading.get(), m_localTime, m_fraction);
    }

protected:
    // Without a shared reading each Open reads the clock itself.
    ETCurrentClockPrecisionFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                              Support::AutoPtr<ETValueList> in_arguments,
                              std::shared_ptr<ETClockReading> in_sharedReading)
        : ETUnaryFnT<int>(in_metadata, std::move(in_arguments)), m_sharedReading(std::move(in_sharedReading)),
          m_fraction(0)
    {
        std::memset(&m_localTime, 0, sizeof(m_localTime));
    }

    // Retrieves the precision argument; true when it is NULL.
    bool RetrievePrecision() { return RetrieveArgument1(); }

    // The reading taken by the last Open.
    const struct tm& GetLocalTime() const { return m_localTime; }

    // The reading's nanoseconds cut to the precision last retrieved.
    uint32_t GetCutFraction() const
    {
        int precision = *m_argValue1;
        if (precision < 0)
        {
            precision = 0;
        }
        else if (precision > 9)
        {
            precision = 9;
        }
        // One unit of the last digit kept: the fraction is cut, never rounded up into the next second.
        uint32_t unit = 1;
        for (int digits = precision; digits < 9; ++digits)
        {
            unit *= 10;
        }
        return m_fraction - (m_fraction % unit);
    }

private:
    std::shared_ptr<ETClockReading> m_sharedReading;
    struct tm m_localTime;
    // Nanoseconds of the reading.
    uint32_t m_fraction;
};

} // namespace SQLEngine
} // namespace Varav

#endif
