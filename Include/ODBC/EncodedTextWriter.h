// Writes text into an application's output buffer in a given encoding (the application's
// narrow encoding, or the driver manager's 2- or 4-byte wide encoding): whole characters only,
// NUL-terminated, never past the buffer, with the length of the whole text reported so that the
// application can retry with a buffer that fits.
#ifndef VARAV_ODBC_ENCODEDTEXTWRITER_H
#define VARAV_ODBC_ENCODEDTEXTWRITER_H

#include "Support/EncodingType.h"
#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class EncodedTextWriter
{
public:
    // Writes in_text into out_buffer, whose size in_bufferLength counts bytes when
    // in_isLengthInBytes, else code units of the encoding (a byte size is rounded down to whole
    // units). The text is cut on a character boundary so that it and a NUL terminator fit.
    // out_fullLength receives the length of the whole text, terminator excluded, in the same
    // unit. A null buffer writes nothing and only measures. Returns true when the text was cut
    // (or did not fit at all: a buffer without room for the terminator holds no text, not even
    // the empty one). A negative in_bufferLength throws ErrorException HY090 before
    // anything is written. A null text is written as the empty text.
    static bool Write(const Support::varav_wstring& in_text, Support::EncodingType in_encoding, void* out_buffer,
                      SQLLEN in_bufferLength, bool in_isLengthInBytes, SQLLEN& out_fullLength);

    // The length of the text in the encoding, in bytes or in code units.
    static SQLLEN GetLength(const Support::varav_wstring& in_text, Support::EncodingType in_encoding,
                            bool in_isLengthInBytes);

    // A length for a 16-bit length output: values above 32767 become 32767 and set
    // io_isTruncated (such a text cannot fit in any 16-bit buffer), never a wrapped value.
    static SQLSMALLINT ToSmallLength(SQLLEN in_length, bool& io_isTruncated);
};

} // namespace ODBC
} // namespace Varav

#endif
