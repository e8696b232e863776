#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <cstring>

namespace Varav
{
namespace Support
{

ZOVExactNumericType::ZOVExactNumericType() : m_status(0), m_exponent(0), m_wordCount(2), m_words()
{
}

ZOVExactNumericType::ZOVExactNumericType(const ZOVExactNumericType& other)
    : m_status(other.m_status), m_exponent(other.m_exponent), m_wordCount(other.m_wordCount)
{
    std::memcpy(m_words, other.m_words, sizeof(m_words));
}

ZOVExactNumericType& ZOVExactNumericType::operator=(const ZOVExactNumericType& other)
{
    if (this != &other)
    {
        m_status = other.m_status;
        m_exponent = other.m_exponent;
        m_wordCount = other.m_wordCount;
        std::memcpy(m_words, other.m_words, sizeof(m_words));
    }
    return *this;
}

} // namespace Support
} // namespace Varav
