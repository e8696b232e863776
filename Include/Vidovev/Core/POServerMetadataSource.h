// The base of the catalog sources that read a server answer: it owns the answer, knows the
// server column of each output tag (tags without one answer NULL) and keeps one scratch value per
// server column, so that reading rows creates no values.
#ifndef VARAV_VIDOVEV_CORE_POSERVERMETADATASOURCE_H
#define VARAV_VIDOVEV_CORE_POSERVERMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "Support/AutoVector.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Varav
{
namespace DSI
{
class IResult;
}
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace Vidovev
{

class IPOClient;
struct VidovevSettings;

class POServerMetadataSource : public DSI::DSIMetadataSource
{
public:
    // Takes the server answer over and maps the tags to its columns.
    POServerMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions, IPOClient& in_client,
                           const VidovevSettings& in_settings, DSI::IResult* in_serverResult,
                           const std::vector<DSI::DSIOutputMetadataColumnTag>& in_tags);

    ~POServerMetadataSource() override;

    // The server answer stays until the source goes.
    void CloseCursor() override {}

    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    // A text tag's server column as the server describes it: the longest text it sends there.
    uint32_t GetMaxTextLength(DSI::DSIOutputMetadataColumnTag in_tag) override;

protected:
    bool IsUnsupported(DSI::DSIOutputMetadataColumnTag in_tag) const
    {
        return m_unsupported.count(in_tag) > 0;
    }

    // The server column of the tag into the output, across integer widths; text no longer than
    // the output's description, cut on a character boundary.
    bool RetrieveColumn(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                        int32_t in_maxSize);

    // The server's schema, or the synthetic name when it is NULL or empty.
    bool RetrieveSchema(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize);

    // The scratch value of the tag's server column, filled for the current row.
    Support::SqlData& ReadScratch(DSI::DSIOutputMetadataColumnTag in_tag);

    IPOClient& m_client;
    const VidovevSettings& m_settings;
    std::unique_ptr<DSI::IResult> m_serverResult;
    std::map<DSI::DSIOutputMetadataColumnTag, uint16_t> m_tagToColumn;
    std::set<DSI::DSIOutputMetadataColumnTag> m_unsupported;
    Support::AutoVector<Support::SqlTypeMetadata> m_scratchTypes;
    Support::AutoVector<Support::SqlData> m_scratchValues;
};

} // namespace Vidovev
} // namespace Varav

#endif
