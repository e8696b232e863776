// Test helper: the process's current directory changed for one scope.
#pragma once

#include <string>

namespace VaravTest {

class ScopedCurrentDirectory
{
public:
    explicit ScopedCurrentDirectory(const std::string& in_directory);
    ~ScopedCurrentDirectory();

private:
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

    std::string m_previous;
};

} // namespace VaravTest
