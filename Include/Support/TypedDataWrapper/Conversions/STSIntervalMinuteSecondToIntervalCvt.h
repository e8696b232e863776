// Re-expresses an SQL MINUTE TO SECOND interval in the fields of the day-time SQL interval kind T (its
// type code).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALMINUTESECONDTOINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALMINUTESECONDTOINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <int32_t T> class STSIntervalMinuteSecondToIntervalCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertSqlIntervalToInterval(ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, T,
                                                                   in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_STS_INTERVAL_MINUTE_SECOND_TO_INTERVAL, First, Second, Code>
{
    static STSIntervalMinuteSecondToIntervalCvt<Code>* Create()
    {
        return new STSIntervalMinuteSecondToIntervalCvt<Code>();
    }
};

} // namespace Support
} // namespace Varav

#endif
