/*
 * Moves text between varav_wstring and the narrow and wide character buffers of ODBC calls, and
 * computes the lengths such calls need. Text coming in goes through the IWStringConverter given to
 * the constructor, while text going out to wide buffers uses an ICU converter that the object
 * owns. That converter keeps state between calls, so the methods that convert with it take m_lock
 * and then call FlushConverter first. Lengths may be in bytes or in code units, and the sizes
 * worked out in the constructor translate between the two.
 */
#include "Support/ODBCStringConverter.h"

#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/SupportError.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/varav_wstring.h"

#include <sql.h>

#include <cstring>
#include <limits>

namespace Varav
{
namespace Support
{

namespace
{

// An output length that is not a byte or unit count: SQL_NTS would size the output by whatever
// the application's uninitialised buffer happens to hold.
[[noreturn]] void ThrowInvalidLength()
{
    throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, SUPPORT_COMPONENT_ID,
                         varav_wstring("InvalidStrOrBuffLen"), -1, -1);
}

// Only the upper end is cut off, so callers pass non-negative values. A count of 1,500,000,000
// two-byte units makes 3,000,000,000 bytes and comes back as 2,147,483,647 instead of wrapping to
// a negative length.
int ClampToInt(int64_t in_value)
{
    return (in_value > std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(in_value);
}

} // namespace

ODBCStringConverter::ODBCStringConverter(IWStringConverter& in_stringConverter)
    : m_stringConverter(in_stringConverter), m_encoding(varav_wstring::s_driverManagerEncoding),
      m_codeUnitSize(0), m_unitsPerCodePoint(0), m_bytesPerCodePoint(0), m_converter(nullptr),
      m_needsReset(false)
{
    ICUUtils::CheckEncoding(m_encoding);
    m_codeUnitSize = static_cast<uint8_t>(EncodingInfo::GetNumBytesInCodeUnit(m_encoding));
    m_unitsPerCodePoint = static_cast<uint8_t>(EncodingInfo::GetMaxCodeUnitsInCodePoint(m_encoding));
    // Largest size of one code point, so both factors must be set before this line. UTF-16 has
    // two-byte units and up to two of them, giving 4; UTF-32 has a single four-byte unit, also
    // giving 4.
    m_bytesPerCodePoint = static_cast<uint8_t>(m_codeUnitSize * m_unitsPerCodePoint);
    m_converter = ICUUtils::OpenConverter(m_encoding);
}

ODBCStringConverter::~ODBCStringConverter()
{
    if (nullptr != m_converter)
    {
        ucnv_close(m_converter);
    }
}

// Drops what an earlier conversion left in m_converter, such as half a surrogate pair or output
// that did not fit. Callers hold m_lock, because the flag and the converter state change together.
void ODBCStringConverter::FlushConverter()
{
    if (m_needsReset)
    {
        ucnv_reset(m_converter);
        m_needsReset = false;
    }
}

int ODBCStringConverter::GetSQLWCHARStringLength(const unsigned char* in_text)
{
    return m_stringConverter.GetNulTerminatedStringLength(in_text, m_encoding);
}

// The length flag is ignored because a SQLCHAR is one byte, so both meanings give the same number.
// A null pointer clears out_text, while a zero-length text assigns an empty string.
void ODBCStringConverter::ConvertSQLCHARCharsToWString(const unsigned char* in_text, int in_length,
                                                       bool /* in_isLengthInBytes */, varav_wstring& out_text)
{
    if (nullptr == in_text)
    {
        out_text.Clear();
        return;
    }
    if (SQL_NTS == in_length)
    {
        in_length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(in_text)));
    }
    else if (in_length < 0)
    {
        ThrowInvalidLength();
    }
    if (0 == in_length)
    {
        out_text = varav_wstring("");
        return;
    }
    m_stringConverter.ConvertToWString(in_text, in_length, varav_wstring::s_appCharEncoding, out_text);
}

void ODBCStringConverter::ConvertSQLWCHARCharsToWString(const unsigned char* in_text, int in_length,
                                                        bool in_isLengthInBytes, varav_wstring& out_text)
{
    if (nullptr == in_text)
    {
        out_text.Clear();
        return;
    }
    int byteLength;
    if (SQL_NTS == in_length)
    {
        byteLength = GetSQLWCHARStringLength(in_text);
    }
    else if (in_length < 0)
    {
        ThrowInvalidLength();
    }
    else
    {
        // The conversion below takes bytes. With UTF-16 a length of 5 units becomes 10 bytes,
        // while a length already in bytes passes unchanged. The product is formed in 64 bits so
        // that it cannot overflow before the clamp.
        byteLength =
            in_isLengthInBytes ? in_length : ClampToInt(static_cast<int64_t>(in_length) * m_codeUnitSize);
    }
    if (0 == byteLength)
    {
        out_text = varav_wstring("");
        return;
    }
    m_stringConverter.ConvertToWString(in_text, byteLength, m_encoding, out_text);
}

// Gives an upper bound without looking at the characters, by counting each input byte as one code
// point of the largest size. Ten bytes plus terminator under UTF-16 give 11 * 4 = 44 bytes, or 11
// * 2 = 22 units.
int ODBCStringConverter::GetSQLCHARToSQLWCHARMaxBufferLength(const unsigned char* in_text, int in_length,
                                                             bool in_isResultInBytes, bool in_countTerminator)
{
    if (nullptr == in_text)
    {
        ICUUtils::ThrowError("InvalidNullParam");
    }
    int64_t length = in_length;
    if (SQL_NTS == in_length)
    {
        length = static_cast<int64_t>(std::strlen(reinterpret_cast<const char*>(in_text)));
    }
    else if (in_length < 0)
    {
        ThrowInvalidLength();
    }
    if (in_countTerminator)
    {
        ++length;
    }
    return ClampToInt(length * (in_isResultInBytes ? m_bytesPerCodePoint : m_unitsPerCodePoint));
}

int ODBCStringConverter::GetLengthAsSQLWCHARString(const varav_wstring& in_text, bool in_isLengthInBytes)
{
    const UChar* units = in_text.GetConstBuffer();
    if (nullptr == units)
    {
        return 0;
    }
    CriticalSectionGuard guard(m_lock);
    FlushConverter();
    UErrorCode status = U_ZERO_ERROR;
    // With no target and zero capacity ICU only counts the bytes. Overflow is therefore the normal
    // outcome for non-empty text and the not-terminated warning the one for empty text, so neither
    // is treated as an error.
    const int32_t byteLength = ucnv_fromUChars(m_converter, nullptr, 0, units, in_text.GetLength(), &status);
    if ((U_ZERO_ERROR != status) && (U_BUFFER_OVERFLOW_ERROR != status) &&
        (U_STRING_NOT_TERMINATED_WARNING != status))
    {
        m_needsReset = true;
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }
    m_needsReset = (U_ZERO_ERROR != status);
    if (0 != (byteLength % m_codeUnitSize))
    {
        ICUUtils::ThrowError("StrByteAlignErr");
    }
    return in_isLengthInBytes ? byteLength : byteLength / m_codeUnitSize;
}

// Writes as many whole code points as fit, adds one zero unit and returns the length without it. A
// buffer too small for even that unit is left untouched and reported as truncated. Most of the
// text is converted in one call; near the end of the buffer it goes unit by unit, to find where
// the last whole code point stops.
int ODBCStringConverter::ConvertWStringToSQLWCHARString(const varav_wstring& in_text,
                                                        unsigned char* out_buffer, int in_bufferLength,
                                                        bool in_isLengthInBytes, bool& out_isTruncated)
{
    if (SQL_NTS == in_bufferLength)
    {
        ThrowInvalidLength();
    }
    if (in_bufferLength < 0)
    {
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }
    if (0 == in_bufferLength)
    {
        out_isTruncated = true;
        return 0;
    }

    const int64_t unitSize = m_codeUnitSize;
    const int64_t codePointSize = m_bytesPerCodePoint;
    const int64_t textLength = in_text.GetLength();
    int64_t capacity = in_isLengthInBytes ? in_bufferLength : in_bufferLength * unitSize;
    // No more than this can be needed, terminator included, so a huge buffer length does not carry
    // the pointer sums below far past the text. Three units under UTF-16 need at most (3 + 1) * 4
    // = 16 bytes.
    if (capacity >= (textLength + 1) * codePointSize)
    {
        capacity = (textLength + 1) * codePointSize;
    }
    if (capacity < unitSize)
    {
        out_isTruncated = true;
        return 0;
    }

    const UChar* source = in_text.GetConstBuffer();
    if (nullptr == source)
    {
        std::memset(out_buffer, 0, static_cast<size_t>(unitSize));
        out_isTruncated = false;
        return 0;
    }
    const UChar* const sourceEnd = source + textLength;

    CriticalSectionGuard guard(m_lock);
    FlushConverter();

    char* const start = reinterpret_cast<char*>(out_buffer);
    char* target = start;
    bool careful = true;
    // With UTF-16 and 100 bytes of capacity, the bulk call stops at byte 94 and the careful part
    // at 98. The 4 bytes between them take the one code point that the bulk call may have left
    // pending.
    if (capacity > unitSize + codePointSize)
    {
        // Bulk of the text in one call, stopping far enough from the end that the last code
        // points can be placed one by one.
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_converter, &target, start + (capacity - codePointSize - unitSize), &source,
                         sourceEnd, nullptr, false, &status);
        if (U_ZERO_ERROR == status)
        {
            out_isTruncated = false;
            careful = false;
        }
        else if (U_BUFFER_OVERFLOW_ERROR != status)
        {
            m_needsReset = true;
            ICUUtils::ThrowError("ICUConvErrNotRecog");
        }
    }

    if (careful)
    {
        char* const limit = start + (capacity - unitSize);
        // Bytes the converter still holds from the bulk call.
        UErrorCode status = U_ZERO_ERROR;
        // Passing source as both start and end supplies no new input, so only pending bytes come
        // out.
        ucnv_fromUnicode(m_converter, &target, limit, &source, source, nullptr, false, &status);
        if (U_ZERO_ERROR != status)
        {
            m_needsReset = true;
            ICUUtils::ThrowError("ICUConvErr");
        }
        for (;;)
        {
            char* const before = target;
            // One UTF-16 unit per round. A leading surrogate writes nothing and waits in the
            // converter until its partner arrives in the next round, so before still marks the
            // start of the whole code point.
            const UChar* const next = (source < sourceEnd) ? source + 1 : source;
            status = U_ZERO_ERROR;
            ucnv_fromUnicode(m_converter, &target, limit, &source, next, nullptr, false, &status);
            if (U_BUFFER_OVERFLOW_ERROR == status)
            {
                // This code point does not fit whole: drop what was written of it.
                std::memset(before, 0, static_cast<size_t>(limit - before));
                target = before;
                out_isTruncated = true;
                break;
            }
            if (U_ZERO_ERROR != status)
            {
                m_needsReset = true;
                ICUUtils::ThrowError("ICUConvErrNotRecog");
            }
            if (source >= sourceEnd)
            {
                out_isTruncated = false;
                break;
            }
            // Tested after the end of the text, so that text filling the buffer exactly does not
            // count as truncated.
            if (target == limit)
            {
                out_isTruncated = true;
                break;
            }
        }
    }

    const int64_t written = target - start;
    // The limits above kept one unit free, so the terminator fits even when target has reached the
    // last of them.
    std::memset(target, 0, static_cast<size_t>(unitSize));
    // A lone leading surrogate at the end of the text stays in the converter; resetting
    // before the next use keeps it out of the next text, as it does after a truncation.
    m_needsReset = true;
    return static_cast<int>(in_isLengthInBytes ? written : written / unitSize);
}

} // namespace Support
} // namespace Varav
