// What the store's operation handlers were offered and what they answered, one line per event,
// for tests to read ("filter PEOPLE whole 2 -> refused", "sort PEOPLE 2 -> 1", ...).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREOFFERLOG_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREOFFERLOG_H

#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreOfferLog
{
public:
    void Add(const std::string& in_line) { m_lines.push_back(in_line); }

    const std::vector<std::string>& GetLines() const { return m_lines; }

    void Clear() { m_lines.clear(); }

    // Whether some line starts with in_prefix.
    bool HasLineStartingWith(const std::string& in_prefix) const;

    // All lines, one per line.
    std::string Text() const;

private:
    std::vector<std::string> m_lines;
};

} // namespace TestStore
} // namespace Varav

#endif
