// What the store's operation handlers were offered and what they answered, one line per event,
// for tests to read ("filter PEOPLE whole 2 -> refused", "sort PEOPLE 2 -> 1", ...). Only the
// latest lines stay: a prepared statement optimized again at every execution offers again each
// time, for as long as it is kept.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREOFFERLOG_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREOFFERLOG_H

#include <cstddef>
#include <deque>
#include <string>

namespace Varav
{
namespace TestStore
{

class TestStoreOfferLog
{
public:
    // The most lines kept, far more than the optimization of one statement offers.
    static const size_t MAX_LINES = 1024;

    // Adds the line, letting the oldest go once MAX_LINES are kept.
    void Add(const std::string& in_line);

    const std::deque<std::string>& GetLines() const { return m_lines; }

    void Clear() { m_lines.clear(); }

    // Whether some line starts with in_prefix.
    bool HasLineStartingWith(const std::string& in_prefix) const;

    // All lines, one per line.
    std::string Text() const;

private:
    std::deque<std::string> m_lines;
};

} // namespace TestStore
} // namespace Varav

#endif
