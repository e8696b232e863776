/*
 * Builds the three message parameters that tell where an error was raised: a name, a source file
 * and a line number.
 */
#include "SQLEngine/DSIExt/SEThrow.h"

#include <cstring>
#include <string>

namespace Varav
{
namespace SQLEngine
{

std::vector<Support::varav_wstring> SESourceParams(const char* in_name, const char* in_file, int in_line)
{
    // Keeps what follows the last slash, so "a/b/c.cpp" gives "c.cpp". A path without a slash is
    // used whole.
    const char* slash = std::strrchr(in_file, '/');
    return {Support::varav_wstring(in_name), Support::varav_wstring(slash ? slash + 1 : in_file),
            Support::varav_wstring(std::to_string(in_line))};
}

// Unlike SESourceParams, keeps the path exactly as given.
std::vector<Support::varav_wstring> SEPlaceParams(const char* in_name, const char* in_path, int in_line)
{
    return {Support::varav_wstring(in_name), Support::varav_wstring(in_path),
            Support::varav_wstring(std::to_string(in_line))};
}

} // namespace SQLEngine
} // namespace Varav
