// Which ODBC driver manager loaded the driver. Its answer picks, unless a setting says
// otherwise, the encoding of the manager's wide-character buffers and the installer library
// that reads DSN entries.
#pragma once

#include <cstdint>
#include <string>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/DMInfo.h"

namespace Varav {
namespace Support {

extern const std::string DRIVERMANAGER_UNKNOWN;
extern const std::string DRIVERMANAGER_NONE;
extern const std::string IODBC_NAME;
extern const std::string UNIXODBC_NAME;
extern const std::string KOLVODM_NAME;
extern const std::string DDDM_NAME;
extern const std::string IODBC_ODBCINSTLIB;
extern const std::string UNIXODBC_ODBCINSTLIB;
extern const std::string KOLVODM_ODBCINSTLIB;
extern const std::string DDDM_ODBCINSTLIB;
extern const std::string UNIXODBC_VERSION_OLD;
extern const std::string UNIXODBC_VERSION_NEW;
extern const std::string VERSION_UNKNOWN;

class DMCharacteristics
{
public:
    // What CheckAddress carries from one stack frame to the next.
    struct ProbeState
    {
        AutoPtr<DMInfo> m_info;
        std::string m_lastLibrary;
    };

    // Runs the detection.
    DMCharacteristics();

    // Maps a probe result that the caller already has (null: nothing found).
    explicit DMCharacteristics(const DMInfo* in_info);

    const std::string& GetName() const { return m_name; }
    const std::string& GetVersion() const { return m_version; }
    const std::string& GetODBCInstLib() const { return m_odbcInstLib; }
    EncodingType GetEncoding() const { return m_encoding; }

    // The process's global symbol scope first, then every library on the current call stack
    // whose path names an ODBC library; null when nothing is found.
    static AutoPtr<DMInfo> DetectDriverManager();

    // Probes the handle's symbols and closes the handle.
    static AutoPtr<DMInfo> CheckHandle(void* in_handle);

    static AutoPtr<DMInfo> CheckLibrary(const char* in_path, int in_flags);

    // One stack frame; io_state is a ProbeState. True when the state now holds a result.
    static bool CheckAddress(uintptr_t in_address, int in_unused, void* io_state);

    // When set, the start takes a copy of this manager (name, version, installer library and
    // encoding) instead of detecting one: stands in for a manager this host does not have.
    static const DMCharacteristics* s_standIn;

private:
    void Map(const DMInfo* in_info);

    std::string m_name;
    std::string m_version;
    std::string m_odbcInstLib;
    EncodingType m_encoding;
};

} // namespace Support
} // namespace Varav
