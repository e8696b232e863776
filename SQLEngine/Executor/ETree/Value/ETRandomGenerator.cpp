/*
 * A SplitMix64 generator: each step adds a constant to the 64-bit state and mixes a copy of it.
 */
#include "SQLEngine/Executor/ETree/Value/ETRandomGenerator.h"

#include "Support/PlatformAbstraction/RandomSource.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRandomGenerator::ETRandomGenerator()
    : m_state((static_cast<uint64_t>(RandomSource::GetUInt32()) << 32) | RandomSource::GetUInt32())
{
}

uint64_t ETRandomGenerator::Next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double ETRandomGenerator::NextUnit()
{
    // The top 31 bits range from 0 to 2147483647, so the result runs from 0.0 to 1.0 with both
    // ends possible.
    return static_cast<double>(Next() >> 33) / 2147483647.0;
}

} // namespace SQLEngine
} // namespace Varav
