#ifndef VARAV_DSI_DSIMESSAGEMANAGER_H
#define VARAV_DSI_DSIMESSAGEMANAGER_H

#include "DSI/DSIMessageCache.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSIXmlMessageReader;

// Base names of the built-in message files.
extern const std::string ODBC_MESSAGES;
extern const std::string SQLENGINE_MESSAGES;
extern const std::string CSCOMMON_MESSAGES;
extern const std::string SERVER_MESSAGES;
extern const std::string OLEDB_MESSAGES;

// Knows which message file holds each component's messages, keeps one reader per file and
// locale, falls back to en-US for the built-in components, puts the vendor name in front of a
// found message and caches found messages.
class DSIMessageManager
{
public:
    explicit DSIMessageManager(bool in_vendorPrefixOn);

    virtual ~DSIMessageManager();

    // An id that already has a file keeps it.
    void RegisterMessages(const std::string& in_fileBaseName, const std::vector<int>& in_componentIds);

    // Stored as "[name]".
    void SetVendorName(const Support::varav_wstring& in_vendorName);

    void SetVendorStringPrefixed(bool in_vendorPrefixOn);

    // True unless the id is one of the built-in components 1 to 7 and 11.
    static bool IsCustomComponentID(int in_componentId);

    // The message text (or a report of why there is none, with native code -1). A locale that
    // could not name a message directory is replaced by the driver's default locale.
    void GetErrorMessage(const std::string& in_locale, const Support::varav_wstring& in_key,
                         int in_componentId, Support::varav_wstring& out_message, int& out_nativeErrorCode);

private:
    DSIMessageManager(const DSIMessageManager&) = delete;
    DSIMessageManager& operator=(const DSIMessageManager&) = delete;

    // Returns true when a reader of the locale serves the component's file.
    bool FindMessage(const std::string& in_locale, const Support::varav_wstring& in_key, int in_componentId,
                     Support::varav_wstring& out_message, int& out_nativeErrorCode,
                     std::string& out_fileBaseName);

    void InitializeSDKMessages(const std::string& in_locale);

    std::map<std::string, std::vector<DSIXmlMessageReader*>> m_readers;

    std::map<int, std::string> m_componentFiles;

    DSIMessageCache m_cache;

    std::set<std::string> m_initializedLocales;

    Support::CriticalSection m_lock;

    Support::varav_wstring m_vendorName;

    bool m_vendorPrefixOn;
};

} // namespace DSI
} // namespace Varav

#endif
