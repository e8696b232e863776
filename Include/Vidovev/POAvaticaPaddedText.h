// The piece of a CHAR cell's value that the application reads now, padded to its column's
// size, held by the result set for that read only. A server's short text in a wide CHAR column
// becomes thousands of blanks: the values of a row's columns point at this piece rather than
// each keeping its own padded copy, so that what a row holds stays bounded by its answer.
#ifndef VARAV_VIDOVEV_POAVATICAPADDEDTEXT_H
#define VARAV_VIDOVEV_POAVATICAPADDEDTEXT_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
} // namespace Support

namespace Vidovev
{

class POAvaticaPaddedText
{
public:
    POAvaticaPaddedText();
    ~POAvaticaPaddedText();

    // How a result column of the type holds its values: a CHAR column's values point at the
    // piece its result set pads, any other column's values own their bytes.
    static Support::ZOVBufferOwnership OwnershipOf(int16_t in_sqlType);

    // Stores the piece of a CHAR cell's value from in_offset, at most in_maxSize bytes (-1: the
    // rest), as POAvaticaCellValue::StoreText stores a fixed column's text: the same bytes and
    // the same answer whether more follows. A value that points at bytes someone else holds
    // (what a result's CHAR column makes) points at the piece held here, valid until the next
    // piece is stored; any other value gets its own copy.
    bool Store(Support::SqlData& io_data, const char* in_text, size_t in_length, uint32_t in_columnSize,
               int32_t in_offset, int32_t in_maxSize);

    // The bytes held for the pieces: at most one piece's, whatever the number of cells read.
    size_t GetHeldBytes() const;

    POAvaticaPaddedText(const POAvaticaPaddedText&) = delete;
    POAvaticaPaddedText& operator=(const POAvaticaPaddedText&) = delete;

private:
    // The piece's holder, of the value's type (narrow or wide) but owning its bytes.
    Support::SqlVarLengthOwnedType& PieceFor(const Support::SqlTypeMetadata& in_type);

    Support::AutoPtr<Support::SqlTypeMetadata> m_pieceType;
    Support::AutoPtr<Support::SqlVarLengthOwnedType> m_piece;
};

} // namespace Vidovev
} // namespace Varav

#endif
