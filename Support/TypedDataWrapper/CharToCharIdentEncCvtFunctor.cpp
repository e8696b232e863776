#include "Support/TypedDataWrapper/CharToCharIdentEncCvtFunctor.h"

#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

#include "SqlToCFunctorUtilities.h"

#include <cstring>

namespace Varav
{
namespace Support
{

template <uint8_t in_codeUnitSize>
CharToCharIdentEncCvtFunctor<in_codeUnitSize>::CharToCharIdentEncCvtFunctor(
    const SqlTypeMetadata&, const SqlCTypeMetadata& in_cMetadata)
    : m_targetLength(in_cMetadata.IsFixedLength() ? in_cMetadata.GetFixedCapacity()
                                                  : static_cast<int32_t>(in_cMetadata.GetOctetLength()))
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
