/*
 * Rewrites SQL text by scanning characters, without parsing the grammar. One entry point trims a
 * statement and turns a leading INSERT into UPSERT; the other copies a statement and drops the
 * catalog qualifier in front of names. They don't call each other, and both return a new string
 * and leave the input as it was. The helpers above them decide where a word ends and whether a
 * qualifier starts at a given position.
 */
#include "Vidovev/POSqlRewriter.h"

#include <cctype>
#include <cstring>

namespace Varav
{
namespace Vidovev
{

namespace
{

const char TRIMMED[] = " ;\v\n\t\r\f";
const char QUALIFIER[] = "VIDOVEV#";
const size_t QUALIFIER_LENGTH = sizeof(QUALIFIER) - 1;

// Bytes from 0x80 up count as name characters, so a UTF-8 name is never split in the middle. The
// unsigned cast matters: isalnum is undefined for negative char values.
bool IsIdentifierPart(char in_c)
{
    const unsigned char c = static_cast<unsigned char>(in_c);
    return (0 != isalnum(c)) || ('_' == c) || ('$' == c) || ('#' == c) || (c >= 0x80);
}

// Tests what follows the qualifier's dot: a quote may open a name there, a digit may not.
bool IsIdentifierStart(char in_c)
{
    const unsigned char c = static_cast<unsigned char>(in_c);
    return (0 != isalpha(c)) || ('_' == c) || ('"' == c) || (c >= 0x80);
}

bool StartsWithWord(const std::string& in_text, const char* in_word)
{
    const size_t length = strlen(in_word);
    if (in_text.size() < length)
    {
        return false;
    }
    for (size_t i = 0; i < length; ++i)
    {
        if (toupper(static_cast<unsigned char>(in_text[i])) != in_word[i])
        {
            return false;
        }
    }
    if (in_text.size() == length)
    {
        return true;
    }
    const char next = in_text[length];
    return (0 != isspace(static_cast<unsigned char>(next))) || ('(' == next) ||
           (0 == in_text.compare(length, 2, "/*")) || (0 == in_text.compare(length, 2, "--"));
}

// The length of the qualifier and its dot at the position, or 0 when none starts there.
size_t QualifierAt(const std::string& in_sql, size_t in_position)
{
    size_t end = 0;
    if ('"' == in_sql[in_position])
    {
        // The quoted form must match in exact case, whereas the unquoted one matches in any case.
        if (0 != in_sql.compare(in_position + 1, QUALIFIER_LENGTH, QUALIFIER) ||
            (in_position + QUALIFIER_LENGTH + 1 >= in_sql.size()) ||
            ('"' != in_sql[in_position + QUALIFIER_LENGTH + 1]))
        {
            return 0;
        }
        end = in_position + QUALIFIER_LENGTH + 2;
    }
    else
    {
        if (in_position + QUALIFIER_LENGTH > in_sql.size())
        {
            return 0;
        }
        for (size_t i = 0; i < QUALIFIER_LENGTH; ++i)
        {
            if (toupper(static_cast<unsigned char>(in_sql[in_position + i])) != QUALIFIER[i])
            {
                return 0;
            }
        }
        end = in_position + QUALIFIER_LENGTH;
    }
    if ((end + 1 >= in_sql.size()) || ('.' != in_sql[end]) || !IsIdentifierStart(in_sql[end + 1]))
    {
        return 0;
    }
    return end + 1 - in_position;
}

} // namespace

std::string POSqlRewriter::ToNativeSql(const std::string& in_sql)
{
    const size_t first = in_sql.find_first_not_of(TRIMMED);
    if (std::string::npos == first)
    {
        // Text of nothing but blanks and semicolons comes back unchanged, not emptied.
        return in_sql;
    }
    const size_t last = in_sql.find_last_not_of(TRIMMED);
    std::string text = in_sql.substr(first, last - first + 1);
    if (StartsWithWord(text, "INSERT"))
    {
        // " insert into T values (1); " becomes "UPSERT into T values (1)".
        text.replace(0, 6, "UPSERT");
    }
    return text;
}

std::string POSqlRewriter::StripCatalogQualifier(const std::string& in_sql)
{
    std::string result;
    result.reserve(in_sql.size());
    size_t i = 0;
    while (i < in_sql.size())
    {
        const char c = in_sql[i];
        // A quoted qualifier is let through to the check further down; copied here, it would never
        // be removed.
        if (('\'' == c) || (('"' == c) && (0 == QualifierAt(in_sql, i))))
        {
            // A literal or a quoted identifier, with its doubled quotes, is copied whole.
            size_t end = i + 1;
            while (end < in_sql.size())
            {
                if (in_sql[end] == c)
                {
                    if ((end + 1 < in_sql.size()) && (in_sql[end + 1] == c))
                    {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // Steps past the closing quote; an unterminated literal runs to the end of the text.
            end = (end < in_sql.size()) ? end + 1 : end;
            result.append(in_sql, i, end - i);
            i = end;
            continue;
        }
        if (0 == in_sql.compare(i, 2, "--"))
        {
            size_t end = in_sql.find('\n', i);
            end = (std::string::npos == end) ? in_sql.size() : end;
            // The newline is left for the next pass of the loop.
            result.append(in_sql, i, end - i);
            i = end;
            continue;
        }
        if (0 == in_sql.compare(i, 2, "/*"))
        {
            size_t end = in_sql.find("*/", i + 2);
            end = (std::string::npos == end) ? in_sql.size() : end + 2;
            result.append(in_sql, i, end - i);
            i = end;
            continue;
        }
        // Looks at the source, not the result, so the check still sees the dot of a qualifier just
        // dropped.
        const bool atWordStart = (0 == i) || (!IsIdentifierPart(in_sql[i - 1]) && ('"' != in_sql[i - 1]));
        const size_t qualifier = atWordStart ? QualifierAt(in_sql, i) : 0;
        if (0 != qualifier)
        {
            i += qualifier;
            continue;
        }
        if (IsIdentifierPart(c))
        {
            // A whole word, so that a qualifier inside a longer name is never seen.
            size_t end = i;
            while ((end < in_sql.size()) && IsIdentifierPart(in_sql[end]))
            {
                ++end;
            }
            result.append(in_sql, i, end - i);
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

} // namespace Vidovev
} // namespace Varav
