/*
 * Converts between UTF-16 text in memory and bytes in a given encoding, and measures texts in
 * bytes. ENC_UTF16_LE is copied directly; other encodings borrow an ICU converter from a pool kept
 * per encoding, and the scope object AutoPoolConverter returns it even when an exception is
 * thrown. A returned converter is used again for unrelated text, so the code resets it after
 * errors, warnings and cut conversions. The two ASCII functions work without ICU by placing or
 * reading one byte per code unit.
 */
#include "Support/WideStringConverter.h"

#include "Support/EncodingInfo.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/varav_wstring.h"

#include <sql.h>
#include <unicode/unistr.h>

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

// Borrows an idle converter of one encoding for a scope and gives it back on every path, so
// that a converter is never shared by two threads and the pool lock is never held while
// converting.
class AutoPoolConverter
{
public:
    AutoPoolConverter(WideStringConverter::ConverterPool& in_pool, EncodingType in_encoding)
        : m_pool(in_pool), m_converter(nullptr)
    {
        {
            // The inner block ends the lock before a new converter is opened, so other threads do
            // not wait for that.
            CriticalSectionGuard guard(m_pool.m_lock);
            if (!m_pool.m_idle.empty())
            {
                m_converter = m_pool.m_idle.back();
                m_pool.m_idle.pop_back();
            }
        }
        if (nullptr == m_converter)
        {
            m_converter = ICUUtils::OpenConverter(in_encoding);
        }
    }

    ~AutoPoolConverter()
    {
        if (nullptr != m_converter)
        {
            CriticalSectionGuard guard(m_pool.m_lock);
            try
            {
                // Growing the list can throw, and an exception must not leave a destructor. The
                // converter is closed in that case instead of being kept.
                m_pool.m_idle.push_back(m_converter);
            }
            catch (...)
            {
                ucnv_close(m_converter);
            }
        }
    }

    // A copy would return the same converter a second time, and two threads could then borrow it
    // at once.
    AutoPoolConverter(const AutoPoolConverter&) = delete;
    AutoPoolConverter& operator=(const AutoPoolConverter&) = delete;

    UConverter* Get() const { return m_converter; }

private:
    WideStringConverter::ConverterPool& m_pool;
    UConverter* m_converter;
};

bool IsLeadSurrogate(uint16_t in_unit)
{
    // The mask keeps the top six bits, so this matches D800 to DBFF; the trail test below matches
    // DC00 to DFFF.
    return (in_unit & 0xFC00) == 0xD800;
}

bool IsTrailSurrogate(uint16_t in_unit)
{
    return (in_unit & 0xFC00) == 0xDC00;
}

uint16_t ReadUnit16(const void* in_units, unsigned int in_index)
{
    uint16_t unit;
    // Copied bytewise because the units may come from a buffer that is not aligned for uint16_t.
    // The index is widened before it is doubled, so that the offset does not wrap where size_t has
    // 64 bits.
    std::memcpy(&unit, static_cast<const unsigned char*>(in_units) + 2 * static_cast<size_t>(in_index), 2);
    return unit;
}

// Index of the byte that carries an ASCII character inside one code unit.
int CarryingByte(EncodingType in_encoding, int in_unitSize)
{
    return ((ENC_UTF16_BE == in_encoding) || (ENC_UTF32_BE == in_encoding)) ? in_unitSize - 1 : 0;
}

// Writes the longest run of whole code points that fits into the target and zero-fills the
// rest of it. Used only after a conversion did not fit, so the per-unit calls stay at the end.
void WriteWholeCodePoints(UConverter* in_converter, const UChar* in_units, unsigned int in_count,
                          unsigned char* out_buffer, int in_bufferLength)
{
    char* const start = reinterpret_cast<char*>(out_buffer);
    char* const limit = start + in_bufferLength;
    char* target = start;
    const UChar* source = in_units;
    const UChar* const sourceEnd = in_units + in_count;
    // ICU gives its maximum per UTF-16 unit, and a supplementary character has two. With a maximum
    // of 3 bytes the margin is 6, and a target of 100 bytes is filled in bulk up to byte 94.
    const int margin = 2 * ucnv_getMaxCharSize(in_converter);
    UErrorCode status = U_ZERO_ERROR;
    if (in_bufferLength > margin)
    {
        // Running into this limit is expected: the converter keeps the bytes that did not fit, and
        // the loop below accepts the overflow status and writes them first.
        ucnv_fromUnicode(in_converter, &target, limit - margin, &source, sourceEnd, nullptr, false, &status);
    }
    // First the bytes the converter still holds from the bulk call, then one unit per call.
    bool isFirst = true;
    while (U_SUCCESS(status) || (U_BUFFER_OVERFLOW_ERROR == status))
    {
        char* const before = target;
        // On the first pass next equals source, so no new unit is read and only held bytes come
        // out.
        const UChar* next = source;
        if (!isFirst && (source < sourceEnd))
        {
            ++next;
        }
        isFirst = false;
        status = U_ZERO_ERROR;
        // A lead surrogate on its own writes nothing and stays in the converter; the character
        // appears with the next unit.
        ucnv_fromUnicode(in_converter, &target, limit, &source, next, nullptr, false, &status);
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            // Drops the part of the character that was already written. For "a", U+00E9, U+20AC as
            // UTF-8 in 4 bytes, the first two take 3 bytes and the third overflows; target goes
            // back to byte 3, and the last byte is set to zero.
            target = before;
            break;
        }
        if ((source >= sourceEnd) || (target == limit))
        {
            break;
        }
    }
    if (target < limit)
    {
        std::memset(target, 0, static_cast<size_t>(limit - target));
    }
    // The converter may still hold bytes or a surrogate of the text that was cut off. They would
    // otherwise show up in the output of its next borrower.
    ucnv_reset(in_converter);
}

} // namespace

WideStringConverter::WideStringConverter() {}

WideStringConverter::~WideStringConverter()
{
    // Only idle converters are in the lists. One on loan would go back to a pool that no longer
    // exists, so no conversion may be running when this object is destroyed.
    for (int enc = NUM_ENCODING_TYPES - 1; enc >= 0; --enc)
    {
        for (UConverter* converter : m_pools[enc].m_idle)
        {
            ucnv_close(converter);
        }
        m_pools[enc].m_idle.clear();
    }
}

WideStringConverter::ConverterPool& WideStringConverter::GetPool(EncodingType in_encoding)
{
    // Has to come before the encoding is used as an index into m_pools.
    ICUUtils::CheckEncoding(in_encoding);
    return m_pools[in_encoding];
}

// Converters on loan are not counted, and the number can be out of date as soon as the lock is
// released.
size_t WideStringConverter::GetIdleConverterCount(EncodingType in_encoding)
{
    ConverterPool& pool = GetPool(in_encoding);
    CriticalSectionGuard guard(pool.m_lock);
    return pool.m_idle.size();
}

void WideStringConverter::ConvertToWString(const unsigned char* in_bytes, int in_byteLength,
                                           EncodingType in_encoding, varav_wstring& out_text)
{
    // A missing buffer and an empty one are handled apart: the first clears out_text, the second
    // gives it an empty string object.
    if (nullptr == in_bytes)
    {
        out_text.Clear();
        return;
    }
    if (SQL_NTS == in_byteLength)
    {
        // The measured length is in bytes and leaves out the terminator, as the code below
        // expects.
        in_byteLength = GetNulTerminatedStringLength(in_bytes, in_encoding);
    }
    if (in_byteLength <= 0)
    {
        // Lengths below zero other than SQL_NTS mean nothing sensible; read them as no bytes.
        out_text.SetImpl(new icu::UnicodeString());
        return;
    }

    if (ENC_UTF16_LE == in_encoding)
    {
        // The in-memory form of the text: copy it, dropping an odd last byte.
        const int32_t units = in_byteLength / 2;
        // Reserves the room but starts with length 0; releaseBuffer sets the real length after the
        // copy. For 7 input bytes there are 3 units, and 6 bytes are copied.
        icu::UnicodeString* text = new icu::UnicodeString(units, 0, 0);
        char16_t* buffer = text->getBuffer(units);
        if (nullptr == buffer)
        {
            delete text;
            throw std::bad_alloc();
        }
        std::memcpy(buffer, in_bytes, 2 * static_cast<size_t>(units));
        text->releaseBuffer(units);
        out_text.SetImpl(text);
        return;
    }

    AutoPoolConverter converter(GetPool(in_encoding), in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString* text = new icu::UnicodeString(reinterpret_cast<const char*>(in_bytes), in_byteLength,
                                                      converter.Get(), status);
    // Stricter than a failure test: an ICU warning is refused too. The text has not been handed to
    // out_text yet, so it is deleted here, and the converter is reset because unwinding puts it
    // back into the pool.
    if (U_ZERO_ERROR != status)
    {
        delete text;
        ucnv_reset(converter.Get());
        ICUUtils::ThrowError("ICUConvErr");
    }
    out_text.SetImpl(text);
}

int WideStringConverter::GetLengthAsEncoding(const varav_wstring& in_text, EncodingType in_encoding)
{
    return GetLengthAsEncoding(in_text.GetConstBuffer(), in_text.GetLength(), in_encoding);
}

// Returns the size in bytes without a terminator. Callers that pass raw units give in_count in
// units, not bytes.
int WideStringConverter::GetLengthAsEncoding(const void* in_units, unsigned int in_count,
                                             EncodingType in_encoding)
{
    if (nullptr == in_units)
    {
        return 0;
    }
    if (ENC_UTF16_LE == in_encoding)
    {
        return static_cast<int>(2 * in_count);
    }
    AutoPoolConverter converter(GetPool(in_encoding), in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    // With no target ICU only counts. It then reports an overflow, or for an empty text a warning,
    // so a status other than U_ZERO_ERROR is the normal outcome and just calls for a reset.
    int32_t length = ucnv_fromUChars(converter.Get(), nullptr, 0, static_cast<const UChar*>(in_units),
                                     static_cast<int32_t>(in_count), &status);
    if (U_ZERO_ERROR != status)
    {
        ucnv_reset(converter.Get());
    }
    return length;
}

int WideStringConverter::ConvertFromWString(const varav_wstring& in_text, unsigned char* out_buffer,
                                            int in_bufferLength, EncodingType in_encoding,
                                            bool& out_truncated)
{
    return ConvertFromWString(in_text.GetConstBuffer(), in_text.GetLength(), out_buffer, in_bufferLength,
                              in_encoding, out_truncated);
}

// When the text is cut, the return value depends on the encoding: for ENC_UTF16_LE it is the
// number of bytes copied, for the others the full length the text would need. A caller must look
// at out_truncated before it takes the result as the number of bytes in the buffer.
int WideStringConverter::ConvertFromWString(const void* in_units, unsigned int in_count,
                                            unsigned char* out_buffer, int in_bufferLength,
                                            EncodingType in_encoding, bool& out_truncated)
{
    if (nullptr == in_units)
    {
        out_truncated = false;
        return 0;
    }
    if (in_bufferLength < 0)
    {
        // Taken as unsigned this would let the copy run past the buffer.
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }

    if (ENC_UTF16_LE == in_encoding)
    {
        unsigned int units = in_count;
        // Compares in units by halving the buffer size, since doubling in_count could overflow. A
        // buffer of 5 bytes takes 2 of 4 units.
        if (static_cast<size_t>(in_bufferLength) / 2 < units)
        {
            units = static_cast<unsigned int>(in_bufferLength / 2);
        }
        out_truncated = (units < in_count);
        // A cut must not leave the first half of a surrogate pair behind.
        if (out_truncated && (0 < units) && IsLeadSurrogate(ReadUnit16(in_units, units - 1)) &&
            IsTrailSurrogate(ReadUnit16(in_units, units)))
        {
            // If units 1 and 2 of that example form a pair, only unit 0 is copied and 2 is
            // returned. A lead surrogate without its trail is no pair and stays.
            --units;
        }
        if (0 < units)
        {
            std::memcpy(out_buffer, in_units, 2 * static_cast<size_t>(units));
        }
        return static_cast<int>(2 * units);
    }

    AutoPoolConverter converter(GetPool(in_encoding), in_encoding);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        ucnv_fromUChars(converter.Get(), reinterpret_cast<char*>(out_buffer), in_bufferLength,
                        static_cast<const UChar*>(in_units), static_cast<int32_t>(in_count), &status);
    switch (status)
    {
    case U_ZERO_ERROR:
        out_truncated = false;
        break;
    case U_BUFFER_OVERFLOW_ERROR:
        // The text is converted again from its start, so nothing of the first attempt may remain
        // in the converter.
        ucnv_reset(converter.Get());
        out_truncated = true;
        // ICU filled the target to the last byte, possibly with the first bytes of a
        // character (half a surrogate pair, a lead byte); redo the end one code point at a
        // time so that the target holds whole characters only.
        WriteWholeCodePoints(converter.Get(), static_cast<const UChar*>(in_units), in_count, out_buffer,
                             in_bufferLength);
        break;
    // The text fits exactly and only ICU's own terminator found no room, as with "abc" in 3 bytes.
    // Nothing is lost, so this does not count as truncated.
    case U_STRING_NOT_TERMINATED_WARNING:
        ucnv_reset(converter.Get());
        out_truncated = false;
        break;
    default:
        // The reset has to come before the throw, since unwinding returns the converter to the
        // pool.
        ucnv_reset(converter.Get());
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }
    return length;
}

int WideStringConverter::GetNulTerminatedStringLength(const void* in_buffer, EncodingType in_encoding)
{
    return MeasureNulTerminated(in_buffer, in_encoding);
}

// The search has no upper limit, so the buffer must contain a terminator.
int WideStringConverter::MeasureNulTerminated(const void* in_buffer, EncodingType in_encoding)
{
    ICUUtils::CheckEncoding(in_encoding);
    const unsigned char* bytes = static_cast<const unsigned char*>(in_buffer);
    const int unitSize = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    if (1 == unitSize)
    {
        return static_cast<int>(std::strlen(reinterpret_cast<const char*>(bytes)));
    }
    // The terminator is one code unit whose bytes are all zero, in either byte order; byte-wise
    // reading also copes with buffers that are not aligned to the unit size.
    size_t length = 0;
    // Moves by whole units, so zero bytes of two neighbouring units are not mistaken for the end.
    // In UTF-16 LE, 41 00 00 01 00 00 has two zeros in the middle, but the result is 4.
    for (;;)
    {
        bool allZero = true;
        for (int i = 0; i < unitSize; ++i)
        {
            if (0 != bytes[length + i])
            {
                allZero = false;
                break;
            }
        }
        if (allZero)
        {
            return static_cast<int>(length);
        }
        length += unitSize;
    }
}

bool WideStringConverter::ConvertFromASCIIString(const char* in_ascii, int in_count, void* out_buffer,
                                                 int in_bufferLength, EncodingType in_encoding,
                                                 bool in_addTerminator)
{
    // A negative count writes nothing, not even a terminator, and still reports success.
    if (in_count < 0)
    {
        return true;
    }
    const int unitSize = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    // Worked out in 64 bits so that a large count cannot overflow. Three characters in UTF-16 with
    // a terminator need 3 * 2 + 2 = 8 bytes; with a smaller buffer nothing is written at all.
    const int64_t needed = static_cast<int64_t>(in_count) * unitSize + (in_addTerminator ? unitSize : 0);
    if (in_bufferLength < needed)
    {
        return false;
    }
    unsigned char* target = static_cast<unsigned char*>(out_buffer);
    // Supplies the zero bytes of each unit and the terminator, so the loop has to set just one
    // byte per character.
    std::memset(target, 0, static_cast<size_t>(needed));
    const int carrier = CarryingByte(in_encoding, unitSize);
    for (int i = 0; i < in_count; ++i)
    {
        target[static_cast<size_t>(i) * unitSize + carrier] = static_cast<unsigned char>(in_ascii[i]);
    }
    return true;
}

bool WideStringConverter::ConvertToASCIIString(const void* in_units, int in_byteLength,
                                               EncodingType in_encoding, char* out_ascii, int in_asciiLength)
{
    // Here out_ascii is left as it was, without a terminator, although the result is true.
    if (in_byteLength < 0)
    {
        return true;
    }
    const int unitSize = EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    const int count = in_byteLength / unitSize;
    // Equal is already too small, because the closing zero needs a place: 4 units take 5 bytes.
    if (count >= in_asciiLength)
    {
        return false;
    }
    const unsigned char* units = static_cast<const unsigned char*>(in_units);
    const int carrier = CarryingByte(in_encoding, unitSize);
    bool result = true;
    for (int i = 0; i < count; ++i)
    {
        const unsigned char* unit = units + static_cast<size_t>(i) * unitSize;
        out_ascii[i] = static_cast<char>(unit[carrier]);
        for (int b = 0; b < unitSize; ++b)
        {
            // Another byte that is not zero means the character is not ASCII. U+0141 in UTF-16 LE
            // is 41 01: it is written as "A" and makes the result false, but the loop goes on, so
            // the output is still complete and terminated. Encodings with one-byte units have no
            // other byte, so this test never fails for them.
            if ((b != carrier) && (0 != unit[b]))
            {
                result = false;
            }
        }
    }
    out_ascii[count] = '\0';
    return result;
}

} // namespace Support
} // namespace Varav
