#include "Support/TypedDataWrapper/CharToCharIdentEncCvtFunctor.h"

#include "Support/EncodingInfo.h"
#include "Support/ICUUtils.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include "SqlToCFunctorUtilities.h"

#include <unicode/ucnv.h>

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

bool IsKnownEncoding(EncodingType in_encoding)
{
    return (0 <= in_encoding) && (in_encoding < NUM_ENCODING_TYPES);
}

bool HasMultiByteCharacters(EncodingType in_encoding)
{
    if (!IsKnownEncoding(in_encoding) || (ENC_UTF8 == in_encoding) ||
        (1 != EncodingInfo::GetNumBytesInCodeUnit(in_encoding)))
    {
        return false;
    }
    UConverter* converter = ICUUtils::OpenConverter(in_encoding);
    const bool isMultiByte = 1 < ucnv_getMaxCharSize(converter);
    ucnv_close(converter);
    return isMultiByte;
}

// in_cut moved back over at most three continuation bytes to the lead byte of the character
// it falls in; bytes that are not UTF-8 keep the cut where it was.
int32_t BackOffUtf8(const unsigned char* in_source, int32_t in_length, int32_t in_cut)
{
    if (in_cut >= in_length)
    {
        return in_cut;
    }
    for (int32_t lead = in_cut; (0 <= lead) && (in_cut - lead <= 3); --lead)
    {
        if (0x80 != (in_source[lead] & 0xC0))
        {
            return (0xC0 == (in_source[lead] & 0xC0)) ? lead : in_cut;
        }
    }
    return in_cut;
}

// The last character boundary at or before in_cut, found by reading the characters from the
// start with ICU (over the whole text, so that the character the cut falls in is read whole).
int32_t BackOffThroughIcu(const unsigned char* in_source, int32_t in_length, int32_t in_cut,
                          EncodingType in_encoding)
{
    UConverter* converter = ICUUtils::OpenConverter(in_encoding);
    const char* const start = reinterpret_cast<const char*>(in_source);
    const char* const cut = start + in_cut;
    const char* const end = start + in_length;
    const char* position = start;
    const char* boundary = start;
    while (position < cut)
    {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_getNextUChar(converter, &position, end, &status);
        if ((U_INDEX_OUTOFBOUNDS_ERROR == status) || (position > cut) || (position == boundary))
        {
            break;
        }
        boundary = position;
    }
    ucnv_close(converter);
    return static_cast<int32_t>(boundary - start);
}

} // namespace

template <uint8_t in_codeUnitSize>
CharToCharIdentEncCvtFunctor<in_codeUnitSize>::CharToCharIdentEncCvtFunctor(
    const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata)
    : m_targetLength(in_cMetadata.IsFixedLength() ? in_cMetadata.GetFixedCapacity()
                                                  : static_cast<int32_t>(in_cMetadata.GetOctetLength())),
      m_encoding(in_sqlMetadata.GetEncoding()), m_isOtherMultiByte(HasMultiByteCharacters(m_encoding))
{
}

template <uint8_t in_codeUnitSize>
void CharToCharIdentEncCvtFunctor<in_codeUnitSize>::operator()(const void* in_src, int32_t in_srcLen,
                                                               void* out_dst, int32_t& io_dstLen,
                                                               IConversionListener& in_listener)
{
    const int32_t unit = in_codeUnitSize;
    if (nullptr != out_dst)
    {
        unsigned char* const target = static_cast<unsigned char*>(out_dst);
        int32_t copied = in_srcLen;
        if (m_targetLength < in_srcLen + unit)
        {
            SqlToCFunctorUtilities::PostStringTruncation(in_listener);
            // Whole code units only, with room kept for the terminator; a buffer smaller than
            // one terminator receives nothing at all.
            copied = (m_targetLength < unit) ? -1 : ((m_targetLength - unit) / unit) * unit;
            // Narrow text stays whole characters: a cut never leaves part of one, unless not
            // even the first character fits; then it takes the code units that fit, so that a
            // value read in pieces always moves on. Wide text is read a code unit at a time and
            // takes every unit that fits, a UTF-16 pair cut between two pieces.
            const unsigned char* const source = static_cast<const unsigned char*>(in_src);
            int32_t whole = copied;
            if (0 < copied)
            {
                if (ENC_UTF8 == m_encoding)
                {
                    whole = BackOffUtf8(source, in_srcLen, copied);
                }
                else if (m_isOtherMultiByte)
                {
                    whole = BackOffThroughIcu(source, in_srcLen, copied, m_encoding);
                }
            }
            if (0 < whole)
            {
                copied = whole;
            }
        }
        if (copied >= 0)
        {
            std::memcpy(target, in_src, static_cast<size_t>(copied));
            std::memset(target + copied, 0, static_cast<size_t>(unit));
        }
    }
    io_dstLen = in_srcLen;
}

template class CharToCharIdentEncCvtFunctor<1>;
template class CharToCharIdentEncCvtFunctor<2>;
template class CharToCharIdentEncCvtFunctor<4>;

} // namespace Support
} // namespace Varav
