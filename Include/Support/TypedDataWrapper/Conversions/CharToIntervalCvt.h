// Converts interval text, narrow or wide, into an SQL interval of kind K: the text is read
// with the interval grammar and its fields are composed into the target kind's fields,
// bounded by the target's leading precision, with fractional seconds cut to its precision.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CHARTOINTERVALCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TText, int32_t K> class CharToIntervalCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The thirteen interval kinds.
#define VARAV_CHAR_TO_INTERVAL_KINDS(in_X, in_text)                                                          \
    in_X(in_text, ZOV_SQL_INTERVAL_DAY) in_X(in_text, ZOV_SQL_INTERVAL_DAY_TO_HOUR)                          \
        in_X(in_text, ZOV_SQL_INTERVAL_DAY_TO_MINUTE) in_X(in_text, ZOV_SQL_INTERVAL_DAY_TO_SECOND)          \
            in_X(in_text, ZOV_SQL_INTERVAL_HOUR) in_X(in_text, ZOV_SQL_INTERVAL_HOUR_TO_MINUTE)              \
                in_X(in_text, ZOV_SQL_INTERVAL_HOUR_TO_SECOND) in_X(in_text, ZOV_SQL_INTERVAL_MINUTE)        \
                    in_X(in_text, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND) in_X(in_text, ZOV_SQL_INTERVAL_MONTH)   \
                        in_X(in_text, ZOV_SQL_INTERVAL_SECOND) in_X(in_text, ZOV_SQL_INTERVAL_YEAR)          \
                            in_X(in_text, ZOV_SQL_INTERVAL_YEAR_TO_MONTH)

#define VARAV_DECLARE_INSTANCE(in_text, in_kind) extern template class CharToIntervalCvt<in_text, in_kind>;
VARAV_CHAR_TO_INTERVAL_KINDS(VARAV_DECLARE_INSTANCE, char*)
VARAV_CHAR_TO_INTERVAL_KINDS(VARAV_DECLARE_INSTANCE, wchar_t*)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CHAR_TO_INTERVAL, First, Second, Code>
{
    static CharToIntervalCvt<ConverterValueTypeT<First>, Code>* Create()
    {
        return new CharToIntervalCvt<ConverterValueTypeT<First>, Code>();
    }
};

} // namespace Support
} // namespace Varav

#endif
