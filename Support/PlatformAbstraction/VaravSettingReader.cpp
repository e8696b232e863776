/*
 * Holds the driver's configuration in one process-wide instance and answers typed questions about
 * it. InitializeInstance has to run before the other static calls, which go straight to that
 * instance. The first read loads the ini file into a map; later reads and writes touch only the
 * map. The getters add defaults, path separators and validation to the stored strings, and some
 * consult an environment variable or the detected driver manager as well. Values are not checked
 * when they are set, only by the getters that interpret them.
 */
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <cstdlib>
#include <sys/stat.h>

#include "Support/ICUUtils.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/INotifiable.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"

namespace Varav {
namespace Support {

// Null before InitializeInstance and again after Finalize. The static accessors dereference it
// without a check.
VaravSettingReader* VaravSettingReader::s_instance = nullptr;

namespace {

const char DEFAULT_DRIVER_LOCALE[] = "en-US";
const char DEFAULT_LOG_PATH[] = ".";
// Ends in a slash because GetSwapFilePath returns the default as it stands and adds a separator
// only to a configured path.
const char DEFAULT_SWAP_FILE_PATH[] = "/tmp/";
const char ILLEGAL_ANSI_ENCODING[] = "ANSIEncoding setting is not a legal encoding.";
const char ILLEGAL_DRIVER_MANAGER_ENCODING[] = "DriverManagerEncoding setting is not a legal encoding.";

struct UnicodeEncodingName
{
    const char* name;
    EncodingType encoding;
};

// The names both encoding settings accept as they stand, case-sensitive.
constexpr UnicodeEncodingName UNICODE_ENCODING_NAMES[] = {
    {"UTF-8", ENC_UTF8},
    {"UTF-16", ENC_UTF16_LE},
    {"UTF-32", ENC_UTF32_LE},
};

// On false, out_encoding is left untouched, so callers can go on to another lookup or report the
// name as illegal.
bool FindUnicodeEncoding(const std::string& in_name, EncodingType& out_encoding)
{
    for (const UnicodeEncodingName& entry : UNICODE_ENCODING_NAMES)
    {
        if (in_name == entry.name)
        {
            out_encoding = entry.encoding;
            return true;
        }
    }
    return false;
}

// The installer library is loaded into the application; a relative path would make the
// current directory decide which code runs.
bool IsAcceptableLibraryName(const std::string& in_value)
{
    // "libx.so" and "/usr/lib/libx.so" pass, while "lib/x.so" does not. An empty value already
    // passes the first test, so its first character is not read.
    return (std::string::npos == in_value.find('/')) || ('/' == in_value[0]);
}

// For settings that must have an answer even when the configuration cannot be loaded: an exception
// from the read counts as an absent key.
std::string ReadSettingOrEmpty(const char* in_key)
{
    try
    {
        return VaravSettingReader::ReadSetting(in_key);
    }
    catch (...)
    {
        return std::string();
    }
}

} // namespace

VaravSettingReader::VaravSettingReader(
    const varav_wstring& in_iniFileName,
    const varav_wstring& in_envVariableName,
    const varav_wstring& in_sectionName)
    : m_iniFileName(in_iniFileName),
      m_envVariableName(in_envVariableName),
      m_sectionName(in_sectionName),
      m_listener(nullptr),
      m_isLoaded(false)
{
}

// The first call decides the names; later calls are ignored until Finalize has removed the
// instance. No file is read here, since loading waits for the first ReadSetting.
void VaravSettingReader::InitializeInstance(
    const varav_wstring& in_iniFileName,
    const varav_wstring& in_envVariableName,
    const varav_wstring& in_sectionName)
{
    if (nullptr == s_instance)
    {
        s_instance = new VaravSettingReader(in_iniFileName, in_envVariableName, in_sectionName);
    }
}

// Resetting the pointer lets InitializeInstance build a fresh, unloaded instance. References
// handed out by GetConfigurationIniFile die with the old one.
void VaravSettingReader::Finalize()
{
    delete s_instance;
    s_instance = nullptr;
}

std::string VaravSettingReader::ReadSetting(const std::string& in_key)
{
    return s_instance->Internal_ReadSetting(in_key);
}

// Changes the in-memory map only; the ini file is not written. Since this does not count as
// loading, a value set before the first read is replaced if the file holds the same key.
void VaravSettingReader::SetSetting(const std::string& in_key, const std::string& in_value)
{
    s_instance->Internal_SetSetting(in_key, in_value);
}

// Load uses the name, and it does not run again once it has succeeded. A later change is stored
// and announced to the listener, but the new file is not read.
void VaravSettingReader::SetConfigurationIniFile(const varav_wstring& in_fileName)
{
    s_instance->Internal_SetConfigurationIniFile(in_fileName);
}

// The branding and the ini file name share one member, so setting either replaces the other.
void VaravSettingReader::SetConfigurationBranding(const varav_wstring& in_branding)
{
    s_instance->Internal_SetConfigurationIniFile(in_branding);
}

// Returns a reference into the instance, so its content follows later changes of the name.
const varav_wstring& VaravSettingReader::GetConfigurationIniFile()
{
    return s_instance->m_iniFileName;
}

const varav_wstring& VaravSettingReader::GetConfigurationBranding()
{
    return s_instance->m_iniFileName;
}

void VaravSettingReader::SetUnixConfigEnvVariable(const varav_wstring& in_name)
{
    s_instance->Internal_SetUnixConfigEnvVariable(in_name);
}

varav_wstring VaravSettingReader::GetUnixConfigEnvVariable()
{
    return s_instance->Internal_GetUnixConfigEnvVariable();
}

void VaravSettingReader::SetConfigurationListener(INotifiable* in_listener)
{
    s_instance->Internal_SetConfigurationListener(in_listener);
}

std::string VaravSettingReader::Internal_ReadSetting(const std::string& in_key)
{
    // The flag is set at the end of Load, so a load that throws is tried again by the next read.
    if (!m_isLoaded)
    {
        Load();
    }
    // Absent keys are answered without being recorded, so that reads after the start-up
    // never change the cache and need no lock.
    std::map<std::string, std::string, VaravStringCaseInsensitiveComparator>::const_iterator found =
        m_settings.find(in_key);
    return (m_settings.end() == found) ? std::string() : found->second;
}

void VaravSettingReader::Internal_SetSetting(const std::string& in_key, const std::string& in_value)
{
    // Overwrites an existing entry, so the last value stored for a key wins.
    m_settings[in_key] = in_value;
}

void VaravSettingReader::Internal_SetConfigurationIniFile(const varav_wstring& in_fileName)
{
    m_iniFileName = in_fileName;
    // Notified after the new name is stored, so a listener that asks for the name gets the new
    // one.
    if (nullptr != m_listener)
    {
        m_listener->Notify();
    }
}

void VaravSettingReader::Internal_SetUnixConfigEnvVariable(const varav_wstring& in_name)
{
    m_envVariableName = in_name;
}

varav_wstring VaravSettingReader::Internal_GetUnixConfigEnvVariable() const
{
    return m_envVariableName;
}

void VaravSettingReader::Internal_SetConfigurationListener(INotifiable* in_listener)
{
    // Only one listener is held; a new one replaces it and null turns notification off.
    m_listener = in_listener;
}

// Picks the directory and file, then copies the section into the map. The file named by the
// environment variable comes first, then the ini file name in the driver's own directory. If
// neither applies, the directory stays empty and the reader gets the bare file name.
void VaravSettingReader::Load()
{
    varav_wstring directory;
    varav_wstring fileName = m_iniFileName;

    std::string variable = m_envVariableName.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    // An empty variable name means that no environment lookup is wanted.
    const char* envValue = variable.empty() ? nullptr : std::getenv(variable.c_str());
    if (nullptr != envValue)
    {
        // The variable names the file itself; a name without a directory is read against
        // the current directory because the user asked for exactly that.
        std::string path(envValue);
        std::string::size_type slash = path.rfind('/');
        if (std::string::npos == slash)
        {
            directory = varav_wstring(".");
            fileName = varav_wstring(path);
        }
        else
        {
            // "/etc/app/x.ini" splits into "/etc/app" and "x.ini". For "/x.ini" the slash is at 0
            // and the part before it would be empty, so the root is put in explicitly.
            directory = varav_wstring((0 == slash) ? std::string("/") : path.substr(0, slash));
            fileName = varav_wstring(path.substr(slash + 1));
        }
    }
    else
    {
        const varav_wstring& driverDirectory = DirectoryUtil::GetDirectoryPath();
        if (0 < driverDirectory.GetLength())
        {
            // The file name is appended directly, so the driver directory has to end in a
            // separator, the same character that is cut off below.
            std::string candidate = (driverDirectory + fileName).GetAsAnsiString(varav_wstring::s_appCharEncoding);
            struct stat64 status;
            // The driver directory is chosen only when the file exists there.
            if (0 == stat64(candidate.c_str(), &status))
            {
                directory = driverDirectory.Substr(0, driverDirectory.GetLength() - 1);
                // Cutting the last character of "/" leaves nothing, which would read as no
                // directory at all.
                if (0 == directory.GetLength())
                {
                    directory = varav_wstring("/");
                }
            }
        }
    }

    IniSectionMap section;
    IniFileConfigurationReader reader(false);
    reader.LoadConfiguration(section, directory, fileName, &m_sectionName, false);
    for (IniSectionMap::const_iterator it = section.begin(); it != section.end(); ++it)
    {
        Internal_SetSetting(it->first.GetAsAnsiString(varav_wstring::s_appCharEncoding), it->second.GetStringValue());
    }
    m_isLoaded = true;
}

// Like the plain getters after it, returns the stored text unparsed, with an empty string for an
// absent key. A failure to load passes through to the caller.
std::string VaravSettingReader::GetLogLevel()
{
    return ReadSetting(SETTING_LOGLEVEL);
}

std::string VaravSettingReader::GetLogNamespace()
{
    return ReadSetting(SETTING_LOGNAMESPACE);
}

std::string VaravSettingReader::GetLogFileSize()
{
    return ReadSetting(SETTING_LOGFILESIZE);
}

std::string VaravSettingReader::GetLogFileCount()
{
    return ReadSetting(SETTING_LOGFILECOUNT);
}

std::string VaravSettingReader::GetLogType()
{
    return ReadSetting(SETTING_LOGTYPE);
}

std::string VaravSettingReader::GetMemoryLimit()
{
    return ReadSetting(SETTING_MEMORYLIMIT);
}

std::string VaravSettingReader::GetMemoryThresholdPercent()
{
    return ReadSetting(SETTING_MEMORYTHRESHOLDPERCENT);
}

std::string VaravSettingReader::GetMemoryStrategy()
{
    return ReadSetting(SETTING_MEMORYSTRATEGY);
}

// Falls back to the default both for an absent setting and for a configuration that fails to load,
// so a locale is available in either case.
std::string VaravSettingReader::GetDriverLocale()
{
    std::string locale = ReadSettingOrEmpty(SETTING_DRIVERLOCALE);
    return locale.empty() ? std::string(DEFAULT_DRIVER_LOCALE) : locale;
}

// The separator is added to the default too, so callers can append a file name directly.
std::string VaravSettingReader::GetLogPath()
{
    std::string path = ReadSetting(SETTING_LOGPATH);
    return (path.empty() ? std::string(DEFAULT_LOG_PATH) : path) + DIRECTORY_PATH_SEPARATOR;
}

std::string VaravSettingReader::GetSwapFilePath()
{
    std::string path = ReadSetting(SETTING_SWAPFILEPATH);
    return path.empty() ? std::string(DEFAULT_SWAP_FILE_PATH) : path + DIRECTORY_PATH_SEPARATOR;
}

std::string VaravSettingReader::GetConfigErrorMessagesPath()
{
    return ReadSetting(SETTING_CONFIGERRORMESSAGESPATH) + DIRECTORY_PATH_SEPARATOR;
}

// in_defaultDirectory has to end in a separator, because it is returned unchanged for an empty
// setting and a relative path is joined straight onto it: "/opt/drv/" and "msg" give
// "/opt/drv/msg" plus the separator.
std::string VaravSettingReader::GetErrorMessagesPath(const std::string& in_defaultDirectory)
{
    std::string path = ReadSetting(SETTING_ERRORMESSAGESPATH);
    if (path.empty())
    {
        return in_defaultDirectory;
    }
    if ('/' != path[0])
    {
        path = in_defaultDirectory + path;
    }
    return path + DIRECTORY_PATH_SEPARATOR;
}

bool VaravSettingReader::GetTraceToStdErr()
{
    // Only the exact text "1" turns this on; "true" or "01" leaves it off.
    return "1" == ReadSetting(SETTING_STDERRLOGGING);
}

// A configured library wins over the driver manager's. A rejected value is reported and then
// treated as if it were not set.
std::string VaravSettingReader::GetODBCInstLib()
{
    std::string library = ReadSetting(SETTING_ODBCINSTLIB);
    if (!library.empty())
    {
        if (IsAcceptableLibraryName(library))
        {
            return library;
        }
        Platform::LogToStdErr("ODBCInstLib setting is neither a library name nor an absolute path; ignored.");
    }
    const DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
    // Without a recognised manager there is no library to suggest, and the empty result says so.
    if ((nullptr == manager) || (DRIVERMANAGER_UNKNOWN == manager->GetName()) ||
        (DRIVERMANAGER_NONE == manager->GetName()))
    {
        return std::string();
    }
    return manager->GetODBCInstLib();
}

// Tries the environment variable, then the setting. No name at all gives ENC_UNSPECIFIED, while a
// name that cannot be resolved stops the start-up with an exception.
EncodingType VaravSettingReader::GetAppCharEncoding()
{
    Platform::LogToStdErr("VaravSettingReader::GetAppCharEncoding()");
    std::string name;
    try
    {
        const char* envValue = std::getenv(SETTING_ANSIENCODING_ENV);
        // A variable that exists but is empty still takes precedence, so the setting is not read
        // and the result is ENC_UNSPECIFIED.
        name = (nullptr != envValue) ? std::string(envValue) : ReadSetting(SETTING_ANSIENCODING);
    }
    catch (...)
    {
        name.clear();
    }
    if (name.empty())
    {
        return ENC_UNSPECIFIED;
    }
    EncodingType encoding = ENC_UNSPECIFIED;
    if (FindUnicodeEncoding(name, encoding))
    {
        return encoding;
    }
    try
    {
        // Names outside the fixed table are left to ICU. A failure there falls through to the
        // common error below, so callers see one exception type for an illegal name.
        return ICUUtils::GetEncodingEnum(name);
    }
    catch (...)
    {
    }
    Platform::LogToStdErr(ILLEGAL_ANSI_ENCODING);
    throw StartupInitException(varav_wstring(ILLEGAL_ANSI_ENCODING));
}

// Unlike the ANSI setting, this accepts only the three names in the table, so "utf-8" in lower
// case throws. An absent setting leaves the choice to the detected driver manager.
EncodingType VaravSettingReader::GetDriverManagerEncoding()
{
    Platform::LogToStdErr("VaravSettingReader::GetDriverManagerEncoding()");
    std::string name = ReadSettingOrEmpty(SETTING_DRIVERMANAGERENCODING);
    if (!name.empty())
    {
        EncodingType encoding = ENC_UNSPECIFIED;
        if (FindUnicodeEncoding(name, encoding))
        {
            return encoding;
        }
        Platform::LogToStdErr(ILLEGAL_DRIVER_MANAGER_ENCODING);
        throw StartupInitException(varav_wstring(ILLEGAL_DRIVER_MANAGER_ENCODING));
    }
    const DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
    if (nullptr == manager)
    {
        // No driver manager information exists yet, so a fixed encoding is used.
        return ENC_UTF32_LE;
    }
    std::string trace("DriverManagerEncoding setting not loaded. ");
    if (DRIVERMANAGER_UNKNOWN == manager->GetName())
    {
        trace += "Driver Manager not detected. Use default encoding for iODBC.";
    }
    else
    {
        trace += "Driver Manager detected. Use default encoding for " + manager->GetName() + ".";
    }
    Platform::LogToStdErr(trace);
    // Used for an undetected manager as well; the trace text is all that differs.
    return manager->GetEncoding();
}

// Like the setters below, stores the text unchecked in the map, where the matching getter finds
// it.
void VaravSettingReader::SetSwapFilePath(const std::string& in_value)
{
    SetSetting(SETTING_SWAPFILEPATH, in_value);
}

void VaravSettingReader::SetODBCInstLib(const std::string& in_value)
{
    SetSetting(SETTING_ODBCINSTLIB, in_value);
}

// Give the path without a trailing separator, since GetLogPath adds one when reading it back.
void VaravSettingReader::SetLogPath(const std::string& in_value)
{
    SetSetting(SETTING_LOGPATH, in_value);
}

void VaravSettingReader::SetLogNamespace(const std::string& in_value)
{
    SetSetting(SETTING_LOGNAMESPACE, in_value);
}

void VaravSettingReader::SetLogLevel(const std::string& in_value)
{
    SetSetting(SETTING_LOGLEVEL, in_value);
}

void VaravSettingReader::SetLogFileSize(const std::string& in_value)
{
    SetSetting(SETTING_LOGFILESIZE, in_value);
}

void VaravSettingReader::SetLogFileCount(const std::string& in_value)
{
    SetSetting(SETTING_LOGFILECOUNT, in_value);
}

void VaravSettingReader::SetDriverLocale(const std::string& in_value)
{
    SetSetting(SETTING_DRIVERLOCALE, in_value);
}

void VaravSettingReader::SetErrorMessagesPath(const std::string& in_value)
{
    SetSetting(SETTING_ERRORMESSAGESPATH, in_value);
}

void VaravSettingReader::SetLogType(const std::string& in_value)
{
    SetSetting(SETTING_LOGTYPE, in_value);
}

} // namespace Support
} // namespace Varav
