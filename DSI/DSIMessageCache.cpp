/*
 * Keeps message texts and their native error codes in nested maps, by locale, then component ID,
 * then key. Both methods hold m_lock throughout.
 */
#include "DSI/DSIMessageCache.h"

#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

DSIMessageCache::DSIMessageCache() {}

DSIMessageCache::~DSIMessageCache() {}

// A miss at any of the three steps returns false and leaves both out parameters untouched. Using
// find avoids creating empty maps for unknown locales or components.
bool DSIMessageCache::GetErrorMessage(const std::string& in_locale, const varav_wstring& in_key,
                                      int in_componentId, varav_wstring& out_message,
                                      int& out_nativeErrorCode)
{
    CriticalSectionGuard guard(m_lock);
    const auto locale = m_messages.find(in_locale);
    if (m_messages.end() == locale)
    {
        return false;
    }
    const auto component = locale->second.find(in_componentId);
    if (locale->second.end() == component)
    {
        return false;
    }
    const auto entry = component->second.find(in_key);
    if (component->second.end() == entry)
    {
        return false;
    }
    out_message = entry->second.first;
    out_nativeErrorCode = entry->second.second;
    return true;
}

// Missing locale and component maps are created on the way. insert does not overwrite, so the
// first entry for a key stays.
void DSIMessageCache::AddErrorMessage(const std::string& in_locale, const varav_wstring& in_key,
                                      int in_componentId, const varav_wstring& in_message,
                                      int in_nativeErrorCode)
{
    CriticalSectionGuard guard(m_lock);
    m_messages[in_locale][in_componentId].insert(
        std::make_pair(in_key, Entry(in_message, in_nativeErrorCode)));
}

} // namespace DSI
} // namespace Varav
