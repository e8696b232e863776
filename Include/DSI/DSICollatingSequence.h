// What a Unicode collation compares by: an ICU locale, a collation variant and the collator's
// strength and attribute options.
#ifndef VARAV_DSI_DSICOLLATINGSEQUENCE_H
#define VARAV_DSI_DSICOLLATINGSEQUENCE_H

#include "DSI/DSICollationType.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace DSI
{

struct DSICollatingSequence
{
    std::string m_language;
    std::string m_country;
    std::string m_variant;
    DSICollationType m_collationType = DSI_COLLATION_STANDARD;
    // 0 non-ignorable, 1 shifted, 2 shifted with quaternary strength; other values: ICU's default.
    int32_t m_alternate = -1;
    // 0 space, 1 punctuation, 2 symbol, 3 currency; other values: ICU's default.
    int32_t m_maxVariable = -1;
    // 1 lower case first, 2 upper case first; other values: ICU's default.
    int32_t m_caseFirst = -1;
    bool m_french = false;
    bool m_normalization = false;
    bool m_numeric = false;
    bool m_caseSensitive = true;
    bool m_accentSensitive = true;
    bool m_quaternary = false;
    bool m_identical = false;

    bool operator==(const DSICollatingSequence& in_other) const
    {
        return (m_language == in_other.m_language) && (m_country == in_other.m_country) &&
               (m_variant == in_other.m_variant) && (m_collationType == in_other.m_collationType) &&
               (m_alternate == in_other.m_alternate) && (m_maxVariable == in_other.m_maxVariable) &&
               (m_caseFirst == in_other.m_caseFirst) && (m_french == in_other.m_french) &&
               (m_normalization == in_other.m_normalization) && (m_numeric == in_other.m_numeric) &&
               (m_caseSensitive == in_other.m_caseSensitive) &&
               (m_accentSensitive == in_other.m_accentSensitive) && (m_quaternary == in_other.m_quaternary) &&
               (m_identical == in_other.m_identical);
    }
};

} // namespace DSI
} // namespace Varav

#endif
