/*
 * Copies fixed-length values whose source and target share one representation. Both Convert
 * overloads go through CopyValue, which handles NULL, reads the bytes into a local value, checks
 * it if it came from the application, and writes it out. A failed check returns before the write,
 * so the target buffer keeps its old contents, although its null flag and converted length are
 * already set.
 */
#include "Support/TypedDataWrapper/Conversions/IdentFixedLenCvt.h"

#include "ConverterValueAccess.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>
#include <type_traits>

namespace Varav
{
namespace Support
{

namespace
{

static_assert(sizeof(tagDATE_STRUCT) == sizeof(ZOVDate), "a date structure is copied into a date value");

// The value of the source, read without assuming the buffer is aligned for it.
template <class T> void ReadSource(const uint8_t* in_bytes, T& out_value)
{
    std::memcpy(static_cast<void*>(&out_value), in_bytes, sizeof(T));
}

// Application values that the representation can hold but the SQL type cannot. SQL values
// are well formed already, so only the application's side is checked.
template <class T> AutoPtr<ConversionResult> CheckApplicationValue(const T&, const SqlData&)
{
    return AutoPtr<ConversionResult>();
}

// Being no template, this overload is preferred over the general one for uint8_t. The type serves
// several SQL types, so the limit applies when the target's metadata says bit: 2 is refused there
// and accepted elsewhere.
AutoPtr<ConversionResult> CheckApplicationValue(const uint8_t& in_value, const SqlData& in_target)
{
    const SqlTypeMetadata* metadata = in_target.GetMetadata();
    if ((nullptr != metadata) && (ZOV_SQL_BIT == metadata->GetZOVType()) && (in_value > 1))
    {
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_TOO_LARGE);
    }
    return AutoPtr<ConversionResult>();
}

// Refuses dates that the calendar does not have, which the plain structure can still hold.
AutoPtr<ConversionResult> CheckApplicationValue(const tagDATE_STRUCT& in_value, const SqlData&)
{
    if (!ZOVDate::Validate(in_value.year, in_value.month, in_value.day))
    {
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    }
    return AutoPtr<ConversionResult>();
}

template <class T> void WriteTarget(const T& in_value, SqlData& io_target)
{
    // A byte copy makes no demand on the alignment of the target buffer; the assignment branch
    // needs a properly aligned T there.
    if constexpr (std::is_trivially_copyable<T>::value)
    {
        std::memcpy(io_target.GetBuffer(), static_cast<const void*>(&in_value), sizeof(T));
    }
    else
    {
        *static_cast<T*>(io_target.GetBuffer()) = in_value;
    }
}

template <class T, class TSourceHolder>
AutoPtr<ConversionResult> CopyValue(TSourceHolder& in_source, SqlData& io_target, bool in_isApplicationValue)
{
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return AutoPtr<ConversionResult>();
    }
    io_target.SetNull(false);
    io_target.SetConvertedLength(static_cast<uint32_t>(sizeof(T)));

    T value;
    ReadSource(ConverterValueAccess::GetSourceBytes(in_source), value);
    if (in_isApplicationValue)
    {
        // The overload is chosen by the type of the local value, so a type without an overload of
        // its own passes unchecked.
        AutoPtr<ConversionResult> result = CheckApplicationValue(value, io_target);
        if (!result.IsNull())
        {
            return result;
        }
    }
    WriteTarget(value, io_target);
    return AutoPtr<ConversionResult>();
}

} // namespace

template <class T>
AutoPtr<ConversionResult> IdentFixedLenCvt<T>::Convert(SqlData& in_source, SqlData& io_target)
{
    return CopyValue<T>(in_source, io_target, false);
}

template <class T>
AutoPtr<ConversionResult> IdentFixedLenCvt<T>::Convert(SqlCData& in_source, SqlData& io_target)
{
    return CopyValue<T>(in_source, io_target, true);
}

#define VARAV_DEFINE_INSTANCE(in_type) template class IdentFixedLenCvt<in_type>;
VARAV_IDENT_FIXED_LEN_CVT_INSTANCES(VARAV_DEFINE_INSTANCE)
#undef VARAV_DEFINE_INSTANCE

} // namespace Support
} // namespace Varav
