// Converts an integer, an application NUMERIC structure or an SQL exact numeric (T) into an SQL
// INTERVAL SECOND: the integral part as the seconds, the fraction digits cut to the target's
// precision (a scale above it is a warning).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSECONDINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSECONDINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/NumberToIntervalCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class NumToSecondIntervalCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return NumberToIntervalCore::Convert(NumberSourceValue<T>::VALUE, true, in_source, io_target);
    }

    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return NumberToIntervalCore::Convert(NumberSourceValue<T>::VALUE, true, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_SECOND_INTERVAL, First, Second, Code>
{
    static NumToSecondIntervalCvt<ConverterValueTypeT<First>>* Create()
    {
        return new NumToSecondIntervalCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
