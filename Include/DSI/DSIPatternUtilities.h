// LIKE matching of terminated narrow or wide strings, for callers that hold plain text rather
// than encoded column values.
#ifndef VARAV_DSI_DSIPATTERNUTILITIES_H
#define VARAV_DSI_DSIPATTERNUTILITIES_H

#include "DSI/ILikeMatcher.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class IColumn;

class DSIPatternUtilities
{
public:
    // Whether the value matches the pattern: "%" any run, "_" one character, the escape (may be
    // null) before "%", "_" or itself takes that character literally; trailing spaces of the
    // value are ignored once the pattern is used up; case counts.
    static bool LikeCompare(const char* in_value, const char* in_pattern, const char* in_escape);
    static bool LikeCompare(const wchar_t* in_value, const wchar_t* in_pattern, const wchar_t* in_escape);

    // Not available here: matchers come from a column's collation. Throws InvalidOperation.
    static Support::AutoPtr<ILikeMatcher> CreateLikeMatcher(const void* in_pattern, uint32_t in_patternLength,
                                                            const void* in_escape, uint32_t in_escapeLength,
                                                            IColumn& in_column);
};

} // namespace DSI
} // namespace Varav

#endif
