/*
 * Keeps a bounded queue of lines: new ones enter at the back, the oldest leave at the front, and
 * reading goes from oldest to newest.
 */
#include "TestStoreOfferLog.h"

namespace Varav
{
namespace TestStore
{

void TestStoreOfferLog::Add(const std::string& in_line)
{
    if (MAX_LINES == m_lines.size())
    {
        m_lines.pop_front();
    }
    m_lines.push_back(in_line);
}

bool TestStoreOfferLog::HasLineStartingWith(const std::string& in_prefix) const
{
    for (const std::string& line : m_lines)
    {
        // A line shorter than the prefix compares unequal; an empty prefix matches any line.
        if (0 == line.compare(0, in_prefix.size(), in_prefix))
        {
            return true;
        }
    }
    return false;
}

std::string TestStoreOfferLog::Text() const
{
    std::string text;
    for (const std::string& line : m_lines)
    {
        text += line + "\n";
    }
    return text;
}

} // namespace TestStore
} // namespace Varav
