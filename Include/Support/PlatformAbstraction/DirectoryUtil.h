// Finds the directory of the shared library that holds the driver, where its settings and
// message files are installed.
#pragma once

#include <string>

#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

class DirectoryUtil
{
public:
    // The directory with its trailing "/", or the null string when the loader cannot tell;
    // found once per process.
    static const varav_wstring& GetDirectoryPath();

    // True when the path does not start with "/", so that it is read against some other
    // directory.
    static bool IsPathRelative(const std::string& in_path);
    static bool IsPathRelative(const varav_wstring& in_path);
};

} // namespace Support
} // namespace Varav
