/*
 * Serves the rows of a table listing. The base class walks the objects and applies the
 * restrictions, Move asks it for the next one, and GetMetadata reads the catalog, schema and name
 * from the base's current object. A Move that answered true has to come before GetMetadata.
 */
#include "SQLEngine/DSIExt/Metadata/DSIExtTablesMetadataSource.h"

#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <utility>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtTablesMetadataSource::DSIExtTablesMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                       AutoPtr<DSIExtMetadataHelper> in_helper,
                                                       DSIExtSqlDataEngine* in_dataEngine)
    : DSIExtPartiallyFilteredMetadataSource(in_restrictions, std::move(in_helper), TAG_TABLE_NAME)
{
    // The engine is only tested for null and not kept; the rows come from the helper, which was
    // handed to the base class.
    if (nullptr == in_dataEngine)
    {
        SETHROW_INVALID_ARG();
    }
}

bool DSIExtTablesMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                             int32_t in_offset, int32_t in_maxSize)
{
    // The tag is switched on as an int so that plain numbers can stand as cases beside the named
    // tags.
    switch (static_cast<int>(in_tag))
    {
    case TAG_TABLE_CAT:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_catalog, io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_schema, io_data, in_offset, in_maxSize);
    case TAG_TABLE_NAME:
        return DSIExtMetadataWriter::Text(GetCurrentObject().m_name, io_data, in_offset, in_maxSize);
    case TAG_TABLE_TYPE:
        // Each row reports the same type, whatever the current object is.
        return DSIExtMetadataWriter::Text(varav_wstring(L"TABLE"), io_data, in_offset, in_maxSize);
    case TAG_REMARKS:
    case 75:
    case 76:
    case 98:
    case 100:
        return DSIExtMetadataWriter::Null(io_data);
    default:
        DSIExtMetadataWriter::ThrowBadTag(in_tag);
    }
}

bool DSIExtTablesMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    DSIExtMetadataWriter::CheckDirection(in_direction);
    return GetNextProcedureOrTable();
}

} // namespace SQLEngine
} // namespace Varav
