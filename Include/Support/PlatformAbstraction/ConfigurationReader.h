// The platform's facade over the configuration readers; on this platform the ini reader.
#pragma once

#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"

namespace Varav {
namespace Support {

class ConfigurationReader
{
public:
    explicit ConfigurationReader(bool in_keepKeyCase);
    virtual ~ConfigurationReader();

    void LoadConfiguration(
        IniSectionsMap& io_sections,
        const varav_wstring& in_directory,
        const varav_wstring& in_fileName,
        const varav_wstring* in_section);

    void LoadConfiguration(
        IniSectionMap& io_section,
        const varav_wstring& in_directory,
        const varav_wstring& in_fileName,
        const varav_wstring* in_section,
        bool in_unused);

private:
    bool m_keepKeyCase;
};

} // namespace Support
} // namespace Varav
