/*
 * Builds the rows of a column listing from the server's own column metadata, correcting the values
 * that must agree with how the driver describes result columns. The constructor requests the
 * server result and gives the base class the tags to map to server columns. For each value,
 * GetMetadata reads the current row's type code, maps it to an SQL type and then either passes the
 * server's text through or computes the number from that type. Size, digits and buffer length all
 * go through the same helpers, so they stay consistent with each other within a row.
 */
#include "Vidovev/Core/POColumnsMetadataSource.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Vidovev/Core/POCatalogOnlyMetadataSource.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/IPOClient.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

namespace
{

// Runs while the base constructor's arguments are evaluated, before any member exists, so it is a
// free function that takes all it needs as parameters. The client works on a local copy of the
// restrictions, which are const here.
IResult* RequestColumns(const DSIMetadataRestrictions& in_restrictions, IPOClient& in_client,
                        const POCancelFlag& in_cancelFlag)
{
    DSIMetadataRestrictions restrictions(in_restrictions);
    return in_client.GetColumnsMetadata(restrictions, in_cancelFlag);
}

// An integer value of any integer width; 0 for NULL.
int64_t ReadInteger(SqlData& in_value)
{
    if (in_value.IsNull())
    {
        return 0;
    }
    // The width follows the type the server gave the column, and narrower values are sign-extended
    // on return: a 16-bit -9 comes back as the 64-bit -9. Copying with memcpy puts no alignment
    // demand on the buffer.
    switch (in_value.GetMetadata()->GetSqlType())
    {
    case SQL_BIGINT:
    {
        int64_t value = 0;
        std::memcpy(&value, in_value.GetBuffer(), sizeof(value));
        return value;
    }
    case SQL_SMALLINT:
    {
        int16_t value = 0;
        std::memcpy(&value, in_value.GetBuffer(), sizeof(value));
        return value;
    }
    case SQL_TINYINT:
    {
        int8_t value = 0;
        std::memcpy(&value, in_value.GetBuffer(), sizeof(value));
        return value;
    }
    // Any other type is read as four bytes, so call this only for integer columns.
    default:
    {
        int32_t value = 0;
        std::memcpy(&value, in_value.GetBuffer(), sizeof(value));
        return value;
    }
    }
}

// Copies exactly sizeof(T) bytes, so callers name T explicitly: a bare literal 0 would be deduced
// as int and write four bytes into a two-byte SMALLINT value. The false result says that no
// further piece of the value follows.
template <typename T> bool Write(SqlData* io_data, T in_value)
{
    io_data->SetNull(false);
    std::memcpy(io_data->GetBuffer(), &in_value, sizeof(in_value));
    return false;
}

bool WriteNull(SqlData* io_data)
{
    io_data->SetNull(true);
    return false;
}

// The octet lengths of the fixed-length default C types, by the column's SQL type.
struct FixedCLength
{
    int16_t sqlType;
    uint32_t length;
};
// Date and time types are listed under both their older and newer codes, because the lookup uses
// the type from the metadata and not the reported one. A type without an entry falls back to its
// octet length in GetBufferLength.
const FixedCLength FIXED_C_LENGTHS[] = {
    {SQL_BIT, 1},       {SQL_TINYINT, 1},    {SQL_SMALLINT, 2},       {SQL_INTEGER, 4},   {SQL_BIGINT, 8},
    {SQL_REAL, 4},      {SQL_FLOAT, 8},      {SQL_DOUBLE, 8},         {SQL_TYPE_DATE, 6}, {SQL_DATE, 6},
    {SQL_TYPE_TIME, 6}, {SQL_TIME, 6},       {SQL_TYPE_TIMESTAMP, 16}, {SQL_TIMESTAMP, 16},
};

// The range checks must come before the casts: 4294967306 would narrow to 10 and pass as a
// plausible precision.
bool AreDigitsUsable(int64_t in_precision, int64_t in_scale)
{
    return (0 <= in_precision) && (in_precision <= INT32_MAX) && (0 <= in_scale) && (in_scale <= INT32_MAX) &&
           VidovevUtils::AreDecimalDigitsUsable(static_cast<int32_t>(in_precision), static_cast<int32_t>(in_scale));
}

} // namespace

// The tag list matches the cases of GetMetadata one for one. A tag served there but left out here
// would have no entry in the base's map, and the at() lookups in RetrieveColumn and ReadScratch
// would throw.
POColumnsMetadataSource::POColumnsMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                 IPOClient& in_client, const VidovevSettings& in_settings,
                                                 bool in_isODBC3, const POCancelFlag& in_cancelFlag)
    : POServerMetadataSource(
          in_restrictions, in_client, in_settings, RequestColumns(in_restrictions, in_client, in_cancelFlag),
          {TAG_TABLE_CAT, TAG_TABLE_SCHEM, TAG_TABLE_NAME, TAG_COLUMN_NAME, TAG_DATA_TYPE, TAG_TYPE_NAME,
           TAG_COLUMN_SIZE, TAG_BUFFER_LENGTH, TAG_DECIMAL_DIGITS, TAG_NUM_PREC_RADIX, TAG_NULLABLE,
           TAG_REMARKS, TAG_COLUMN_DEF, TAG_SQL_DATA_TYPE, TAG_SQL_DATETIME_SUB, TAG_CHAR_OCTET_LENGTH,
           TAG_ORDINAL_POSITION, TAG_IS_NULLABLE, TAG_USER_DATA_TYPE}),
      m_isODBC3(in_isODBC3)
{
}

int16_t POColumnsMetadataSource::GetSqlType()
{
    // Only the low 16 bits of the server's code count, whatever integer width it arrives in: -9 is
    // masked to 0xFFF7, and the cast gives -9 again. A missing or NULL code is looked up as 0.
    const int64_t code = IsUnsupported(TAG_DATA_TYPE) ? 0 : ReadInteger(ReadScratch(TAG_DATA_TYPE));
    return VidovevUtils::GetSqlTypeFromVidovevType(static_cast<int16_t>(code & 0xFFFF),
                                                   m_settings.m_useUnicodeSqlCharacterTypes);
}

int16_t POColumnsMetadataSource::GetReportedType(int16_t in_sqlType) const
{
    // The one place where a column's date and time codes follow the application's version.
    if (m_isODBC3 && (in_sqlType >= SQL_DATE) && (in_sqlType <= SQL_TIMESTAMP))
    {
        // The two code ranges lie 82 apart, so 9, 10 and 11 become 91, 92 and 93 for an ODBC 3
        // application; the branch below does the reverse for older ones.
        return static_cast<int16_t>(in_sqlType + (SQL_TYPE_DATE - SQL_DATE));
    }
    if (!m_isODBC3 && (in_sqlType >= SQL_TYPE_DATE) && (in_sqlType <= SQL_TYPE_TIMESTAMP))
    {
        return static_cast<int16_t>(in_sqlType - (SQL_TYPE_DATE - SQL_DATE));
    }
    return in_sqlType;
}

// For exact numerics, precision and scale are judged as a pair: if either is unusable, this
// returns the undeclared precision, and GetDecimalDigits returns the undeclared scale by the same
// test. Changing the test in only one of them could pair a server precision with a default scale.
// Other types let their metadata derive the size from the server's number.
uint32_t POColumnsMetadataSource::GetColumnSize(const SqlTypeMetadata& in_type)
{
    const int64_t size = GetServerInteger(TAG_COLUMN_SIZE);
    if (in_type.IsExactNumericType())
    {
        // The server's digits, or the undeclared ones, as a result column of the table is
        // described with them.
        return AreDigitsUsable(size, GetServerInteger(TAG_DECIMAL_DIGITS))
                   ? static_cast<uint32_t>(size)
                   : static_cast<uint32_t>(VidovevUtils::UNDECLARED_DECIMAL_PRECISION);
    }
    return in_type.GetColumnSize(static_cast<uint32_t>(size));
}

int16_t POColumnsMetadataSource::GetDecimalDigits()
{
    const int64_t scale = GetServerInteger(TAG_DECIMAL_DIGITS);
    return AreDigitsUsable(GetServerInteger(TAG_COLUMN_SIZE), scale) ? static_cast<int16_t>(scale)
                                                                      : VidovevUtils::UNDECLARED_DECIMAL_SCALE;
}

// Gives 0 both for a column the server leaves out and for a NULL value, so callers cannot tell
// these from a real zero.
int64_t POColumnsMetadataSource::GetServerInteger(DSIOutputMetadataColumnTag in_tag)
{
    return IsUnsupported(in_tag) ? 0 : ReadInteger(ReadScratch(in_tag));
}

// Starts from GetColumnSize, so the buffer matches the size reported for the same row: a character
// column of 20 gives 20 * 4 + 1 = 81 bytes, and a decimal of precision 10 gives 12.
uint32_t POColumnsMetadataSource::GetBufferLength(const SqlTypeMetadata& in_type)
{
    const uint32_t size = GetColumnSize(in_type);
    if (in_type.IsAnyCharacterType())
    {
        // Room for the longest encoding of every character and a terminating zero.
        return size * 4 + 1;
    }
    if (in_type.IsBinaryType())
    {
        return size;
    }
    if (in_type.IsExactNumericType())
    {
        // The digits, a sign and a decimal point, as SQL_C_CHAR carries them.
        return size + 2;
    }
    // The fixed length of the type's default C type (SQL_C_LONG 4, SQL_C_TYPE_TIMESTAMP 16, ...).
    for (const FixedCLength& fixed : FIXED_C_LENGTHS)
    {
        if (fixed.sqlType == in_type.GetSqlType())
        {
            return fixed.length;
        }
    }
    return in_type.GetOctetLength();
}

bool POColumnsMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                          int32_t in_offset, int32_t in_maxSize)
{
    // This test comes before the switch, so it also covers values that are otherwise computed: a
    // tag with no server column is NULL even where the driver could derive it.
    if (IsUnsupported(in_tag))
    {
        return WriteNull(io_data);
    }
    // The type is read anew on each call because it belongs to the current row. The metadata is
    // looked up by the type before the ODBC version adjustment, while the codes handed to the
    // application use the adjusted one.
    const int16_t serverType = GetSqlType();
    const int16_t type = GetReportedType(serverType);
    const SqlTypeMetadata& metadata = *VidovevUtils::GetSqlTypeMetadata(serverType);
    switch (in_tag)
    {
    case TAG_TABLE_CAT:
        return POCatalogOnlyMetadataSource::OutputSyntheticName(io_data, in_offset, in_maxSize);
    case TAG_TABLE_SCHEM:
        return RetrieveSchema(io_data, in_offset, in_maxSize);
    case TAG_TABLE_NAME:
    case TAG_REMARKS:
    case TAG_COLUMN_NAME:
    case TAG_NULLABLE:
    case TAG_COLUMN_DEF:
    case TAG_SQL_DATA_TYPE:
    case TAG_ORDINAL_POSITION:
    case TAG_IS_NULLABLE:
        // Shares the case list but never reaches the server's column: a timestamp gives 9 here,
        // while DATA_TYPE gives 93 or 11 depending on the application's version.
        if (TAG_SQL_DATA_TYPE == in_tag)
        {
            // The verbose code of the reported type: 9 for every date and time type, the type
            // itself otherwise (a server's own number, or its code before a Unicode or FLOAT
            // mapping, would contradict DATA_TYPE).
            return Write<int16_t>(io_data, metadata.IsDateTimeType() ? int16_t(SQL_DATETIME) : type);
        }
        return RetrieveColumn(in_tag, io_data, in_offset, in_maxSize);
    case TAG_DATA_TYPE:
        return Write<int16_t>(io_data, type);
    case TAG_TYPE_NAME:
        // With Unicode types switched on, the server's name would still be that of its own type,
        // so the name is looked up from the reported wide type to agree with DATA_TYPE.
        if (m_settings.m_useUnicodeSqlCharacterTypes && ((SQL_WVARCHAR == type) || (SQL_WCHAR == type)))
        {
            varav_wstring name;
            VidovevUtils::GetVidovevTypeNameFromSqlType(type, false, name);
            io_data->SetNull(false);
            return DSITypeUtilities::OutputWVarCharStringData(name, io_data, in_offset, in_maxSize);
        }
        return RetrieveColumn(in_tag, io_data, in_offset, in_maxSize);
    case TAG_COLUMN_SIZE:
        return Write<int32_t>(io_data, static_cast<int32_t>(GetColumnSize(metadata)));
    case TAG_BUFFER_LENGTH:
        return Write<int32_t>(io_data, static_cast<int32_t>(GetBufferLength(metadata)));
    case TAG_DECIMAL_DIGITS:
        // Scale applies to exact numerics, is a constant 0 for integers and 3 for time types, and
        // is NULL for the rest, such as text.
        if (metadata.IsExactNumericType())
        {
            return Write<int16_t>(io_data, GetDecimalDigits());
        }
        if (metadata.IsIntegerType())
        {
            return Write<int16_t>(io_data, 0);
        }
        if (metadata.IsTimeType())
        {
            return Write<int16_t>(io_data, 3);
        }
        return WriteNull(io_data);
    case TAG_NUM_PREC_RADIX:
        if (metadata.IsIntegerType() || metadata.IsApproximateNumericType() || metadata.IsExactNumericType())
        {
            // Approximate types count their precision in binary digits, the others in decimal
            // ones.
            return Write<int32_t>(io_data, metadata.IsApproximateNumericType() ? 2 : 10);
        }
        return WriteNull(io_data);
    case TAG_SQL_DATETIME_SUB:
        if (metadata.IsDateTimeType())
        {
            // Both code styles are tested because type is already adjusted to the application: 9
            // and 91 give 1, 10 and 92 give 2, and what is left is a timestamp, 3.
            const int16_t sub = static_cast<int16_t>(((SQL_DATE == type) || (SQL_TYPE_DATE == type))   ? 1
                                                     : ((SQL_TIME == type) || (SQL_TYPE_TIME == type)) ? 2
                                                                                                       : 3);
            return Write<int16_t>(io_data, sub);
        }
        return WriteNull(io_data);
    case TAG_CHAR_OCTET_LENGTH:
    {
        const uint32_t size = GetColumnSize(metadata);
        if (metadata.IsWideCharacterType())
        {
            // Wide text is counted at four bytes per character, so a column of 20 reports 80.
            // Unlike the buffer length, this has no room for a terminator.
            return Write<int32_t>(io_data, static_cast<int32_t>(size * 4));
        }
        if (metadata.IsBinaryType() || metadata.IsCharacterType())
        {
            return Write<int32_t>(io_data, static_cast<int32_t>(size));
        }
        return WriteNull(io_data);
    }
    case TAG_USER_DATA_TYPE:
        return Write<int16_t>(io_data, 0);
    default:
        // Throws, so control does not run off the end of the function.
        POCatalogOnlyMetadataSource::ThrowBadTag(in_tag);
    }
}

} // namespace Vidovev
} // namespace Varav
