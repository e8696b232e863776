// Re-expresses an application's MINUTE interval in the fields of the day-time SQL interval kind T (its
// type code).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALMINUTETOINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALMINUTETOINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <int32_t T> class CTSIntervalMinuteToIntervalCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertCIntervalToInterval(ZOV_C_INTERVAL_MINUTE, T, in_source,
                                                                 io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CTS_INTERVAL_MINUTE_TO_INTERVAL, First, Second, Code>
{
    static CTSIntervalMinuteToIntervalCvt<Code>* Create()
    {
        return new CTSIntervalMinuteToIntervalCvt<Code>();
    }
};

} // namespace Support
} // namespace Varav

#endif
