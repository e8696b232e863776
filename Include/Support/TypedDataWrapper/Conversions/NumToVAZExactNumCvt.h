// Converts a native number, from an application buffer or an SQL value, into an exact-numeric
// SQL value. Integers are held exactly as they are and must fit the digits the target's
// precision leaves before its scale; floating values are fitted to the target's scale and
// precision.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOVAZEXACTNUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOVAZEXACTNUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource> class NumToVAZExactNumCvt : public ICToSqlConverter, public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

#define VARAV_DECLARE_INSTANCE(in_source) extern template class NumToVAZExactNumCvt<in_source>;
VARAV_EXACT_NUM_NATIVE_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_VAZ_EXACT_NUM, First, Second, Code>
{
    static NumToVAZExactNumCvt<ConverterValueTypeT<First>>* Create()
    {
        return new NumToVAZExactNumCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
