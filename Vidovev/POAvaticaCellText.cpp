/*
 * Stores a text value, or one part of a long one, in a column's data, blank-padded when the column
 * is fixed-length. Data that owns its buffer is written directly; other data is lent the buffer of
 * a piece kept here and reused, so the next lent value overwrites what an earlier one pointed to.
 */
#include "Vidovev/POAvaticaCellText.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/POAvaticaCellValue.h"

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Vidovev
{

POAvaticaCellText::POAvaticaCellText() {}

POAvaticaCellText::~POAvaticaCellText() {}

Support::ZOVBufferOwnership POAvaticaCellText::OwnershipOf(int16_t in_sqlType)
{
    return ((SQL_CHAR == in_sqlType) || (SQL_WCHAR == in_sqlType)) ? Support::ZOV_BUFFER_ATTACHED
                                                                   : Support::ZOV_BUFFER_OWNED;
}

bool POAvaticaCellText::Store(Support::SqlData& io_data, const char* in_text, size_t in_length,
                              bool in_isFixed, uint32_t in_columnSize, int32_t in_offset, int32_t in_maxSize)
{
    const uint32_t padding = in_isFixed ? PaddingOf(in_text, in_length, in_columnSize, in_offset) : 0;
    if (Support::ZOV_BUFFER_OWNED == io_data.GetMetadata()->GetBufferOwnership())
    {
        return POAvaticaCellValue::StorePaddedText(io_data, in_text, in_length, padding, in_offset,
                                                   in_maxSize, m_textBytesRead);
    }
    // The piece is made exactly as a value of the column's type would hold it, then lent.
    Support::SqlVarLengthOwnedType& piece = PieceFor(*io_data.GetMetadata());
    // The piece still carries the state of its last use, and the converting path of
    // StorePaddedText does not clear the null flag itself.
    piece.SetNull(false);
    const bool hasMore = POAvaticaCellValue::StorePaddedText(piece, in_text, in_length, padding, in_offset,
                                                             in_maxSize, m_textBytesRead);
    io_data.SetNull(piece.IsNull());
    io_data.AttachBuffer(piece.GetBuffer(), piece.GetLength());
    return hasMore;
}

// Counting scans the whole text, so the parts after the first reuse the count: "abc" in a column
// of 10 gives 7 at offset 0 and again at offset 4. Offset 0 recounts even for an equal pointer and
// length, since the same address may by then hold other text.
uint32_t POAvaticaCellText::PaddingOf(const char* in_text, size_t in_length, uint32_t in_columnSize,
                                      int32_t in_offset)
{
    // Every read of a value starts at its beginning: a part further on belongs to the value
    // last counted when it is the same text of the same column.
    const bool isCounted = (0 != in_offset) && (in_text == m_paddedText) &&
                           (in_length == m_paddedLength) && (in_columnSize == m_paddedColumnSize);
    if (!isCounted)
    {
        m_padding = POAvaticaCellValue::CountPadding(in_text, in_length, in_columnSize, m_textBytesRead);
        m_paddedText = in_text;
        m_paddedLength = in_length;
        m_paddedColumnSize = in_columnSize;
    }
    return m_padding;
}

size_t POAvaticaCellText::GetHeldBytes() const
{
    // Capacity, not the length of the last value: a long value keeps counting after shorter ones
    // follow it.
    return m_piece.IsNull() ? 0 : m_piece->GetCapacity();
}

Support::SqlVarLengthOwnedType& POAvaticaCellText::PieceFor(const Support::SqlTypeMetadata& in_type)
{
    if (m_pieceType.IsNull() || (m_pieceType->GetSqlType() != in_type.GetSqlType()) ||
        (m_pieceType->GetEncoding() != in_type.GetEncoding()))
    {
        // The piece is built on a pointer to m_pieceType, so it is dropped before that type is
        // replaced.
        m_piece = nullptr;
        m_pieceType = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            in_type.GetSqlType(), false, Support::ZOV_BUFFER_OWNED);
        m_pieceType->SetEncoding(in_type.GetEncoding());
        m_piece = new Support::SqlVarLengthOwnedType(m_pieceType.Get());
    }
    return *m_piece;
}

} // namespace Vidovev
} // namespace Varav
