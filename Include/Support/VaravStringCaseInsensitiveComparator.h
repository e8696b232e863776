// Orders narrow names without regard to ASCII case, so that names differing only in case
// are one key.
#pragma once

#include <string>
#include <strings.h>

namespace Varav {
namespace Support {

struct VaravStringCaseInsensitiveComparator
{
    bool operator()(const std::string& in_left, const std::string& in_right) const
    {
        return 0 > strcasecmp(in_left.c_str(), in_right.c_str());
    }
};

} // namespace Support
} // namespace Varav
