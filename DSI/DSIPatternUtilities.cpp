/*
 * Matches null-terminated text against a SQL LIKE pattern, for narrow and wide characters alike.
 * Both LikeCompare overloads hand over to one template, which walks value and pattern side by side
 * and falls back to the last "%" on a mismatch. No state is kept between calls. CreateLikeMatcher
 * builds nothing and reports an invalid operation instead.
 */
#include "DSI/DSIPatternUtilities.h"

#include "DSI/DSIExceptionUtilities.h"

namespace Varav
{
namespace DSI
{

namespace
{

// Iterative, with one remembered "%": a failure resumes after the last "%" one character further
// into the value, so no pattern costs more than value length times pattern length steps.
template <typename C> bool Like(const C* in_value, const C* in_pattern, const C* in_escape)
{
    const C percent = static_cast<C>('%');
    const C underscore = static_cast<C>('_');
    const C space = static_cast<C>(' ');
    // Only the first character of the escape string counts. A null or empty one gives 0, which
    // turns escaping off.
    const C escape = (nullptr == in_escape) ? C(0) : *in_escape;
    const C* value = in_value;
    const C* pattern = in_pattern;
    const C* retryPattern = nullptr;
    const C* retryValue = nullptr;
    while (true)
    {
        if (0 == *pattern)
        {
            // Trailing spaces of the value are ignored: "AB  " matches "AB", while "AB C" goes on
            // to the retry below.
            const C* rest = value;
            while (space == *rest)
            {
                ++rest;
            }
            if (0 == *rest)
            {
                return true;
            }
        }
        else if (percent == *pattern)
        {
            while (percent == *pattern)
            {
                ++pattern;
            }
            if (0 == *pattern)
            {
                return true;
            }
            // The "%" first stands for no characters. With "aab" against "%ab", the try at the
            // first "a" fails on its second character, and the retry one character later matches.
            retryPattern = pattern;
            retryValue = value;
            continue;
        }
        else if (0 != *value)
        {
            C expected = *pattern;
            bool literal = false;
            size_t width = 1;
            if ((0 != escape) && (escape == *pattern))
            {
                // Reading one ahead stays inside the string, since the current character is not
                // the terminator. An escape before any other character stands for itself.
                const C next = pattern[1];
                if ((percent == next) || (underscore == next) || (escape == next))
                {
                    expected = next;
                    literal = true;
                    width = 2;
                }
            }
            if ((!literal && (underscore == expected)) || (expected == *value))
            {
                pattern += width;
                ++value;
                continue;
            }
        }
        else
        {
            // The value is used up: only "%" may remain.
            while (percent == *pattern)
            {
                ++pattern;
            }
            if (0 == *pattern)
            {
                return true;
            }
        }
        // Without an earlier "%", or with no value left for it to swallow, no other alignment can
        // be tried.
        if ((nullptr == retryPattern) || (0 == *retryValue))
        {
            return false;
        }
        pattern = retryPattern;
        value = ++retryValue;
    }
}

} // namespace

bool DSIPatternUtilities::LikeCompare(const char* in_value, const char* in_pattern, const char* in_escape)
{
    return Like(in_value, in_pattern, in_escape);
}

bool DSIPatternUtilities::LikeCompare(const wchar_t* in_value, const wchar_t* in_pattern,
                                      const wchar_t* in_escape)
{
    return Like(in_value, in_pattern, in_escape);
}

Support::AutoPtr<ILikeMatcher> DSIPatternUtilities::CreateLikeMatcher(const void*, uint32_t, const void*,
                                                                      uint32_t, IColumn&)
{
    DSIExceptionUtilities::DSIThrowInvalidOperationException("CreateLikeMatcher", "DSIPatternUtilities",
                                                             __LINE__);
}

} // namespace DSI
} // namespace Varav
