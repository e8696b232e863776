#include "Vidovev/POAvaticaCellValue.h"

#include "DSI/DSITypeUtilities.h"
#include "Support/DiagState.h"
#include "Support/EncodingType.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/varav_wstring.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/RESTAction.h"

#include <google/protobuf/stubs/common.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

// A server's number as the message quotes it: numbers of a JSON answer are plain ASCII, but
// there is no bound on their length.
const size_t MAX_QUOTED_NUMBER = 40;

// The bits of an integer column's value, in the width of its type.
uint32_t WidthOf(int16_t in_sqlType)
{
    switch (in_sqlType)
    {
    case SQL_TINYINT:
        return 8;
    case SQL_SMALLINT:
        return 16;
    case SQL_INTEGER:
        return 32;
    default:
        return 64;
    }
}

// Writes a value known to fit: its low bits are the value in the type's width.
void Write(SqlData& io_data, uint64_t in_bits, uint32_t in_width)
{
    void* buffer = io_data.GetBuffer();
    switch (in_width)
    {
    case 8:
    {
        const uint8_t bits = static_cast<uint8_t>(in_bits);
        memcpy(buffer, &bits, sizeof(bits));
        break;
    }
    case 16:
    {
        const uint16_t bits = static_cast<uint16_t>(in_bits);
        memcpy(buffer, &bits, sizeof(bits));
        break;
    }
    case 32:
    {
        const uint32_t bits = static_cast<uint32_t>(in_bits);
        memcpy(buffer, &bits, sizeof(bits));
        break;
    }
    default:
        memcpy(buffer, &in_bits, sizeof(in_bits));
        break;
    }
}

// Stores the integer of the sign and magnitude when the value's type holds it.
void Store(SqlData& io_data, bool in_isNegative, uint64_t in_magnitude, const std::string& in_text,
           uint16_t in_column)
{
    const Support::SqlTypeMetadata* type = io_data.GetMetadata();
    const uint32_t width = WidthOf(type->GetSqlType());
    const uint64_t top = uint64_t(1) << (width - 1);
    // Unsigned: 0 to 2^width - 1; signed: -2^(width - 1) to 2^(width - 1) - 1.
    const uint64_t largest = type->IsUnsigned() ? (top - 1) * 2 + 1 : top - 1;
    const uint64_t smallest = type->IsUnsigned() ? 0 : top;
    if (in_isNegative ? (in_magnitude > smallest) : (in_magnitude > largest))
    {
        POAvaticaCellValue::RaiseOutOfRange(io_data, in_text, in_column);
    }
    Write(io_data, in_isNegative ? (0 - in_magnitude) : in_magnitude, width);
}

std::string TextOf(bool in_isNegative, uint64_t in_magnitude)
{
    return (in_isNegative ? "-" : "") + std::to_string(in_magnitude);
}

// What text of the form of a decimal number (a sign, digits with at most one point, an exponent
// of any length) names, whatever the register makes of it.
enum DecimalForm
{
    NOT_A_NUMBER,
    ZERO,
    NONZERO
};

DecimalForm FormOf(const std::string& in_text)
{
    size_t at = ((0 != in_text.size()) && (('-' == in_text[0]) || ('+' == in_text[0]))) ? 1 : 0;
    size_t digits = 0;
    bool isZero = true;
    bool hasPoint = false;
    for (; at < in_text.size(); ++at)
    {
        const char c = in_text[at];
        if (('.' == c) && !hasPoint)
        {
            hasPoint = true;
        }
        else if ((c >= '0') && (c <= '9'))
        {
            ++digits;
            isZero = isZero && ('0' == c);
        }
        else
        {
            break;
        }
    }
    const DecimalForm number = isZero ? ZERO : NONZERO;
    if (0 == digits)
    {
        return NOT_A_NUMBER;
    }
    if (at == in_text.size())
    {
        return number;
    }
    if (('e' != in_text[at]) && ('E' != in_text[at]))
    {
        return NOT_A_NUMBER;
    }
    ++at;
    if ((at < in_text.size()) && (('-' == in_text[at]) || ('+' == in_text[at])))
    {
        ++at;
    }
    const size_t first = at;
    while ((at < in_text.size()) && (in_text[at] >= '0') && (in_text[at] <= '9'))
    {
        ++at;
    }
    return ((at != first) && (at == in_text.size())) ? number : NOT_A_NUMBER;
}

// The same number without the zeros that end its fraction, which hold no digit of its value
// but count against the register's digits.
std::string WithoutTrailingFractionZeros(const std::string& in_text)
{
    const size_t point = in_text.find('.');
    if (std::string::npos == point)
    {
        return in_text;
    }
    size_t end = in_text.find_first_of("eE", point);
    const size_t exponent = (std::string::npos == end) ? in_text.size() : end;
    end = exponent;
    while ((end > point) && ('0' == in_text[end - 1]))
    {
        --end;
    }
    // A point with no digit after it goes too, and one with no digit before it keeps a zero.
    end = (end == point + 1) ? point : end;
    const bool hasDigit = (0 != end) && (in_text[end - 1] >= '0') && (in_text[end - 1] <= '9');
    return in_text.substr(0, end) + (hasDigit ? "" : "0") + in_text.substr(exponent);
}

// Reads decimal text exactly into the register: the text as it is, so that a decimal keeps
// its scale, else without the zeros that end its fraction. False when the register holds no
// such number.
bool ReadExactly(const std::string& in_text, Support::ZOVExactNumericType& out_number)
{
    out_number.Set(in_text.data(), static_cast<uint32_t>(in_text.size()), false);
    if (!out_number.IsValid())
    {
        const std::string trimmed = WithoutTrailingFractionZeros(in_text);
        out_number.Set(trimmed.data(), static_cast<uint32_t>(trimmed.size()), false);
    }
    return out_number.IsValid();
}

} // namespace

void POAvaticaCellValue::RaiseOutOfRange(const SqlData& in_data, const std::string& in_value,
                                         uint16_t in_column)
{
    const Support::SqlTypeMetadata* type = in_data.GetMetadata();
    varav_wstring typeName;
    VidovevUtils::GetVidovevTypeNameFromSqlType(type->GetSqlType(), type->IsUnsigned(), typeName);
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(std::to_string(in_column + 1)));
    params.push_back(varav_wstring((in_value.size() <= MAX_QUOTED_NUMBER)
                                       ? in_value
                                       : in_value.substr(0, MAX_QUOTED_NUMBER) + "..."));
    params.push_back(typeName);
    throw ErrorException(Support::DIAG_NUMERIC_VAL_OUT_OF_RANGE, 101, varav_wstring("POCellValueOutOfRange"),
                         params);
}

void POAvaticaCellValue::RaiseWrongKind(int16_t in_sqlType, int32_t in_kind)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(std::to_string(in_sqlType)));
    params.push_back(varav_wstring(std::to_string(in_kind)));
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POWrongStmtResultError"), params);
}

void POAvaticaCellValue::StoreInteger(SqlData& io_data, int64_t in_value, uint16_t in_column)
{
    const bool isNegative = (in_value < 0);
    const uint64_t magnitude =
        isNegative ? (0 - static_cast<uint64_t>(in_value)) : static_cast<uint64_t>(in_value);
    Store(io_data, isNegative, magnitude, TextOf(isNegative, magnitude), in_column);
}

void POAvaticaCellValue::StoreUnsignedInteger(SqlData& io_data, uint64_t in_value, uint16_t in_column)
{
    Store(io_data, false, in_value, TextOf(false, in_value), in_column);
}

void POAvaticaCellValue::StoreIntegralDouble(SqlData& io_data, double in_value, uint16_t in_column)
{
    // 2^64: every integral double below it has a uint64_t of the same value.
    const double limit = 18446744073709551616.0;
    const double magnitude = std::fabs(in_value);
    const std::string text = Support::NumberConverter::ConvertDouble64ToString(in_value);
    if (!std::isfinite(in_value) || (std::trunc(in_value) != in_value) || (magnitude >= limit))
    {
        RaiseOutOfRange(io_data, text, in_column);
    }
    const uint64_t whole = static_cast<uint64_t>(magnitude);
    Store(io_data, (in_value < 0) && (0 != whole), whole, text, in_column);
}

bool POAvaticaCellValue::StoreIntegerText(SqlData& io_data, const std::string& in_text, uint16_t in_column)
{
    Support::ZOVExactNumericType number;
    if (!ReadExactly(in_text, number))
    {
        // A zero whatever its exponent.
        if (ZERO != FormOf(in_text))
        {
            return false;
        }
        number = Support::ZOVExactNumericType();
    }
    if (number.HasFraction())
    {
        POAvaticaCellValue::RaiseOutOfRange(io_data, in_text, in_column);
    }
    bool isOverflow = false;
    const int64_t value = number.GetInt64(isOverflow);
    if (!isOverflow)
    {
        const bool isNegative = (value < 0);
        Store(io_data, isNegative,
              isNegative ? (0 - static_cast<uint64_t>(value)) : static_cast<uint64_t>(value), in_text,
              in_column);
        return true;
    }
    const uint64_t large = number.GetUInt64(isOverflow);
    if (isOverflow)
    {
        POAvaticaCellValue::RaiseOutOfRange(io_data, in_text, in_column);
    }
    Store(io_data, false, large, in_text, in_column);
    return true;
}

void POAvaticaCellValue::StoreDecimalText(SqlData& io_data, const std::string& in_text, uint16_t in_column)
{
    Support::ZOVExactNumericType& number = *static_cast<Support::ZOVExactNumericType*>(io_data.GetBuffer());
    const bool isHeld = ReadExactly(in_text, number) && (std::abs(static_cast<int32_t>(number.m_exponent)) <=
                                                         Support::NumericTypesConversion::MAX_TEXT_EXPONENT);
    if (isHeld)
    {
        // A zero written with a positive exponent (0E+400) is the zero of no digits, not one of
        // 400 digits before the point; one with a negative exponent keeps its scale.
        if ((number.m_exponent > 0) && (number == 0))
        {
            number = Support::ZOVExactNumericType();
        }
        return;
    }
    switch (FormOf(in_text))
    {
    case ZERO:
        // A zero is zero whatever its exponent.
        number = Support::ZOVExactNumericType();
        return;
    case NONZERO:
        // More digits than the register holds, or digits that no text of the driver can show.
        RaiseOutOfRange(io_data, in_text, in_column);
    default:
        // Text that is no number: the register's own error, quoting the server's text with its
        // control and direction characters escaped, as every quote of a server's bytes is.
        throw Support::SupportException(
            Support::SupportError(Support::SI_ERR_ZOV_NUMERIC_STRING_ERROR),
            std::vector<varav_wstring>(1, varav_wstring(RESTAction::PrintableAnswer(in_text))));
    }
}

void POAvaticaCellValue::StoreDecimalDouble(SqlData& io_data, double in_value, uint16_t in_column,
                                            int16_t in_precision, int16_t in_scale)
{
    if (!std::isfinite(in_value))
    {
        // NaN and the infinities are no decimal.
        RaiseOutOfRange(io_data, Support::NumberConverter::ConvertDouble64ToString(in_value), in_column);
    }
    // The double's value, not its first 15 digits: those name another double for most values.
    const std::string text = Support::NumberConverter::ConvertDouble64ToShortestString(in_value);
    StoreDecimalText(io_data, text, in_column);
    if (0 == in_precision)
    {
        return;
    }
    Support::ZOVExactNumericType& number = *static_cast<Support::ZOVExactNumericType*>(io_data.GetBuffer());
    number.Round(in_scale);
    // The digits before the point: all of them, or those the negative exponent leaves (none
    // when it takes every one).
    const int32_t wholeDigits =
        static_cast<int32_t>(number.GetPrecision()) + std::min<int32_t>(number.m_exponent, 0);
    if (wholeDigits + in_scale > in_precision)
    {
        RaiseOutOfRange(io_data, text, in_column);
    }
    number.SetScale(in_scale);
}

bool POAvaticaCellValue::ReadSpecialDouble(const char* in_text, size_t in_length, double& out_value)
{
    struct Word
    {
        const char* text;
        size_t length;
        double value;
    };
    static const Word WORDS[] = {
        {"NaN", 3, std::numeric_limits<double>::quiet_NaN()},
        {"Infinity", 8, std::numeric_limits<double>::infinity()},
        {"-Infinity", 9, -std::numeric_limits<double>::infinity()},
    };
    for (const Word& word : WORDS)
    {
        if ((word.length == in_length) && (0 == memcmp(word.text, in_text, in_length)))
        {
            out_value = word.value;
            return true;
        }
    }
    return false;
}

bool POAvaticaCellValue::IsWellFormedText(const char* in_text, size_t in_length)
{
    // The protobuf check takes an int length: a longer text goes in pieces that end after a
    // whole character (a character's first byte never has the form 10xxxxxx).
    const size_t PIECE = INT_MAX / 2;
    while (in_length > PIECE)
    {
        size_t end = PIECE;
        while ((end > PIECE - 4) && (0x80 == (static_cast<unsigned char>(in_text[end]) & 0xC0)))
        {
            --end;
        }
        if (!google::protobuf::internal::IsStructurallyValidUTF8(in_text, static_cast<int>(end)))
        {
            return false;
        }
        in_text += end;
        in_length -= end;
    }
    return google::protobuf::internal::IsStructurallyValidUTF8(in_text, static_cast<int>(in_length));
}

bool POAvaticaCellValue::StoreBytes(SqlData& io_data, const void* in_bytes, size_t in_length,
                                    int32_t in_offset, int32_t in_maxSize)
{
    // An offset at or past the end (the part after the last) is an empty piece.
    const size_t offset = (in_offset <= 0) ? 0 : std::min(in_length, static_cast<size_t>(in_offset));
    const void* const start = (0 == in_length) ? "" : static_cast<const char*>(in_bytes) + offset;
    const uint32_t rest = static_cast<uint32_t>(in_length - offset);
    return DSI::DSITypeUtilities::OutputVarBinaryData(start, rest, &io_data, 0, in_maxSize);
}

bool POAvaticaCellValue::StoreText(SqlData& io_data, const char* in_text, size_t in_length, bool in_isFixed,
                                   uint32_t in_columnSize, int32_t in_offset, int32_t in_maxSize)
{
    uint64_t work = 0;
    const uint32_t padding = in_isFixed ? CountPadding(in_text, in_length, in_columnSize, work) : 0;
    return StorePaddedText(io_data, in_text, in_length, padding, in_offset, in_maxSize, work);
}

uint32_t POAvaticaCellValue::CountPadding(const char* in_text, size_t in_length, uint32_t in_columnSize,
                                          uint64_t& io_work)
{
    // UTF-8 takes at most three bytes for each UTF-16 code unit: a text of three bytes for each
    // unit of the column, or more, fills it.
    if ((in_columnSize > MAX_PADDED_CHAR_SIZE) || (in_length >= 3 * size_t(in_columnSize)))
    {
        return 0;
    }
    // The server counts a column's size, and pads its values, in UTF-16 code units: a
    // character beyond the basic plane (four bytes of UTF-8, from a first byte 0xF0 on) takes
    // two, any other one. Counting characters instead would pad a value the server padded.
    size_t units = 0;
    for (size_t i = 0; i < in_length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(in_text[i]);
        units += (0x80 == (byte & 0xC0)) ? 0 : ((byte >= 0xF0) ? 2 : 1);
    }
    io_work += in_length;
    return (units < in_columnSize) ? static_cast<uint32_t>(in_columnSize - units) : 0;
}

namespace
{

// Whether a character of the padded text starts at in_at (its end included): a character
// never starts with a byte of the form 10xxxxxx, and each blank is a character.
bool StartsCharacter(const char* in_text, size_t in_length, size_t in_at)
{
    return (in_at >= in_length) || (0x80 != (static_cast<unsigned char>(in_text[in_at]) & 0xC0));
}

// The bytes of the padded text from in_at on, as a value's own.
void StorePiece(SqlData& io_data, const char* in_text, size_t in_length, size_t in_at, size_t in_count)
{
    io_data.SetLength(static_cast<uint32_t>(in_count));
    if (0 == in_count)
    {
        return;
    }
    char* const target = static_cast<char*>(io_data.GetBuffer());
    const size_t fromText = (in_at < in_length) ? std::min(in_count, in_length - in_at) : 0;
    if (0 != fromText)
    {
        memcpy(target, in_text + in_at, fromText);
    }
    memset(target + fromText, ' ', in_count - fromText);
}

} // namespace

bool POAvaticaCellValue::StorePaddedText(SqlData& io_data, const char* in_text, size_t in_length,
                                         uint32_t in_padding, int32_t in_offset, int32_t in_maxSize,
                                         uint64_t& io_work)
{
    const size_t total = in_length + in_padding;
    const size_t offset = static_cast<size_t>(std::max<int32_t>(in_offset, 0));
    const bool isWide = io_data.GetMetadata()->IsWideCharacterType();
    if (isWide && (Support::ENC_UTF8 != io_data.GetMetadata()->GetEncoding()))
    {
        // Another encoding's offsets do not name bytes of the text: the piece comes from the
        // value converted from its start.
        std::string padded(in_text, in_length);
        padded.append(in_padding, ' ');
        varav_wstring text;
        text.SetFromUTF8(padded.data(), static_cast<int>(padded.size()));
        io_work += total + offset;
        return DSI::DSITypeUtilities::OutputWVarCharStringData(&text, &io_data, in_offset, in_maxSize);
    }
    io_data.SetNull(false);
    const size_t rest = (offset < total) ? total - offset : 0;
    if ((in_maxSize < 0) || (static_cast<size_t>(in_maxSize) >= rest))
    {
        StorePiece(io_data, in_text, in_length, offset, rest);
        io_work += rest;
        return false;
    }
    size_t count = static_cast<size_t>(in_maxSize);
    if (isWide)
    {
        // Whole characters up to the limit. A piece that starts inside a character (its first
        // bytes went in the last piece) begins with the rest of it; a character longer than
        // the whole piece is cut, so that each piece moves on.
        size_t kept = 0;
        while (!StartsCharacter(in_text, in_length, offset + kept))
        {
            ++kept;
        }
        if (kept < count)
        {
            size_t end = offset + count;
            while ((end > offset + kept) && !StartsCharacter(in_text, in_length, end))
            {
                --end;
            }
            count = (end == offset) ? count : end - offset;
        }
    }
    StorePiece(io_data, in_text, in_length, offset, count);
    io_work += count;
    return true;
}

} // namespace Vidovev
} // namespace Varav
