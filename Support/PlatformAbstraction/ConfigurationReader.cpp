/*
 * Forwards each load to a fresh IniFileConfigurationReader with the same key-case setting, so no
 * state passes from one call to the next.
 */
#include "Support/PlatformAbstraction/ConfigurationReader.h"

namespace Varav {
namespace Support {

ConfigurationReader::ConfigurationReader(bool in_keepKeyCase) : m_keepKeyCase(in_keepKeyCase) {}

ConfigurationReader::~ConfigurationReader() {}

// Adds to io_sections. If no file can be opened the map stays as it was, and a malformed line
// surfaces as a ProductException.
void ConfigurationReader::LoadConfiguration(
    IniSectionsMap& io_sections,
    const varav_wstring& in_directory,
    const varav_wstring& in_fileName,
    const varav_wstring* in_section)
{
    IniFileConfigurationReader reader(m_keepKeyCase);
    reader.LoadConfiguration(io_sections, in_directory, in_fileName, in_section);
}

void ConfigurationReader::LoadConfiguration(
    IniSectionMap& io_section,
    const varav_wstring& in_directory,
    const varav_wstring& in_fileName,
    const varav_wstring* in_section,
    bool in_unused)
{
    IniFileConfigurationReader reader(m_keepKeyCase);
    reader.LoadConfiguration(io_section, in_directory, in_fileName, in_section, in_unused);
}

} // namespace Support
} // namespace Varav
