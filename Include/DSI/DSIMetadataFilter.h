// One catalog-function argument turned into a test on one output column of the catalog result:
// the result fetches the row's value into the filter's own buffer and asks Filter().
#ifndef VARAV_DSI_DSIMETADATAFILTER_H
#define VARAV_DSI_DSIMETADATAFILTER_H

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace Support
{
class ILogger;
class SqlData;
} // namespace Support

namespace DSI
{

class DSIMetadataRestrictionGenerator;

class DSIMetadataFilter
{
public:
    explicit DSIMetadataFilter(DSIOutputMetadataColumnTag in_tag) : m_tag(in_tag) {}

    virtual ~DSIMetadataFilter() {}

    // Whether the row whose value the buffer now holds passes.
    virtual bool Filter() = 0;

    // The buffer the row's value is fetched into; owned by the filter.
    virtual Support::SqlData* GetSqlData() = 0;

    virtual void LogFilter(Support::ILogger* in_log) = 0;

    // Calls the generator's Visit for the filter's own class.
    virtual void Accept(DSIMetadataRestrictionGenerator& in_generator) const = 0;

    DSIOutputMetadataColumnTag GetTag() const { return m_tag; }

    // Judges a value held as text: writes it into the buffer, then Filter().
    bool Filter(const Support::varav_wstring& in_value);

private:
    DSIOutputMetadataColumnTag m_tag;
};

} // namespace DSI
} // namespace Varav

#endif
