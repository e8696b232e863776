// A server's cell value as a column's type holds it, shared by the protobuf and JSON result sets:
// an integer the column's type cannot hold is refused for that cell, never cut to its low bits,
// and text keeps every byte the server sent.
#ifndef VARAV_VIDOVEV_POAVATICACELLVALUE_H
#define VARAV_VIDOVEV_POAVATICACELLVALUE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class SqlData;
} // namespace Support

namespace Vidovev
{

class POAvaticaCellValue
{
public:
    // A CHAR column wider than any real one is not padded: its size comes from the server, and
    // gigabytes of blanks would follow a short value.
    static constexpr uint32_t MAX_PADDED_CHAR_SIZE = 65535;

    // Stores an integer into a TINYINT, SMALLINT, INTEGER or BIGINT value, signed or unsigned as
    // the value's type says; a value the type cannot hold raises "POCellValueOutOfRange" (22003)
    // naming the column (counted from 0 here, from 1 in the message).
    static void StoreInteger(Support::SqlData& io_data, int64_t in_value, uint16_t in_column);
    static void StoreUnsignedInteger(Support::SqlData& io_data, uint64_t in_value, uint16_t in_column);
    // A double holds an integer only when it is finite and has no fraction.
    static void StoreIntegralDouble(Support::SqlData& io_data, double in_value, uint16_t in_column);
    // Decimal text (a sign, digits, a fraction, an exponent), read exactly: an integer however
    // it is written, any other number refused as above; false, storing nothing, for text that
    // is no number.
    static bool StoreIntegerText(Support::SqlData& io_data, const std::string& in_text, uint16_t in_column);

    // Decimal text (a sign, digits, a fraction, an exponent) into a DECIMAL value, exactly: a
    // number the driver's exact type cannot hold (more digits than its register, or an exponent
    // beyond what its text can show) raises "POCellValueOutOfRange" as above, never another
    // number; text that is no number raises the register's own error ("ZOVNumericStringError"),
    // which quotes the text as RESTAction::PrintableAnswer shows it.
    static void StoreDecimalText(Support::SqlData& io_data, const std::string& in_text, uint16_t in_column);

    // A double into a DECIMAL value: its shortest digits that read back as the same double,
    // rounded (half away from zero) to in_scale digits after the point, and given exactly that
    // many, when the column declares its precision and scale (in_precision 0 when it does not).
    // NaN, the infinities and a value with more digits before the point than the declared ones
    // leave raise "POCellValueOutOfRange" as above.
    static void StoreDecimalDouble(Support::SqlData& io_data, double in_value, uint16_t in_column,
                                   int16_t in_precision, int16_t in_scale);

    // Raises "POCellValueOutOfRange" (22003): the server sent the value (a number's text) for a
    // column whose type, that of the value, cannot hold it.
    [[noreturn]] static void RaiseOutOfRange(const Support::SqlData& in_data, const std::string& in_value,
                                             uint16_t in_column);

    // Raises "POWrongStmtResultError" (HY000): the server sent a value of a kind that a column of
    // the SQL type cannot hold (a number in a text column, text in a binary or an integer
    // column, ...), which read anyway would be another value or none. Its parameters are the SQL
    // type and in_kind, the cell's kind code (a JSON value's type number, a protobuf cell's
    // representation), as decimal text.
    [[noreturn]] static void RaiseWrongKind(int16_t in_sqlType, int32_t in_kind);

    // The doubles a server writes as text, JSON having no number for them: exactly "NaN",
    // "Infinity" and "-Infinity".
    static bool ReadSpecialDouble(const char* in_text, size_t in_length, double& out_value);

    // Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
    // U+10FFFF): the check protobuf's own decoding makes of its strings.
    static bool IsWellFormedText(const char* in_text, size_t in_length);

    // The piece of a binary cell's bytes from in_offset, at most in_maxSize of them (-1: the
    // rest); true when more follows. SQLGetData reads a value in parts by asking for the bytes
    // after those it has already handed out, so each part must start where the last ended.
    static bool StoreBytes(Support::SqlData& io_data, const void* in_bytes, size_t in_length,
                           int32_t in_offset, int32_t in_maxSize);

    // Character data for a narrow or wide column from the server's UTF-8 text, every byte of
    // it, NULs included; a fixed-length column's value is padded with blanks to its size in
    // UTF-16 code units, the unit the server counts (as many as characters in the basic plane;
    // one beyond it takes two), so that a value the server padded itself reads unchanged.
    static bool StoreText(Support::SqlData& io_data, const char* in_text, size_t in_length, bool in_isFixed,
                          uint32_t in_columnSize, int32_t in_offset, int32_t in_maxSize);

    // The blanks that pad a fixed-length column's value to its size as StoreText pads it (none
    // for a value that fills it, or for a column too wide to pad). Adds to io_work the bytes of
    // text it went over to count them.
    static uint32_t CountPadding(const char* in_text, size_t in_length, uint32_t in_columnSize,
                                 uint64_t& io_work);

    // StoreText's piece of the well-formed UTF-8 text followed by in_padding blanks, from
    // in_offset, at most in_maxSize bytes (-1: the rest); true when more follows. Its cost is
    // the piece's, not the value's, when the value's encoding is UTF-8 (the server's, a narrow
    // value's bytes, and the wide encoding this driver gives its columns): a wide piece is cut
    // on characters in the bytes themselves, as the conversion through UTF-16 would cut it; a
    // wide value of another encoding is converted whole for each piece. Adds to io_work the
    // bytes of text it went over.
    static bool StorePaddedText(Support::SqlData& io_data, const char* in_text, size_t in_length,
                                uint32_t in_padding, int32_t in_offset, int32_t in_maxSize,
                                uint64_t& io_work);
};

} // namespace Vidovev
} // namespace Varav

#endif
