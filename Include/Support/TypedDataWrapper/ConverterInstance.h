// Makes the converter object a table cell names. Each converter class template adds a partial
// specialisation for its kind, mapping the arguments to its own template arguments, e.g.
//   template <ConverterValue A, ConverterValue B, int32_t C>
//   struct ConverterInstance<CK_IDENT_FIXED_LEN, A, B, C>
//   { static IdentFixedLenCvt<...>* Create() { return new IdentFixedLenCvt<...>(); } };
// The primary template serves the kinds whose classes this build does not contain yet.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERINSTANCE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERTERINSTANCE_H

#include "Support/TypedDataWrapper/ConverterSpec.h"
#include "Support/TypedDataWrapper/UnavailableConverter.h"

namespace Varav
{
namespace Support
{

template <ConverterKind Kind, ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance
{
    static UnavailableConverter* Create()
    {
        return new UnavailableConverter(MakeConverterSpec(Kind, First, Second, Code));
    }
};

} // namespace Support
} // namespace Varav

#endif
