// A value-list argument (the table types): the row passes when its value, upper-cased, is one of
// the comma-separated items, each unquoted, trimmed and upper-cased.
#ifndef VARAV_DSI_VLMETADATAFILTER_H
#define VARAV_DSI_VLMETADATAFILTER_H

#include "DSI/StringMetadataFilter.h"

#include <string>
#include <vector>

namespace Varav
{
namespace DSI
{

class VLMetadataFilter : public StringMetadataFilter
{
public:
    VLMetadataFilter(const Support::varav_wstring& in_list, const Support::varav_wstring& in_quote,
                     DSIOutputMetadataColumnTag in_tag, bool in_isWide);

    bool Filter() override;
    using DSIMetadataFilter::Filter;

    void LogFilter(Support::ILogger* in_log) override;

    void Accept(DSIMetadataRestrictionGenerator& in_generator) const override;

    void GetStringFilterValue(Support::varav_wstring& out_value) const { out_value = m_argument; }

    // The accepted values, UTF-8; empty when every row passes.
    const std::vector<std::string>& GetValues() const { return m_values; }

    // The tokens of a list: none for NULL or "%", else the trimmed text cut at every comma.
    static std::vector<std::string>
    TrimBlanksAndParseCommaSeparatedStringForTableType(const Support::varav_wstring& in_list);

private:
    std::vector<std::string> m_values;
    Support::varav_wstring m_argument;
};

} // namespace DSI
} // namespace Varav

#endif
