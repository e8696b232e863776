/*
 * Copies column values as raw bytes into a binary C buffer. Fixed-length values are delivered
 * whole or refused, with special handling where the storage layout contains padding.
 * Variable-length values may be cut to the buffer, with a truncation diagnostic. In both functors
 * the capacity comes from m_targetLength, and io_dstLen is used only to report a length.
 */
#include "Support/TypedDataWrapper/SqlToCBinaryFunctor.h"

#include "SqlToCFunctorUtilities.h"

#include <cstring>

namespace Varav
{
namespace Support
{

using namespace SqlToCFunctorUtilities;

namespace
{

// Offset of the fraction in a time value's storage: three 16-bit fields, then the 32-bit
// fraction on its natural boundary.
const size_t TIME_STORAGE_FRACTION_OFFSET = 8;
// Three 16-bit fields take 6 bytes, and in the delivered form the fraction follows at once,
// without the two alignment bytes found in storage.
const size_t TIME_PACKED_FRACTION_OFFSET = 6;

// Intervals and GUIDs end in a one-byte flag and three alignment bytes, which hold whatever
// the value's storage held: the application receives zeros there.
const int32_t FLAG_FILL_SIZE = 3;

// The range test relies on the interval type codes lying together between these two, with no
// unrelated type among them.
constexpr bool EndsInFlagAndFill(ZOVType in_sourceType)
{
    return (ZOV_SQL_GUID == in_sourceType) ||
           ((ZOV_SQL_INTERVAL_DAY <= in_sourceType) && (in_sourceType <= ZOV_SQL_INTERVAL_YEAR_TO_MONTH));
}

} // namespace

template <ZOVType in_sourceType>
void FixedLengthToBinaryFunctor<in_sourceType>::operator()(const void* in_src, int32_t, void* out_dst,
                                                           int32_t& io_dstLen,
                                                           IConversionListener& in_listener)
{
    // If the value is refused, the reported length stays at the buffer's own size, not the size
    // the value needs.
    io_dstLen = m_targetLength;
    if (m_targetLength < COPY_SIZE)
    {
        // A fixed-size value is never delivered in part.
        PostNumericOutOfRange(in_listener, CONV_OVERFLOW_INVALID);
        return;
    }
    io_dstLen = COPY_SIZE;
    if (nullptr == out_dst)
    {
        return;
    }
    // Time is copied in two pieces to skip storage bytes 6 and 7, so the fraction moves from
    // offset 8 to offset 6.
    if (ZOV_SQL_TYPE_TIME == in_sourceType)
    {
        std::memcpy(out_dst, in_src, TIME_PACKED_FRACTION_OFFSET);
        std::memcpy(static_cast<unsigned char*>(out_dst) + TIME_PACKED_FRACTION_OFFSET,
                    static_cast<const unsigned char*>(in_src) + TIME_STORAGE_FRACTION_OFFSET,
                    sizeof(uint32_t));
        return;
    }
    std::memcpy(out_dst, in_src, COPY_SIZE);
    if (EndsInFlagAndFill(in_sourceType))
    {
        // Clearing has to follow the copy, which brings the old fill bytes along. The flag just
        // before them is kept.
        std::memset(static_cast<unsigned char*>(out_dst) + COPY_SIZE - FLAG_FILL_SIZE, 0, FLAG_FILL_SIZE);
    }
}

void VarLengthToBinaryFunctor::operator()(const void* in_src, int32_t in_srcLen, void* out_dst,
                                          int32_t& io_dstLen, IConversionListener& in_listener)
{
    io_dstLen = m_targetLength;
    if (nullptr != out_dst)
    {
        // With a buffer of 4 and a source of 10 bytes, 4 bytes are copied, truncation is posted
        // and the reported length is 10.
        if (m_targetLength < in_srcLen)
        {
            // A capacity of zero or less copies nothing, which also keeps a negative number from
            // becoming a huge size_t.
            if (m_targetLength > 0)
            {
                std::memcpy(out_dst, in_src, static_cast<size_t>(m_targetLength));
            }
            PostStringTruncation(in_listener);
        }
        else if (in_srcLen > 0)
        {
            std::memcpy(out_dst, in_src, static_cast<size_t>(in_srcLen));
        }
    }
    // The full source length is reported even after a cut or with a null target, so the caller can
    // tell how much data there is.
    io_dstLen = in_srcLen;
}

// A further fixed-length source type needs its own line here, or its functor will not link.
template class FixedLengthToBinaryFunctor<ZOV_SQL_NUMERIC>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_DECIMAL>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_STINYINT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_UTINYINT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_SSMALLINT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_USMALLINT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_SINTEGER>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_UINTEGER>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_SBIGINT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_UBIGINT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_REAL>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_FLOAT>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_DOUBLE>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_TYPE_DATE>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_TYPE_TIME>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_TYPE_TIMESTAMP>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_DAY>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_DAY_TO_HOUR>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_DAY_TO_MINUTE>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_DAY_TO_SECOND>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_HOUR>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_HOUR_TO_MINUTE>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_HOUR_TO_SECOND>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_MINUTE>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_MINUTE_TO_SECOND>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_MONTH>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_SECOND>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_YEAR>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_INTERVAL_YEAR_TO_MONTH>;
template class FixedLengthToBinaryFunctor<ZOV_SQL_GUID>;

} // namespace Support
} // namespace Varav
