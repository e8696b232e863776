/*
 * Finds the text and native error code for a message key by asking XML message readers, one per
 * file and locale. GetErrorMessage first settles on a usable locale, then tries the cache, then
 * FindMessage. After a miss it either opens the registered file of a custom component or falls
 * back to en-US. A native error code of -1 stands for "not found" all through this code. The
 * manager owns its readers, and lookups run under m_lock.
 */
#include "DSI/DSIMessageManager.h"

#include "DSI/DSIXmlMessageReader.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <strings.h>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

// Base names of the built-in message files. InitializeSDKMessages makes a reader for each of them
// in every locale it is called for.
const std::string ODBC_MESSAGES = "ODBCMessages";
const std::string SQLENGINE_MESSAGES = "SQLEngineMessages";
const std::string CSCOMMON_MESSAGES = "CSCommonMessages";
const std::string SERVER_MESSAGES = "ServerMessages";
const std::string OLEDB_MESSAGES = "OLEDBMessages";

namespace
{

const char* const DEFAULT_LOCALE = "en-US";

// A locale names a directory of message files, so one that could leave that directory is
// replaced by the driver's own locale.
std::string SafeLocale(const std::string& in_locale)
{
    if (DSIXmlMessageReader::IsSafeLocale(in_locale))
    {
        return in_locale;
    }
    std::string driverLocale;
    try
    {
        if (nullptr != VaravSettingReader::s_instance)
        {
            driverLocale = VaravSettingReader::GetDriverLocale();
        }
    }
    catch (...)
    {
        // The built-in default below.
    }
    // The driver's locale has to pass the same check as the requested one. It is still empty here
    // if there was no settings instance or reading it threw.
    return DSIXmlMessageReader::IsSafeLocale(driverLocale) ? driverLocale : std::string(DEFAULT_LOCALE);
}

} // namespace

// The IDs mapped here, 1 to 7 and 11, are the ones IsCustomComponentID treats as built in, so the
// two must be changed together. The en-US readers are created at once, as they also serve the
// fallback.
DSIMessageManager::DSIMessageManager(bool in_vendorPrefixOn) : m_vendorPrefixOn(in_vendorPrefixOn)
{
    m_componentFiles.insert(std::make_pair(1, ODBC_MESSAGES));
    m_componentFiles.insert(std::make_pair(2, ODBC_MESSAGES));
    m_componentFiles.insert(std::make_pair(3, ODBC_MESSAGES));
    m_componentFiles.insert(std::make_pair(4, SQLENGINE_MESSAGES));
    m_componentFiles.insert(std::make_pair(6, CSCOMMON_MESSAGES));
    m_componentFiles.insert(std::make_pair(5, CSCOMMON_MESSAGES));
    m_componentFiles.insert(std::make_pair(7, SERVER_MESSAGES));
    m_componentFiles.insert(std::make_pair(11, OLEDB_MESSAGES));
    InitializeSDKMessages(DEFAULT_LOCALE);
}

DSIMessageManager::~DSIMessageManager()
{
    for (auto& locale : m_readers)
    {
        for (DSIXmlMessageReader* reader : locale.second)
        {
            delete reader;
        }
    }
}

// insert keeps an existing mapping, so an ID that already has a file, built-in IDs included, stays
// with that file.
void DSIMessageManager::RegisterMessages(const std::string& in_fileBaseName,
                                         const std::vector<int>& in_componentIds)
{
    for (const int id : in_componentIds)
    {
        m_componentFiles.insert(std::make_pair(id, in_fileBaseName));
    }
}

// Stores the name in brackets, so "Varav" becomes "[Varav]". Messages already cached keep the
// prefix they were stored with.
void DSIMessageManager::SetVendorName(const varav_wstring& in_vendorName)
{
    CriticalSectionGuard guard(m_lock);
    m_vendorName = varav_wstring("[");
    m_vendorName += in_vendorName;
    m_vendorName += varav_wstring("]");
}

void DSIMessageManager::SetVendorStringPrefixed(bool in_vendorPrefixOn)
{
    m_vendorPrefixOn = in_vendorPrefixOn;
}

bool DSIMessageManager::IsCustomComponentID(int in_componentId)
{
    return !(((in_componentId >= 1) && (in_componentId <= 7)) || (11 == in_componentId));
}

void DSIMessageManager::InitializeSDKMessages(const std::string& in_locale)
{
    std::vector<DSIXmlMessageReader*>& readers = m_readers[in_locale];
    const std::string* const files[] = {&ODBC_MESSAGES, &SQLENGINE_MESSAGES, &CSCOMMON_MESSAGES,
                                        &SERVER_MESSAGES, &OLEDB_MESSAGES};
    for (const std::string* file : files)
    {
        // Space is reserved before the reader is created, so push_back cannot fail on allocation
        // and leak the new object.
        readers.reserve(readers.size() + 1);
        readers.push_back(new DSIXmlMessageReader(*file, in_locale, true));
    }
    // Marked last, so a locale whose setup threw is not taken as ready.
    m_initializedLocales.insert(in_locale);
}

// Returns whether a reader serves the component's file, not whether the key was found; for that
// the caller checks out_nativeErrorCode against -1. An unknown component ID leaves
// out_fileBaseName unset and puts an explanatory text in out_message. Must be called with m_lock
// held.
bool DSIMessageManager::FindMessage(const std::string& in_locale, const varav_wstring& in_key,
                                    int in_componentId, varav_wstring& out_message, int& out_nativeErrorCode,
                                    std::string& out_fileBaseName)
{
    const auto file = m_componentFiles.find(in_componentId);
    if (m_componentFiles.end() == file)
    {
        out_message = varav_wstring("[DSI] Invalid source component ID: ");
        out_message += NumberConverter::ConvertInt32ToWString(in_componentId);
        out_nativeErrorCode = -1;
        return false;
    }
    out_fileBaseName = file->second;

    // Readers for a locale are created on its first lookup.
    if (m_initializedLocales.end() == m_initializedLocales.find(in_locale))
    {
        InitializeSDKMessages(in_locale);
    }

    for (DSIXmlMessageReader* reader : m_readers[in_locale])
    {
        if (0 == strcasecmp(reader->GetFileBaseName().c_str(), out_fileBaseName.c_str()))
        {
            reader->GetErrorMessage(in_locale, in_key, in_componentId, out_message, out_nativeErrorCode);
            return true;
        }
    }
    out_nativeErrorCode = -1;
    return false;
}

void DSIMessageManager::GetErrorMessage(const std::string& in_locale, const varav_wstring& in_key,
                                        int in_componentId, varav_wstring& out_message,
                                        int& out_nativeErrorCode)
{
    const std::string locale = SafeLocale(in_locale);

    CriticalSectionGuard guard(m_lock);
    // Cached texts already carry the vendor prefix, so a hit returns without adding it again.
    if (m_cache.GetErrorMessage(locale, in_key, in_componentId, out_message, out_nativeErrorCode))
    {
        return;
    }

    out_nativeErrorCode = -1;
    std::string fileBaseName;
    const bool haveReader =
        FindMessage(locale, in_key, in_componentId, out_message, out_nativeErrorCode, fileBaseName);

    if (-1 == out_nativeErrorCode)
    {
        if (IsCustomComponentID(in_componentId) && !fileBaseName.empty())
        {
            // A reader that already serves this file has answered; only a file not yet opened
            // gets a new reader, so a missing key never opens the file again.
            if (!haveReader)
            {
                DSIXmlMessageReader* reader = new DSIXmlMessageReader(fileBaseName, locale, true);
                bool opened = false;
                try
                {
                    opened = reader->GetErrorMessage(locale, in_key, in_componentId, out_message,
                                                     out_nativeErrorCode);
                    if (opened)
                    {
                        // From here m_readers owns the reader. If push_back throws, the handler
                        // below deletes it; if the reader reported failure, it is deleted after
                        // the try block.
                        m_readers[locale].push_back(reader);
                    }
                }
                catch (...)
                {
                    delete reader;
                    throw;
                }
                if (!opened)
                {
                    delete reader;
                }
            }
        }
        else if ((DEFAULT_LOCALE != locale) || fileBaseName.empty())
        {
            // Built-in components missing in another locale get a second chance in en-US. A custom
            // component with a registered file does not come this way.
            FindMessage(DEFAULT_LOCALE, in_key, in_componentId, out_message, out_nativeErrorCode,
                        fileBaseName);
        }

        if (-1 == out_nativeErrorCode)
        {
            // A failed lookup is neither prefixed nor cached, so the next call searches again.
            // out_message keeps what the lookup left there, such as the invalid component text.
            return;
        }
    }

    if (m_vendorPrefixOn)
    {
        varav_wstring prefixed(m_vendorName);
        prefixed += out_message;
        out_message = prefixed;
    }
    // Stored under the requested locale even when the text came from en-US, so the fallback is not
    // repeated for this key.
    m_cache.AddErrorMessage(locale, in_key, in_componentId, out_message, out_nativeErrorCode);
}

} // namespace DSI
} // namespace Varav
