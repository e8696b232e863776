// Converts an SQL YEAR TO MONTH interval into interval text (T char* or wchar_t*), an exact
// numeric or an integer of type T. Several fields make no number: numeric targets are refused.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALYEARMONTHCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALYEARMONTHCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class STSIntervalYearMonthCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertSqlInterval(ZOV_SQL_INTERVAL_YEAR_TO_MONTH,
                                                         IntervalTargetValue<T>::VALUE, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_STS_INTERVAL_YEAR_MONTH, First, Second, Code>
{
    static STSIntervalYearMonthCvt<ConverterValueTypeT<First>>* Create()
    {
        return new STSIntervalYearMonthCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
