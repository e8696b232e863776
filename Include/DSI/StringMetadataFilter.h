// The base of the text filters: a character value buffer, wide or narrow, and its encoding.
#ifndef VARAV_DSI_STRINGMETADATAFILTER_H
#define VARAV_DSI_STRINGMETADATAFILTER_H

#include "DSI/DSIMetadataFilter.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{

class StringMetadataFilter : public DSIMetadataFilter
{
public:
    StringMetadataFilter(DSIOutputMetadataColumnTag in_tag, bool in_isWide);

    ~StringMetadataFilter() override;

    Support::SqlData* GetSqlData() override;

protected:
    // The row's value as text; null for a NULL value.
    Support::varav_wstring GetRowText();

    // Runs the trace-level lines that every LogFilter writes; the text goes in as an argument.
    static void LogFilterText(Support::ILogger* in_log, const char* in_className, const std::string& in_text);

    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<Support::SqlData> m_data;
    Support::EncodingType m_encoding;
};

} // namespace DSI
} // namespace Varav

#endif
