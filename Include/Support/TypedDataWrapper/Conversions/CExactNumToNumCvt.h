// Converts an application's SQL_NUMERIC_STRUCT into a native SQL number; the fraction is
// dropped toward zero and only a whole part that does not fit is reported.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTONUMCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CEXACTNUMTONUMCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class TTarget> class CExactNumToNumCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

#define VARAV_DECLARE_INSTANCE(in_target) extern template class CExactNumToNumCvt<in_target>;
VARAV_EXACT_NUM_NATIVE_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_C_EXACT_NUM_TO_NUM, First, Second, Code>
{
    static CExactNumToNumCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CExactNumToNumCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
