/*
 * Creates a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "Common/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

TemporaryDirectory::TemporaryDirectory(const std::string& prefix)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temporary folder " + pattern);
    }
    m_path = buffer.data();
}

TemporaryDirectory::~TemporaryDirectory()
{
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace EndToEnd
} // namespace Varav
