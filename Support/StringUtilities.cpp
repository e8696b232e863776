/*
 * Edits strings in place and compares them without regard to case. The overloads for strings, C
 * strings and single characters reduce their arguments to pointer and length pairs and meet in one
 * worker per operation; only the swap of one character for another has its own loop. Wide strings
 * change case through varav_wstring.
 */
#include "Support/StringUtilities.h"

#include "Support/varav_wstring.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace Varav
{
namespace Support
{

namespace
{

const char WHITE_SPACE[] = " \v\n\t\r\f";

// Null counts as empty, so a null pattern leaves the text alone and a null replacement deletes the
// matches.
size_t SafeLength(const char* in_str)
{
    return (nullptr == in_str) ? 0 : std::strlen(in_str);
}

} // namespace

// Works from left to right and resumes after the inserted text, so a replacement that contains the
// pattern is not matched again: "a" to "aa" turns "aba" into "aabaa". The pattern and the
// replacement must not point into io_str, whose storage can move during the loop.
void ReplaceAll(std::string& io_str, const char* in_pattern, size_t in_patternLen, const char* in_replacement,
                size_t in_replacementLen)
{
    // An empty pattern matches at every position, so the loop below would never end.
    if ((0 == in_patternLen) || (nullptr == in_pattern))
    {
        return;
    }
    if (nullptr == in_replacement)
    {
        in_replacementLen = 0;
    }
    size_t pos = io_str.find(in_pattern, 0, in_patternLen);
    while (std::string::npos != pos)
    {
        io_str.replace(pos, in_patternLen, in_replacement, in_replacementLen);
        pos = io_str.find(in_pattern, pos + in_replacementLen, in_patternLen);
    }
}

void ReplaceAll(std::string& io_str, const std::string& in_pattern, const std::string& in_replacement)
{
    ReplaceAll(io_str, in_pattern.data(), in_pattern.size(), in_replacement.data(), in_replacement.size());
}

void ReplaceAll(std::string& io_str, const char* in_pattern, const char* in_replacement)
{
    ReplaceAll(io_str, in_pattern, SafeLength(in_pattern), in_replacement, SafeLength(in_replacement));
}

void ReplaceAll(std::string& io_str, const std::string& in_pattern, const char* in_replacement)
{
    ReplaceAll(io_str, in_pattern.data(), in_pattern.size(), in_replacement, SafeLength(in_replacement));
}

void ReplaceAll(std::string& io_str, const char* in_pattern, const std::string& in_replacement)
{
    ReplaceAll(io_str, in_pattern, SafeLength(in_pattern), in_replacement.data(), in_replacement.size());
}

void ReplaceAll(std::string& io_str, char in_char, const char* in_replacement, size_t in_replacementLen)
{
    // The parameter's own address serves as a pattern of one character. It needs no terminator
    // because the length goes with it, and even a zero character can be replaced.
    ReplaceAll(io_str, &in_char, 1, in_replacement, in_replacementLen);
}

void ReplaceAll(std::string& io_str, char in_char, const std::string& in_replacement)
{
    ReplaceAll(io_str, &in_char, 1, in_replacement.data(), in_replacement.size());
}

void ReplaceAll(std::string& io_str, char in_char, const char* in_replacement)
{
    ReplaceAll(io_str, &in_char, 1, in_replacement, SafeLength(in_replacement));
}

void ReplaceAll(std::string& io_str, const char* in_pattern, size_t in_patternLen, char in_replacement)
{
    ReplaceAll(io_str, in_pattern, in_patternLen, &in_replacement, 1);
}

void ReplaceAll(std::string& io_str, const std::string& in_pattern, char in_replacement)
{
    ReplaceAll(io_str, in_pattern.data(), in_pattern.size(), &in_replacement, 1);
}

void ReplaceAll(std::string& io_str, const char* in_pattern, char in_replacement)
{
    ReplaceAll(io_str, in_pattern, SafeLength(in_pattern), &in_replacement, 1);
}

// The length does not change, so the characters are overwritten where they stand.
void ReplaceAll(std::string& io_str, char in_from, char in_to)
{
    for (char& c : io_str)
    {
        if (c == in_from)
        {
            c = in_to;
        }
    }
}

void RemoveAll(std::string& io_str, char in_char)
{
    RemoveAll(io_str, &in_char, 1);
}

// Text joined by a removal is not searched again from its start: taking "ab" out of "aabb" leaves
// "ab".
void RemoveAll(std::string& io_str, const char* in_pattern, size_t in_patternLen)
{
    ReplaceAll(io_str, in_pattern, in_patternLen, "", 0);
}

void RemoveAll(std::string& io_str, const std::string& in_pattern)
{
    RemoveAll(io_str, in_pattern.data(), in_pattern.size());
}

void RemoveAll(std::string& io_str, const char* in_pattern)
{
    RemoveAll(io_str, in_pattern, SafeLength(in_pattern));
}

// Equal lengths are required first, so strncasecmp has the same bound on both sides. Two empty
// texts are equal without their pointers being read, which lets null go with length 0.
bool IsEqualCI(const char* in_left, size_t in_leftLen, const char* in_right, size_t in_rightLen)
{
    return (in_leftLen == in_rightLen) &&
           ((0 == in_leftLen) || (0 == strncasecmp(in_left, in_right, in_leftLen)));
}

bool IsEqualCI(const std::string& in_left, const std::string& in_right)
{
    return IsEqualCI(in_left.data(), in_left.size(), in_right.data(), in_right.size());
}

bool IsEqualCI(const char* in_left, size_t in_leftLen, const std::string& in_right)
{
    return IsEqualCI(in_left, in_leftLen, in_right.data(), in_right.size());
}

bool IsEqualCI(const std::string& in_left, const char* in_right, size_t in_rightLen)
{
    return IsEqualCI(in_left.data(), in_left.size(), in_right, in_rightLen);
}

// The length test comes first so that a text shorter than the prefix is not read past its end. An
// empty prefix matches every text.
bool DoesStringBeginWithCI(const char* in_text, size_t in_textLen, const char* in_prefix, size_t in_prefixLen)
{
    return (in_textLen >= in_prefixLen) &&
           ((0 == in_prefixLen) || (0 == strncasecmp(in_text, in_prefix, in_prefixLen)));
}

bool DoesStringBeginWithCI(const std::string& in_text, const std::string& in_prefix)
{
    return DoesStringBeginWithCI(in_text.data(), in_text.size(), in_prefix.data(), in_prefix.size());
}

bool DoesStringBeginWithCI(const char* in_text, size_t in_textLen, const std::string& in_prefix)
{
    return DoesStringBeginWithCI(in_text, in_textLen, in_prefix.data(), in_prefix.size());
}

bool DoesStringBeginWithCI(const std::string& in_text, const char* in_prefix, size_t in_prefixLen)
{
    return DoesStringBeginWithCI(in_text.data(), in_text.size(), in_prefix, in_prefixLen);
}

void StrToUpper(std::string& io_str)
{
    for (char& c : io_str)
    {
        // The cast matters where char is signed: std::toupper is undefined for negative values
        // other than EOF, which bytes above 127 would become. Each byte is mapped alone under the
        // current C locale.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

void StrToLower(std::string& io_str)
{
    for (char& c : io_str)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

void StrToUpper(std::wstring& io_str)
{
    varav_wstring text(io_str);
    text.ToUpper();
    io_str = text.GetAsPlatformWString();
}

void StrToLower(std::wstring& io_str)
{
    varav_wstring text(io_str);
    text.ToLower();
    io_str = text.GetAsPlatformWString();
}

std::string& LTrim(std::string& io_str)
{
    // For text of white space alone the search gives npos, and erasing npos characters from 0
    // empties the string.
    io_str.erase(0, io_str.find_first_not_of(WHITE_SPACE));
    return io_str;
}

std::string& RTrim(std::string& io_str)
{
    size_t last = io_str.find_last_not_of(WHITE_SPACE);
    // Blank or empty text has no last character to keep and is erased from 0. For "ab  " the last
    // one kept is at 1, so the erase starts at 2.
    io_str.erase((std::string::npos == last) ? 0 : last + 1);
    return io_str;
}

} // namespace Support
} // namespace Varav
