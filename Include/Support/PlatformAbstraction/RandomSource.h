// Random numbers for the driver's own needs, drawn from the kernel so that the host
// application's rand() sequence is neither seeded nor consumed by the driver.
#pragma once

#include <cstdint>

namespace Varav
{
namespace Support
{

class RandomSource
{
public:
    // A random 32-bit number; never fails (without kernel randomness it mixes the clock,
    // the process and a counter).
    static uint32_t GetUInt32();

    // Replaces the kernel as the source when not null; tests pin the numbers with it.
    static uint32_t (*s_testSource)();
};

} // namespace Support
} // namespace Varav
