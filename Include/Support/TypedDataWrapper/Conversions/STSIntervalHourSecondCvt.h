// Converts an SQL HOUR TO SECOND interval into interval text (T char* or wchar_t*), an exact
// numeric or an integer of type T. Several fields make no number: numeric targets are refused.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALHOURSECONDCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALHOURSECONDCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class STSIntervalHourSecondCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertSqlInterval(ZOV_SQL_INTERVAL_HOUR_TO_SECOND,
                                                         IntervalTargetValue<T>::VALUE, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_STS_INTERVAL_HOUR_SECOND, First, Second, Code>
{
    static STSIntervalHourSecondCvt<ConverterValueTypeT<First>>* Create()
    {
        return new STSIntervalHourSecondCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
