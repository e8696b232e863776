/*
 * Answers a catalog listing without asking the server: it has one column, the fixed name VIDOVEV#,
 * and a row that Move hands out once. The static helpers hold rules that the column, schema and
 * server metadata sources share: forward-only movement, the error for a tag a source does not
 * serve, and the synthetic name itself.
 */
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"

#include "DSI/BadColumnException.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

const char* const PO_SYNTH_CATALOG_SCHEMA = "VIDOVEV#";

void POCatalogOnlyMetadataSource::CheckDirection(DSIDirection in_direction)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        throw ErrorException(DIAG_GENERAL_ERROR, 101,
                             varav_wstring("POAvaticaResultSetTraverseDirNotSupported"));
    }
}

void POCatalogOnlyMetadataSource::ThrowBadTag(DSIOutputMetadataColumnTag in_tag)
{
    throw BadColumnException(
        L"InvalidColumnNum",
        std::vector<varav_wstring>(1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tag))), -1,
        -1);
}

// Clears the NULL flag before writing, since io_data may still carry it from an earlier value. The
// result is passed on so that a caller reading in pieces can continue from in_offset.
bool POCatalogOnlyMetadataSource::OutputSyntheticName(SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    io_data->SetNull(false);
    return DSITypeUtilities::OutputWVarCharStringData(varav_wstring(PO_SYNTH_CATALOG_SCHEMA), io_data,
                                                      in_offset, in_maxSize);
}

bool POCatalogOnlyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                              int32_t in_offset, int32_t in_maxSize)
{
    if (TAG_TABLE_CAT != in_tag)
    {
        ThrowBadTag(in_tag);
    }
    return OutputSyntheticName(io_data, in_offset, in_maxSize);
}

bool POCatalogOnlyMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    CheckDirection(in_direction);
    // The flag is cleared as it is read, so the next call returns false and ends the listing.
    const bool row = m_rowPending;
    m_rowPending = false;
    return row;
}

} // namespace Vidovev
} // namespace Varav
