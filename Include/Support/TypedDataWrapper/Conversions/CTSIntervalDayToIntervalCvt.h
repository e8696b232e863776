// Re-expresses an application's DAY interval in the fields of the day-time SQL interval kind T (its
// type code).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALDAYTOINTERVALCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CTSINTERVALDAYTOINTERVALCVT_H

#include "Support/TypedDataWrapper/Conversions/IntervalConverterCore.h"
#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"

namespace Varav
{
namespace Support
{

template <int32_t T> class CTSIntervalDayToIntervalCvt : public ICToSqlConverter
{
public:
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return IntervalConverterCore::ConvertCIntervalToInterval(ZOV_C_INTERVAL_DAY, T, in_source, io_target);
    }
};

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_CTS_INTERVAL_DAY_TO_INTERVAL, First, Second, Code>
{
    static CTSIntervalDayToIntervalCvt<Code>* Create() { return new CTSIntervalDayToIntervalCvt<Code>(); }
};

} // namespace Support
} // namespace Varav

#endif
