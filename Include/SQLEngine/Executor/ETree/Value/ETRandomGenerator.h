// The pseudo-random numbers of RAND: a small generator (SplitMix64) that each RAND node owns, so
// that the engine neither seeds nor consumes the host application's rand() sequence and no two
// statements, or threads, share generator state.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRANDOMGENERATOR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRANDOMGENERATOR_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETRandomGenerator
{
public:
    // Seeded from the process's source of random numbers (the kernel), so that unseeded
    // generators differ.
    ETRandomGenerator();

    // Starts at the seed, drawing nothing from the process's source.
    explicit ETRandomGenerator(uint64_t in_seed) : m_state(in_seed) {}

    // Restarts the sequence: the same seed always gives the same numbers.
    void Seed(uint64_t in_seed) { m_state = in_seed; }

    // The next number of the sequence.
    uint64_t Next();

    // The next number as a double in [0, 1]: 31 random bits divided by 2^31 - 1.
    double NextUnit();

private:
    uint64_t m_state;
};

} // namespace SQLEngine
} // namespace Varav

#endif
