// Character data into a text buffer that expects the data's own encoding: a block copy of code
// units of in_codeUnitSize bytes, cut to leave room for one zero code unit (narrow text on a
// character boundary, wide text after the last unit that fits).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CHARTOCHARIDENTENCCVTFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CHARTOCHARIDENTENCCVTFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class SqlCTypeMetadata;
class SqlTypeMetadata;

template <uint8_t in_codeUnitSize> class CharToCharIdentEncCvtFunctor
{
public:
    static_assert(1 == in_codeUnitSize || 2 == in_codeUnitSize || 4 == in_codeUnitSize, "code unit size");

    // The target length: the C type's fixed capacity when it has one, else its octet length.
    CharToCharIdentEncCvtFunctor(const SqlTypeMetadata& in_sqlMetadata, const SqlCTypeMetadata& in_cMetadata);

    // The capacity is the target length; io_dstLen returns the whole value's length, also when
    // it was cut ("StrRightTrunc").
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;

private:
    // The data's encoding, by which a cut is moved back to the start of a character.
    EncodingType m_encoding;
    // True for an encoding of one-byte units other than UTF-8 whose characters can take
    // several bytes (Shift-JIS, EUC, GBK, ISO-2022...): those cuts are found through ICU.
    bool m_isOtherMultiByte;
};

} // namespace Support
} // namespace Varav

#endif
