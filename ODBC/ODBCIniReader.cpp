/*
 * Reads every key and value of one section of odbc.ini or odbcinst.ini through the installer's
 * SQLGetPrivateProfileString, which is looked up at run time. GetKeyValuePairs finds the function
 * on first use, asks for the list of key names and then for each value in turn. The function
 * pointer and library handle are shared by the whole process and guarded by s_lock. After
 * UnloadODBCInstLib the next read looks the function up again.
 */
#include "ODBC/ODBCIniReader.h"

#include "ODBC/ODBCInternalException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Variant.h"

#include <dlfcn.h>

#include <cstring>

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

const char GET_PRIVATE_PROFILE_STRING[] = "SQLGetPrivateProfileString";
// With doubling, the sizes tried are 4096, 8192 and 16384 bytes.
const int INITIAL_BUFFER_SIZE = 4096;
const int MAXIMUM_BUFFER_SIZE = 16384;

// Calls the installer function, doubling the buffer while the answer may have been cut, up to
// the largest size, whose answer is used as it comes. Returns the length written.
int ReadGrowing(ODBCIniReader::GetPrivateProfileStringFn in_function, const char* in_section,
                const char* in_key, const char* in_fileName, std::vector<char>& io_buffer)
{
    for (;;)
    {
        // The buffer is reused from key to key, so it is cleared to keep an earlier, longer value
        // from showing behind a shorter one.
        io_buffer.assign(io_buffer.size(), '\0');
        const int size = static_cast<int>(io_buffer.size());
        int length = in_function(in_section, in_key, "", io_buffer.data(), size, in_fileName);
        // Some answers may give the full length needed and not the length written; the cap keeps
        // the result inside the buffer.
        if (length > size - 1)
        {
            length = size - 1;
        }
        // A completely filled buffer cannot be told from a cut answer: 4095 characters in 4096
        // bytes lead to another try with 8192. A zero or negative length ends the loop at once and
        // is returned as it is.
        if ((length < size - 1) || (size >= MAXIMUM_BUFFER_SIZE))
        {
            io_buffer[size - 1] = '\0';
            return length;
        }
        io_buffer.resize(io_buffer.size() * 2);
    }
}

bool EndsWith(const std::string& in_text, const std::string& in_suffix)
{
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // suffix.
    return (in_text.size() >= in_suffix.size()) &&
           (0 == in_text.compare(in_text.size() - in_suffix.size(), in_suffix.size(), in_suffix));
}

} // namespace

CriticalSection ODBCIniReader::s_lock;
void* ODBCIniReader::s_handle = nullptr;
ODBCIniReader::GetPrivateProfileStringFn ODBCIniReader::s_fnPtr = nullptr;

std::string ODBCIniReader::GetInstallerLibraryName()
{
    std::string name = VaravSettingReader::GetODBCInstLib();
    if (EndsWith(name, "libodbcinst.so") || EndsWith(name, "libiodbcinst.so"))
    {
        // Only a bare name gets the version suffix, so libodbcinst.so becomes libodbcinst.so.2,
        // while a name with a folder is used exactly as configured.
        if ((std::string::npos == name.find('/')))
        {
            name += ".2";
        }
    }
    return name;
}

// Takes no lock itself, so the caller must hold s_lock. Does nothing once a function is set,
// including one set by UseFunction.
void ODBCIniReader::FindFunction()
{
    if (nullptr != s_fnPtr)
    {
        return;
    }
    // A null name opens the running program itself. If an installer library is already loaded and
    // visible there, its function is used and no second library is brought in.
    void* process = dlopen(nullptr, RTLD_LAZY);
    if (nullptr != process)
    {
        void* symbol = dlsym(process, GET_PRIVATE_PROFILE_STRING);
        if (nullptr != symbol)
        {
            s_handle = process;
            s_fnPtr = reinterpret_cast<GetPrivateProfileStringFn>(symbol);
            return;
        }
        dlclose(process);
    }
    // A bare library name is searched for by the loader's rules (never the current folder
    // unless the library path names it); anything else the setting reader has refused. Without
    // a setting or a detected manager (one linked statically, say), the installer libraries of
    // both managers are tried.
    std::vector<std::string> names;
    const std::string name = GetInstallerLibraryName();
    if (!name.empty())
    {
        // A configured or detected name is the sole candidate; if it fails there is no fallback to
        // the two defaults.
        names.push_back(name);
    }
    else
    {
        names.push_back("libiodbcinst.so.2");
        names.push_back("libodbcinst.so.2");
    }
    void* library = nullptr;
    void* symbol = nullptr;
    for (const std::string& candidate : names)
    {
        // Kept in memory once loaded: an installer library may have registered exit handlers
        // or keep caches that must outlive a close.
        library = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_NODELETE);
        symbol = (nullptr == library) ? nullptr : dlsym(library, GET_PRIVATE_PROFILE_STRING);
        if (nullptr != symbol)
        {
            break;
        }
        // The library loaded but lacks the function, so its handle is released before the next
        // candidate is tried.
        if (nullptr != library)
        {
            dlclose(library);
            library = nullptr;
        }
    }
    if (nullptr == symbol)
    {
        throw ODBCInternalException(L"NoSQLGetPrivateProfileString");
    }
    s_handle = library;
    s_fnPtr = reinterpret_cast<GetPrivateProfileStringFn>(symbol);
}

// Adds the section's entries to out_settings; keys already present there are overwritten and the
// others are kept. Throws if no installer function can be found.
void ODBCIniReader::GetKeyValuePairs(bool in_isDataSourceFile, const varav_wstring& in_section,
                                     DSI::DSIConnSettingsMap& out_settings)
{
    // Held until the last value is read, so UnloadODBCInstLib cannot close the library while its
    // function is in use.
    CriticalSectionGuard guard(s_lock);
    FindFunction();
    const EncodingType encoding = varav_wstring::s_appCharEncoding;
    const std::string section = in_section.IsNull() ? std::string() : in_section.GetAsAnsiString(encoding);
    const std::string fileName =
        varav_wstring(in_isDataSourceFile ? "odbc.ini" : "odbcinst.ini").GetAsAnsiString(encoding);

    std::vector<char> keys(INITIAL_BUFFER_SIZE);
    // A null key asks for the names of all keys in the section, returned one after another with a
    // zero byte after each.
    const int keysLength = ReadGrowing(s_fnPtr, section.c_str(), nullptr, fileName.c_str(), keys);
    if (keysLength <= 0)
    {
        return;
    }
    std::vector<char> value(INITIAL_BUFFER_SIZE);
    size_t position = 0;
    const size_t keysEnd = static_cast<size_t>(keysLength);
    // An empty name marks the end of the list. For DSN and UID the positions are 0 and 4, and the
    // loop stops at 8.
    while ((position < keysEnd) && ('\0' != keys[position]))
    {
        std::string name(keys.data() + position);
        // Advanced by the untrimmed length, before trailing blanks are removed; otherwise the next
        // name would start in the wrong place.
        position += name.size() + 1;
        while (!name.empty() && ((' ' == name.back()) || ('\t' == name.back())))
        {
            name.pop_back();
        }
        if (name.empty())
        {
            continue;
        }
        const int valueLength = ReadGrowing(s_fnPtr, section.c_str(), name.c_str(), fileName.c_str(), value);
        const std::string text(value.data(), (valueLength > 0) ? std::strlen(value.data()) : 0);
        out_settings[varav_wstring(reinterpret_cast<const unsigned char*>(name.data()),
                                   static_cast<int>(name.size()), encoding)] =
            Variant(varav_wstring(reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()), encoding));
    }
}

// Sets the function directly, so that FindFunction skips its search. The library handle is left as
// it was.
void ODBCIniReader::UseFunction(GetPrivateProfileStringFn in_function)
{
    CriticalSectionGuard guard(s_lock);
    s_fnPtr = in_function;
}

// Forgets the function together with the handle, as a pointer kept past the close might no longer
// be valid. A library opened with RTLD_NODELETE stays in memory all the same.
void ODBCIniReader::UnloadODBCInstLib()
{
    CriticalSectionGuard guard(s_lock);
    s_fnPtr = nullptr;
    if (nullptr != s_handle)
    {
        dlclose(s_handle);
        s_handle = nullptr;
    }
}

} // namespace ODBC
} // namespace Varav
