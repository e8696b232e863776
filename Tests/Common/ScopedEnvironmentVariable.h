// Test helper: an environment variable changed for one scope.
#pragma once

#include <string>

namespace VaravTest {

// Sets (or, with a null value, unsets) an environment variable for a scope and restores it.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* in_name, const char* in_value);
    ~ScopedEnvironmentVariable();

private:
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    std::string m_name;
    std::string m_oldValue;
    bool m_wasSet;
};

} // namespace VaravTest
