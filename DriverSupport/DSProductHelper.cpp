/*
 * Holds the driver's name, version and product name for the whole process and derives from them
 * the settings-file location, the log file name and the version numbers. SetProductInfo comes
 * first: it stores the names, clears the cached log file name and, when both suffixes are given,
 * sets up the settings reader. Two locks guard the shared state, and where both are held, the
 * log-name lock is taken before the product lock.
 */
#include "DriverSupport/DSProductHelper.h"

#include "DriverSupport/DSDirectoryUtils.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using Varav::Support::CriticalSection;
using Varav::Support::CriticalSectionGuard;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace DriverSupport
{

namespace
{

// Must allow the same thread to enter again: SetProductInfo calls GetDriverName while holding it.
CriticalSection PRODUCT_INFO_CRITICAL_SECTION;
varav_wstring s_varavDriverName;
varav_wstring s_varavDriverVersion;
std::string s_varavProductName;
const varav_wstring VARAV_VENDOR_NAME("Varav");
// The brand of the driver's environment variables ("KOLVOINI" is the shared one).
const varav_wstring ENVIRONMENT_BRAND("Kolvo");
const char VERSION_DELIMITER = '.';
CriticalSection LOG_FILENAME_CRITICAL_SECTION;
// A cache; an empty value means that the name has yet to be made.
varav_wstring s_logFilename;
// Removed from the driver name to form a file name.
const char NONFILENAME_CHARS[] = " #%&{}\\<>*?/$!'\":@+`|=";

// The part of the version text between the given delimiter and the next one.
varav_wstring VersionPart(const varav_wstring& in_version, int in_index)
{
    const std::string text = in_version.GetAsUTF8();
    size_t start = 0;
    for (int i = 0; i < in_index; ++i)
    {
        const size_t dot = text.find(VERSION_DELIMITER, start);
        // When delimiters run out, start moves to the end of the text, so a missing part comes
        // back empty instead of repeating the last one. For "2.6.1.1004", index 1 gives "6", index
        // 3 "1004" and index 4 nothing.
        start = (std::string::npos == dot) ? text.size() : dot + 1;
    }
    const size_t end = text.find(VERSION_DELIMITER, start);
    return varav_wstring(text.substr(start, (std::string::npos == end) ? std::string::npos : end - start));
}

} // namespace

void DSProductHelper::SetProductInfo(const varav_wstring& in_driverName,
                                     const varav_wstring& in_driverVersion, const std::string& in_productName,
                                     const wchar_t* in_envVariableSuffix,
                                     const wchar_t* in_settingsFileSuffix)
{
    {
        CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
        s_varavDriverName = in_driverName;
        s_varavDriverVersion = in_driverVersion;
        s_varavProductName = in_productName;
    }
    {
        // The log file name follows the driver name: one made from an earlier name (or from
        // none, when asked before the product was set) is made again on the next request. Taken
        // apart from the product lock, which GetDriverLogFilename takes inside its own.
        CriticalSectionGuard guard(LOG_FILENAME_CRITICAL_SECTION);
        s_logFilename = varav_wstring();
    }
    CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
    // Without both suffixes the names are still stored, but the settings reader is left untouched.
    if ((nullptr == in_envVariableSuffix) || (nullptr == in_settingsFileSuffix))
    {
        return;
    }
    const varav_wstring envSuffix(in_envVariableSuffix);
    const varav_wstring fileSuffix(in_settingsFileSuffix);
    Support::VaravSettingReader::InitializeInstance(VARAV_VENDOR_NAME + varav_wstring("\\") + GetDriverName(),
                                                    varav_wstring("KOLVOINI"), varav_wstring("Driver"));
    // Runs before the reader is told the variable's name, so the variable already points to the
    // file found beside the library, if there is one.
    OverrideIniFileLocation(envSuffix, fileSuffix);
    Support::VaravSettingReader::SetConfigurationIniFile(GetConfigBranding(fileSuffix));
    Support::VaravSettingReader::SetUnixConfigEnvVariable(GetUnixEnvBranding(envSuffix));
}

const varav_wstring& DSProductHelper::GetDriverName()
{
    CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
    return s_varavDriverName;
}

const varav_wstring& DSProductHelper::GetVersionNumber()
{
    CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
    return s_varavDriverVersion;
}

const varav_wstring& DSProductHelper::GetVendorName()
{
    // Needs no lock, as the vendor name is a constant.
    return VARAV_VENDOR_NAME;
}

std::string DSProductHelper::GetProductName()
{
    // The copy is made while the lock is held, so a later SetProductInfo doesn't change the text
    // the caller received.
    CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
    return s_varavProductName;
}

uint32_t DSProductHelper::GetMajorVersion(const varav_wstring& in_version)
{
    return Support::NumberConverter::ConvertWStringToUInt32(VersionPart(in_version, 0), true);
}

uint32_t DSProductHelper::GetMinorVersion(const varav_wstring& in_version)
{
    return Support::NumberConverter::ConvertWStringToUInt32(VersionPart(in_version, 1), true);
}

uint32_t DSProductHelper::GetBuildNumber(const varav_wstring& in_version)
{
    // The build number is the fourth part of the version, index 3; the third part is skipped.
    return Support::NumberConverter::ConvertWStringToUInt32(VersionPart(in_version, 3), true);
}

uint32_t DSProductHelper::GetVaravMajorVersion()
{
    CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
    // GetMajorVersion works on the text it is given and takes no lock itself, so the stored
    // version is read under this guard.
    return GetMajorVersion(s_varavDriverVersion);
}

uint32_t DSProductHelper::GetVaravMinorVersion()
{
    CriticalSectionGuard guard(PRODUCT_INFO_CRITICAL_SECTION);
    return GetMinorVersion(s_varavDriverVersion);
}

varav_wstring DSProductHelper::GetUnixEnvBranding(const varav_wstring& in_suffix)
{
    varav_wstring brand(ENVIRONMENT_BRAND);
    // Spaces are removed from the brand only, not from the suffix. With a suffix of "Ini" the
    // result is "KOLVOINI".
    brand.Replace(varav_wstring(" "), varav_wstring(""));
    varav_wstring result = brand + in_suffix;
    result.ToUpper();
    return result;
}

varav_wstring DSProductHelper::GetConfigBranding(const varav_wstring& in_suffix)
{
    // With a suffix of ".Ini" this gives "varav.ini", the file name looked for in the library's
    // directory.
    varav_wstring result = GetVendorName() + in_suffix;
    result.ToLower();
    return result;
}

void DSProductHelper::OverrideIniFileLocation(const varav_wstring& in_envVariableSuffix,
                                              const varav_wstring& in_settingsFileSuffix)
{
    OverrideIniFileLocationIn(GetDirectoryPath(), in_envVariableSuffix, in_settingsFileSuffix);
}

void DSProductHelper::OverrideIniFileLocationIn(const varav_wstring& in_directory,
                                                const varav_wstring& in_envVariableSuffix,
                                                const varav_wstring& in_settingsFileSuffix)
{
    const std::string name = GetUnixEnvBranding(in_envVariableSuffix).GetAsUTF8();
    const char* current = getenv(name.c_str());
    // A value the user has set wins over the file beside the library. A variable that exists but
    // is empty counts as not set.
    if ((nullptr != current) && ('\0' != *current))
    {
        return;
    }
    // Without the library's own directory there is no place to look: the current directory
    // or the root would let wherever the application runs choose the driver's settings.
    const std::string directory = in_directory.GetAsUTF8();
    if (directory.empty())
    {
        return;
    }
    const std::string path = directory + "/" + GetConfigBranding(in_settingsFileSuffix).GetAsUTF8();
    // Opened only to learn whether the file exists and can be read; its content isn't used here.
    // If it can't be opened, the environment stays as it was.
    FILE* file = fopen(path.c_str(), "r");
    if (nullptr != file)
    {
        // The last argument allows overwriting, which is needed for a variable that exists but is
        // empty: with 0 it would stay empty. setenv copies both strings, so the locals may go out
        // of scope.
        setenv(name.c_str(), path.c_str(), 1);
        fclose(file);
    }
}

const varav_wstring& DSProductHelper::GetDirectoryPath()
{
    return DSDirectoryUtils::GetDirectoryPath();
}

const varav_wstring& DSProductHelper::GetDriverLogFilename()
{
    CriticalSectionGuard guard(LOG_FILENAME_CRITICAL_SECTION);
    // If the driver name is empty or consists only of removed characters, the cache stays empty
    // and the name is worked out again on the next call.
    if (!(s_logFilename == varav_wstring()))
    {
        return s_logFilename;
    }
    // Takes the product lock while the log-name lock is held. Code that already holds the product
    // lock must therefore not call this method, or two threads could block each other.
    std::string name = GetDriverName().GetAsUTF8();
    std::string stem;
    for (const char c : name)
    {
        // Unwanted characters are dropped, not replaced, and the space is one of them: "Kolvo
        // Driver/2" becomes "KolvoDriver2".
        if (nullptr == strchr(NONFILENAME_CHARS, c) || ('\0' == c))
        {
            stem += c;
        }
    }
    s_logFilename = varav_wstring(stem);
    return s_logFilename;
}

void DSProductHelper::LogProductInfo(Support::ILogger* in_log)
{
    // Higher levels log more, so at LOG_INFO and below the method returns before any of the texts
    // are built.
    if ((nullptr == in_log) || (in_log->GetLogLevel() <= Support::LOG_INFO))
    {
        return;
    }
    const char* ns = "Varav::DriverSupport";
    in_log->LogDebug(ns, "DSProductHelper", "LogProductInfo", "Vendor name: %s",
                     GetVendorName().GetAsUTF8().c_str());
    in_log->LogDebug(ns, "DSProductHelper", "LogProductInfo", "Driver name: %s",
                     GetDriverName().GetAsUTF8().c_str());
    in_log->LogDebug(ns, "DSProductHelper", "LogProductInfo", "Driver version: %s",
                     GetVersionNumber().GetAsUTF8().c_str());
    // The bitness comes from the pointer size of this build: 8 bytes give 64.
    in_log->LogDebug(ns, "DSProductHelper", "LogProductInfo", "%s loaded this %u-bit driver",
                     Support::Platform::GetApplicationName().GetAsUTF8().c_str(),
                     static_cast<unsigned>(sizeof(void*) * 8));
}

} // namespace DriverSupport
} // namespace Varav
