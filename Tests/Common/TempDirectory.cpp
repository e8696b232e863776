/*
 * Creates a uniquely named directory, resolves and writes files in it, and deletes the whole tree
 * on destruction.
 */
#include "Common/TempDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <stdexcept>
#include <unistd.h>

namespace VaravTest {

namespace {

// A non-zero return makes nftw stop the walk, so the first entry that cannot be removed ends the
// cleanup.
int RemoveEntry(const char* in_path, const struct stat*, int, struct FTW*)
{
    return std::remove(in_path);
}

} // namespace

TempDirectory::TempDirectory()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string((nullptr != base && '\0' != *base) ? base : "/tmp") + "/varav-test-XXXXXX";
    // mkdtemp replaces the X characters in place, hence the writable buffer; pattern then holds
    // the real name.
    if (nullptr == mkdtemp(&pattern[0]))
    {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempDirectory::~TempDirectory()
{
    // Depth first, without following links, so that a test's symlink is removed, not its
    // target.
    nftw(m_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDirectory::File(const std::string& in_name) const
{
    return m_path + "/" + in_name;
}

void TempDirectory::WriteFile(const std::string& in_name, const std::string& in_content) const
{
    // With Path() "/tmp/d", "a.txt" becomes "/tmp/d/a.txt", while "/x/a.txt" is kept.
    std::string path = (!in_name.empty() && '/' == in_name[0]) ? in_name : File(in_name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (nullptr == file)
    {
        throw std::runtime_error("cannot write " + path);
    }
    std::fwrite(in_content.data(), 1, in_content.size(), file);
    std::fclose(file);
}

} // namespace VaravTest
