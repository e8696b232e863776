/*
 * Works out which ODBC driver manager is in use, and from that the wide-character encoding and the
 * odbcinst library name that go with it. Detection looks for telltale exported symbols, first in
 * the process as a whole and then in ODBC libraries found on the call stack. The result travels as
 * a DMInfo to Map, which looks up its name in KNOWN_MANAGERS and fills the members. A null DMInfo
 * stands for nothing recognised.
 */
#include "Support/PlatformAbstraction/DMCharacteristics.h"

#include <dlfcn.h>
#include <execinfo.h>

namespace Varav {
namespace Support {

const std::string DRIVERMANAGER_UNKNOWN("Unknown");
const std::string DRIVERMANAGER_NONE("None");
const std::string IODBC_NAME("iODBC");
const std::string UNIXODBC_NAME("unixODBC");
const std::string KOLVODM_NAME("VaravDM");
const std::string DDDM_NAME("DataDirect Driver Manager");
const std::string IODBC_ODBCINSTLIB("libiodbcinst.so");
const std::string UNIXODBC_ODBCINSTLIB("libodbcinst.so");
const std::string KOLVODM_ODBCINSTLIB("libodbcinst.so");
const std::string DDDM_ODBCINSTLIB("libodbcinst.so");
const std::string UNIXODBC_VERSION_OLD("2.2.12 or earlier");
const std::string UNIXODBC_VERSION_NEW("2.2.14 or 2.3.x branch");
const std::string VERSION_UNKNOWN("Unknown");

namespace {

const int MAX_STACK_FRAMES = 1024;

struct ManagerTraits
{
    const std::string* name;
    const std::string* odbcInstLib;
    EncodingType encoding;
};

const ManagerTraits KNOWN_MANAGERS[] = {
    {&IODBC_NAME, &IODBC_ODBCINSTLIB, ENC_UTF32_LE},
    {&UNIXODBC_NAME, &UNIXODBC_ODBCINSTLIB, ENC_UTF16_LE},
    {&KOLVODM_NAME, &KOLVODM_ODBCINSTLIB, ENC_UTF8},
    {&DDDM_NAME, &DDDM_ODBCINSTLIB, ENC_UTF8},
};

AutoPtr<DMInfo> MakeInfo(const std::string& in_name, const std::string& in_version)
{
    return AutoPtr<DMInfo>(new DMInfo(in_name, in_version));
}

// The first matching symbol wins, so the order matters. iodbc_version is tried first and can
// supply a version; odbcapi_symtab also means iODBC but tells nothing about the version, so it
// comes last.
AutoPtr<DMInfo> ProbeSymbols(void* in_handle)
{
    if (void* symbol = dlsym(in_handle, "iodbc_version"))
    {
        // dlsym returns the address of the variable, and the variable is itself a pointer to the
        // text, hence the extra dereference.
        const char* version = *static_cast<const char* const*>(symbol);
        return MakeInfo(IODBC_NAME, (nullptr != version) ? std::string(version) : VERSION_UNKNOWN);
    }
    if (nullptr != dlsym(in_handle, "uodbc_get_stats"))
    {
        bool isNew = nullptr != dlsym(in_handle, "ODBCGetTryWaitValue");
        return MakeInfo(UNIXODBC_NAME, isNew ? UNIXODBC_VERSION_NEW : UNIXODBC_VERSION_OLD);
    }
    if (nullptr != dlsym(in_handle, "DMCallbackGetInfo"))
    {
        return MakeInfo(KOLVODM_NAME, VERSION_UNKNOWN);
    }
    if (void* symbol = dlsym(in_handle, "getFileVersionString"))
    {
        typedef const char* (*VersionFunction)();
        const char* version = reinterpret_cast<VersionFunction>(symbol)();
        return MakeInfo(DDDM_NAME, (nullptr != version) ? std::string(version) : VERSION_UNKNOWN);
    }
    if (nullptr != dlsym(in_handle, "odbcapi_symtab"))
    {
        return MakeInfo(IODBC_NAME, VERSION_UNKNOWN);
    }
    return AutoPtr<DMInfo>();
}

} // namespace

const DMCharacteristics* DMCharacteristics::s_standIn = nullptr;

DMCharacteristics::DMCharacteristics() : m_encoding(ENC_UNSPECIFIED)
{
    AutoPtr<DMInfo> info = DetectDriverManager();
    Map(info.Get());
}

DMCharacteristics::DMCharacteristics(const DMInfo* in_info) : m_encoding(ENC_UNSPECIFIED)
{
    Map(in_info);
}

// A known name takes its library and encoding from the table: unixODBC gives libodbcinst.so and
// ENC_UTF16_LE. A name that is not in the table keeps its name and version but ends with an empty
// library and ENC_UNSPECIFIED, unlike a null in_info, which gets a full set of fallback values.
void DMCharacteristics::Map(const DMInfo* in_info)
{
    if (nullptr == in_info)
    {
        // Nothing recognised: iODBC's conventions are the safer guess for wide buffers.
        m_name = DRIVERMANAGER_UNKNOWN;
        m_version = VERSION_UNKNOWN;
        m_odbcInstLib = IODBC_ODBCINSTLIB;
        m_encoding = ENC_UTF32_LE;
        return;
    }
    m_name = in_info->m_name;
    m_version = in_info->m_version;
    m_odbcInstLib.clear();
    m_encoding = ENC_UNSPECIFIED;
    for (const ManagerTraits& traits : KNOWN_MANAGERS)
    {
        if (*traits.name == m_name)
        {
            m_odbcInstLib = *traits.odbcInstLib;
            m_encoding = traits.encoding;
            break;
        }
    }
}

// Takes over in_handle and closes it. The probe has to finish first, because the symbols and the
// version text it reads may vanish with the library.
AutoPtr<DMInfo> DMCharacteristics::CheckHandle(void* in_handle)
{
    if (nullptr == in_handle)
    {
        return AutoPtr<DMInfo>();
    }
    AutoPtr<DMInfo> info = ProbeSymbols(in_handle);
    dlclose(in_handle);
    return info;
}

AutoPtr<DMInfo> DMCharacteristics::CheckLibrary(const char* in_path, int in_flags)
{
    void* handle = dlopen(in_path, in_flags);
    if (nullptr == handle)
    {
        return AutoPtr<DMInfo>();
    }
    return CheckHandle(handle);
}

// Returns true once a manager is known, which stops the walk; an address outside a matching
// library lets it go on. The path test accepts libodbc.so.2 and libiodbc.so.2 but not
// libodbcinst.so, where "odbc" is not followed directly by the suffix.
bool DMCharacteristics::CheckAddress(uintptr_t in_address, int /* in_unused */, void* io_state)
{
    ProbeState* state = static_cast<ProbeState*>(io_state);
    Dl_info info;
    if ((0 == dladdr(reinterpret_cast<void*>(in_address), &info)) || (nullptr == info.dli_fname))
    {
        return !state->m_info.IsNull();
    }
    std::string path(info.dli_fname);
    // Only ELF libraries occur here; macOS bundle names are never probed.
    if ((std::string::npos != path.find("odbc.a")) || (std::string::npos != path.find("odbc.so")))
    {
        state->m_info = CheckLibrary(path.c_str(), RTLD_LAZY);
        state->m_lastLibrary = path;
    }
    return !state->m_info.IsNull();
}

AutoPtr<DMInfo> DMCharacteristics::DetectDriverManager()
{
    // A null path yields a handle for the main program, its startup libraries and those loaded
    // with RTLD_GLOBAL. A manager loaded with RTLD_LOCAL stays invisible here, but can still be
    // found below if one of its frames is on the stack.
    AutoPtr<DMInfo> info = CheckHandle(dlopen(nullptr, RTLD_LAZY));
    if (!info.IsNull())
    {
        return info;
    }
    void* frames[MAX_STACK_FRAMES];
    int count = backtrace(frames, MAX_STACK_FRAMES);
    ProbeState state;
    for (int i = 0; i < count; ++i)
    {
        if (CheckAddress(reinterpret_cast<uintptr_t>(frames[i]), 0, &state))
        {
            break;
        }
    }
    return AutoPtr<DMInfo>(state.m_info.Detach());
}

} // namespace Support
} // namespace Varav
