/*
 * Keeps metadata rows whose string column matches a LIKE pattern. The constructor encodes pattern
 * and escape and has the default collation build a matcher, which Filter then runs on each row's
 * value. A null pattern places no restriction.
 */
#include "DSI/PVMetadataFilter.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIEncodedText.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

PVMetadataFilter::PVMetadataFilter(const varav_wstring& in_pattern, const varav_wstring& in_escape,
                                   DSIOutputMetadataColumnTag in_tag, bool in_isWide)
    : StringMetadataFilter(in_tag, in_isWide), m_pattern(in_pattern), m_escape(in_escape),
      m_isNull(in_pattern.IsNull())
{
    // A null pattern gets no matcher, so code that uses m_matcher must test m_isNull first.
    if (m_isNull)
    {
        return;
    }
    // Pattern and escape use the same encoding that is passed to the matcher.
    const std::string pattern = DSIEncodedText::Encode(m_pattern, m_encoding);
    const std::string escape = DSIEncodedText::Encode(m_escape, m_encoding);
    SharedPtr<ICollation> collation = DSIColumnMetadata::GetDefaultCollation();
    m_matcher = collation->CreateLikeMatcher(pattern.data(), static_cast<uint32_t>(pattern.size()),
                                             escape.data(), static_cast<uint32_t>(escape.size()), m_encoding);
}

bool PVMetadataFilter::Filter()
{
    if (m_isNull)
    {
        return true;
    }
    // A null column value matches no pattern, not even a lone %.
    if (m_data->IsNull())
    {
        return false;
    }
    return m_matcher->Match(m_data->GetBuffer(), m_data->GetLength());
}

bool PVMetadataFilter::HasSearchPattern() const
{
    if (m_isNull)
    {
        return false;
    }
    // The search looks at text alone, so an escaped wildcard still counts as a search pattern.
    return (m_pattern.Find(varav_wstring(L"_")) >= 0) || (m_pattern.Find(varav_wstring(L"%")) >= 0) ||
           (m_pattern.Find(m_escape) >= 0);
}

void PVMetadataFilter::GetStringFilterValue(varav_wstring& out_value) const
{
    if (!m_isNull)
    {
        out_value = m_pattern;
    }
}

void PVMetadataFilter::LogFilter(ILogger* in_log)
{
    LogFilterText(in_log, "PVMetadataFilter",
                  "Filter string (in UTF-8) is " + (m_isNull ? std::string("NULL") : m_pattern.GetAsUTF8()));
}

void PVMetadataFilter::Accept(DSIMetadataRestrictionGenerator& in_generator) const
{
    in_generator.Visit(this);
}

} // namespace DSI
} // namespace Varav
