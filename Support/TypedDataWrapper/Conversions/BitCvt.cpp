/*
 * Converts a single BIT byte to a number, an exact numeric, narrow or wide text, or binary. Both
 * Convert overloads share ConvertBit, which selects the target branch at compile time and treats
 * application and SQL sources differently in two respects: only application bytes are range
 * checked, and only application text gets a terminator. Conversions that do not fit come back as
 * out-of-range results, while an unsupported pairing throws.
 */
#include "Support/TypedDataWrapper/Conversions/BitCvt.h"

#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "ConverterValueAccess.h"
#include "NumberTextWriter.h"

#include <type_traits>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Being noreturn, it ends the branch that calls it; the exception carries the method, the source
// name and the given line as parameters.
[[noreturn]] void ThrowRefused(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(L"Convert"));
    params.push_back(varav_wstring(L"TypedDataWrapper/Conversions/BitCvt"));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

template <class TTarget, class TSourceHolder>
AutoPtr<ConversionResult> ConvertBit(TSourceHolder& in_source, SqlData& io_target)
{
    const bool isApplicationValue = std::is_same<TSourceHolder, SqlCData>::value;
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    const uint8_t bit = *ConverterValueAccess::GetSourceBytes(in_source);
    // An application may put anything in the byte, so 2 is refused as too large before the target
    // buffer is written. An SQL source is not checked.
    if (isApplicationValue && (bit > 1))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
    }
    // For text, a nonzero byte becomes '1', so an SQL byte above 1 still gives a single valid
    // digit.
    const char digit = (0 != bit) ? '1' : '0';

    if constexpr (std::is_arithmetic<TTarget>::value)
    {
        io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(TTarget)));
        ConverterValueAccess::WriteValue(io_target.GetBuffer(), static_cast<TTarget>(bit));
    }
    else if constexpr (std::is_same<TTarget, ZOVExactNumericType>::value)
    {
        // The exact numeric is assigned from an int32_t holding 0 or 1, so a nonzero byte counts
        // as 1 here too.
        io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(ZOVExactNumericType)));
        *static_cast<ZOVExactNumericType*>(io_target.GetBuffer()) = static_cast<int32_t>((0 != bit) ? 1 : 0);
    }
    else if constexpr (std::is_same<TTarget, char*>::value)
    {
        // An application value needs two characters, the digit and its terminator, but the
        // converted length set next counts the digit alone.
        const uint32_t length = isApplicationValue ? 2 : 1;
        io_target.SetConvertedLength(1);
        io_target.SetLength(length);
        // The length is read back because the target may hold less than was asked for. A single
        // digit cannot be cut, so a short target is refused and nothing is written.
        if (io_target.GetLength() < length)
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        char* const text = static_cast<char*>(io_target.GetBuffer());
        text[0] = digit;
        if (isApplicationValue)
        {
            text[1] = '\0';
        }
    }
    else if constexpr (std::is_same<TTarget, wchar_t*>::value)
    {
        // A true return means the text did not fit, and it is reported just as in the narrow
        // branch. The lengths are left to the call, which is why none are set here.
        if (NumberTextWriter::ToUnicodeString(&digit, 1, io_target, isApplicationValue))
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
    }
    else
    {
        // Stops the build if a new target type is added to the instance list without a branch of
        // its own, instead of letting it be written as binary.
        static_assert(std::is_same<TTarget, unsigned char*>::value, "binary target");
        if (isApplicationValue)
        {
            // No table hands an application's BIT to a binary target.
            ThrowRefused(__LINE__);
        }
        // The binary form is the source byte itself, one byte long and with no terminator; a
        // target without room for it is refused.
        io_target.SetConvertedLength(1);
        io_target.SetLength(1);
        if (io_target.GetLength() < 1)
        {
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_INVALID);
        }
        *static_cast<uint8_t*>(io_target.GetBuffer()) = bit;
    }
    return AutoPtr<ConversionResult>();
}

} // namespace

template <class TTarget>
AutoPtr<ConversionResult> BitCvt<TTarget>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return ConvertBit<TTarget>(in_source, io_target);
}

template <class TTarget>
AutoPtr<ConversionResult> BitCvt<TTarget>::Convert(SqlData& in_source, SqlData& io_target)
{
    return ConvertBit<TTarget>(in_source, io_target);
}

#define VARAV_DEFINE_INSTANCE(in_target) template class BitCvt<in_target>;
// The bodies above are visible only in this source file, so a target type needs an entry in this
// list before other files can link against its converter.
VARAV_BIT_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
