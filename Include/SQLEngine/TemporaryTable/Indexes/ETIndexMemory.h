// The memory of a temporary index, charged to the memory manager as reservations of the index in
// steps, so that a refused step fails the insertion that needed it and leaves the index whole.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETINDEXMEMORY_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETINDEXMEMORY_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETIndexMemory
{
public:
    // Reserves for in_owner the steps of in_stepBytes that in_usedBytes needs beyond
    // io_chargedBytes, and adds them to io_chargedBytes. Throws DSIException "DSIIndexMemLimitErr"
    // (HY013, naming the limit) when the budget refuses them; io_chargedBytes is then unchanged.
    static void Reserve(const void* in_owner, uint64_t in_usedBytes, uint64_t& io_chargedBytes,
                        uint32_t in_stepBytes);

    ETIndexMemory() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
