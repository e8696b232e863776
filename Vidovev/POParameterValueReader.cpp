/*
 * Turns parameter values into the forms a request needs: integers widened to 64 bits, dates and
 * times as day or millisecond counts, and pushed pieces joined into one typed value. The methods
 * keep no state and do not depend on each other. The two number readers take the buffer at its
 * word, so the value must not be null and must really have the width or SQL type passed in.
 */
#include "Vidovev/POParameterValueReader.h"

#include "DriverSupport/DSConversionUtils.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/varav_wstring.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

namespace Varav
{
namespace Vidovev
{

// Signedness decides how a narrow value is widened: the byte 0xFF becomes 255 if unsigned and -1
// if signed.
int64_t POParameterValueReader::ReadInteger(Support::SqlData& in_value, size_t in_width, bool in_isUnsigned)
{
    const void* buffer = in_value.GetBuffer();
    switch (in_width)
    {
    case 1:
        return in_isUnsigned ? static_cast<int64_t>(*static_cast<const uint8_t*>(buffer))
                             : static_cast<int64_t>(*static_cast<const int8_t*>(buffer));
    case 2:
        return in_isUnsigned ? static_cast<int64_t>(*static_cast<const uint16_t*>(buffer))
                             : static_cast<int64_t>(*static_cast<const int16_t*>(buffer));
    case 4:
        return in_isUnsigned ? static_cast<int64_t>(*static_cast<const uint32_t*>(buffer))
                             : static_cast<int64_t>(*static_cast<const int32_t*>(buffer));
    // Eight bytes are returned bit for bit, whatever in_isUnsigned says. A caller with an unsigned
    // value has to read the result as uint64_t: 2^64 - 1 comes back as -1.
    default:
        return *static_cast<const int64_t*>(buffer);
    }
}

// Dates become days, times and timestamps milliseconds. The calendar matters for dates and
// timestamps only, and a type that is neither date nor time is read as a timestamp.
int64_t POParameterValueReader::ReadDateTime(int16_t in_sqlType, Support::SqlData& in_value,
                                             DriverSupport::DSConversionUtils::Calendar in_calendar)
{
    const void* buffer = in_value.GetBuffer();
    int64_t number = 0;
    bool isHeld = false;
    switch (in_sqlType)
    {
    case SQL_DATE:
    case SQL_TYPE_DATE:
        isHeld = DriverSupport::DSConversionUtils::ConvertDateToDays(
            *static_cast<const Support::ZOVDate*>(buffer), number, in_calendar);
        break;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        isHeld = DriverSupport::DSConversionUtils::ConvertTimeToMsManually(
            *static_cast<const Support::ZOVTime*>(buffer), number);
        break;
    default:
        isHeld = DriverSupport::DSConversionUtils::ConvertTimestampToMsManually(
            *static_cast<const Support::ZOVTimestamp*>(buffer), number, in_calendar);
        break;
    }
    // The converters report a value they cannot represent by returning false; it becomes an
    // overflow error instead of a wrong number being sent.
    if (!isHeld)
    {
        throw Support::ErrorException(Support::DIAG_DATETIME_FIELD_OVERFLOW, 101,
                                      Support::varav_wstring("POParameterDateTimeOutOfRange"),
                                      std::vector<Support::varav_wstring>(
                                          1, Support::varav_wstring(std::to_string(in_sqlType))));
    }
    return number;
}

// Returns null for SQL NULL and then leaves both out parameters alone. Otherwise the returned
// pointer belongs to out_value: callers must not delete it, and must keep out_value, and out_type
// from which it was made, while using it.
Support::SqlData* POParameterValueReader::JoinPieces(int16_t in_sqlType,
                                                    const std::list<SQLEngine::PushedParamData>& in_pieces,
                                                    Support::AutoPtr<Support::SqlTypeMetadata>& out_type,
                                                    Support::AutoPtr<Support::SqlData>& out_value)
{
    // SQL_NULL_DATA can only be the one piece of a value: the statement refuses any piece
    // after it, and it before any other.
    if ((1 == in_pieces.size()) && (nullptr == in_pieces.front().m_data))
    {
        return nullptr;
    }
    std::string joined;
    for (const SQLEngine::PushedParamData& piece : in_pieces)
    {
        if (nullptr != piece.m_data)
        {
            joined.append(reinterpret_cast<const char*>(piece.m_data), piece.m_length);
        }
    }
    out_type = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    out_value = Support::SqlDataFactory::GetInstance().CreateNewSqlData(out_type.Get());
    // A character or binary value takes the joined size, set before the copy so that the buffer
    // has room. Other types have a fixed size that must match exactly: 3 bytes pushed for a 4-byte
    // integer are refused.
    if (Support::SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(in_sqlType))
    {
        out_value->SetLength(static_cast<uint32_t>(joined.size()));
    }
    else if (joined.size() != out_value->GetLength())
    {
        throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                      Support::varav_wstring("CantPushFixedLengthDataInParts"));
    }
    // With nothing to copy the value stays at length 0, and the next step marks it as not null: an
    // empty string differs from SQL NULL.
    if (!joined.empty())
    {
        memcpy(out_value->GetBuffer(), joined.data(), joined.size());
    }
    out_value->SetNull(false);
    return out_value.Get();
}

} // namespace Vidovev
} // namespace Varav
