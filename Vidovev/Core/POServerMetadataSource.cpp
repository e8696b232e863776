/*
 * Serves metadata rows straight from a result the server has already produced. The constructor
 * maps each requested tag to a server column and prepares one reusable scratch value per column.
 * Move then advances the result, and the Retrieve methods read the current row. ReadScratch
 * fetches a value for the driver's own use, while RetrieveColumn writes to the application's value
 * and keeps text within its described length.
 */
#include "Vidovev/Core/POServerMetadataSource.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/IPOClient.h"

#include <algorithm>
#include <cstdint>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

namespace
{

// The length of the text's bytes without a character that the end cuts in two: a UTF-8
// sequence missing its last bytes, a UTF-16 high surrogate without its low one.
uint32_t WholeCharacterLength(const uint8_t* in_bytes, uint32_t in_length, EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case ENC_UTF8:
    {
        // Steps back over continuation bytes to the last lead byte and compares the bytes it needs
        // with those present. For 41 E2 82, the lead E2 needs three bytes but only two are there,
        // so the length becomes 1.
        uint32_t start = in_length;
        while ((start > 0) && (0x80 == (in_bytes[start - 1] & 0xC0)))
        {
            --start;
        }
        // Nothing but continuation bytes: there is no lead to judge by, so the length stays.
        if (0 == start)
        {
            return in_length;
        }
        const uint8_t lead = in_bytes[start - 1];
        const uint32_t needed = (lead >= 0xF0) ? 4 : (lead >= 0xE0) ? 3 : (lead >= 0xC0) ? 2 : 1;
        return (in_length - (start - 1) < needed) ? start - 1 : in_length;
    }
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
    {
        if (in_length < 2)
        {
            return 0;
        }
        // Finds the last complete two-byte unit, ignoring an odd byte at the end: with 5 bytes it
        // starts at 2, and the result is 4, or 2 if that unit is a high surrogate.
        const uint32_t last = in_length - (in_length % 2) - 2;
        const uint8_t high = (ENC_UTF16_LE == in_encoding) ? in_bytes[last + 1] : in_bytes[last];
        return ((high & 0xFC) == 0xD8) ? last : in_length - (in_length % 2);
    }
    default:
        return in_length;
    }
}

} // namespace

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
        // An unsupported tag is stored too, with column 0, which may be a real column. Callers
        // must therefore ask IsUnsupported before using the index.
        m_tagToColumn[tag] = column;
    }
    // Types come first because the scratch values are built on them; the destructor undoes this in
    // reverse.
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

// The result is 0 for an unmapped or unsupported tag and for a column that is not text.
uint32_t POServerMetadataSource::GetMaxTextLength(DSIOutputMetadataColumnTag in_tag)
{
    const std::map<DSIOutputMetadataColumnTag, uint16_t>::const_iterator found = m_tagToColumn.find(in_tag);
    if ((m_tagToColumn.end() == found) || IsUnsupported(in_tag))
    {
        return 0;
    }
    IColumn* column = m_serverResult->GetSelectColumns()->GetColumn(found->second);
    return column->GetMetadata()->IsAnyCharacterType() ? column->GetColumnSize() : 0;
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
    const SqlTypeMetadata& target = *io_data->GetMetadata();
    const uint32_t described = target.GetLengthOrIntervalPrecision();
    // Values that are not text, or that have no described length, have no limit to apply and go
    // straight through.
    if (!target.IsAnyCharacterType() || (0 == described))
    {
        return VidovevUtils::RetrieveCatalogMetadata(*m_serverResult, column, in_offset, in_maxSize,
                                                     *m_scratchValues[column], *io_data);
    }
    // A server text longer than the column's description is cut to it: the result never serves
    // more than it says a value can hold.
    const int64_t unit = EncodingInfo::GetNumBytesInCodeUnit(target.GetEncoding());
    // The bytes left under the described length, counted from the offset: 10 characters of
    // two-byte units at offset 16 leave 4. The 64-bit type keeps the product from overflowing.
    const int64_t room = static_cast<int64_t>(described) * unit - in_offset;
    if (room <= 0)
    {
        io_data->SetLength(0);
        return false;
    }
    // An in_maxSize of -1 means the caller sets no limit, so the described length is the one that
    // applies.
    const bool isCut = (-1 == in_maxSize) || (room <= in_maxSize);
    const int32_t maximum = isCut ? static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX)) : in_maxSize;
    const bool hasMore = VidovevUtils::RetrieveCatalogMetadata(*m_serverResult, column, in_offset, maximum,
                                                               *m_scratchValues[column], *io_data);
    // The text needs trimming only if this limit, and not the caller's, stopped the read and more
    // was left. With a limit of 5 bytes, "abcd" followed by C3 A9 arrives as four letters and C3,
    // and is trimmed to 4.
    if (!isCut || !hasMore || io_data->IsNull())
    {
        return hasMore;
    }
    // Cut inside the value: the last character goes whole or not at all.
    io_data->SetLength(WholeCharacterLength(static_cast<const uint8_t*>(io_data->GetBuffer()),
                                            io_data->GetLength(), target.GetEncoding()));
    // The rest of the server's text is dropped on purpose, so the caller is told that nothing
    // follows.
    return false;
}

// The reference is to the column's shared scratch value, which the next read of the same column
// overwrites. Call it only for supported tags.
SqlData& POServerMetadataSource::ReadScratch(DSIOutputMetadataColumnTag in_tag)
{
    const uint16_t column = m_tagToColumn.at(in_tag);
    SqlData& scratch = *m_scratchValues[column];
    scratch.SetNull(false);
    m_serverResult->RetrieveData(column, &scratch, 0, -1);
    return scratch;
}

// Reads the name into the scratch value first, just to see whether it is NULL or empty, and then
// fetches it again with the caller's offset and limit. The test is repeated for each piece, so all
// pieces come from the same source.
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
