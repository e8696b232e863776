/*
 * Turns a comma-separated list of accepted values into a row filter whose matching ignores case.
 * The constructor splits the list, upper-cases each piece, strips quotes and blanks, and keeps the
 * result in m_values; Filter then upper-cases the text of the current row and looks for an equal
 * entry. An empty m_values stands for "no restriction", so a null list or a lone "%" lets each row
 * through.
 */
#include "DSI/VLMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"

#include <cctype>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

namespace
{

const char kWhiteSpace[] = " \t\n\v\f\r";

std::string TrimWhiteSpace(const std::string& in_text)
{
    const size_t first = in_text.find_first_not_of(kWhiteSpace);
    if (std::string::npos == first)
    {
        return std::string();
    }
    const size_t last = in_text.find_last_not_of(kWhiteSpace);
    return in_text.substr(first, last - first + 1);
}

std::string UpperBytes(std::string in_text)
{
    for (char& c : in_text)
    {
        // The cast to unsigned char matters: a byte of 0x80 or above may be a negative char, and
        // toupper is undefined for negative values other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return in_text;
}

// The text strictly between the first two occurrences of the quote; false when there are not two.
bool Unquote(std::string& io_token, const std::string& in_quote)
{
    if (in_quote.empty())
    {
        return false;
    }
    const size_t first = io_token.find(in_quote);
    if (std::string::npos == first)
    {
        return false;
    }
    const size_t second = io_token.find(in_quote, first + in_quote.size());
    if (std::string::npos == second)
    {
        return false;
    }
    const size_t start = first + in_quote.size();
    io_token = io_token.substr(start, second - start);
    return true;
}

} // namespace

// Blanks are trimmed from the ends of the whole list, not around the commas, so "TABLE, VIEW"
// gives "TABLE" and " VIEW". An empty list still yields one empty token, unlike null or "%", which
// yield none.
std::vector<std::string>
VLMetadataFilter::TrimBlanksAndParseCommaSeparatedStringForTableType(const varav_wstring& in_list)
{
    std::vector<std::string> tokens;
    if (in_list.IsNull() || (in_list == varav_wstring(L"%")))
    {
        return tokens;
    }
    const std::string text = TrimWhiteSpace(in_list.GetAsUTF8());
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        tokens.push_back(
            text.substr(start, (std::string::npos == comma) ? std::string::npos : comma - start));
        if (std::string::npos == comma)
        {
            break;
        }
        start = comma + 1;
    }
    return tokens;
}

VLMetadataFilter::VLMetadataFilter(const varav_wstring& in_list, const varav_wstring& in_quote,
                                   DSIOutputMetadataColumnTag in_tag, bool in_isWide)
    : StringMetadataFilter(in_tag, in_isWide), m_argument(in_list)
{
    const std::string quote = in_quote.IsNull() ? std::string() : in_quote.GetAsUTF8();
    for (const std::string& piece : TrimBlanksAndParseCommaSeparatedStringForTableType(in_list))
    {
        std::string token = UpperBytes(piece);
        // The data source's own quote is tried first and the single quote is the fallback, also
        // when the quote is null or empty. A token with neither pair stays whole. Trimming comes
        // last, so blanks inside the quotes go too: " 'view '" ends as "VIEW".
        if (!Unquote(token, quote))
        {
            Unquote(token, "'");
        }
        m_values.push_back(TrimWhiteSpace(token));
    }
}

bool VLMetadataFilter::Filter()
{
    if (m_values.empty())
    {
        return true;
    }
    const varav_wstring row = GetRowText();
    if (row.IsNull())
    {
        // With a restriction in force, a null row value matches nothing.
        return false;
    }
    const std::string value = UpperBytes(row.GetAsUTF8());
    for (const std::string& accepted : m_values)
    {
        if (accepted == value)
        {
            return true;
        }
    }
    return false;
}

void VLMetadataFilter::LogFilter(ILogger* in_log)
{
    std::string text("Filter strings are (in UTF-8): ");
    for (const std::string& value : m_values)
    {
        text += value + ", ";
    }
    LogFilterText(in_log, "VLMetadataFilter", text);
}

void VLMetadataFilter::Accept(DSIMetadataRestrictionGenerator& in_generator) const
{
    in_generator.Visit(this);
}

} // namespace DSI
} // namespace Varav
