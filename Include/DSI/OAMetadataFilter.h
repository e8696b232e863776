// An ordinary argument: the row passes when its bytes equal the argument's bytes exactly.
#ifndef VARAV_DSI_OAMETADATAFILTER_H
#define VARAV_DSI_OAMETADATAFILTER_H

#include "DSI/StringMetadataFilter.h"

#include <string>

namespace Varav
{
namespace DSI
{

class OAMetadataFilter : public StringMetadataFilter
{
public:
    OAMetadataFilter(const Support::varav_wstring& in_value, DSIOutputMetadataColumnTag in_tag,
                     bool in_isWide);

    bool Filter() override;
    using DSIMetadataFilter::Filter;

    void LogFilter(Support::ILogger* in_log) override;

    void Accept(DSIMetadataRestrictionGenerator& in_generator) const override;

    // Leaves the output untouched for a NULL argument.
    void GetStringFilterValue(Support::varav_wstring& out_value) const;

private:
    Support::varav_wstring m_value;
    std::string m_encoded;
};

} // namespace DSI
} // namespace Varav

#endif
