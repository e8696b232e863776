#include "Vidovev/Core/POServerMetadataSource.h"

#include "DSI/Client/IResult.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/IPOClient.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

POServerMetadataSource::POServerMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                               IPOClient& in_client, const VidovevSettings& in_settings,
                                               IResult* in_serverResult,
                                               const std::vector<DSIOutputMetadataColumnTag>& in_tags)
    : DSIMetadataSource(in_restrictions), m_client(in_client), m_settings(in_settings),
      m_serverResult(in_serverResult)
{
    for (DSIOutputMetadataColumnTag tag : in_tags)
    {
        uint16_t column = 0;
        try
        {
            column = m_client.GetColumnsMetadataResultColumnIndex(*m_serverResult, tag);
        }
        catch (const ErrorException&)
        {
            // A column the server leaves out reads as NULL.
            m_unsupported.insert(tag);
        }
        m_tagToColumn[tag] = column;
    }
    VidovevUtils::CreateColumnIndexToSqlTypeMetadata(*m_serverResult, m_scratchTypes);
    VidovevUtils::CreateColumnIndexToSqlDataMap(*m_serverResult, m_scratchTypes, m_scratchValues);
}

POServerMetadataSource::~POServerMetadataSource()
{
    // Values first: each refers to its type. (The vector's own clear() would only forget them.)
    m_scratchValues.DeleteClear();
}

bool POServerMetadataSource::Move(DSIDirection in_direction, int32_t in_offset)
{
    POCatalogOnlyMetadataSource::CheckDirection(in_direction);
    return m_serverResult->Move(DSI_DIR_NEXT, in_offset);
}

bool POServerMetadataSource::RetrieveColumn(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                            int32_t in_offset, int32_t in_maxSize)
{
    if (IsUnsupported(in_tag))
    {
        io_data->SetNull(true);
        return false;
    }
    const uint16_t column = m_tagToColumn.at(in_tag);
    io_data->SetNull(false);
    return VidovevUtils::RetrieveCatalogMetadata(*m_serverResult, column, in_offset, in_maxSize,
                                                 *m_scratchValues[column], *io_data);
}

SqlData& POServerMetadataSource::ReadScratch(DSIOutputMetadataColumnTag in_tag)
{
    const uint16_t column = m_tagToColumn.at(in_tag);
    SqlData& scratch = *m_scratchValues[column];
    scratch.SetNull(false);
    m_serverResult->RetrieveData(column, &scratch, 0, -1);
    return scratch;
}

bool POServerMetadataSource::RetrieveSchema(SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    if (!IsUnsupported(TAG_TABLE_SCHEM))
    {
        SqlData& schema = ReadScratch(TAG_TABLE_SCHEM);
        if (!schema.IsNull() && (0 != schema.GetLength()))
        {
            return RetrieveColumn(TAG_TABLE_SCHEM, io_data, in_offset, in_maxSize);
        }
    }
    return POCatalogOnlyMetadataSource::OutputSyntheticName(io_data, in_offset, in_maxSize);
}

} // namespace Vidovev
} // namespace Varav
