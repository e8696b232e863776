// How the text functions (LEFT, SUBSTRING, INSERT, LENGTH, ...) read one character argument and
// write a character result. Positions and lengths count characters (Unicode code points: a
// surrogate pair of UTF-16 or a 4-byte UTF-8 sequence is one), so that narrow and wide data of the
// same text give the same results and no character is ever cut. An argument is read in place
// whenever its bytes tell the positions cheaply: by bytes (a single-byte encoding, or only ASCII
// characters in an ASCII-compatible one), by the characters of well-formed UTF-8, or by the code
// units of UTF-16 (pairs walked only in a value that holds one); otherwise it is decoded once.
// Results read in place are written as byte windows straight from the argument's bytes.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTEXTFNARGUMENT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTEXTFNARGUMENT_H

#include "Support/EncodingType.h"
#include "Support/varav_wstring.h"

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
} // namespace Support

namespace SQLEngine
{

class ETDataRequest;

class ETTextFnArgument
{
public:
    enum Mode
    {
        // One byte a unit.
        TEXT_BYTES,
        // Well-formed UTF-8: one to four bytes a character.
        TEXT_UTF8,
        // UTF-16 little endian: one code unit a character, two for a surrogate pair.
        TEXT_UTF16,
        // Decoded into GetText().
        TEXT_DECODED
    };

    // A run of bytes of a result made of pieces.
    struct Piece
    {
        const uint8_t* m_bytes;
        uint32_t m_length;
    };

    ETTextFnArgument() : m_bytes(nullptr), m_length(0), m_characters(0), m_mode(TEXT_BYTES) {}

    // Reads the (non-NULL) value. in_isNarrow: the narrow instance, which reads a single-byte
    // encoding by its bytes; in_isRawAllowed: whether the value's bytes may be copied into the
    // result unchanged (its encoding is the result's); when not, the value is decoded.
    void Read(Support::SqlData& in_data, bool in_isNarrow, bool in_isRawAllowed);

    // Reads the (non-NULL) value for a result written to the request: its bytes may be copied
    // when its encoding is the result's.
    void ReadFor(Support::SqlData& in_data, bool in_isNarrow, const ETDataRequest& in_request);

    Mode GetMode() const { return m_mode; }
    bool IsDecoded() const { return TEXT_DECODED == m_mode; }

    const uint8_t* GetBytes() const { return m_bytes; }
    uint32_t GetByteLength() const { return m_length; }

    // The length in characters.
    uint32_t GetCharacters() const { return m_characters; }

    // The byte offset at which the character starts; in_character is at most GetCharacters().
    // Not for TEXT_DECODED.
    uint32_t GetByteOffset(uint32_t in_character) const;

    // The code-unit index of GetText() at which the character starts; in_character is at most
    // GetCharacters(). TEXT_DECODED only.
    int GetTextIndex(uint32_t in_character) const;

    // The decoded value (TEXT_DECODED only).
    const Support::varav_wstring& GetText() const { return m_text; }

    // The value decoded, in any mode.
    Support::varav_wstring Decode() const;

    // The characters left once trailing blanks are removed: spaces only (in_withTabs false), or
    // spaces and tabs.
    uint32_t GetTrimmedCharacters(bool in_withTabs) const;

    // The code point of the first character (0 when the value is empty).
    int32_t GetFirstCodePoint() const;

    // Writes the characters [in_start, in_start + in_count) of the value (both within the value)
    // as the request's window: raw bytes, or the decoded text's part through the text path.
    bool WriteCharacters(ETDataRequest& io_request, uint32_t in_start, uint32_t in_count) const;

    // Cuts the window [io_start, io_start + io_count) to a value of in_characters characters: the
    // start into [0, in_characters], the count into what follows it (a negative count gives 0).
    static void ClampWindow(uint32_t in_characters, int64_t& io_start, int64_t& io_count);

    // As WriteCharacters, for any start and count: the window [in_start, in_start + in_count) is
    // cut to the value, a negative count giving an empty string.
    bool WriteClampedCharacters(ETDataRequest& io_request, int64_t in_start, int64_t in_count) const;

    // Writes the window [offset, offset + maximum) of the pieces joined, straight into the
    // request's value; a window cut by the maximum ends on a whole code unit of the result's
    // encoding (unless the maximum is smaller than one). True when bytes remain.
    static bool WritePieces(ETDataRequest& io_request, const Piece* in_pieces, size_t in_count);

    // Writes the text through the request's text path (converted into the result's encoding).
    static bool WriteText(ETDataRequest& io_request, const Support::varav_wstring& in_text);

    // Writes the value upper- or lower-cased (full Unicode case mapping of ICU's default
    // locale). ASCII data whose bytes can be copied are mapped byte by byte in the window when
    // in_isAsciiMappingPlain (IsAsciiCaseMappingPlain, asked once by the caller: the question
    // takes a lock).
    static bool WriteCaseMapped(ETDataRequest& io_request, Support::SqlData& in_data, bool in_isUpper,
                                bool in_isAsciiMappingPlain);

    // Writes the (non-NULL) value without its leading (in_isLeading) or trailing blanks. The
    // narrow instance (in_isNarrow) removes tab, line feed, vertical tab, form feed, carriage
    // return and space, by bytes in a single-byte encoding or UTF-8 and by characters in another
    // multi-byte encoding; the wide instance removes tab and space only.
    static bool WriteTrimmed(ETDataRequest& io_request, Support::SqlData& in_data, bool in_isNarrow,
                             bool in_isLeading);

    // Whether ASCII letters map to ASCII letters in ICU's default locale (not so in Turkish and
    // Azeri, where i and I map to dotted and dotless forms).
    static bool IsAsciiCaseMappingPlain();

    // Whether every byte is below 0x80.
    static bool IsAscii(const uint8_t* in_bytes, uint32_t in_length);

    // The encoding of the value's type.
    static Support::EncodingType EncodingOf(const Support::SqlData& in_data);

    // The encoding of the request's result value.
    static Support::EncodingType ResultEncoding(const ETDataRequest& in_request);

private:
    // The byte offset in_count characters after the one at in_offset (a character's start), at
    // most the length. Not for TEXT_DECODED.
    uint32_t Advance(uint32_t in_offset, uint32_t in_count) const;

    const uint8_t* m_bytes;
    uint32_t m_length;
    uint32_t m_characters;
    Mode m_mode;
    // Whether the UTF-16 (TEXT_UTF16, TEXT_DECODED) holds a surrogate pair: only then does a
    // character's position need a walk.
    bool m_hasPairs = false;
    Support::EncodingType m_encoding = Support::ENC_UNSPECIFIED;
    Support::varav_wstring m_text;
};

} // namespace SQLEngine
} // namespace Varav

#endif
