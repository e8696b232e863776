// Gives a fixed-length SQL value (a number, an exact numeric, a date, time or timestamp, an
// interval) as binary data: the bytes of the value's own record, which the application-binary
// converter reads back. A time is given as its four fields packed without the alignment gap.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_FIXEDTOBINARYCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_FIXEDTOBINARYCVT_H

#include "Support/TypedDataWrapper/Conversions/CBinToFixedLenCvt.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <class T> class FixedToBinaryCvt : public ISqlToSqlConverter
{
public:
    // A target that cannot grow to the record receives its first bytes and a string
    // truncation warning.
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

// The same representations the application-binary converter reads.
#define VARAV_DECLARE_INSTANCE(in_type) extern template class FixedToBinaryCvt<in_type>;
VARAV_CBIN_TO_FIXED_LEN_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_FIXED_TO_BINARY, First, Second, Code>
{
    static FixedToBinaryCvt<ConverterValueTypeT<First>>* Create()
    {
        return new FixedToBinaryCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
