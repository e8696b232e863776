// A pattern-value argument: the row passes when it matches the LIKE pattern under the default
// collation.
#ifndef VARAV_DSI_PVMETADATAFILTER_H
#define VARAV_DSI_PVMETADATAFILTER_H

#include "DSI/ILikeMatcher.h"
#include "DSI/StringMetadataFilter.h"

namespace Varav
{
namespace DSI
{

class PVMetadataFilter : public StringMetadataFilter
{
public:
    PVMetadataFilter(const Support::varav_wstring& in_pattern, const Support::varav_wstring& in_escape,
                     DSIOutputMetadataColumnTag in_tag, bool in_isWide);

    bool Filter() override;
    using DSIMetadataFilter::Filter;

    void LogFilter(Support::ILogger* in_log) override;

    void Accept(DSIMetadataRestrictionGenerator& in_generator) const override;

    // Whether the pattern holds "_", "%" or the escape; false for a NULL pattern.
    bool HasSearchPattern() const;

    // Leaves the output untouched for a NULL pattern.
    void GetStringFilterValue(Support::varav_wstring& out_value) const;

private:
    Support::varav_wstring m_pattern;
    Support::varav_wstring m_escape;
    Support::AutoPtr<ILikeMatcher> m_matcher;
    bool m_isNull;
};

} // namespace DSI
} // namespace Varav

#endif
