// Copies a fixed-length value whose source and target representations are the same: a bound
// number, BIT or date structure into its SQL value, or an SQL value into one of the same type.
// Values from an application are checked where the representation admits values the SQL type
// does not: a BIT byte must be 0 or 1 and a date structure a real date.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_IDENTFIXEDLENCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_IDENTFIXEDLENCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"

#include <sqltypes.h>

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class T> class IdentFixedLenCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The representations the converter tables copy; the ODBC date structure is the application's
// form of a date value.
#define VARAV_IDENT_FIXED_LEN_CVT_INSTANCES(in_X)                                                            \
    in_X(int8_t) in_X(uint8_t) in_X(int16_t) in_X(uint16_t) in_X(int32_t) in_X(uint32_t) in_X(int64_t)       \
        in_X(uint64_t) in_X(float) in_X(double) in_X(tagDATE_STRUCT) in_X(ZOVDate) in_X(ZOVGuid)

#define VARAV_DECLARE_INSTANCE(in_type) extern template class IdentFixedLenCvt<in_type>;
VARAV_IDENT_FIXED_LEN_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_IDENT_FIXED_LEN, First, Second, Code>
{
    static IdentFixedLenCvt<ConverterValueTypeT<First>>* Create()
    {
        return new IdentFixedLenCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
