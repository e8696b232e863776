// The text cells of a result set as the application reads them, whole or in parts. A value
// read in parts costs what its parts take: the blanks that pad a CHAR value are counted at its
// first part and kept for the next ones. The piece of a CHAR cell read now is held here, padded
// to its column's size, for that read only: a server's short text in a wide CHAR column becomes
// thousands of blanks, and the values of a row's columns point at this piece rather than each
// keeping its own padded copy, so that what a row holds stays bounded by its answer.
#ifndef VARAV_VIDOVEV_POAVATICACELLTEXT_H
#define VARAV_VIDOVEV_POAVATICACELLTEXT_H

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

class POAvaticaCellText
{
public:
    POAvaticaCellText();
    ~POAvaticaCellText();

    // How a result column of the type holds its values: a CHAR column's values point at the
    // piece its result set pads, any other column's values own their bytes.
    static Support::ZOVBufferOwnership OwnershipOf(int16_t in_sqlType);

    // Stores the piece of a text cell's value from in_offset, at most in_maxSize bytes (-1: the
    // rest), as POAvaticaCellValue::StoreText stores it: the same bytes and the same answer
    // whether more follows. A value that points at bytes someone else holds (what a result's
    // CHAR column makes) points at the piece held here, valid until the next piece is stored;
    // any other value gets its own copy. The text stays where it is while its value is read.
    bool Store(Support::SqlData& io_data, const char* in_text, size_t in_length, bool in_isFixed,
               uint32_t in_columnSize, int32_t in_offset, int32_t in_maxSize);

    // The bytes held for the pieces: at most one piece's, whatever the number of cells read.
    size_t GetHeldBytes() const;

    // The bytes of text the reads went over, to count the padding or to store the pieces: the
    // length of what was read, however many parts it took.
    uint64_t GetTextBytesRead() const { return m_textBytesRead; }

    POAvaticaCellText(const POAvaticaCellText&) = delete;
    POAvaticaCellText& operator=(const POAvaticaCellText&) = delete;

private:
    // The piece's holder, of the value's type (narrow or wide) but owning its bytes.
    Support::SqlVarLengthOwnedType& PieceFor(const Support::SqlTypeMetadata& in_type);

    // The blanks of a fixed column's value: counted at its first part, kept for the next parts
    // of the same text.
    uint32_t PaddingOf(const char* in_text, size_t in_length, uint32_t in_columnSize, int32_t in_offset);

    Support::AutoPtr<Support::SqlTypeMetadata> m_pieceType;
    Support::AutoPtr<Support::SqlVarLengthOwnedType> m_piece;
    // The text whose blanks were counted last, and their number.
    const char* m_paddedText = nullptr;
    size_t m_paddedLength = 0;
    uint32_t m_paddedColumnSize = 0;
    uint32_t m_padding = 0;
    uint64_t m_textBytesRead = 0;
};

} // namespace Vidovev
} // namespace Varav

#endif
