/*
 * Turns what a client gets back from the driver, a result cell or an error, into plain text that
 * can be compared. A cell is fetched into a buffer made from the column's own metadata, and the
 * SQL type in that metadata then decides how the raw bytes are read. Both functions keep no state,
 * but Cell needs the result to be positioned on a row already, as it never moves the cursor.
 */
#include "Client/ClientOutcomeText.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DriverSupport/DSConversionUtils.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>

namespace Varav
{
namespace EndToEnd
{

using Support::AutoPtr;
using Support::SqlData;

std::string ClientOutcomeText::Cell(DSI::IResult& in_result, uint16_t in_column)
{
    DSI::IColumn* column = in_result.GetSelectColumns()->GetColumn(in_column);
    Support::SqlTypeMetadata* type = column->GetMetadata();
    AutoPtr<SqlData> data = Support::SqlDataFactory::GetInstance().CreateNewSqlData(type);
    in_result.RetrieveData(in_column, data.Get(), 0, -1);
    // Must come before the switch, which reads the buffer without a further check. A text cell
    // holding the word NULL gives the same output.
    if (data->IsNull())
    {
        return "NULL";
    }
    const void* buffer = data->GetBuffer();
    const bool isUnsigned = type->IsUnsigned();
    switch (type->GetSqlType())
    {
    case SQL_TINYINT:
        // to_string widens 8-bit values to int, so 65 gives "65" and not the letter A.
        return isUnsigned ? std::to_string(*static_cast<const uint8_t*>(buffer))
                          : std::to_string(*static_cast<const int8_t*>(buffer));
    case SQL_SMALLINT:
        return isUnsigned ? std::to_string(*static_cast<const uint16_t*>(buffer))
                          : std::to_string(*static_cast<const int16_t*>(buffer));
    case SQL_INTEGER:
        return isUnsigned ? std::to_string(*static_cast<const uint32_t*>(buffer))
                          : std::to_string(*static_cast<const int32_t*>(buffer));
    case SQL_BIGINT:
        return isUnsigned ? std::to_string(*static_cast<const uint64_t*>(buffer))
                          : std::to_string(*static_cast<const int64_t*>(buffer));
    case SQL_BIT:
        return std::to_string(*static_cast<const uint8_t*>(buffer));
    case SQL_DOUBLE:
    case SQL_FLOAT:
    {
        char text[64];
        // Seventeen significant digits tell any two different doubles apart, so 0.1 prints as
        // 0.10000000000000001.
        snprintf(text, sizeof(text), "%.17g", *static_cast<const double*>(buffer));
        return text;
    }
    case SQL_DECIMAL:
        return static_cast<const Support::ZOVExactNumericType*>(buffer)->ToString(true);
    case SQL_DATE:
        return static_cast<const Support::ZOVDate*>(buffer)->ToString();
    case SQL_TIME:
        return static_cast<const Support::ZOVTime*>(buffer)->ToString(0);
    case SQL_TIMESTAMP:
        return static_cast<const Support::ZOVTimestamp*>(buffer)->ToString(3);
    case SQL_BINARY:
    case SQL_VARBINARY:
    {
        std::string hex;
        // The length is passed explicitly because binary data may contain zero bytes.
        DriverSupport::DSConversionUtils::EncodeToHex(
            std::string(static_cast<const char*>(buffer), data->GetLength()), hex);
        return hex;
    }
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        return Support::varav_wstring(*data).GetAsUTF8();
    default:
        // Any type without a case above is returned as its raw bytes, which suits narrow text but
        // not a new numeric type.
        return std::string(static_cast<const char*>(buffer), data->GetLength());
    }
}

std::string ClientOutcomeText::State(const Support::ErrorException& in_error)
{
    // A custom state wins over the one derived from the state key. The temporary SQLState lives
    // until the returned string has copied its characters.
    return in_error.HasCustomState() ? in_error.GetCustomState().c_str()
                                     : Support::SQLState(in_error.GetStateKey()).c_str();
}

} // namespace EndToEnd
} // namespace Varav
