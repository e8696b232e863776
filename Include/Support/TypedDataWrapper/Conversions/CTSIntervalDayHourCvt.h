// Converts an application's DAY TO HOUR interval into interval text (T char* or wchar_t*), an exact
// numeric or an integer of type T. Several fields make no number: numeric targets are refused.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALDAYHOURCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALDAYHOURCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class CTSIntervalDayHourCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertCInterval(ZOV_C_INTERVAL_DAY_TO_HOUR,
                                                       IntervalTargetValue<T>::VALUE, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CTS_INTERVAL_DAY_HOUR, First, Second, Code>
{
    static CTSIntervalDayHourCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CTSIntervalDayHourCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
