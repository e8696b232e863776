/*
 * Puts text into a SqlData in one of two ways. A value that owns its buffer is written directly;
 * for the others the text is built in a side value, m_piece, whose buffer is then attached. The
 * attached buffer stays the property of this object, which must therefore outlive the use of the
 * SqlData, and the next Store may overwrite it.
 */
#include "Vidovev/POAvaticaPaddedText.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/POAvaticaCellValue.h"

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Vidovev
{

POAvaticaPaddedText::POAvaticaPaddedText() {}

POAvaticaPaddedText::~POAvaticaPaddedText() {}

Support::ZOVBufferOwnership POAvaticaPaddedText::OwnershipOf(int16_t in_sqlType)
{
    return ((SQL_CHAR == in_sqlType) || (SQL_WCHAR == in_sqlType)) ? Support::ZOV_BUFFER_ATTACHED
                                                                   : Support::ZOV_BUFFER_OWNED;
}

bool POAvaticaPaddedText::Store(Support::SqlData& io_data, const char* in_text, size_t in_length,
                                uint32_t in_columnSize, int32_t in_offset, int32_t in_maxSize)
{
    if (Support::ZOV_BUFFER_OWNED == io_data.GetMetadata()->GetBufferOwnership())
    {
        return POAvaticaCellValue::StoreText(io_data, in_text, in_length, true, in_columnSize, in_offset,
                                             in_maxSize);
    }
    // The piece is made exactly as a value of the column's type would hold it, then lent.
    Support::SqlVarLengthOwnedType& piece = PieceFor(*io_data.GetMetadata());
    // The piece is used again from cell to cell, so a null left by the one before is cleared.
    piece.SetNull(false);
    const bool hasMore =
        POAvaticaCellValue::StoreText(piece, in_text, in_length, true, in_columnSize, in_offset, in_maxSize);
    io_data.SetNull(piece.IsNull());
    // Taken only after StoreText, when the piece's buffer and length are final.
    io_data.AttachBuffer(piece.GetBuffer(), piece.GetLength());
    return hasMore;
}

size_t POAvaticaPaddedText::GetHeldBytes() const
{
    return m_piece.IsNull() ? 0 : m_piece->GetCapacity();
}

Support::SqlVarLengthOwnedType& POAvaticaPaddedText::PieceFor(const Support::SqlTypeMetadata& in_type)
{
    if (m_pieceType.IsNull() || (m_pieceType->GetSqlType() != in_type.GetSqlType()) ||
        (m_pieceType->GetEncoding() != in_type.GetEncoding()))
    {
        // The piece was made with the old metadata, so it is let go before that metadata is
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
