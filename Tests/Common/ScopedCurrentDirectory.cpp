/*
 * Switches the process's working directory and later restores it; the change is visible to all
 * threads, and nested scopes must end in reverse order.
 */
#include "Common/ScopedCurrentDirectory.h"

#include <stdexcept>
#include <unistd.h>

namespace VaravTest {

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& in_directory)
{
    char buffer[4096];
    if (nullptr == getcwd(buffer, sizeof(buffer)))
    {
        throw std::runtime_error("getcwd failed");
    }
    // Saved before chdir, which would lose the old path.
    m_previous = buffer;
    if (0 != chdir(in_directory.c_str()))
    {
        throw std::runtime_error("chdir failed: " + in_directory);
    }
}

ScopedCurrentDirectory::~ScopedCurrentDirectory()
{
    if (0 != chdir(m_previous.c_str()))
    {
        // Nothing sensible is left to do in a destructor.
    }
}

} // namespace VaravTest
