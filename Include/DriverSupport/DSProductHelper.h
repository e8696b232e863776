// The driver-wide product information (name, version, vendor) and the branded names of the
// driver's own settings file and environment variable, set once at driver start.
#ifndef VARAV_DRIVERSUPPORT_DSPRODUCTHELPER_H
#define VARAV_DRIVERSUPPORT_DSPRODUCTHELPER_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace DriverSupport
{

class DSProductHelper
{
public:
    // Stores the three product fields; when both suffixes are given, points the settings
    // reader at the driver's own settings file and environment variable.
    static void SetProductInfo(const Support::varav_wstring& in_driverName,
                               const Support::varav_wstring& in_driverVersion,
                               const std::string& in_productName, const wchar_t* in_envVariableSuffix,
                               const wchar_t* in_settingsFileSuffix);

    static const Support::varav_wstring& GetDriverName();
    static const Support::varav_wstring& GetVersionNumber();
    static const Support::varav_wstring& GetVendorName();
    static std::string GetProductName();

    // The number before the first "." and between the first and second ".".
    static uint32_t GetMajorVersion(const Support::varav_wstring& in_version);
    static uint32_t GetMinorVersion(const Support::varav_wstring& in_version);
    // The number after the third ".": "1.0.0.1000" gives 1000.
    static uint32_t GetBuildNumber(const Support::varav_wstring& in_version);
    static uint32_t GetVaravMajorVersion();
    static uint32_t GetVaravMinorVersion();

    // Upper case of the environment brand without spaces plus the suffix ("KOLVOVIDOVEVODBCINI").
    static Support::varav_wstring GetUnixEnvBranding(const Support::varav_wstring& in_suffix);

    // Lower case of the vendor name plus the suffix ("varav.vidovevodbc.ini").
    static Support::varav_wstring GetConfigBranding(const Support::varav_wstring& in_suffix);

    // Sets the settings-file environment variable to the file beside the driver library when
    // the user has not set it and that file exists. Never looks in the current directory.
    static void OverrideIniFileLocation(const Support::varav_wstring& in_envVariableSuffix,
                                        const Support::varav_wstring& in_settingsFileSuffix);

    // The same, looking in the given directory (which ends with "/"); an empty directory
    // (the driver library could not be located) changes nothing.
    static void OverrideIniFileLocationIn(const Support::varav_wstring& in_directory,
                                          const Support::varav_wstring& in_envVariableSuffix,
                                          const Support::varav_wstring& in_settingsFileSuffix);

    static const Support::varav_wstring& GetDirectoryPath();

    // The driver name without the characters that do not belong in a file name.
    static const Support::varav_wstring& GetDriverLogFilename();

    // The vendor, driver, version and application lines, at Debug and above.
    static void LogProductInfo(Support::ILogger* in_log);
};

} // namespace DriverSupport
} // namespace Varav

#endif
