// Converts a BIT, from an application's SQL_C_BIT byte or an SQL BIT value, into a number, an
// exact numeric, narrow or wide text ("0" or "1") or a binary value.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BITCVT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_BITCVT_H

#include "Support/TypedDataWrapper/ConverterInstance.h"
#include "Support/TypedDataWrapper/ConverterValueType.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class TTarget> class BitCvt : public ICToSqlConverter, public ISqlToSqlConverter
{
public:
    // An application's byte other than 0 or 1 is no BIT value and is refused as out of range.
    virtual AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& io_target) override;
    virtual AutoPtr<ConversionResult> Convert(SqlData& in_source, SqlData& io_target) override;
};

// The targets the converter tables use; unsigned char* is a binary target.
#define VARAV_BIT_CVT_INSTANCES(in_X)                                                                        \
    in_X(int8_t) in_X(uint8_t) in_X(int16_t) in_X(uint16_t) in_X(int32_t) in_X(uint32_t) in_X(int64_t)       \
        in_X(uint64_t) in_X(float) in_X(double) in_X(ZOVExactNumericType) in_X(char*) in_X(wchar_t*)         \
            in_X(unsigned char*)

#define VARAV_DECLARE_INSTANCE(in_target) extern template class BitCvt<in_target>;
VARAV_BIT_CVT_INSTANCES(VARAV_DECLARE_INSTANCE)
#undef VARAV_DECLARE_INSTANCE

template <ConverterValue Value> struct BitCvtTarget
{
    typedef ConverterValueTypeT<Value> Type;
};

template <> struct BitCvtTarget<CV_BYTES>
{
    typedef unsigned char* Type;
};

template <ConverterValue First, ConverterValue Second, int32_t Code>
struct ConverterInstance<CK_BIT, First, Second, Code>
{
    static BitCvt<typename BitCvtTarget<First>::Type>* Create()
    {
        return new BitCvt<typename BitCvtTarget<First>::Type>();
    }
};

} // namespace Support
} // namespace Varav

#endif
