/*
 * Keeps metadata rows whose string column equals one value byte for byte. The constructor encodes
 * the value once, so Filter has just lengths and bytes to compare for each row. A null value
 * places no restriction.
 */
#include "DSI/OAMetadataFilter.h"

#include "DSI/DSIEncodedText.h"
#include "DSI/DSIMetadataRestrictionGenerator.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

OAMetadataFilter::OAMetadataFilter(const varav_wstring& in_value, DSIOutputMetadataColumnTag in_tag,
                                   bool in_isWide)
    : StringMetadataFilter(in_tag, in_isWide), m_value(in_value)
{
    if (!m_value.IsNull())
    {
        m_encoded = DSIEncodedText::Encode(m_value, m_encoding);
    }
}

bool OAMetadataFilter::Filter()
{
    if (m_value.IsNull())
    {
        return true;
    }
    // Equal lengths are required before memcmp, which keeps it inside both buffers: "AB" against
    // "ABC" fails here, 2 against 3 bytes.
    if (m_data->IsNull() || (m_data->GetLength() != m_encoded.size()))
    {
        return false;
    }
    return m_encoded.empty() || (0 == std::memcmp(m_data->GetBuffer(), m_encoded.data(), m_encoded.size()));
}

void OAMetadataFilter::LogFilter(ILogger* in_log)
{
    LogFilterText(in_log, "OAMetadataFilter",
                  "Filter string (in platform encoding) is " +
                      (m_value.IsNull() ? std::string("NULL") : m_value.GetAsUTF8()));
}

void OAMetadataFilter::Accept(DSIMetadataRestrictionGenerator& in_generator) const
{
    in_generator.Visit(this);
}

void OAMetadataFilter::GetStringFilterValue(varav_wstring& out_value) const
{
    // A null filter leaves out_value as the caller passed it.
    if (!m_value.IsNull())
    {
        out_value = m_value;
    }
}

} // namespace DSI
} // namespace Varav
