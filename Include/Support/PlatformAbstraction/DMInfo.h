// What one probe learned of a driver manager: its name and its version text.
#pragma once

#include <string>

namespace Varav {
namespace Support {

struct DMInfo
{
    DMInfo(const std::string& in_name, const std::string& in_version) : m_name(in_name), m_version(in_version) {}

    std::string m_name;
    std::string m_version;
};

} // namespace Support
} // namespace Varav
