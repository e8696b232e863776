// Converts a REAL, FLOAT or DOUBLE value into an interval of one field; into SECOND its
// fraction becomes the fraction of a second at the target's precision, into the other kinds
// it is cut with a warning.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOSINGLEFIELDINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_APPROXNUMTOSINGLEFIELDINTERVALCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TSource, int32_t TargetType>
class ApproxNumToSingleFieldIntervalCvt : public ISqlToSqlConverter, public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

// The six kinds of one field.
#define VARAV_APPROX_NUM_TO_INTERVAL_TARGETS(in_X, in_source)                                                \
    in_X(in_source, ZOV_SQL_INTERVAL_DAY) in_X(in_source, ZOV_SQL_INTERVAL_HOUR)                             \
        in_X(in_source, ZOV_SQL_INTERVAL_MINUTE) in_X(in_source, ZOV_SQL_INTERVAL_MONTH)                     \
            in_X(in_source, ZOV_SQL_INTERVAL_YEAR) in_X(in_source, ZOV_SQL_INTERVAL_SECOND)

#define VARAV_DECLARE_INSTANCE(in_source, in_target)                                                         \
    extern template class ApproxNumToSingleFieldIntervalCvt<in_source, in_target>;
VARAV_APPROX_NUM_TO_INTERVAL_TARGETS(VARAV_DECLARE_INSTANCE, float)
VARAV_APPROX_NUM_TO_INTERVAL_TARGETS(VARAV_DECLARE_INSTANCE, double)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_APPROX_NUM_TO_SINGLE_FIELD_INTERVAL, First, Second, Code>
{
    static ApproxNumToSingleFieldIntervalCvt<ConverterValueTypeT<First>, Code>* Create()
    {
        return new ApproxNumToSingleFieldIntervalCvt<ConverterValueTypeT<First>, Code>();
    }
};

} // namespace Support
} // namespace Varav

#endif
