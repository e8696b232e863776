/*
 * Turns one bound input value into the SQL value that is sent for a parameter. The length and
 * indicator buffers first decide between NULL, the default value and real data. Real data is then
 * measured and, when text goes to a text parameter, checked for well-formedness before the
 * converter runs. Afterwards the result is trimmed and held against the declared length. The steps
 * build on each other: the C length has to be set before the text check, and the SQL buffer sized
 * before the conversion. Refusals carry the set and parameter number.
 */
#include "ODBC/ParamValueConverter.h"
#include "ODBC/AppBuffer.h"
#include "ODBC/TextCharacterCounter.h"

#include "ODBC/DataParamSource.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/WellFormedTextChecker.h"
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Varav
{
namespace ODBC
{

namespace
{

[[noreturn]] void ThrowInvalidLength(int32_t in_setNumber, uint16_t in_paramNumber)
{
    throw Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                  Support::varav_wstring("InvalidStrOrBuffLen"), in_setNumber,
                                  in_paramNumber);
}

bool IsDataAtExecLength(SQLLEN in_length)
{
    // ODBC marks a value sent at execution either with SQL_DATA_AT_EXEC or with a length folded
    // into a negative number: SQL_LEN_DATA_AT_EXEC(20) gives -120, which is at or below the offset
    // of -100.
    return (SQL_DATA_AT_EXEC == in_length) || (in_length <= SQL_LEN_DATA_AT_EXEC_OFFSET);
}

bool IsTextOrBinary(int16_t in_cType)
{
    return (SQL_C_CHAR == in_cType) || (SQL_C_WCHAR == in_cType) || (SQL_C_BINARY == in_cType);
}

// The text the converters write for a fixed-size C value (a number, a date, a GUID, ...) ends
// with a terminator that its length counts: the parameter's value is the text without it.
void DropTerminator(Support::SqlData& io_value)
{
    const uint32_t unit = static_cast<uint32_t>(
        Support::EncodingInfo::GetNumBytesInCodeUnit(io_value.GetMetadata()->GetEncoding()));
    // The length is in bytes, so a terminator is one whole code unit: "42" with its terminator in
    // a two-byte encoding is 6 bytes and becomes 4. Text that does not end in a zero unit is left
    // as it is.
    const uint32_t length = io_value.GetLength();
    if ((0 == unit) || (length < unit))
    {
        return;
    }
    const uint8_t* const last = static_cast<const uint8_t*>(io_value.GetBuffer()) + (length - unit);
    for (uint32_t i = 0; i < unit; ++i)
    {
        if (0 != last[i])
        {
            return;
        }
    }
    io_value.SetLength(length - unit);
}

// The converters read 32-bit lengths.
uint32_t ClampLength(SQLLEN in_length)
{
    const SQLLEN limit = std::numeric_limits<int32_t>::max();
    return static_cast<uint32_t>((in_length > limit) ? limit : in_length);
}

} // namespace

// Returns the byte length the application gave, or SQL_NTS when the text has to be measured;
// measuring is left to the caller because it depends on the C type. A missing length pointer
// counts as SQL_NTS. Other negative lengths are refused, and a null data pointer is accepted only
// with a length of exactly 0.
SQLLEN ParamValueConverter::GetLengthOfSourceData(const void* in_data, const SQLLEN* in_length,
                                                  int32_t in_setNumber, uint16_t in_paramNumber)
{
    const SQLLEN length = (nullptr == in_length) ? SQL_NTS : AppBuffer::Read(in_length);
    if (SQL_NTS != length)
    {
        if (length < 0)
        {
            ThrowInvalidLength(in_setNumber, in_paramNumber);
        }
        if ((0 != length) && (nullptr == in_data))
        {
            ThrowInvalidLength(in_setNumber, in_paramNumber);
        }
        return length;
    }
    if (nullptr == in_data)
    {
        ThrowInvalidLength(in_setNumber, in_paramNumber);
    }
    return SQL_NTS;
}

void ParamValueConverter::CheckWellFormedText(Support::EncodingType in_encoding, const void* in_data,
                                              SQLLEN in_length, int32_t in_setNumber, uint16_t in_paramNumber)
{
    if (!Support::WellFormedTextChecker::IsWellFormed(in_encoding, static_cast<const unsigned char*>(in_data),
                                                      static_cast<size_t>(in_length)))
    {
        throw Support::ErrorException(Support::DIAG_INVALID_CHAR_VAL_FOR_CAST, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("ParamTextNotWellFormed"), in_setNumber,
                                      in_paramNumber);
    }
}

// Returns false when the application asked for the parameter's default, in which case neither the
// C value nor the SQL value has been changed. A NULL is still converted and returns true, so the
// caller has to look at the SQL value to tell NULL from data.
bool ParamValueConverter::ConvertInputParamValue(const SQLLEN* in_octetLength, const SQLLEN* in_indicator,
                                                 Support::SqlCData& io_cData, int32_t in_setNumber,
                                                 uint16_t in_paramNumber, Support::SqlData& io_sqlData,
                                                 Support::IWarningListener& in_diagnostics,
                                                 Support::ICToSqlConverter& in_converter)
{
    Support::SqlTypeMetadata* const sqlMetadata = io_sqlData.GetMetadata();
    bool isNull = false;
    // The indicator is tested first, so SQL_NULL_DATA there wins over SQL_DEFAULT_PARAM in the
    // length buffer, and a NULL needs no data pointer.
    if ((nullptr != in_indicator) && (SQL_NULL_DATA == AppBuffer::Read(in_indicator)))
    {
        isNull = true;
    }
    else if ((nullptr != in_octetLength) && (SQL_DEFAULT_PARAM == AppBuffer::Read(in_octetLength)))
    {
        return false;
    }
    else if (nullptr == io_cData.GetDataPointer())
    {
        if ((nullptr != in_indicator) && !IsDataAtExecLength(AppBuffer::Read(in_indicator)))
        {
            // Sending NULL here would lose the value the application meant to send.
            throw Support::ErrorException(Support::DIAG_INVALID_USE_OF_NULL_PTR, ODBC_COMPONENT_ID,
                                          Support::varav_wstring("NullParamDataPtr"), in_setNumber,
                                          in_paramNumber);
        }
        // Without an indicator, or with one that announces data at execution, a null data pointer
        // is reported as an invalid length instead.
        ThrowInvalidLength(in_setNumber, in_paramNumber);
    }

    io_cData.SetNull(isNull);
    // A local copy, because SQL_C_DEFAULT is replaced below by the type it stands for and the
    // later steps have to test that concrete type.
    int16_t cType = io_cData.GetMetadata()->GetCType();
    if (!isNull)
    {
        SQLLEN length = 0;
        if (IsTextOrBinary(cType))
        {
            length = GetLengthOfSourceData(io_cData.GetDataPointer(), in_octetLength, in_setNumber,
                                           in_paramNumber);
        }
        else if (SQL_C_DEFAULT == cType)
        {
            const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
            // The lookup ends in a SQL type code, yet it can be compared with the C codes: ODBC
            // gives character, wide character and binary the same numbers in both sets.
            cType = info.GetSqlTypeForZOVType(info.GetCDefaultType(sqlMetadata->GetZOVType()));
            if (SQL_C_CHAR == cType)
            {
                io_cData.GetMetadata()->SetEncoding(Support::varav_wstring::s_appCharEncoding);
            }
            else if (SQL_C_WCHAR == cType)
            {
                io_cData.GetMetadata()->SetEncoding(Support::varav_wstring::s_driverManagerEncoding);
            }
            // Only text and binary take their length from the application's buffer. Other types
            // use the length the SQL value has on entry, read here before it is resized further
            // down.
            if (sqlMetadata->IsAnyCharacterType() || sqlMetadata->IsBinaryType() || (SQL_C_CHAR == cType) ||
                (SQL_C_WCHAR == cType))
            {
                length = GetLengthOfSourceData(io_cData.GetDataPointer(), in_octetLength, in_setNumber,
                                               in_paramNumber);
            }
            else
            {
                length = io_sqlData.GetLength();
            }
            if (sqlMetadata->IsIntervalType())
            {
                Support::SqlCTypeMetadata* const cMetadata = io_cData.GetMetadata();
                // Interval settings the application left at their defaults follow the parameter's,
                // while those it set itself are kept.
                if (cMetadata->IsLengthOrIntervalPrecisionDefault())
                {
                    cMetadata->SetLengthOrIntervalPrecision(sqlMetadata->GetLengthOrIntervalPrecision());
                }
                if (cMetadata->IsPrecisionDefault())
                {
                    cMetadata->SetPrecision(sqlMetadata->GetPrecision());
                    cMetadata->SetScale(sqlMetadata->GetScale());
                }
            }
        }
        else
        {
            const Support::SqlCTypeMetadata* const cMetadata = io_cData.GetMetadata();
            // Fixed-size C types ignore the application's length buffer altogether; the size comes
            // from the type.
            length = cMetadata->IsFixedLength() ? cMetadata->GetFixedCapacity() : cMetadata->GetOctetLength();
        }
        if (SQL_NTS == length)
        {
            const uint8_t* const start = io_cData.GetBuffer();
            // Binary data marked SQL_NTS is measured like narrow text, so it ends at its first
            // zero byte.
            if ((SQL_C_CHAR == cType) || (SQL_C_BINARY == cType))
            {
                length = static_cast<SQLLEN>(std::strlen(reinterpret_cast<const char*>(start)));
            }
            else if (SQL_C_WCHAR == cType)
            {
                length = Support::WideStringConverter::MeasureNulTerminated(
                    start, Support::varav_wstring::s_driverManagerEncoding);
            }
            else
            {
                // Reached when SQL_C_DEFAULT resolves to some other C type for a character or
                // binary parameter, where a terminator has no meaning.
                throw ODBCInternalException(Support::varav_wstring("DataConvError"));
            }
        }
        // Has to come before the text check, which takes its byte count from the C value.
        io_cData.SetLength(ClampLength(length));
        if (((SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType)) && sqlMetadata->IsAnyCharacterType())
        {
            // In the encoding the text converters read the C type in.
            CheckWellFormedText((SQL_C_WCHAR == cType) ? Support::varav_wstring::s_driverManagerEncoding
                                                       : Support::varav_wstring::s_appCharEncoding,
                                io_cData.GetBuffer(), static_cast<SQLLEN>(io_cData.GetLength()), in_setNumber,
                                in_paramNumber);
        }
    }

    // Variable-length values are sized for the declared length, or for the C value. Bytes copied
    // unchanged into text get room for all of them: the declared length counts characters, which
    // are told only once the bytes are there.
    uint32_t capacity = sqlMetadata->GetLengthOrIntervalPrecision();
    // The declared length counts characters while the buffer is sized in bytes: 100 wide
    // characters of two bytes each need 200. With no declared length, a 10-byte C value bound for
    // the same type gets 20.
    const uint32_t unit =
        sqlMetadata->IsWideCharacterType()
            ? static_cast<uint32_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(sqlMetadata->GetEncoding()))
            : 1u;
    if (0 != capacity)
    {
        capacity *= unit;
    }
    else if (sqlMetadata->IsAnyCharacterType() || sqlMetadata->IsBinaryType())
    {
        capacity = io_cData.GetLength() * unit;
    }
    if (!isNull && (SQL_C_BINARY == cType) && sqlMetadata->IsAnyCharacterType())
    {
        // For example, 30 bytes sent to a narrow parameter declared with 20 get a 30-byte buffer,
        // and the count of characters at the end decides whether they fit.
        capacity = std::max(capacity, io_cData.GetLength());
    }
    io_sqlData.SetLength(capacity);

    Support::AutoPtr<Support::ConversionResult> result = in_converter.Convert(io_cData, io_sqlData);
    if (!result.IsNull())
    {
        Support::ConversionUtilities::CheckConversionResult(
            in_diagnostics, std::move(result), static_cast<int16_t>(in_paramNumber), in_setNumber);
    }
    // A NULL has no text to trim and no length to hold against the declared one.
    if (isNull)
    {
        return true;
    }
    // Text and binary C values are excluded because a trailing zero unit there can be part of the
    // data the application sent.
    if (sqlMetadata->IsAnyCharacterType() && !IsTextOrBinary(cType))
    {
        DropTerminator(io_sqlData);
    }
    // More characters than a text parameter's declared length, or more bytes than a binary
    // one's, are refused, as they are when sent at execution, rather than handed on to be cut or
    // refused by the data store.
    const uint32_t declared = sqlMetadata->GetLengthOrIntervalPrecision();
    const bool isText = sqlMetadata->IsAnyCharacterType();
    // Without a declared length there is no limit to apply, and types other than text and binary
    // are not measured here.
    if ((0 == declared) || !(isText || sqlMetadata->IsBinaryType()))
    {
        return true;
    }
    uint64_t length = io_sqlData.GetLength();
    // A character takes at least one byte, so text whose byte length is within the declared length
    // fits without being counted. Five characters held in 6 bytes against a declared length of 5
    // are counted, come to 5 and pass.
    if (isText && (length > declared))
    {
        TextCharacterCounter characters(sqlMetadata->GetEncoding());
        characters.Add(static_cast<const unsigned char*>(io_sqlData.GetBuffer()), io_sqlData.GetLength());
        length = characters.GetCount();
    }
    if (length > declared)
    {
        throw Support::ErrorException(Support::DIAG_STR_RIGHT_TRUNC_ERR, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("StrRightTruncErr"), in_setNumber,
                                      in_paramNumber);
    }
    return true;
}

// Same conversion, with the outcome recorded on a parameter source. The default mark is written
// both ways, so a source used for several sets does not carry it from one set to the next. If the
// conversion throws, the mark stays as it was.
void ParamValueConverter::ConvertInputParamValue(const SQLLEN* in_octetLength, const SQLLEN* in_indicator,
                                                 Support::SqlCData& io_cData, int32_t in_setNumber,
                                                 uint16_t in_paramNumber, DataParamSource& io_source,
                                                 Support::IWarningListener& in_diagnostics,
                                                 Support::ICToSqlConverter& in_converter)
{
    const bool isValue =
        ConvertInputParamValue(in_octetLength, in_indicator, io_cData, in_setNumber, in_paramNumber,
                               *io_source.GetSqlData(), in_diagnostics, in_converter);
    io_source.SetInputDefault(!isValue);
}

} // namespace ODBC
} // namespace Varav
