// Converts a DATE, from an application structure or an SQL value, into the representation T:
// another date, time or timestamp value, or text (char* narrow, wchar_t* wide).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DATECVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_DATECVT_H

#include "Support/TypedDataWrapper/Conversions/DateTimeConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class DateCvt : public ICToSqlConverter, public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return DateTimeConverterCore::ConvertApplicationValue(
            DateTimeConverterCore::KIND_DATE, DateTimeTargetValue<T>::VALUE, in_source, io_target);
    }

    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return DateTimeConverterCore::ConvertSqlValue(DateTimeConverterCore::KIND_DATE,
                                                      DateTimeTargetValue<T>::VALUE, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_DATE, First, Second, Code>
{
    static DateCvt<ConverterValueTypeT<First>>* Create() { return new DateCvt<ConverterValueTypeT<First>>(); }
};

} // namespace Support
} // namespace Varav

#endif
