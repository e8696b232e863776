// Re-expresses an SQL YEAR interval in the fields of the year-month SQL interval kind T (its
// type code).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALYEARTOINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_STSINTERVALYEARTOINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <int32_t T> class STSIntervalYearToIntervalCvt : public ISqlToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertSqlIntervalToInterval(ZOV_SQL_INTERVAL_YEAR, T, in_source,
                                                                   io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_STS_INTERVAL_YEAR_TO_INTERVAL, First, Second, Code>
{
    static STSIntervalYearToIntervalCvt<Code>* Create() { return new STSIntervalYearToIntervalCvt<Code>(); }
};

} // namespace Support
} // namespace Varav

#endif
