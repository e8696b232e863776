// Reads the driver's ini file: finds it in a fixed order of trusted places, parses its
// sections of key=value lines, and returns their texts keyed without regard to case.
#pragma once

#include <map>

#include "Support/Variant.h"
#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

class TextFile;

// Key name to value text (held as a narrow string).
typedef std::map<varav_wstring, Variant, varav_wstring::CaseInsensitiveComparator> IniSectionMap;
// Section name to its keys; keys before the first header sit under the null name.
typedef std::map<varav_wstring, IniSectionMap, varav_wstring::CaseInsensitiveComparator> IniSectionsMap;

class IniFileConfigurationReader
{
public:
    // With in_keepKeyCase false, key names are stored upper-cased.
    explicit IniFileConfigurationReader(bool in_keepKeyCase);
    virtual ~IniFileConfigurationReader();

    // Tries, in this order: in_directory/in_fileName (skipped for an empty directory, and for
    // "$HOME" and "$ETC"), the hidden file ".<in_fileName>" in $HOME (skipped for "$ETC"),
    // and /etc/<in_fileName>. The current directory is never searched on its own account:
    // a file planted there must not configure the driver. Null when none opens; the caller
    // owns the file.
    TextFile* OpenIniFile(const varav_wstring& in_directory, const varav_wstring& in_fileName);

    // False when no file was found (the map is not touched). Otherwise adds what the file
    // holds (of the filtered section only, when in_section is given) and returns true. A
    // malformed line throws ProductException "IniParseError" with the path and line number.
    bool LoadConfiguration(
        IniSectionsMap& io_sections,
        const varav_wstring& in_directory,
        const varav_wstring& in_fileName,
        const varav_wstring* in_section);

    // One section: replaces the caller's map with that section's keys (empty when the file
    // does not hold it). The map is untouched when no file is found or the file is
    // malformed.
    bool LoadConfiguration(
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
