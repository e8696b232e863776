/*
 * Renders raw column data as text, in a narrow string, a wide string or UTF-8. The narrow and wide
 * entry points follow the same path: null data gives an empty string, numbers go to a per-type
 * number switch, character data is copied or decoded, and the remaining value types go through one
 * shared renderer whose text the wide form then converts. The UTF-8 entry point handles character
 * data itself and passes the rest to the narrow one. A type that none of these steps accepts ends
 * in an InvalidArgumentException. No state is kept between calls.
 */
#include "Support/PlatformAbstraction/TypeConverter.h"

#include "Support/InvalidArgumentException.h"
#include "Support/NumberConverter.h"
#include "Support/SingletonWrapperT.h"
#include "Support/SupportError.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// The source position reported with an unsupported type, per rendering.
const char* const LINE_NARROW_NUMBER = "148";
const char* const LINE_WIDE_NUMBER = "234";
const char* const LINE_NARROW = "382";
const char* const LINE_WIDE = "480";

// Builds the message parameters in the order argument name, source unit, position. Because it is
// marked noreturn, the number switches can end in a default branch without a return value.
[[noreturn]] void ThrowUnsupportedType(const char* in_line)
{
    std::vector<varav_wstring> parameters;
    parameters.push_back(varav_wstring("in_sqlType"));
    parameters.push_back(varav_wstring("PlatformAbstraction/TypeConverter"));
    parameters.push_back(varav_wstring(in_line));
    throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT_PARAM), parameters);
}

// Values arrive as raw bytes with no alignment promise.
template <typename T> T Read(const void* in_data)
{
    // Copying bytewise avoids dereferencing a misaligned pointer, which is undefined behaviour. T
    // has to be a type that can be copied as plain bytes, and in_data must hold at least sizeof(T)
    // bytes.
    T value;
    std::memcpy(&value, in_data, sizeof(T));
    return value;
}

// A value object copied out of raw bytes into storage aligned for it.
template <typename T> class AlignedCopy
{
public:
    // No constructor of T runs here; the bytes are taken as a complete T, so the source has to
    // hold the object's in-memory image and not a textual or wire form of it.
    explicit AlignedCopy(const void* in_data) { std::memcpy(m_bytes, in_data, sizeof(T)); }
    // The reference points into this object and lasts only as long as it does. The callers below
    // use it within one expression, so the temporary copy outlives the ToString call.
    const T& Get() const { return *reinterpret_cast<const T*>(m_bytes); }

private:
    alignas(T) unsigned char m_bytes[sizeof(T)];
};

// The SQL type alone decides how many bytes are read: one for SQL_TINYINT, two for SQL_SMALLINT,
// four for SQL_INTEGER and eight for SQL_BIGINT. in_isUnsigned changes only the interpretation, so
// the TINYINT byte 0xFF becomes 255 when unsigned and -1 when signed.
std::string ConvertNumberToString(const void* in_data, short in_sqlType, bool in_isUnsigned)
{
    switch (in_sqlType)
    {
    case SQL_INTEGER:
        return in_isUnsigned ? NumberConverter::ConvertUInt32ToString(Read<uint32_t>(in_data))
                             : NumberConverter::ConvertInt32ToString(Read<int32_t>(in_data));
    case SQL_SMALLINT:
        return in_isUnsigned ? NumberConverter::ConvertUInt16ToString(Read<uint16_t>(in_data))
                             : NumberConverter::ConvertInt16ToString(Read<int16_t>(in_data));
    case SQL_TINYINT:
        return in_isUnsigned ? NumberConverter::ConvertUInt8ToString(Read<uint8_t>(in_data))
                             : NumberConverter::ConvertInt8ToString(Read<int8_t>(in_data));
    case SQL_BIGINT:
        return in_isUnsigned ? NumberConverter::ConvertUInt64ToString(Read<uint64_t>(in_data))
                             : NumberConverter::ConvertInt64ToString(Read<int64_t>(in_data));
    // SQL_FLOAT is double precision in ODBC, so it shares the eight-byte read with SQL_DOUBLE;
    // only SQL_REAL is read as a four-byte float.
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return NumberConverter::ConvertDouble64ToString(Read<double>(in_data));
    case SQL_REAL:
        return NumberConverter::ConvertDouble32ToString(Read<float>(in_data));
    default:
        // Reached when IsNumber accepts a type that has no case above.
        ThrowUnsupportedType(LINE_NARROW_NUMBER);
    }
}

// Wide twin of ConvertNumberToString. A type added to one switch has to be added to the other, or
// the same column would convert in one form and throw in the other.
varav_wstring ConvertNumberToWString(const void* in_data, short in_sqlType, bool in_isUnsigned)
{
    switch (in_sqlType)
    {
    case SQL_INTEGER:
        return in_isUnsigned ? NumberConverter::ConvertUInt32ToWString(Read<uint32_t>(in_data))
                             : NumberConverter::ConvertInt32ToWString(Read<int32_t>(in_data));
    case SQL_SMALLINT:
        return in_isUnsigned ? NumberConverter::ConvertUInt16ToWString(Read<uint16_t>(in_data))
                             : NumberConverter::ConvertInt16ToWString(Read<int16_t>(in_data));
    case SQL_TINYINT:
        return in_isUnsigned ? NumberConverter::ConvertUInt8ToWString(Read<uint8_t>(in_data))
                             : NumberConverter::ConvertInt8ToWString(Read<int8_t>(in_data));
    case SQL_BIGINT:
        return in_isUnsigned ? NumberConverter::ConvertUInt64ToWString(Read<uint64_t>(in_data))
                             : NumberConverter::ConvertInt64ToWString(Read<int64_t>(in_data));
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return NumberConverter::ConvertDouble64ToWString(Read<double>(in_data));
    case SQL_REAL:
        return NumberConverter::ConvertDouble32ToWString(Read<float>(in_data));
    default:
        ThrowUnsupportedType(LINE_WIDE_NUMBER);
    }
}

// in_maxLength counts hex digits, not source bytes, so an odd limit ends the text after the high
// half of a byte.
std::string ConvertBytesToHexString(const void* in_data, unsigned int in_length, unsigned int in_maxLength)
{
    static const char HEX_DIGITS[] = "0123456789ABCDEF";
    // The length is widened before doubling so that a large value does not wrap. With 3 bytes and
    // a limit of 5, min(6, 5) gives 5 digits.
    const size_t digits = std::min<size_t>(2 * static_cast<size_t>(in_length), in_maxLength);
    const unsigned char* bytes = static_cast<const unsigned char*>(in_data);
    std::string text;
    text.reserve(digits);
    for (size_t i = 0; i < digits; ++i)
    {
        // Two consecutive values of i address the same byte, high half first: 0xAF gives A for the
        // even index and F for the odd one.
        const unsigned char byte = bytes[i / 2];
        text.push_back(HEX_DIGITS[(0 == i % 2) ? (byte >> 4) : (byte & 0x0F)]);
    }
    return text;
}

// Sends a type to the number switches, so whatever it accepts needs a case there.
bool IsNumber(short in_sqlType)
{
    const SqlDataTypeUtilities& utilities = SqlDataTypeUtilities::GetInstance();
    return utilities.IsIntegerType(in_sqlType) || utilities.IsApproximateNumericType(in_sqlType);
}

// The text form of the value types that render the same whichever output is asked for;
// false for a type that has none.
bool ConvertValueToString(const void* in_data, short in_sqlType, unsigned int in_length,
                          unsigned int in_maxLength, unsigned short in_timePrecision, std::string& out_text)
{
    switch (in_sqlType)
    {
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        out_text = AlignedCopy<ZOVExactNumericType>(in_data).Get().ToString(true);
        return true;
    case SQL_DATE:
    case SQL_TYPE_DATE:
        out_text = AlignedCopy<ZOVDate>(in_data).Get().ToString();
        return true;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        out_text = AlignedCopy<ZOVTime>(in_data).Get().ToString(in_timePrecision);
        return true;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        out_text = AlignedCopy<ZOVTimestamp>(in_data).Get().ToString(in_timePrecision);
        return true;
    case SQL_GUID:
        out_text = AlignedCopy<ZOVGuid>(in_data).Get().ToString();
        return true;
    // A bit occupies one byte and is printed as its numeric value, so 1 becomes "1".
    case SQL_BIT:
        out_text = NumberConverter::ConvertUInt8ToString(Read<uint8_t>(in_data));
        return true;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        // Binary is the only case here that uses the two length arguments; the others take their
        // size from the value type.
        out_text = ConvertBytesToHexString(in_data, in_length, in_maxLength);
        return true;
    default:
        return false;
    }
}

} // namespace

// in_length is in bytes. in_maxLength limits character and binary data only; numbers, dates, times
// and GUIDs come back whole however small it is.
std::string TypeConverter::ConvertToString(const void* in_data, short in_sqlType, unsigned int in_length,
                                           unsigned int in_maxLength, short in_precision,
                                           short /* in_scale */, bool in_isUnsigned)
{
    if (nullptr == in_data)
    {
        return std::string();
    }
    if (IsNumber(in_sqlType))
    {
        return ConvertNumberToString(in_data, in_sqlType, in_isUnsigned);
    }
    // The limit applies to the source bytes, before any decoding. For wide data in a two-byte
    // encoding, a limit of 10 therefore covers 5 code units.
    const unsigned int length = std::min(in_length, in_maxLength);
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
        // Narrow characters are copied without transcoding, and the explicit length keeps embedded
        // zero bytes.
        return std::string(static_cast<const char*>(in_data), length);
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        // Decoded from the database's wide encoding and re-encoded for the application, so the
        // result can differ in length from the bytes taken.
        return varav_wstring(static_cast<const unsigned char*>(in_data), static_cast<int>(length),
                             varav_wstring::s_databaseWCharEncoding)
            .GetAsAnsiString(varav_wstring::s_appCharEncoding);
    default:
        break;
    }
    std::string text;
    if (!ConvertValueToString(in_data, in_sqlType, in_length, in_maxLength,
                              static_cast<unsigned short>(in_precision), text))
    {
        ThrowUnsupportedType(LINE_NARROW);
    }
    return text;
}

// Takes the same route as ConvertToString, with two differences: narrow characters are decoded
// instead of copied, and the precision of a time of day is forced to 0. Timestamps keep
// in_precision.
varav_wstring TypeConverter::ConvertToWString(const void* in_data, short in_sqlType, unsigned int in_length,
                                              unsigned int in_maxLength, short in_precision,
                                              short /* in_scale */, bool in_isUnsigned)
{
    if (nullptr == in_data)
    {
        return varav_wstring();
    }
    if (IsNumber(in_sqlType))
    {
        return ConvertNumberToWString(in_data, in_sqlType, in_isUnsigned);
    }
    const unsigned int length = std::min(in_length, in_maxLength);
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
        return varav_wstring(static_cast<const unsigned char*>(in_data), static_cast<int>(length),
                             varav_wstring::s_databaseCharEncoding);
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return varav_wstring(static_cast<const unsigned char*>(in_data), static_cast<int>(length),
                             varav_wstring::s_databaseWCharEncoding);
    default:
        break;
    }
    // A time of day renders without its fraction in this form.
    const unsigned short timePrecision = ((SQL_TIME == in_sqlType) || (SQL_TYPE_TIME == in_sqlType))
                                             ? 0
                                             : static_cast<unsigned short>(in_precision);
    std::string text;
    if (!ConvertValueToString(in_data, in_sqlType, in_length, in_maxLength, timePrecision, text))
    {
        ThrowUnsupportedType(LINE_WIDE);
    }
    varav_wstring result;
    // The shared renderer yields a narrow string, which is read as UTF-8 here.
    result.SetFromUTF8(text);
    return result;
}

// in_data must not be null. out_text is replaced, never appended to, and a null or zero-length
// value leaves it empty, so the caller cannot tell the two apart from the text.
void TypeConverter::ConvertToUTF8String(SqlData* in_data, std::string& out_text)
{
    if (in_data->IsNull() || (0 == in_data->GetLength()))
    {
        out_text.clear();
        return;
    }
    const SqlTypeMetadata* metadata = in_data->GetMetadata();
    if (metadata->IsCharacterType() || metadata->IsWideCharacterType())
    {
        const EncodingType encoding = metadata->GetEncoding();
        const unsigned char* bytes = static_cast<const unsigned char*>(in_data->GetBuffer());
        // ASCII is a subset of UTF-8, so bytes in either encoding can be copied without a round
        // trip through the wide string.
        if ((ENC_UTF8 == encoding) || (ENC_US_ASCII == encoding))
        {
            out_text.assign(reinterpret_cast<const char*>(bytes), in_data->GetLength());
        }
        else
        {
            out_text = varav_wstring(bytes, static_cast<int>(in_data->GetLength()), encoding)
                           .GetAsAnsiString(ENC_UTF8);
        }
        return;
    }
    // Twice the length is exactly what hex output needs, so binary data is never cut: 4 bytes may
    // use 8 digits.
    out_text = ConvertToString(in_data->GetBuffer(), metadata->GetSqlType(), in_data->GetLength(),
                               2 * in_data->GetLength(), metadata->GetPrecision(), metadata->GetScale(),
                               metadata->IsUnsigned());
}

} // namespace Support
} // namespace Varav
