// The conversion routine of one SQL value into one application C value, one class per pair of
// SQL source type and C target type. Only the pairs that have a specialisation exist: using
// any other pair fails to compile. Every specialisation has the same call operator:
//   void operator()(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
//                   IConversionListener& in_listener);
// in_src holds the value in the layout of its SQL value type; out_dst is the application's
// target, or null when only the length is wanted; io_dstLen holds the target's capacity in
// bytes on entry and the length the application sees on return. Problems with the value or the
// buffer are posted to the listener (shared results of ConversionResult), never thrown.
//
// A specialisation keeps the parameters its builder copies from the type metadata as public
// members named after them, so that one generic builder can fill any of them:
//   m_targetLength (int32_t), m_targetEncoding, m_sourceEncoding (EncodingType),
//   m_sourcePrecision, m_targetPrecision, m_targetScale (int16_t),
//   m_sourceLeadingPrecision, m_targetLeadingPrecision (uint32_t).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCFUNCTOR_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCFUNCTOR_H

#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Varav
{
namespace Support
{

// Never defined: a pair without a specialisation has no conversion.
template <ZOVType in_sourceType, ZOVType in_targetType> class SqlToCFunctor;

} // namespace Support
} // namespace Varav

// Declares the routine of a pair as the given family template, whose call operator and
// parameters the pair takes over whole. Used inside namespace Varav::Support.
#define VARAV_SQL_TO_C_FUNCTOR(in_sourceType, in_targetType, ...)                                            \
    template <> class SqlToCFunctor<in_sourceType, in_targetType> : public __VA_ARGS__                       \
    {                                                                                                        \
    }

#endif
