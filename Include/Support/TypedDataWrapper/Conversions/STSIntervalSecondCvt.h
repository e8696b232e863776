// Converts an SQL SECOND interval into interval text (T char* or wchar_t*), an exact
// numeric or an integer of type T.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALSECONDCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALSECONDCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class STSIntervalSecondCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertSqlInterval(ZOV_SQL_INTERVAL_SECOND,
                                                         IntervalTargetValue<T>::VALUE, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_STS_INTERVAL_SECOND, First, Second, Code>
{
    static STSIntervalSecondCvt<ConverterValueTypeT<First>>* Create()
    {
        return new STSIntervalSecondCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
