// A five-character SQLSTATE followed by three zero bytes, so that it reads as a NUL-terminated
// string; all zero bytes mean that no SQLSTATE is set. Copied by value.
#ifndef VARAV_SUPPORT_SQLSTATE_H
#define VARAV_SUPPORT_SQLSTATE_H

#include "Support/DiagState.h"

#include <string>

namespace Varav
{
namespace Support
{

class SQLState
{
public:
    // Not set.
    constexpr SQLState() : m_state{0, 0, 0, 0, 0, 0, 0, 0} {}

    // The SQLSTATE of the diagnostic state, which must lie in 0 to 106.
    SQLState(DiagState in_state);

    // The first five characters of a text that holds at least five.
    constexpr SQLState(const char* in_text)
        : m_state{in_text[0], in_text[1], in_text[2], in_text[3], in_text[4], 0, 0, 0}
    {
    }

    const char* c_str() const { return m_state; }

    void Clear();

    bool IsSet() const;

    bool operator==(const SQLState& in_other) const;
    bool operator!=(const SQLState& in_other) const { return !(*this == in_other); }

    // White space trimmed at both ends, then padded on the right with '0' or cut to five
    // characters: " HY " gives "HY000".
    static SQLState FromString(std::string in_text);

private:
    char m_state[8];
};

} // namespace Support
} // namespace Varav

#endif
