// An identifier argument: the row passes when its value equals the identifier, letter case
// ignored; a quoted identifier loses its quotes, an unquoted one its trailing blanks.
#ifndef VARAV_DSI_IDMETADATAFILTER_H
#define VARAV_DSI_IDMETADATAFILTER_H

#include "DSI/StringMetadataFilter.h"

namespace Varav
{
namespace DSI
{

class IDMetadataFilter : public StringMetadataFilter
{
public:
    IDMetadataFilter(const Support::varav_wstring& in_identifier, const Support::varav_wstring& in_quote,
                     DSIOutputMetadataColumnTag in_tag, bool in_isWide);

    bool Filter() override;
    using DSIMetadataFilter::Filter;

    void LogFilter(Support::ILogger* in_log) override;

    void Accept(DSIMetadataRestrictionGenerator& in_generator) const override;

    // The identifier in its filter form; null for a NULL argument.
    void GetStringFilterValue(Support::varav_wstring& out_value) const { out_value = m_identifier; }

private:
    Support::varav_wstring m_identifier;
};

} // namespace DSI
} // namespace Varav

#endif
