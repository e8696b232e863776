/*
 * Translates between the server's type names, its numeric type codes, SQL types and the
 * representation names used for parameters, all from two constant tables. It also checks column
 * and parameter counts and decimal digits, reads catalog columns whose integer width differs from
 * the one the catalog promises, and converts authentication mechanisms to and from text. Type
 * metadata is built once for the whole process and shared under a lock. For results, the metadata
 * vector has to be built before the data vector, which is made from it.
 */
#include "Vidovev/Core/VidovevUtils.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/POAvaticaCellValue.h"
#include "Vidovev/RESTAction.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

// Several rows may carry the same code, but just one of them may own it, because FindCode returns
// the first owner. CHAR and WCHAR both have code 1 and CHAR owns it, so the name WCHAR leads to 1
// while 1 leads back to the CHAR row.
struct VidovevTypeEntry
{
    const char* name; // null for the codes without a name
    int16_t code;
    int16_t sqlType;
    bool isUnsigned;
    const char* representation; // null for the codes without a representation
    bool ownsCode;              // false for a name that reuses another name's code
};

// The type vocabulary; the codes 9, 10, 11, 13, 14, 15, 18, 19 and 20 are the unsigned ones.
const VidovevTypeEntry VIDOVEV_TYPES[] = {
    {"BIGINT", -5, SQL_BIGINT, false, "LONG", true},
    {"UNSIGNED_LONG", 10, SQL_BIGINT, true, "LONG", true},
    {"BINARY", -2, SQL_BINARY, false, "BYTE_STRING", true},
    {"BOOLEAN", 16, SQL_BIT, false, "BOOLEAN", true},
    {"CHAR", 1, SQL_CHAR, false, "STRING", true},
    // Decimal parameters travel as doubles.
    {"DECIMAL", 3, SQL_DECIMAL, false, "DOUBLE", true},
    {"DOUBLE", 8, SQL_DOUBLE, false, "DOUBLE", true},
    {"UNSIGNED_DOUBLE", 15, SQL_DOUBLE, true, "DOUBLE", true},
    {"FLOAT", 6, SQL_FLOAT, false, "FLOAT", true},
    {"UNSIGNED_FLOAT", 14, SQL_FLOAT, true, "FLOAT", true},
    {"INTEGER", 4, SQL_INTEGER, false, "INTEGER", true},
    {"UNSIGNED_INT", 9, SQL_INTEGER, true, "INTEGER", true},
    {"SMALLINT", 5, SQL_SMALLINT, false, "SHORT", true},
    {"UNSIGNED_SMALLINT", 13, SQL_SMALLINT, true, "SHORT", true},
    {"TINYINT", -6, SQL_TINYINT, false, "BYTE", true},
    {"UNSIGNED_TINYINT", 11, SQL_TINYINT, true, "BYTE", true},
    {"DATE", 91, SQL_DATE, false, "JAVA_SQL_DATE", true},
    {"UNSIGNED_DATE", 19, SQL_DATE, true, "JAVA_SQL_DATE", true},
    {"TIME", 92, SQL_TIME, false, "JAVA_SQL_TIME", true},
    {"UNSIGNED_TIME", 18, SQL_TIME, true, "JAVA_SQL_TIME", true},
    {"TIMESTAMP", 93, SQL_TIMESTAMP, false, "JAVA_SQL_TIMESTAMP", true},
    {"UNSIGNED_TIMESTAMP", 20, SQL_TIMESTAMP, true, "JAVA_SQL_TIMESTAMP", true},
    {"VARBINARY", -3, SQL_VARBINARY, false, "BYTE_STRING", true},
    {"VARCHAR", 12, SQL_VARCHAR, false, "STRING", true},
    {"WCHAR", 1, SQL_CHAR, false, "STRING", false},
    {"WVARCHAR", 12, SQL_VARCHAR, false, "STRING", false},
    {nullptr, -8, SQL_WCHAR, false, nullptr, true},
    {nullptr, -9, SQL_WVARCHAR, false, nullptr, true},
};

// Maps an SQL type to the server's name for it. A type without an unsigned form repeats its plain
// name in unsignedName, so a lookup with the unsigned flag set still finds a valid name.
struct SqlTypeNameEntry
{
    int16_t sqlType;
    const char* name;
    const char* unsignedName;
};

// Dates and times are listed under both the older codes, such as SQL_DATE, and the newer ones,
// such as SQL_TYPE_DATE, because callers may hold either.
const SqlTypeNameEntry SQL_TYPE_NAMES[] = {
    {SQL_CHAR, "CHAR", "CHAR"},
    {SQL_DECIMAL, "DECIMAL", "DECIMAL"},
    {SQL_INTEGER, "INTEGER", "UNSIGNED_INT"},
    {SQL_SMALLINT, "SMALLINT", "UNSIGNED_SMALLINT"},
    {SQL_FLOAT, "FLOAT", "UNSIGNED_FLOAT"},
    {SQL_DOUBLE, "DOUBLE", "UNSIGNED_DOUBLE"},
    {SQL_DATE, "DATE", "UNSIGNED_DATE"},
    {SQL_TYPE_DATE, "DATE", "UNSIGNED_DATE"},
    {SQL_TIME, "TIME", "UNSIGNED_TIME"},
    {SQL_TYPE_TIME, "TIME", "UNSIGNED_TIME"},
    {SQL_TIMESTAMP, "TIMESTAMP", "UNSIGNED_TIMESTAMP"},
    {SQL_TYPE_TIMESTAMP, "TIMESTAMP", "UNSIGNED_TIMESTAMP"},
    {SQL_VARCHAR, "VARCHAR", "VARCHAR"},
    {SQL_WVARCHAR, "WVARCHAR", "WVARCHAR"},
    {SQL_WCHAR, "WCHAR", "WCHAR"},
    {SQL_BIT, "BOOLEAN", "BOOLEAN"},
    {SQL_TINYINT, "TINYINT", "UNSIGNED_TINYINT"},
    {SQL_BIGINT, "BIGINT", "UNSIGNED_LONG"},
    {SQL_VARBINARY, "VARBINARY", "VARBINARY"},
    {SQL_BINARY, "BINARY", "BINARY"},
};

// Must not become a name in VIDOVEV_TYPES: GetVidovevTypeFromSqlType relies on the name lookup
// refusing it.
const char UNKNOWN_TYPE[] = "UNKNOWN_TYPE";

// in_vocabulary says which set of types the value was looked up in, so the message can tell a bad
// server type from a bad SQL type.
[[noreturn]] void ThrowUnknownType(const char* in_vocabulary, const varav_wstring& in_value)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_vocabulary));
    params.push_back(in_value);
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POUnknownType"), params);
}

// Rows that merely reuse a code are passed over. Null is returned for an unknown code and each
// caller decides whether that is an error.
const VidovevTypeEntry* FindCode(int16_t in_code)
{
    for (const VidovevTypeEntry& entry : VIDOVEV_TYPES)
    {
        if (entry.ownsCode && (entry.code == in_code))
        {
            return &entry;
        }
    }
    return nullptr;
}

// Guards both the creation of the map below and the lookups in it.
Support::CriticalSection SQL_TYPE_TO_SQLTYPEMETADATA_MAP_CRITICAL_SECTION;
std::unique_ptr<std::map<int16_t, std::unique_ptr<SqlTypeMetadata>>> s_sqlTypeToSqlTypeMetadataMap;

// Copies the bytes out, since the buffer's address need not be aligned for T and reading it
// through a cast pointer would break the aliasing rules. The buffer must hold at least sizeof(T)
// bytes.
template <typename T> T ReadAs(SqlData& in_data)
{
    T value;
    memcpy(&value, in_data.GetBuffer(), sizeof(T));
    return value;
}

} // namespace

// The match is exact and case-sensitive. WCHAR and WVARCHAR give 1 and 12, the same codes as CHAR
// and VARCHAR; a name outside the table throws.
int16_t VidovevUtils::GetVidovevTypeFromVidovevTypeName(const varav_wstring& in_name)
{
    const std::string name = in_name.GetAsUTF8();
    for (const VidovevTypeEntry& entry : VIDOVEV_TYPES)
    {
        // The null test has to come first: two rows have no name, and comparing a string with a
        // null pointer is undefined.
        if ((nullptr != entry.name) && (name == entry.name))
        {
            return entry.code;
        }
    }
    // The name comes from the server.
    ThrowUnknownType("Vidovev", varav_wstring(RESTAction::PrintableAnswer(name)));
}

// With in_useUnicode set, code 12 gives SQL_WVARCHAR instead of SQL_VARCHAR and code 1 gives
// SQL_WCHAR instead of SQL_CHAR; other types ignore the flag. An unknown code throws.
int16_t VidovevUtils::GetSqlTypeFromVidovevType(int16_t in_vidovevType, bool in_useUnicode)
{
    const VidovevTypeEntry* entry = FindCode(in_vidovevType);
    if (nullptr == entry)
    {
        ThrowUnknownType("Vidovev", Support::NumberConverter::ConvertInt16ToWString(in_vidovevType));
    }
    if (in_useUnicode && (SQL_CHAR == entry->sqlType))
    {
        return SQL_WCHAR;
    }
    if (in_useUnicode && (SQL_VARCHAR == entry->sqlType))
    {
        return SQL_WVARCHAR;
    }
    return entry->sqlType;
}

// An unknown code counts as signed here and does not throw, unlike in the other lookups by code.
bool VidovevUtils::IsVidovevTypeUnsigned(int16_t in_vidovevType)
{
    const VidovevTypeEntry* entry = FindCode(in_vidovevType);
    return (nullptr != entry) && entry->isUnsigned;
}

void VidovevUtils::GetVidovevTypeNameFromSqlType(int16_t in_sqlType, bool in_isUnsigned,
                                                 varav_wstring& out_name)
{
    // Set before the search, so a type missing from the table leaves a defined name and not
    // whatever the caller passed in.
    out_name = varav_wstring(UNKNOWN_TYPE);
    for (const SqlTypeNameEntry& entry : SQL_TYPE_NAMES)
    {
        if (entry.sqlType == in_sqlType)
        {
            out_name = varav_wstring(in_isUnsigned ? entry.unsignedName : entry.name);
            return;
        }
    }
}

// Goes by way of the name: SQL_INTEGER with the unsigned flag becomes UNSIGNED_INT and then code
// 9. An SQL type without a name becomes UNKNOWN_TYPE, which the second lookup refuses by throwing.
int16_t VidovevUtils::GetVidovevTypeFromSqlType(int16_t in_sqlType, bool in_isUnsigned)
{
    varav_wstring name;
    GetVidovevTypeNameFromSqlType(in_sqlType, in_isUnsigned, name);
    return GetVidovevTypeFromVidovevTypeName(name);
}

void VidovevUtils::GetAvaticaRepresentationFromVidovevType(int16_t in_vidovevType,
                                                           std::string& out_representation)
{
    const VidovevTypeEntry* entry = FindCode(in_vidovevType);
    // Codes -8 and -9 exist but have no representation, so they fail in the same way as unknown
    // codes.
    if ((nullptr == entry) || (nullptr == entry->representation))
    {
        ThrowUnknownType("Vidovev", Support::NumberConverter::ConvertInt16ToWString(in_vidovevType));
    }
    out_representation = entry->representation;
}

// Returns shared metadata that the cache keeps owning: callers must neither delete it nor change
// it for a purpose of their own. Dates and times are keyed by SQL_DATE, SQL_TIME and
// SQL_TIMESTAMP; the SQL_TYPE_ codes are not keys and throw.
SqlTypeMetadata* VidovevUtils::GetSqlTypeMetadata(int16_t in_sqlType)
{
    Support::CriticalSectionGuard guard(SQL_TYPE_TO_SQLTYPEMETADATA_MAP_CRITICAL_SECTION);
    if (!s_sqlTypeToSqlTypeMetadataMap)
    {
        // Built in a local map and swapped in when complete. If creating an entry throws, the
        // shared pointer stays null and the next call starts afresh, so no caller finds a
        // half-filled map.
        std::unique_ptr<std::map<int16_t, std::unique_ptr<SqlTypeMetadata>>> cache(
            new std::map<int16_t, std::unique_ptr<SqlTypeMetadata>>());
        for (const VidovevTypeEntry& entry : VIDOVEV_TYPES)
        {
            // Signed and unsigned rows share an SQL type, for example BIGINT and UNSIGNED_LONG, so
            // the second one finds its entry already there.
            if (entry.ownsCode && (cache->end() == cache->find(entry.sqlType)))
            {
                Support::AutoPtr<SqlTypeMetadata> metadata =
                    Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(entry.sqlType);
                (*cache)[entry.sqlType].reset(metadata.Detach());
            }
        }
        s_sqlTypeToSqlTypeMetadataMap.swap(cache);
    }
    std::map<int16_t, std::unique_ptr<SqlTypeMetadata>>::const_iterator found =
        s_sqlTypeToSqlTypeMetadataMap->find(in_sqlType);
    if (s_sqlTypeToSqlTypeMetadataMap->end() == found)
    {
        ThrowUnknownType("SQL", Support::NumberConverter::ConvertInt16ToWString(in_sqlType));
    }
    // Stays valid after the lock is released: each entry is a separate heap object, and nothing
    // removes entries or replaces the map once it is set.
    return found->second.get();
}

// 0 and 1 mean the same on both sides, not nullable and nullable. Any larger value, say 7, becomes
// 2, which ODBC defines as unknown.
int32_t VidovevUtils::GetNullable(uint32_t in_avaticaNullable)
{
    return (in_avaticaNullable <= 1) ? static_cast<int32_t>(in_avaticaNullable) : 2;
}

namespace
{

// A count of a signature's columns or parameters past what SQLSMALLINT holds fails with the key
// that names what was counted, never read as another count.
void CheckSmallintCount(uint64_t in_count, uint32_t in_most, const char* in_key)
{
    // The count is compared in 64 bits, before anyone narrows it, and a count equal to in_most
    // still passes.
    if (in_count > in_most)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring(in_key),
                             std::vector<varav_wstring>{varav_wstring(std::to_string(in_count)),
                                                        varav_wstring(std::to_string(in_most))});
    }
}

} // namespace

// The value is given in the class; this definition gives the constant an address, which it needs
// when bound to a reference under language rules older than inline variables.
const uint32_t VidovevUtils::MAX_RESULT_COLUMNS;

void VidovevUtils::CheckResultColumnCount(uint64_t in_count)
{
    CheckSmallintCount(in_count, MAX_RESULT_COLUMNS, "POTooManyResultColumns");
}

const uint32_t VidovevUtils::MAX_PARAMETERS;

void VidovevUtils::CheckParameterCount(uint64_t in_count)
{
    CheckSmallintCount(in_count, MAX_PARAMETERS, "POTooManyParameters");
}

const int32_t VidovevUtils::MAX_DECIMAL_PRECISION;
const int16_t VidovevUtils::UNDECLARED_DECIMAL_PRECISION;
const int16_t VidovevUtils::UNDECLARED_DECIMAL_SCALE;

// Precision must lie between 1 and MAX_DECIMAL_PRECISION and scale between 0 and the precision: 10
// with 2 is usable, while 5 with 7 and 0 with 0 are not.
bool VidovevUtils::AreDecimalDigitsUsable(int32_t in_precision, int32_t in_scale)
{
    return (1 <= in_precision) && (in_precision <= MAX_DECIMAL_PRECISION) && (0 <= in_scale) &&
           (in_scale <= in_precision);
}

// Types other than DECIMAL and NUMERIC are left untouched, so callers need not test the type
// first.
void VidovevUtils::ApplyDecimalDigits(SqlTypeMetadata& io_type, int32_t in_precision, int32_t in_scale)
{
    const int16_t type = io_type.GetSqlType();
    if ((SQL_DECIMAL != type) && (SQL_NUMERIC != type))
    {
        return;
    }
    // Both digits stand or fall together. A precision of 5 with a scale of 7 loses its precision
    // too, because half of an unusable pair would describe a type the server never declared.
    const bool usable = AreDecimalDigitsUsable(in_precision, in_scale);
    io_type.SetPrecision(usable ? static_cast<int16_t>(in_precision) : UNDECLARED_DECIMAL_PRECISION);
    io_type.SetScale(usable ? static_cast<int16_t>(in_scale) : UNDECLARED_DECIMAL_SCALE);
}

// Reads one catalog cell into io_target, converting when server and target are integers of
// different widths. io_scratch must match the server's column type, as the entries made by
// CreateColumnIndexToSqlDataMap do, because its raw bytes are read by that type. The return value
// is the one RetrieveData gave.
bool VidovevUtils::RetrieveCatalogMetadata(DSI::IResult& in_result, uint16_t in_column, int32_t in_offset,
                                           int32_t in_maxSize, SqlData& io_scratch, SqlData& io_target)
{
    const int16_t server = in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata()->GetSqlType();
    const int16_t target = io_target.GetMetadata()->GetSqlType();
    // Lists the six pairs of different widths among SMALLINT, INTEGER and BIGINT. Equal types, and
    // pairs with a type outside these three, are read straight into the target.
    const bool converts = ((SQL_INTEGER == target) && ((SQL_BIGINT == server) || (SQL_SMALLINT == server))) ||
                          ((SQL_SMALLINT == target) && ((SQL_BIGINT == server) || (SQL_INTEGER == server))) ||
                          ((SQL_BIGINT == target) && ((SQL_INTEGER == server) || (SQL_SMALLINT == server)));
    if (!converts)
    {
        return in_result.RetrieveData(in_column, &io_target, in_offset, in_maxSize);
    }
    const bool result = in_result.RetrieveData(in_column, &io_scratch, in_offset, in_maxSize);
    // Tested before the value is read, since a null cell leaves nothing meaningful in the scratch
    // buffer.
    if (io_scratch.IsNull())
    {
        io_target.SetNull(true);
        return result;
    }
    int64_t value = 0;
    switch (server)
    {
    case SQL_BIGINT:
        value = ReadAs<int64_t>(io_scratch);
        break;
    case SQL_INTEGER:
        value = ReadAs<int32_t>(io_scratch);
        break;
    // Can only be SQL_SMALLINT, because a conversion is chosen for no server type besides these
    // three.
    default:
        value = ReadAs<int16_t>(io_scratch);
        break;
    }
    // A server value the catalog column's type cannot hold fails, never wraps.
    io_target.SetNull(false);
    // For example, 40000 from a BIGINT column is refused for a SMALLINT target, whose largest
    // value is 32767.
    POAvaticaCellValue::StoreInteger(io_target, value, in_column);
    return result;
}

// Creates one metadata object per result column, in column order, so that position i in the vector
// describes column i. The vector owns the objects, and the return value is the number of columns.
uint16_t VidovevUtils::CreateColumnIndexToSqlTypeMetadata(DSI::IResult& in_result,
                                                          Support::AutoVector<SqlTypeMetadata>& io_metadata)
{
    DSI::IColumns* columns = in_result.GetSelectColumns();
    const uint16_t count = columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        Support::AutoPtr<SqlTypeMetadata> metadata =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
                columns->GetColumn(i)->GetMetadata()->GetSqlType(), false);
        io_metadata.TakeOwnership(metadata.Detach());
    }
    return count;
}

// Needs the vector that CreateColumnIndexToSqlTypeMetadata filled for the same result, since it
// takes entry i for column i and does not check the vector's length.
uint16_t VidovevUtils::CreateColumnIndexToSqlDataMap(DSI::IResult& in_result,
                                                     Support::AutoVector<SqlTypeMetadata>& in_metadata,
                                                     Support::AutoVector<SqlData>& io_data)
{
    const uint16_t count = in_result.GetSelectColumns()->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        // The AutoPtr owns the new object until Detach passes it on to the vector.
        Support::AutoPtr<SqlData> data =
            Support::SqlDataFactory::GetInstance().CreateNewSqlData(in_metadata[i]);
        io_data.TakeOwnership(data.Detach());
    }
    return count;
}

varav_wstring VidovevUtils::GetAuthMechName(POAuthMech in_authMech)
{
    // The range test keeps the index inside the four names; a value above PO_AUTH_KERBEROS is
    // shown with the name at index 0.
    return varav_wstring(
        PO_AUTH_MECH_NAMES[(in_authMech > PO_AUTH_KERBEROS) ? 0u : static_cast<uint32_t>(in_authMech)]);
}

// Does not throw for bad text: a conversion error, like a number above PO_AUTH_KERBEROS, gives
// PO_AUTH_NONE.
POAuthMech VidovevUtils::ConvertStringToAuthMech(const std::string& in_text)
{
    try
    {
        const uint16_t value = Support::NumberConverter::ConvertStringToUInt16(in_text, true);
        return (value > PO_AUTH_KERBEROS) ? PO_AUTH_NONE : static_cast<POAuthMech>(value);
    }
    catch (const ErrorException&)
    {
        return PO_AUTH_NONE;
    }
}

POAuthMech VidovevUtils::ConvertStringToAuthMech(const varav_wstring& in_text)
{
    return ConvertStringToAuthMech(in_text.GetAsUTF8());
}

// Applies the same rule as GetAuthMechName, so an out-of-range value is written as "0".
std::string VidovevUtils::ConvertAuthMechToString(POAuthMech in_authMech)
{
    return Support::NumberConverter::ConvertUInt32ToString(
        (in_authMech > PO_AUTH_KERBEROS) ? 0u : static_cast<uint32_t>(in_authMech));
}

} // namespace Vidovev
} // namespace Varav
