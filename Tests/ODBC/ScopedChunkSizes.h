// The data-store driver's chunk sizes for long values, set for the duration of a test.
#ifndef VARAV_TESTS_ODBC_SCOPEDCHUNKSIZES_H
#define VARAV_TESTS_ODBC_SCOPEDCHUNKSIZES_H

#include "DSI/DSIDriverSingleton.h"

namespace Varav
{
namespace Tests
{

class ScopedChunkSizes
{
public:
    ScopedChunkSizes(int32_t in_retrieve, int32_t in_extra)
        : m_retrieve(DSI::DSIDriverSingleton::m_maxRetrieveDataChunkSize),
          m_extra(DSI::DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize)
    {
        DSI::DSIDriverSingleton::m_maxRetrieveDataChunkSize = in_retrieve;
        DSI::DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize = in_extra;
    }

    ~ScopedChunkSizes()
    {
        DSI::DSIDriverSingleton::m_maxRetrieveDataChunkSize = m_retrieve;
        DSI::DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize = m_extra;
    }

    ScopedChunkSizes(const ScopedChunkSizes&) = delete;
    ScopedChunkSizes& operator=(const ScopedChunkSizes&) = delete;

private:
    int32_t m_retrieve;
    int32_t m_extra;
};

} // namespace Tests
} // namespace Varav

#endif
