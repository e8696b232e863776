/*
 * Converts text to a given encoding and copies it, with its terminator, into a buffer of limited
 * size. A text that is too long is cut between characters, never inside one, and the caller still
 * learns the full length. Lengths go in and out either in bytes or in code units, as the caller's
 * flag says.
 */
#include "ODBC/EncodedTextWriter.h"

#include "ODBC/ODBCComponent.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

namespace
{

// The longest prefix of whole characters whose encoded form takes at most in_room bytes.
std::string LongestFittingPrefix(const varav_wstring& in_text, EncodingType in_encoding, int64_t in_room)
{
    // Invariant: a prefix of low characters fits, one of high + 1 does not.
    int low = 0;
    // Counted in code points, not code units; MoveIndex32 turns the count into an index, so a
    // surrogate pair is never split.
    int high = in_text.GetLengthInCodePoints();
    while (low < high)
    {
        // Rounded up, since with low 0 and high 1 rounding down would give 0 and loop forever.
        // Five one-byte characters and room for 3: middle 3 fits, 4 does not, so high drops to 3
        // and the search ends.
        const int middle = low + (high - low + 1) / 2;
        const std::string bytes = in_text.Substr(0, in_text.MoveIndex32(0, middle)).GetAsAnsiString(in_encoding);
        if (static_cast<int64_t>(bytes.size()) <= in_room)
        {
            low = middle;
        }
        else
        {
            high = middle - 1;
        }
    }
    return in_text.Substr(0, in_text.MoveIndex32(0, low)).GetAsAnsiString(in_encoding);
}

} // namespace

bool EncodedTextWriter::Write(const varav_wstring& in_text, EncodingType in_encoding, void* out_buffer,
                              SQLLEN in_bufferLength, bool in_isLengthInBytes, SQLLEN& out_fullLength)
{
    if (in_bufferLength < 0)
    {
        throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID, varav_wstring(L"InvalidStrOrBuffLen"),
                             -1, -1);
    }
    const int64_t unitSize = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    const std::string whole = in_text.IsNull() ? std::string() : in_text.GetAsAnsiString(in_encoding);
    const int64_t wholeBytes = static_cast<int64_t>(whole.size());
    // Set before any return, so a null buffer serves to ask for the length. It leaves out the
    // terminator and is not reduced by a cut.
    out_fullLength = static_cast<SQLLEN>(in_isLengthInBytes ? wholeBytes : wholeBytes / unitSize);
    if (nullptr == out_buffer)
    {
        return false;
    }

    // An odd byte count is rounded down to whole units: 7 bytes with 2-byte units give 6, of which
    // 4 are left for text.
    const int64_t capacity = in_isLengthInBytes ? (static_cast<int64_t>(in_bufferLength) / unitSize) * unitSize
                                                : static_cast<int64_t>(in_bufferLength) * unitSize;
    if (capacity < unitSize)
    {
        // No room even for the terminator: nothing is written, and the text did not fit, an empty
        // one too (a text goes out with its terminator).
        return true;
    }
    unsigned char* const target = static_cast<unsigned char*>(out_buffer);
    const int64_t room = capacity - unitSize;
    if (wholeBytes <= room)
    {
        std::memcpy(target, whole.data(), static_cast<size_t>(wholeBytes));
        std::memset(target + wholeBytes, 0, static_cast<size_t>(unitSize));
        return false;
    }
    // May fill less than the room: two 4-byte characters with 6 bytes of room yield just one.
    const std::string prefix = LongestFittingPrefix(in_text, in_encoding, room);
    std::memcpy(target, prefix.data(), prefix.size());
    std::memset(target + prefix.size(), 0, static_cast<size_t>(unitSize));
    return true;
}

SQLLEN EncodedTextWriter::GetLength(const varav_wstring& in_text, EncodingType in_encoding, bool in_isLengthInBytes)
{
    if (in_text.IsNull())
    {
        return 0;
    }
    // Counts without the terminator, as Write does: "abc" in UTF-16 is 6 bytes or 3 units.
    const SQLLEN bytes = static_cast<SQLLEN>(in_text.GetAsAnsiString(in_encoding).size());
    return in_isLengthInBytes ? bytes : bytes / EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
}

SQLSMALLINT EncodedTextWriter::ToSmallLength(SQLLEN in_length, bool& io_isTruncated)
{
    // The flag is raised here but never cleared, so a cut noted earlier survives. A length of
    // 40000 becomes 32767.
    if (in_length > 32767)
    {
        io_isTruncated = true;
        return 32767;
    }
    return static_cast<SQLSMALLINT>(in_length);
}

} // namespace ODBC
} // namespace Varav
