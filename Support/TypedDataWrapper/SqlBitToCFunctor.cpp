/*
 * Converts a single SQL bit, and raw binary data, into the C types an application can ask for.
 * Each bit functor reads one source byte, ignores the source length and reports the size of the
 * result in io_dstLen; with a null out_dst nothing is written. A target that cannot hold the
 * result is reported through the listener, not by a return value. The binary functors only forward
 * to BinaryTypesConversion. The template bodies live here, so the instantiations at the end decide
 * which targets can be linked.
 */
#include "Support/TypedDataWrapper/SqlBitToCFunctor.h"

#include "Support/TypedDataWrapper/Conversions/BinaryTypesConversion.h"
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"

#include "SqlToCFunctorUtilities.h"

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

// Three header bytes (precision, scale, sign) plus a 16-byte magnitude make 19.
const int32_t NUMERIC_STRUCT_SIZE = 19;

} // namespace

template <typename in_Target>
void BitToNumberFunctor<in_Target>::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                               IConversionListener& in_listener)
{
    // On a normal return the last line replaces this value, so the target length stays in
    // io_dstLen only if posting throws.
    io_dstLen = m_targetLength;
    // The size test comes before the null test, so a short length is posted even without a buffer.
    // For int32_t and a target length of 2, 2 < 4 posts the error, nothing is written, and
    // io_dstLen still ends as 4.
    if (m_targetLength < static_cast<int32_t>(sizeof(in_Target)))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
    else if (nullptr != out_dst)
    {
        WriteAt<in_Target>(out_dst, 0, static_cast<in_Target>(ReadAt<uint8_t>(in_src)));
    }
    io_dstLen = static_cast<int32_t>(sizeof(in_Target));
}

void BitToNumericFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                     IConversionListener& in_listener)
{
    io_dstLen = m_targetLength;
    if (m_targetLength < NUMERIC_STRUCT_SIZE)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
    else if (nullptr != out_dst)
    {
        // Zero filling matters: only the lowest magnitude byte is set below, and the other 15 must
        // be 0. A source of 1 yields 1, 0, 1, 1 and then zeros.
        unsigned char numeric[NUMERIC_STRUCT_SIZE] = {};
        numeric[0] = 1; // precision
        numeric[1] = 0; // scale
        numeric[2] = 1; // positive
        numeric[3] = ReadAt<uint8_t>(in_src);
        std::memcpy(out_dst, numeric, sizeof(numeric));
    }
    io_dstLen = NUMERIC_STRUCT_SIZE;
}

void BitToBitFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                 IConversionListener&)
{
    io_dstLen = 1;
    if (nullptr != out_dst)
    {
        WriteAt<uint8_t>(out_dst, 0, ReadAt<uint8_t>(in_src));
    }
}

void BitToCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                  IConversionListener& in_listener)
{
    io_dstLen = m_targetLength;
    // Needs room for the digit and its terminator, so a length of 1 is refused even though
    // io_dstLen, which leaves out the terminator, ends as 1.
    if (m_targetLength < 2)
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
    else if (nullptr != out_dst)
    {
        char* text = static_cast<char*>(out_dst);
        text[0] = (0 != ReadAt<uint8_t>(in_src)) ? '1' : '0';
        text[1] = '\0';
    }
    io_dstLen = 1;
}

void BitToWCharFunctor::operator()(const void* in_src, int32_t, void* out_dst, int32_t& io_dstLen,
                                   IConversionListener& in_listener)
{
    io_dstLen = CodeUnitSize(m_targetEncoding);
    // Unlike the narrow version, a null buffer returns before any size check, so a length query
    // posts nothing.
    if (nullptr == out_dst)
    {
        return;
    }
    const char digit = (0 != ReadAt<uint8_t>(in_src)) ? '1' : '0';
    if (!WidenAscii(&digit, 1, out_dst, m_targetLength, m_targetEncoding))
    {
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
    }
}

template <ZOVType in_targetType>
void BitToSingleIntervalFunctor<in_targetType>::operator()(const void* in_src, int32_t, void* out_dst,
                                                           int32_t& io_dstLen,
                                                           IConversionListener& in_listener)
{
    typedef IntervalToIntervalTypesConversion Ivl;
    const Ivl::IntervalKind& kind = Ivl::GetKind(Ivl::CKindIndex(in_targetType));
    io_dstLen = Ivl::INTERVAL_STRUCT_SIZE;
    // Type and sign are written before the precision check, so after an overflow the buffer holds
    // those two while its leading field is left as it was.
    if (nullptr != out_dst)
    {
        WriteAt<int32_t>(out_dst, 0, kind.intervalType);
        WriteAt<int16_t>(out_dst, 4, 0);
    }
    // 0 and 1 both have one digit.
    if (m_targetLeadingPrecision < 1)
    {
        PostIntervalFieldOverflow(in_listener, CONV_OVERFLOW_TOO_LARGE);
        return;
    }
    if (nullptr != out_dst)
    {
        WriteAt<uint32_t>(out_dst, Ivl::StructFieldOffset(kind.leading), ReadAt<uint8_t>(in_src));
        // Of these targets only seconds carry a fraction. A bit has none, so it is cleared rather
        // than left with old buffer content.
        if (ZOV_C_INTERVAL_SECOND == in_targetType)
        {
            WriteAt<uint32_t>(out_dst, 24, 0);
        }
    }
}

void BinaryToCharFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                                     IConversionListener& in_listener)
{
    BinaryTypesConversion::ConvertToChar(in_src, in_srcLen, out_dst, io_dstLen, m_targetLength, in_listener);
}

void BinaryToWCharFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                      int32_t& io_dstLen, IConversionListener& in_listener)
{
    BinaryTypesConversion::ConvertToWChar(in_src, in_srcLen, out_dst, io_dstLen, m_targetLength,
                                          m_targetEncoding, in_listener);
}

template class BitToNumberFunctor<int8_t>;
template class BitToNumberFunctor<uint8_t>;
template class BitToNumberFunctor<int16_t>;
template class BitToNumberFunctor<uint16_t>;
template class BitToNumberFunctor<int32_t>;
template class BitToNumberFunctor<uint32_t>;
template class BitToNumberFunctor<int64_t>;
template class BitToNumberFunctor<uint64_t>;
template class BitToNumberFunctor<float>;
template class BitToNumberFunctor<double>;
template class BitToSingleIntervalFunctor<ZOV_C_INTERVAL_YEAR>;
template class BitToSingleIntervalFunctor<ZOV_C_INTERVAL_MONTH>;
template class BitToSingleIntervalFunctor<ZOV_C_INTERVAL_DAY>;
template class BitToSingleIntervalFunctor<ZOV_C_INTERVAL_HOUR>;
template class BitToSingleIntervalFunctor<ZOV_C_INTERVAL_MINUTE>;
template class BitToSingleIntervalFunctor<ZOV_C_INTERVAL_SECOND>;

} // namespace Support
} // namespace Varav
