// A small-integer argument (a data type, a scope): equality, or for the scope column a minimum
// that NULL rows pass.
#ifndef VARAV_DSI_SMALLINTMETADATAFILTER_H
#define VARAV_DSI_SMALLINTMETADATAFILTER_H

#include "DSI/DSIMetadataFilter.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{

class SmallIntMetadataFilter : public DSIMetadataFilter
{
public:
    SmallIntMetadataFilter(DSIOutputMetadataColumnTag in_tag, int16_t in_value);

    ~SmallIntMetadataFilter() override;

    bool Filter() override;
    using DSIMetadataFilter::Filter;

    Support::SqlData* GetSqlData() override;

    void LogFilter(Support::ILogger* in_log) override;

    void Accept(DSIMetadataRestrictionGenerator& in_generator) const override;

    int16_t GetInt16FilterValue() const { return m_value; }

private:
    int16_t m_value;
    Support::AutoPtr<Support::SqlTypeMetadata> m_metadata;
    Support::AutoPtr<Support::SqlData> m_data;
};

} // namespace DSI
} // namespace Varav

#endif
