// Converts an SQL DAY, HOUR, MINUTE, MONTH or YEAR interval, which share one layout, into
// interval text (T char* or wchar_t*), an exact numeric or an integer of type T.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALSINGLEFIELDCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALSINGLEFIELDCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class STSIntervalSingleFieldCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertSqlInterval(ZOV_SQL_INTERVAL_DAY, IntervalTargetValue<T>::VALUE,
                                                         in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_STS_INTERVAL_SINGLE_FIELD, First, Second, Code>
{
    static STSIntervalSingleFieldCvt<ConverterValueTypeT<First>>* Create()
    {
        return new STSIntervalSingleFieldCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
