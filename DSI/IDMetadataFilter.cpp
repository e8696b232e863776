/*
 * Keeps the metadata rows whose text equals a wanted identifier. The constructor strips quotes or
 * trailing blanks once, and Filter then compares the result with each row; while m_identifier is
 * null, every row passes.
 */
#include "DSI/IDMetadataFilter.h"

#include "DSI/DSIMetadataRestrictionGenerator.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

IDMetadataFilter::IDMetadataFilter(const varav_wstring& in_identifier, const varav_wstring& in_quote,
                                   DSIOutputMetadataColumnTag in_tag, bool in_isWide)
    : StringMetadataFilter(in_tag, in_isWide)
{
    if (in_identifier.IsNull())
    {
        return;
    }
    m_identifier = in_identifier;
    if (!in_quote.IsNull() && (0 < in_quote.GetLength()))
    {
        const int first = m_identifier.Find(in_quote, 0);
        // For "My Tab" in double quotes, first is 0 and second 7, so the 6 characters from 1 are
        // kept, blanks included. An empty pair of quotes gives an empty string, not null, which
        // would let every row through.
        const int second = (first < 0) ? -1 : m_identifier.Find(in_quote, first + in_quote.GetLength());
        if (second >= 0)
        {
            const int start = first + in_quote.GetLength();
            m_identifier = (second > start) ? m_identifier.Substr(start, second - start) : varav_wstring(L"");
            return;
        }
    }
    m_identifier.RTrim();
}

bool IDMetadataFilter::Filter()
{
    if (m_identifier.IsNull())
    {
        return true;
    }
    const varav_wstring row = GetRowText();
    return !row.IsNull() && row.IsEqual(m_identifier, false);
}

void IDMetadataFilter::LogFilter(ILogger* in_log)
{
    LogFilterText(in_log, "IDMetadataFilter",
                  "Filter string (in UTF-8) is " +
                      (m_identifier.IsNull() ? std::string("NULL") : m_identifier.GetAsUTF8()));
}

void IDMetadataFilter::Accept(DSIMetadataRestrictionGenerator& in_generator) const
{
    in_generator.Visit(this);
}

} // namespace DSI
} // namespace Varav
