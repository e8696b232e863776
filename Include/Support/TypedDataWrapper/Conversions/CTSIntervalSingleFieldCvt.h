// Converts an application's DAY, HOUR, MINUTE, MONTH or YEAR interval (K, its C type code) into
// interval text (T char* or wchar_t*), an exact numeric or an integer of type T.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALSINGLEFIELDCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALSINGLEFIELDCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T, int32_t K> class CTSIntervalSingleFieldCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertCInterval(K, IntervalTargetValue<T>::VALUE, in_source,
                                                       io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CTS_INTERVAL_SINGLE_FIELD, First, Second, Code>
{
    static CTSIntervalSingleFieldCvt<ConverterValueTypeT<First>, Code>* Create()
    {
        return new CTSIntervalSingleFieldCvt<ConverterValueTypeT<First>, Code>();
    }
};

} // namespace Support
} // namespace Varav

#endif
