// One group of sorted runs to merge into one: where the group starts, how long each run is,
// how many runs it has, whether the blocks are still unsorted (the first pass), and the
// caller's cancel flag.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETMERGEINFO_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETMERGEINFO_H

#include <atomic>
#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

struct ETMergeInfo
{
    ETMergeInfo(uint64_t in_firstRun, uint64_t in_runLength, uint64_t in_runCount, bool in_isFirstPass,
                const std::atomic<bool>& in_isCanceled)
        : m_firstRun(in_firstRun), m_runLength(in_runLength), m_runCount(in_runCount),
          m_isFirstPass(in_isFirstPass), m_isCanceled(in_isCanceled)
    {
    }

    uint64_t m_firstRun;
    uint64_t m_runLength;
    uint64_t m_runCount;
    bool m_isFirstPass;
    const std::atomic<bool>& m_isCanceled;
};

} // namespace SQLEngine
} // namespace Varav

#endif
