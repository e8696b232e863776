// Reads a data source's section of the driver manager's odbc.ini through the installer
// function SQLGetPrivateProfileString, found in the process (the driver manager already
// loaded) or in the installer library, once per process until unloaded.
#ifndef VARAV_ODBC_ODBCINIREADER_H
#define VARAV_ODBC_ODBCINIREADER_H

#include "DSI/IConnection.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace ODBC
{

class ODBCIniReader
{
public:
    typedef int (*GetPrivateProfileStringFn)(const char* in_section, const char* in_key,
                                             const char* in_default, char* out_buffer, int in_bufferSize,
                                             const char* in_fileName);

    // Fills out_settings with every key of the section and its value (trailing blanks cut from
    // key names). in_isDataSourceFile chooses "odbc.ini", otherwise "odbcinst.ini". A missing
    // or empty section leaves the map empty. No installer function throws
    // ODBCInternalException "NoSQLGetPrivateProfileString".
    static void GetKeyValuePairs(bool in_isDataSourceFile, const Support::varav_wstring& in_section,
                                 DSI::DSIConnSettingsMap& out_settings);

    // Forgets the installer function and closes its library, so that the next read looks it
    // up again.
    static void UnloadODBCInstLib();

    // Reads through in_function from now on, for a program that brings its own installer
    // function; the next unload forgets it.
    static void UseFunction(GetPrivateProfileStringFn in_function);

    // The library the installer function is looked for in when the process has none: the
    // ODBCInstLib setting, else the detected driver manager's installer library (its
    // versioned name, since the bare name exists only with the development packages); empty
    // when neither is known.
    static std::string GetInstallerLibraryName();

private:
    static void FindFunction();

    static Support::CriticalSection s_lock;
    static void* s_handle;
    static GetPrivateProfileStringFn s_fnPtr;
};

} // namespace ODBC
} // namespace Varav

#endif
