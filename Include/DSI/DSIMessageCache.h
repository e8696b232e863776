#ifndef VARAV_DSI_DSIMESSAGECACHE_H
#define VARAV_DSI_DSIMESSAGECACHE_H

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <map>
#include <string>
#include <utility>

namespace Varav
{
namespace DSI
{

// Found messages by locale, component and key. Entries are only added, never replaced.
class DSIMessageCache
{
public:
    DSIMessageCache();

    ~DSIMessageCache();

    // True and the stored entry when present; otherwise false with the outputs untouched.
    bool GetErrorMessage(const std::string& in_locale, const Support::varav_wstring& in_key,
                         int in_componentId, Support::varav_wstring& out_message, int& out_nativeErrorCode);

    void AddErrorMessage(const std::string& in_locale, const Support::varav_wstring& in_key,
                         int in_componentId, const Support::varav_wstring& in_message,
                         int in_nativeErrorCode);

private:
    DSIMessageCache(const DSIMessageCache&) = delete;
    DSIMessageCache& operator=(const DSIMessageCache&) = delete;

    typedef std::pair<Support::varav_wstring, int> Entry;
    typedef std::map<Support::varav_wstring, Entry> KeyMap;
    typedef std::map<int, KeyMap> ComponentMap;

    std::map<std::string, ComponentMap> m_messages;

    Support::CriticalSection m_lock;
};

} // namespace DSI
} // namespace Varav

#endif
