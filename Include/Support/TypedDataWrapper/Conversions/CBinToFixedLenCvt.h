// Takes an application's binary buffer as the in-memory image of a fixed-length SQL value (a
// number, a date or time, an interval, an exact numeric, a GUID). The buffer must hold exactly
// the image: the value's own layout, except for a time, whose image is the 10 packed bytes of
// hour, minute, second and fraction.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CBINTOFIXEDLENCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CBINTOFIXEDLENCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class T> class CBinToFixedLenCvt : public ICToSqlConverter
{
public:
    CBinToFixedLenCvt() {}

    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
};

#define VARAV_CBIN_TO_FIXED_LEN_CVT_INSTANCES(in_X)                                                          \
    in_X(int8_t) in_X(uint8_t) in_X(int16_t) in_X(uint16_t) in_X(int32_t) in_X(uint32_t) in_X(int64_t)       \
        in_X(uint64_t) in_X(float) in_X(double) in_X(ZOVExactNumericType) in_X(ZOVGuid) in_X(ZOVDate)        \
            in_X(ZOVTime) in_X(ZOVTimestamp) in_X(ZOVSingleFieldInterval) in_X(ZOVYearMonthInterval)         \
                in_X(ZOVDayHourInterval) in_X(ZOVDayMinuteInterval) in_X(ZOVDaySecondInterval)               \
                    in_X(ZOVHourMinuteInterval) in_X(ZOVHourSecondInterval) in_X(ZOVMinuteSecondInterval)    \
                        in_X(ZOVSecondInterval)

#define VARAV_DECLARE_INSTANCE(in_type) extern template class CBinToFixedLenCvt<in_type>;
VARAV_CBIN_TO_FIXED_LEN_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

// The instance a converter table cell names.
template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_C_BIN_TO_FIXED_LEN, First, Second, Code>
{
    static CBinToFixedLenCvt<ConverterValueTypeT<First>>* Create()
    {
        return new CBinToFixedLenCvt<ConverterValueTypeT<First>>();
    }
};

} // namespace Support
} // namespace Varav

#endif
