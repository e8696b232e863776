/*
 * Remembers a variable's old state, changes it, and puts that state back on destruction.
 */
#include "Common/ScopedEnvironmentVariable.h"

#include <cstdlib>

namespace VaravTest {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* in_name, const char* in_value)
    : m_name(in_name), m_wasSet(false)
{
    const char* old = std::getenv(in_name);
    if (nullptr != old)
    {
        // Kept apart from the value, because a variable set to "" must return as "", not become
        // unset.
        m_wasSet = true;
        m_oldValue = old;
    }
    if (nullptr == in_value)
    {
        unsetenv(in_name);
    }
    else
    {
        setenv(in_name, in_value, 1);
    }
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (m_wasSet)
    {
        setenv(m_name.c_str(), m_oldValue.c_str(), 1);
    }
    else
    {
        unsetenv(m_name.c_str());
    }
}

} // namespace VaravTest
