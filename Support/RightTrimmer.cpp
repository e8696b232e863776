/*
 * Strips trailing spaces and tabs from encoded text without changing the input. The factory picks
 * a strategy by encoding: where a blank can be recognised as a fixed code unit, the data is
 * scanned backwards in place; otherwise it is decoded, trimmed and re-encoded. The result is a
 * pointer and a byte length, which refer either to the caller's data or to the trimmer's own
 * buffer, so it must not outlive whichever it points to.
 */
#include "Support/RightTrimmer.h"

#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/varav_wstring.h"

#include <cstring>
#include <memory>

namespace Varav
{
namespace Support
{

namespace
{

// Compares whole code units, read in host order, with the encoding's space and tab.
template <typename CodeUnit, CodeUnit SPACE, CodeUnit TAB> class InplaceRightTrimmer : public RightTrimmer
{
public:
    Result RightTrim(const unsigned char* in_data, unsigned int in_length) override
    {
        if (nullptr == in_data)
        {
            return Result(nullptr, 0);
        }
        const unsigned int width = sizeof(CodeUnit);
        // Counts whole units only, so a partial unit at the end is dropped: 7 bytes of UTF-16 give
        // 3 units and at most 6 bytes of result.
        unsigned int count = in_length / width;
        while (count > 0)
        {
            CodeUnit unit;
            // Copied because the input may not be aligned for CodeUnit.
            memcpy(&unit, in_data + (count - 1) * width, width);
            if ((SPACE != unit) && (TAB != unit))
            {
                break;
            }
            --count;
        }
        return Result(in_data, count * width);
    }
};

typedef InplaceRightTrimmer<uint8_t, 0x20, 0x09> ByteRightTrimmer;
typedef InplaceRightTrimmer<uint16_t, 0x0020, 0x0009> Utf16LERightTrimmer;
// The big-endian constants are byte-swapped because units are read on a little-endian host: the
// bytes 00 20 of a space arrive as 0x2000.
typedef InplaceRightTrimmer<uint16_t, 0x2000, 0x0900> Utf16BERightTrimmer;
typedef InplaceRightTrimmer<uint32_t, 0x20, 0x09> Utf32LERightTrimmer;
typedef InplaceRightTrimmer<uint32_t, 0x20000000, 0x09000000> Utf32BERightTrimmer;

// Decodes, trims and re-encodes into a buffer of its own that only grows.
class CopyingRightTrimmer : public RightTrimmer
{
public:
    explicit CopyingRightTrimmer(EncodingType in_encoding)
        : m_converter(Platform::s_platform->GetWStringConverter()), m_capacity(0), m_encoding(in_encoding)
    {
    }

    // The result points into m_buffer, so the next call on the same object may overwrite or free
    // it.
    Result RightTrim(const unsigned char* in_data, unsigned int in_length) override
    {
        if ((nullptr == in_data) || (0 == in_length))
        {
            return Result(in_data, 0);
        }
        m_converter->ConvertToWString(in_data, static_cast<int>(in_length), m_encoding, m_text);
        m_text.RTrim();
        if (m_capacity < in_length)
        {
            // Allocated before the capacity is updated, so a failed allocation leaves both
            // describing the old buffer.
            m_buffer.reset(new unsigned char[in_length]);
            m_capacity = in_length;
        }
        bool truncated = false;
        const int needed = m_converter->ConvertFromWString(
            m_text, m_buffer.get(), static_cast<int>(in_length), m_encoding, truncated);
        // A negative count becomes 0 and one above in_length is cut to it, so the result stays
        // within the space offered to the converter.
        unsigned int written = (needed < 0) ? 0 : static_cast<unsigned int>(needed);
        if (written > in_length)
        {
            written = in_length;
        }
        return Result(m_buffer.get(), written);
    }

private:
    IWStringConverter* m_converter;

    varav_wstring m_text;

    unsigned int m_capacity;

    std::unique_ptr<unsigned char[]> m_buffer;

    EncodingType m_encoding;
};

// Encodings whose blanks are the single bytes 0x20 and 0x09 and never part of another
// character.
bool IsAsciiCompatible(int in_encoding)
{
    struct Range
    {
        int first;
        int last;
    };
    // Inclusive ranges of EncodingType values. Renumbering that enumeration would silently move
    // encodings to a different trimmer.
    static constexpr Range ASCII_COMPATIBLE[] = {{0, 0},   {5, 16},  {20, 20}, {29, 31}, {33, 36},
                                                 {40, 40}, {54, 61}, {68, 70}, {82, 83}, {85, 89}};
    for (const Range& range : ASCII_COMPATIBLE)
    {
        if ((in_encoding >= range.first) && (in_encoding <= range.last))
        {
            return true;
        }
    }
    return false;
}

const int LAST_ENCODING = 116;

} // namespace

// Values 1 to 4 have fixed-width units of their own. Of the rest, 17 is in no range and gets the
// copying trimmer, while -1 and 117 lie outside the known span and are trimmed as single bytes.
AutoPtr<RightTrimmer> RightTrimmer::CreateRightTrimmer(EncodingType in_encoding)
{
    const int encoding = static_cast<int>(in_encoding);
    switch (encoding)
    {
    case 1:
        return AutoPtr<RightTrimmer>(new Utf16LERightTrimmer());
    case 2:
        return AutoPtr<RightTrimmer>(new Utf16BERightTrimmer());
    case 3:
        return AutoPtr<RightTrimmer>(new Utf32LERightTrimmer());
    case 4:
        return AutoPtr<RightTrimmer>(new Utf32BERightTrimmer());
    default:
        break;
    }
    if (IsAsciiCompatible(encoding) || (encoding < 0) || (encoding > LAST_ENCODING))
    {
        return AutoPtr<RightTrimmer>(new ByteRightTrimmer());
    }
    return AutoPtr<RightTrimmer>(new CopyingRightTrimmer(in_encoding));
}

// A null value is passed on as a null pointer with length 0, which both trimmers answer with a
// null, empty result.
RightTrimmer::Result RightTrimmer::RightTrim(SqlData& in_data)
{
    if (in_data.IsNull())
    {
        return RightTrim(nullptr, 0);
    }
    return RightTrim(static_cast<const unsigned char*>(in_data.GetBuffer()), in_data.GetLength());
}

} // namespace Support
} // namespace Varav
