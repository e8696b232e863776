// The driver's own settings: one section of its ini file, read once per process and kept as
// texts, with the defaults and path rules that the rest of the driver relies on.
#pragma once

#include <map>
#include <string>

#include "Support/EncodingType.h"
#include "Support/VaravStringCaseInsensitiveComparator.h"
#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

class INotifiable;

constexpr char SETTING_LOGLEVEL[] = "LogLevel";
constexpr char SETTING_LOGNAMESPACE[] = "LogNamespace";
constexpr char SETTING_LOGPATH[] = "LogPath";
constexpr char SETTING_LOGFILESIZE[] = "LogFileSize";
constexpr char SETTING_LOGFILECOUNT[] = "LogFileCount";
constexpr char SETTING_LOGTYPE[] = "LogType";
constexpr char SETTING_DRIVERLOCALE[] = "DriverLocale";
constexpr char SETTING_ERRORMESSAGESPATH[] = "ERRORMESSAGESPATH";
constexpr char SETTING_CONFIGERRORMESSAGESPATH[] = "CONFIGERRORMESSAGESPATH";
constexpr char SETTING_SWAPFILEPATH[] = "SWAPFILEPATH";
constexpr char SETTING_STDERRLOGGING[] = "TRACETOSTDERR";
constexpr char SETTING_ODBCINSTLIB[] = "ODBCInstLib";
constexpr char SETTING_ANSIENCODING[] = "ANSIENCODING";
constexpr char SETTING_DRIVERMANAGERENCODING[] = "DRIVERMANAGERENCODING";
constexpr char SETTING_MEMORYLIMIT[] = "MemoryManagerMemoryLimit";
constexpr char SETTING_MEMORYTHRESHOLDPERCENT[] = "MemoryManagerThresholdPercent";
constexpr char SETTING_MEMORYSTRATEGY[] = "MemoryManagerStrategy";
// Read from the process environment only; wins over ANSIENCODING.
constexpr char SETTING_ANSIENCODING_ENV[] = "VARAV_APP_ANSI_ENCODING";

constexpr char DIRECTORY_PATH_SEPARATOR[] = "/";

class VaravSettingReader
{
public:
    // Creates the process's reader; nothing happens when it exists.
    static void InitializeInstance(
        const varav_wstring& in_iniFileName,
        const varav_wstring& in_envVariableName,
        const varav_wstring& in_sectionName);
    static void Finalize();

    // The key's text, empty when absent. The first read loads the section: from the file that
    // the environment variable names, else the driver's own directory, else the hidden file
    // in $HOME, else /etc. Throws ProductException "IniParseError" for a malformed file.
    static std::string ReadSetting(const std::string& in_key);
    static void SetSetting(const std::string& in_key, const std::string& in_value);

    static void SetConfigurationIniFile(const varav_wstring& in_fileName);
    static void SetConfigurationBranding(const varav_wstring& in_branding);
    static const varav_wstring& GetConfigurationIniFile();
    static const varav_wstring& GetConfigurationBranding();
    static void SetUnixConfigEnvVariable(const varav_wstring& in_name);
    static varav_wstring GetUnixConfigEnvVariable();
    static void SetConfigurationListener(INotifiable* in_listener);

    static std::string GetLogLevel();
    static std::string GetLogNamespace();
    static std::string GetLogFileSize();
    static std::string GetLogFileCount();
    static std::string GetLogType();
    static std::string GetMemoryLimit();
    static std::string GetMemoryThresholdPercent();
    static std::string GetMemoryStrategy();
    // "en-US" when absent or unreadable.
    static std::string GetDriverLocale();
    // The directory with "/" appended; "./" when absent.
    static std::string GetLogPath();
    // The directory with "/" appended; "/tmp/" when absent.
    static std::string GetSwapFilePath();
    static std::string GetConfigErrorMessagesPath();
    // A relative setting is read against in_defaultDirectory; absent gives that directory.
    static std::string GetErrorMessagesPath(const std::string& in_defaultDirectory);
    static bool GetTraceToStdErr();
    // The setting when it is a bare library name or an absolute path, else the installer
    // library of the detected driver manager (empty when none was recognised).
    static std::string GetODBCInstLib();
    // Throws StartupInitException for a name that names no encoding.
    static EncodingType GetAppCharEncoding();
    static EncodingType GetDriverManagerEncoding();

    static void SetSwapFilePath(const std::string& in_value);
    static void SetODBCInstLib(const std::string& in_value);
    static void SetLogPath(const std::string& in_value);
    static void SetLogNamespace(const std::string& in_value);
    static void SetLogLevel(const std::string& in_value);
    static void SetLogFileSize(const std::string& in_value);
    static void SetLogFileCount(const std::string& in_value);
    static void SetDriverLocale(const std::string& in_value);
    static void SetErrorMessagesPath(const std::string& in_value);
    static void SetLogType(const std::string& in_value);

    static VaravSettingReader* s_instance;

private:
    VaravSettingReader(
        const varav_wstring& in_iniFileName,
        const varav_wstring& in_envVariableName,
        const varav_wstring& in_sectionName);

    std::string Internal_ReadSetting(const std::string& in_key);
    void Internal_SetSetting(const std::string& in_key, const std::string& in_value);
    void Internal_SetConfigurationIniFile(const varav_wstring& in_fileName);
    void Internal_SetUnixConfigEnvVariable(const varav_wstring& in_name);
    varav_wstring Internal_GetUnixConfigEnvVariable() const;
    void Internal_SetConfigurationListener(INotifiable* in_listener);

    void Load();

    std::map<std::string, std::string, VaravStringCaseInsensitiveComparator> m_settings;
    varav_wstring m_iniFileName;
    varav_wstring m_envVariableName;
    varav_wstring m_sectionName;
    INotifiable* m_listener;
    bool m_isLoaded;
};

} // namespace Support
} // namespace Varav
