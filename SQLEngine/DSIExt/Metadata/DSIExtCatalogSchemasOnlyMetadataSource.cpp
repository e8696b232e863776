/*
 * Lists the distinct catalog and schema pairs found among the tables that the helper returns. Move
 * pulls tables into m_current until it meets a new pair, and GetMetadata then reads its two
 * columns from there.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtCatalogSchemasOnlyMetadataSource.h"

#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtCatalogSchemasOnlyMetadataSource::DSIExtCatalogSchemasOnlyMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, AutoPtr<DSIExtMetadataHelper> in_helper)
    : DSIMetadataSource(in_restrictions), m_helper(std::move(in_helper))
{
    // Tests the member because in_helper has been moved from.
    if (m_helper.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
}

bool DSIExtCatalogSchemasOnlyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                         int32_t in_offset, int32_t in_maxSize)
{
    switch (in_tag)
    {
    case TAG_TABLE_CAT:
        return DSIExtMetadataWriter::Text(m_current.m_catalog, io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return DSIExtMetadataWriter::Text(m_current.m_schema, io_data, in_offset, in_maxSize);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

bool DSIExtCatalogSchemasOnlyMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    while (m_helper->GetNextTable(m_current))
    {
        // Schemas are remembered per catalog, so tables in (a, x), (a, y), (a, x) and (b, x) give
        // three rows: the second (a, x) is skipped.
        if (m_reported[m_current.m_catalog].insert(m_current.m_schema).second)
        {
            return true;
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
