#pragma once

// Small helpers on narrow byte strings (keys, names and protocol tokens): replacing and
// removing in place, ASCII case-insensitive comparison, case change and white-space trimming.

#include <cstddef>
#include <string>

namespace Varav
{
namespace Support
{

// Replace every occurrence of a pattern; the inserted text is never rescanned.
void ReplaceAll(std::string& io_str, const char* in_pattern, size_t in_patternLen, const char* in_replacement,
                size_t in_replacementLen);
void ReplaceAll(std::string& io_str, const std::string& in_pattern, const std::string& in_replacement);
void ReplaceAll(std::string& io_str, const char* in_pattern, const char* in_replacement);
void ReplaceAll(std::string& io_str, const std::string& in_pattern, const char* in_replacement);
void ReplaceAll(std::string& io_str, const char* in_pattern, const std::string& in_replacement);

void ReplaceAll(std::string& io_str, char in_char, const char* in_replacement, size_t in_replacementLen);
void ReplaceAll(std::string& io_str, char in_char, const std::string& in_replacement);
void ReplaceAll(std::string& io_str, char in_char, const char* in_replacement);

void ReplaceAll(std::string& io_str, const char* in_pattern, size_t in_patternLen, char in_replacement);
void ReplaceAll(std::string& io_str, const std::string& in_pattern, char in_replacement);
void ReplaceAll(std::string& io_str, const char* in_pattern, char in_replacement);

void ReplaceAll(std::string& io_str, char in_from, char in_to);

// Remove every occurrence; scanning resumes where the removed text stood.
void RemoveAll(std::string& io_str, char in_char);
void RemoveAll(std::string& io_str, const char* in_pattern, size_t in_patternLen);
void RemoveAll(std::string& io_str, const std::string& in_pattern);
void RemoveAll(std::string& io_str, const char* in_pattern);

// Equal lengths and equal bytes without regard to ASCII case.
bool IsEqualCI(const char* in_left, size_t in_leftLen, const char* in_right, size_t in_rightLen);
bool IsEqualCI(const std::string& in_left, const std::string& in_right);
bool IsEqualCI(const char* in_left, size_t in_leftLen, const std::string& in_right);
bool IsEqualCI(const std::string& in_left, const char* in_right, size_t in_rightLen);

// The text starts with the prefix without regard to ASCII case.
bool DoesStringBeginWithCI(const char* in_text, size_t in_textLen, const char* in_prefix,
                           size_t in_prefixLen);
bool DoesStringBeginWithCI(const std::string& in_text, const std::string& in_prefix);
bool DoesStringBeginWithCI(const char* in_text, size_t in_textLen, const std::string& in_prefix);
bool DoesStringBeginWithCI(const std::string& in_text, const char* in_prefix, size_t in_prefixLen);

// Byte-wise case change in the C library's current locale.
void StrToUpper(std::string& io_str);
void StrToLower(std::string& io_str);

// Full Unicode case mapping of UTF-32 text; the length may change (U+00DF becomes "SS").
void StrToUpper(std::wstring& io_str);
void StrToLower(std::wstring& io_str);

// Remove leading, respectively trailing, bytes of " \v\n\t\r\f".
std::string& LTrim(std::string& io_str);
std::string& RTrim(std::string& io_str);

} // namespace Support
} // namespace Varav
