// Takes an application's binary buffer as the in-memory image of a fixed-length SQL value (a
// number, a date, an exact numeric, a GUID). The buffer must hold exactly the image.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CBINTOFIXEDLENCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CBINTOFIXEDLENCVT_H

#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"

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
        in_X(uint64_t) in_X(float) in_X(double) in_X(ZOVExactNumericType) in_X(ZOVGuid) in_X(ZOVDate)

#define VARAV_DECLARE_INSTANCE(in_type) extern template class CBinToFixedLenCvt<in_type>;
VARAV_CBIN_TO_FIXED_LEN_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

} // namespace Support
} // namespace Varav

#endif
