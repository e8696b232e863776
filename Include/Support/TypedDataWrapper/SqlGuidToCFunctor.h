// Conversions of SQL GUID values into SQLGUID and into their 36-character text, which is never
// cut.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLGUIDTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLGUIDTOCFUNCTOR_H

#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/IConversionListener.h"
#include "Support/TypedDataWrapper/SqlToCFunctor.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class GuidToGuidFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

// The text is 32 hexadecimal digits and four hyphens, 36 characters in all; as it is never cut, a
// buffer too small for it cannot receive a shortened form.
class GuidToCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    int32_t m_targetLength;
};

class GuidToWCharFunctor
{
public:
    void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                    IConversionListener& in_listener);

    // The byte size of the text follows from this encoding: 36 characters take 72 bytes in
    // two-byte units and 144 bytes in four-byte units.
    EncodingType m_targetEncoding;
    int32_t m_targetLength;
};

// These three C types are the only GUID targets listed here; numbers, dates and binary have no
// entry.
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_GUID, ZOV_C_GUID, GuidToGuidFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_GUID, ZOV_C_CHAR, GuidToCharFunctor);
VARAV_SQL_TO_C_FUNCTOR(ZOV_SQL_GUID, ZOV_C_WCHAR, GuidToWCharFunctor);

} // namespace Support
} // namespace Varav

#endif
