// A memory budget of the test's choosing installed for the length of a test, with swap files
// going to a private temporary directory.
#ifndef VARAV_TESTS_DSI_SWAPSTORAGEFIXTURE_H
#define VARAV_TESTS_DSI_SWAPSTORAGEFIXTURE_H

#include "TestSettings.h"
#include "Common/TempDirectory.h"

#include "DSI/MemoryManager.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// The names of the files in in_directory (none when it cannot be read).
inline std::vector<std::string> FileNamesIn(const std::string& in_directory)
{
    std::vector<std::string> names;
    DIR* dir = opendir(in_directory.c_str());
    if (nullptr == dir)
    {
        return names;
    }
    while (struct dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (("." != name) && (".." != name))
        {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

class SwapStorageFixture : public testing::Test
{
protected:
    SwapStorageFixture() { Support::VaravSettingReader::SetSwapFilePath(m_directory.Path()); }

    ~SwapStorageFixture() override
    {
        DSI::MemoryManager::SetInstance(nullptr);
        Support::VaravSettingReader::SetSwapFilePath("");
    }

    DSI::MemoryManager* InstallBudget(uint16_t in_strategy, uint64_t in_limit, uint16_t in_percent = 100)
    {
        DSI::MemoryManager* manager = new DSI::MemoryManager(in_strategy, in_limit, in_percent);
        DSI::MemoryManager::SetInstance(manager);
        return manager;
    }

    // The names of the files in the swap directory.
    std::vector<std::string> SwapFiles() const
    {
        return FileNamesIn(m_directory.Path());
    }

    ScopedTestSettings m_settings;
    VaravTest::TempDirectory m_directory;
};

} // namespace Tests
} // namespace Varav

#endif
