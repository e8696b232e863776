/*
 * Lists the distinct catalogs found among the tables that the helper returns. Move pulls tables
 * into m_current until one has a catalog not yet in m_reported, and GetMetadata reads the row from
 * there.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtCatalogsOnlyMetadataSource.h"

#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtCatalogsOnlyMetadataSource::DSIExtCatalogsOnlyMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, AutoPtr<DSIExtMetadataHelper> in_helper)
    : DSIMetadataSource(in_restrictions), m_helper(std::move(in_helper))
{
    // Tests the member because in_helper has been moved from.
    if (m_helper.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
}

bool DSIExtCatalogsOnlyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                   int32_t in_offset, int32_t in_maxSize)
{
    switch (in_tag)
    {
    case TAG_TABLE_CAT:
        return DSIExtMetadataWriter::Text(m_current.m_catalog, io_data, in_offset, in_maxSize);
    case TAG_REMARKS:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

bool DSIExtCatalogsOnlyMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    while (m_helper->GetNextTable(m_current))
    {
        // insert reports whether the catalog was new, so tables in catalogs a, a, b give two rows,
        // and the order of first appearance is kept.
        if (m_reported.insert(m_current.m_catalog).second)
        {
            return true;
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
