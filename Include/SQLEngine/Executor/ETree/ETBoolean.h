// The three-valued truth value of SQL: true, false, or unknown when a NULL decides it. TRUE is
// code 0, FALSE 1 and UNKNOWN 2. A condition accepts a row only on TRUE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETBOOLEAN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETBOOLEAN_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

enum ETBooleanCode : uint32_t
{
    ET_TRUE = 0,
    ET_FALSE = 1,
    ET_UNKNOWN = 2
};

class ETBoolean
{
public:
    ETBoolean() : m_code(ET_UNKNOWN) {}

    // Any code is kept as given; only negation checks it.
    ETBoolean(ETBooleanCode in_code) : m_code(in_code) {}

    static ETBoolean FromCode(uint32_t in_code)
    {
        ETBoolean value;
        value.m_code = in_code;
        return value;
    }

    uint32_t GetCode() const { return m_code; }

    bool IsTrue() const { return ET_TRUE == m_code; }
    bool IsFalse() const { return ET_FALSE == m_code; }
    bool IsUnknown() const { return ET_UNKNOWN == m_code; }

    // SQL negation: TRUE and FALSE swap, UNKNOWN stays; another code is refused
    // (InvalidOperation).
    ETBoolean operator!() const;

    bool operator==(ETBoolean in_other) const { return m_code == in_other.m_code; }
    bool operator!=(ETBoolean in_other) const { return m_code != in_other.m_code; }
    bool operator==(ETBooleanCode in_code) const { return m_code == static_cast<uint32_t>(in_code); }
    bool operator!=(ETBooleanCode in_code) const { return m_code != static_cast<uint32_t>(in_code); }

private:
    uint32_t m_code;
};

} // namespace SQLEngine
} // namespace Varav

#endif
