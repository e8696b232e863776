/*
 * Reads an INI file and stores its keys in maps grouped by section. OpenIniFile tries a list of
 * places and returns the first file that opens; LoadConfiguration then goes through it line by
 * line, has ParseLine classify each line and stores the keys of the wanted sections. The overload
 * for a single section runs the other one into a temporary map and copies its section out. Section
 * names are upper-cased in the file and in the request, so they match in any case, while
 * m_keepKeyCase affects keys only.
 */
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Support/AutoPtr.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/ProductException.h"
#include "Support/StringUtilities.h"

namespace Varav {
namespace Support {

namespace {

enum LineKind
{
    LINE_EMPTY,
    LINE_SECTION,
    LINE_KEY
};

// One line of the file after comments and white space are gone. False for a malformed line.
bool ParseLine(std::string& io_line, LineKind& out_kind, std::string& out_name, std::string& out_value)
{
    std::string::size_type comment = io_line.find_first_of("#;");
    if (std::string::npos != comment)
    {
        io_line.erase(comment);
    }
    LTrim(RTrim(io_line));
    if (io_line.empty())
    {
        out_kind = LINE_EMPTY;
        return true;
    }
    if (('[' == io_line.front()) && (']' == io_line.back()) && (2 <= io_line.size()))
    {
        out_kind = LINE_SECTION;
        // Drops the two brackets: the 8 characters of "[Driver]" leave 6, which become "DRIVER".
        out_name = io_line.substr(1, io_line.size() - 2);
        StrToUpper(out_name);
        return true;
    }
    std::string::size_type equals = io_line.find('=');
    // A key must stand before the equals sign, while an empty value after it is accepted.
    if ((std::string::npos == equals) || (0 == equals))
    {
        return false;
    }
    out_kind = LINE_KEY;
    out_name = io_line.substr(0, equals);
    // The line as a whole is already trimmed, so only the sides next to the equals sign can still
    // carry white space.
    RTrim(out_name);
    out_value = io_line.substr(equals + 1);
    LTrim(out_value);
    if ((2 <= out_value.size()) && (('"' == out_value[0]) || ('\'' == out_value[0])))
    {
        std::string::size_type closing = out_value.find(out_value[0], 1);
        // The closing quote must be the last character. A missing quote, or text after it, makes
        // the line malformed, while a pair of quotes with nothing between them gives an empty
        // value.
        if (closing != out_value.size() - 1)
        {
            return false;
        }
        out_value = out_value.substr(1, out_value.size() - 2);
    }
    return true;
}

} // namespace

IniFileConfigurationReader::IniFileConfigurationReader(bool in_keepKeyCase) : m_keepKeyCase(in_keepKeyCase) {}

IniFileConfigurationReader::~IniFileConfigurationReader() {}

// The caller owns the returned file, and null means that no place worked. For "odbc.ini" in
// "/opt/app" the order is "/opt/app/odbc.ini", then ".odbc.ini" in the home directory, then
// "/etc/odbc.ini". "$HOME" skips the first of these and "$ETC" leaves only the last.
TextFile* IniFileConfigurationReader::OpenIniFile(const varav_wstring& in_directory, const varav_wstring& in_fileName)
{
    if (0 == in_fileName.GetLength())
    {
        return nullptr;
    }
    std::vector<varav_wstring> places;
    bool isHome = in_directory == varav_wstring("$HOME");
    bool isEtc = in_directory == varav_wstring("$ETC");
    if (!isHome && !isEtc && (0 < in_directory.GetLength()))
    {
        places.push_back(in_directory + varav_wstring("/") + in_fileName);
    }
    if (!isEtc)
    {
        const char* home = std::getenv("HOME");
        varav_wstring homePath((nullptr != home) ? home : "");
        places.push_back(homePath + varav_wstring("/.") + in_fileName);
    }
    places.push_back(varav_wstring("/etc/") + in_fileName);

    for (const varav_wstring& place : places)
    {
        try
        {
            return new TextFile(place, OPENMODE_READONLY);
        }
        catch (ProductException&)
        {
            // Not there or not readable: the next place.
        }
    }
    return nullptr;
}

// Merges into io_sections: entries already there stay unless the file sets the same key in the
// same section, and the last duplicate wins. A null in_section loads all sections. The result is
// false only if no file could be opened.
bool IniFileConfigurationReader::LoadConfiguration(
    IniSectionsMap& io_sections,
    const varav_wstring& in_directory,
    const varav_wstring& in_fileName,
    const varav_wstring* in_section)
{
    AutoPtr<TextFile> file(OpenIniFile(in_directory, in_fileName));
    if (file.IsNull())
    {
        return false;
    }
    bool hasFilter = nullptr != in_section;
    varav_wstring filter;
    if (hasFilter)
    {
        filter = *in_section;
        filter.ToUpper();
    }

    varav_wstring currentSection;
    int32_t lineNumber = 0;
    try
    {
        std::string line;
        std::string name;
        std::string value;
        while (file->ReadLine(line))
        {
            ++lineNumber;
            LineKind kind = LINE_EMPTY;
            if (!ParseLine(line, kind, name, value))
            {
                throw ProductException(varav_wstring("IniParseError"));
            }
            if (LINE_SECTION == kind)
            {
                currentSection = varav_wstring(name);
                continue;
            }
            if (LINE_EMPTY == kind)
            {
                continue;
            }
            // Tested after parsing, so a malformed line in an unwanted section still fails the
            // load.
            if (hasFilter && !(currentSection == filter))
            {
                continue;
            }
            if (!m_keepKeyCase)
            {
                StrToUpper(name);
            }
            io_sections[currentSection][varav_wstring(name)] = Variant(value);
        }
    }
    catch (...)
    {
        // Failures while reading end up here, including the bare error thrown above, and leave
        // with the file name and the number of lines read so far.
        std::vector<varav_wstring> params;
        params.push_back(file->GetName());
        params.push_back(NumberConverter::ConvertInt32ToWString(lineNumber));
        file->Close();
        throw ProductException(varav_wstring("IniParseError"), params);
    }
    return true;
}

bool IniFileConfigurationReader::LoadConfiguration(
    IniSectionMap& io_section,
    const varav_wstring& in_directory,
    const varav_wstring& in_fileName,
    const varav_wstring* in_section,
    bool /* in_unused */)
{
    // Stays empty for a null in_section, which here selects the keys before the first section
    // header rather than all sections.
    varav_wstring section;
    if (nullptr != in_section)
    {
        section = *in_section;
        section.ToUpper();
    }
    // The temporary map keeps io_section unchanged when no file opens or parsing throws. After a
    // successful read the old content is replaced, and the result is an empty map if the section
    // does not occur.
    IniSectionsMap sections;
    if (!LoadConfiguration(sections, in_directory, in_fileName, &section))
    {
        return false;
    }
    io_section.clear();
    IniSectionsMap::const_iterator found = sections.find(section);
    if (sections.end() != found)
    {
        io_section = found->second;
    }
    return true;
}

} // namespace Support
} // namespace Varav
