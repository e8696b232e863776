/*
 * Shares a cache of pushed parameter data between a manager and the references it hands out, and
 * puts off clearing while references exist. Both sides hold the same SharedState through a
 * shared_ptr, so the cache can outlive the manager. ClearCache frees the data at once when the
 * count is 0; otherwise it sets a flag, and the Release that brings the count to 0 does the
 * freeing.
 */
#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"

#include <mutex>

namespace Varav
{
namespace SQLEngine
{

struct DSIExtParameterCacheManager::SharedState
{
    std::mutex m_mutex;
    ParameterCache m_cache;
    uint32_t m_references = 0;
    bool m_clearPending = false;

    // Called with the mutex held.
    void FreeAll()
    {
        for (auto& set : m_cache)
        {
            for (auto& parameter : set.second)
            {
                for (PushedParamData& piece : parameter.second)
                {
                    // Each m_data must come from new[], because the cache owns it and frees it
                    // with delete[].
                    delete[] piece.m_data;
                    piece.m_data = nullptr;
                }
            }
        }
        m_cache.clear();
        // If the flag stayed set, the next drop to 0 references would wipe data cached after this
        // clear.
        m_clearPending = false;
    }

    // No lock is needed, as this runs only once the last shared_ptr to the state is gone.
    ~SharedState() { FreeAll(); }
};

DSIExtParameterCacheManager::ParameterCacheReference::ParameterCacheReference(
    const std::shared_ptr<SharedState>& in_state)
    : m_state(in_state)
{
    std::lock_guard<std::mutex> guard(m_state->m_mutex);
    ++m_state->m_references;
}

DSIExtParameterCacheManager::ParameterCacheReference::ParameterCacheReference(
    const ParameterCacheReference& in_other)
    : ParameterCacheReference(in_other.m_state)
{
}

DSIExtParameterCacheManager::ParameterCacheReference&
DSIExtParameterCacheManager::ParameterCacheReference::operator=(const ParameterCacheReference& in_other)
{
    if ((this != &in_other) && (m_state != in_other.m_state))
    {
        {
            // The new state is counted before the old one is released, and its lock ends with this
            // block. The two mutexes are never held together, so opposite assignments on two
            // threads cannot deadlock.
            std::lock_guard<std::mutex> guard(in_other.m_state->m_mutex);
            ++in_other.m_state->m_references;
        }
        Release();
        m_state = in_other.m_state;
    }
    return *this;
}

DSIExtParameterCacheManager::ParameterCacheReference::~ParameterCacheReference()
{
    // The lock taken inside Release is dropped before m_state is destroyed, so the mutex is never
    // destroyed while held.
    Release();
}

void DSIExtParameterCacheManager::ParameterCacheReference::Release()
{
    std::lock_guard<std::mutex> guard(m_state->m_mutex);
    // With two references out and a clear pending, the first Release goes from 2 to 1 and keeps
    // the data; the second reaches 0 and frees it.
    if ((0 == --m_state->m_references) && m_state->m_clearPending)
    {
        m_state->FreeAll();
    }
}

DSIExtParameterCacheManager::ParameterCache&
DSIExtParameterCacheManager::ParameterCacheReference::GetParameterCache()
{
    return m_state->m_cache;
}

DSIExtParameterCacheManager::DSIExtParameterCacheManager() : m_state(std::make_shared<SharedState>()) {}

DSIExtParameterCacheManager::~DSIExtParameterCacheManager() {}

DSIExtParameterCacheManager::ParameterCacheReference DSIExtParameterCacheManager::GetParameterCacheReference()
{
    return ParameterCacheReference(m_state);
}

void DSIExtParameterCacheManager::ClearCache()
{
    std::lock_guard<std::mutex> guard(m_state->m_mutex);
    if (0 == m_state->m_references)
    {
        m_state->FreeAll();
    }
    else
    {
        m_state->m_clearPending = true;
    }
}

} // namespace SQLEngine
} // namespace Varav
