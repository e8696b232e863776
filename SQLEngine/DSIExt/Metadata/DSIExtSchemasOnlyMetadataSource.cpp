/*
 * Lists the distinct schemas by walking the helper's tables and reporting each schema name the
 * first time it appears. m_reported remembers the names for the life of the object, and m_current
 * holds the row that GetMetadata reads. A schema for which the helper lists no table does not show
 * up.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtSchemasOnlyMetadataSource.h"

#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtSchemasOnlyMetadataSource::DSIExtSchemasOnlyMetadataSource(
    const DSIMetadataRestrictions& in_restrictions, AutoPtr<DSIExtMetadataHelper> in_helper)
    : DSIMetadataSource(in_restrictions), m_helper(std::move(in_helper))
{
    if (m_helper.IsNull())
    {
        SETHROW_INVALID_ARG();
    }
    m_catalogRestriction = DSIExtMetadataWriter::Restriction(m_restrictions, TAG_TABLE_CAT);
}

bool DSIExtSchemasOnlyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                                  int32_t in_offset, int32_t in_maxSize)
{
    switch (static_cast<int>(in_tag))
    {
    case TAG_TABLE_SCHEM:
        return DSIExtMetadataWriter::Text(m_current.m_schema, io_data, in_offset, in_maxSize);
    case 82:
    case 83:
    case 90:
    case 92:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

bool DSIExtSchemasOnlyMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    while (m_helper->GetNextTable(m_current))
    {
        // A null catalog never matches a catalog restriction.
        const bool inCatalog =
            m_catalogRestriction.IsNull() ||
            (!m_current.m_catalog.IsNull() && m_catalogRestriction.IsEqual(m_current.m_catalog, false));
        // The catalog is tested first so that a table outside it cannot mark its schema as
        // reported. Tables in schemas A, A and B give two rows, because the second insert of A
        // fails.
        if (inCatalog && m_reported.insert(m_current.m_schema).second)
        {
            return true;
        }
    }
    return false;
}

} // namespace SQLEngine
} // namespace Varav
