// Converts an integer, an application NUMERIC structure or an SQL exact numeric (T) into the
// single-field SQL interval K (YEAR, MONTH, DAY, HOUR or MINUTE): the integral part, its digits
// within the leading precision; a dropped fraction is a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSINGLEFIELDINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_NUMTOSINGLEFIELDINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/NumberToIntervalCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T, int32_t K>
class NumToSingleFieldIntervalCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return NumberToIntervalCore::Convert(NumberSourceValue<T>::VALUE, false, in_source, io_target);
    }

    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return NumberToIntervalCore::Convert(NumberSourceValue<T>::VALUE, false, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_NUM_TO_SINGLE_FIELD_INTERVAL, First, Second, Code>
{
    static NumToSingleFieldIntervalCvt<ConverterValueTypeT<First>, Code>* Create()
    {
        return new NumToSingleFieldIntervalCvt<ConverterValueTypeT<First>, Code>();
    }
};

} // namespace Support
} // namespace Varav

#endif
