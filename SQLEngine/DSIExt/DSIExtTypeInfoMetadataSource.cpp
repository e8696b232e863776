/*
 * Builds the rows of an ODBC type-information result, one SQL type at a time. The constructor
 * fixes the order of the type codes; Move takes the next code, has InitializeSqlType fill
 * m_currentRow, and then lets PrepareType decide whether that row is dropped, reported once, or
 * reported and offered again. GetMetadata reads single columns out of m_currentRow, so it needs a
 * Move that returned true before it. User data types come after the system types are used up.
 */
#include "SQLEngine/DSIExt/DSIExtTypeInfoMetadataSource.h"

#include "DSI/BadColumnException.h"
#include "DSI/DSIException.h"
#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/SupportError.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <cstring>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kSourceFile[] = "Metadata/DSIExtTypeInfoMetadataSource";

// Message parameters for a thrown error, source name first and then the line. The line is passed
// in because __LINE__ has to expand at the throw, not here.
std::vector<varav_wstring> Place(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(kSourceFile));
    params.push_back(NumberConverter::ConvertToWString(in_line));
    return params;
}

// Gates the case-sensitive column: for a code outside this list GetMetadata writes 0, whatever the
// row's flag says. The same six codes share one branch in InitializeSqlType, so the two lists have
// to change together.
bool IsCharacter(int16_t in_type)
{
    return (1 == in_type) || (12 == in_type) || (-1 == in_type) || (-8 == in_type) || (-9 == in_type) ||
           (-10 == in_type);
}

// Code -7 is left out here although HasScale accepts it, so that type gets scale values but NULL
// in the unsigned and auto-unique columns.
bool IsNumeric(int16_t in_type)
{
    return ((in_type >= 2) && (in_type <= 8)) || (-5 == in_type) || (-6 == in_type);
}

bool HasScale(int16_t in_type)
{
    return (2 == in_type) || (3 == in_type) || (4 == in_type) || (5 == in_type) || (-5 == in_type) ||
           (-6 == in_type) || (-7 == in_type) || (10 == in_type) || (11 == in_type) || (92 == in_type) ||
           (93 == in_type);
}

// Copies the raw bytes of the value, so T decides how many bytes land in the buffer, which must
// hold at least sizeof(T). Callers name T explicitly, which ties the width to the column and not
// to the type of the expression passed in.
template <typename T> bool WriteNumber(SqlData* io_data, T in_value)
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

// A null string becomes a NULL column, while any other string goes through the conversion. Offset
// and size limit are handed on unchanged, and the converter's result goes back to the caller.
bool WriteText(const varav_wstring& in_text, SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    if (in_text.IsNull())
    {
        return WriteNull(io_data);
    }
    io_data->SetNull(false);
    return DSITypeUtilities::OutputWVarCharStringData(in_text, io_data, in_offset, in_maxSize);
}

} // namespace

DSIExtTypeInfoMetadataSource::DSIExtTypeInfoMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                           bool in_isODBC3)
    : DSIMetadataSource(in_restrictions), m_currentSystemType(0), m_currentUserDataType(0), m_started(false),
      m_repeatCurrentType(false)
{
    // Rows come out in this order, except where PrepareType drops or repeats a type. A code added
    // here must also be accepted by the switch in InitializeSqlType, or Move throws when it
    // reaches it.
    const int16_t types[] = {1,   -5,  -2,  -7,  3,   8,   6,   -11, 4,   103, 108, 109,
                             110, 104, 111, 112, 105, 113, 102, 106, 101, 107, -1,  -4,
                             2,   7,   5,   -6,  91,  92,  93,  -3,  12,  -8,  -10, -9};
    m_systemTypes.reserve(36);
    for (int16_t type : types)
    {
        // ODBC 2 uses older codes for date, time and timestamp: 91 becomes 9, 92 becomes 10 and 93
        // becomes 11.
        if (!in_isODBC3 && (type >= 91) && (type <= 93))
        {
            type = static_cast<int16_t>(type - 82);
        }
        m_systemTypes.push_back(type);
    }
}

// One row object serves successive types, so leftovers must go. Without this, the quote prefix set
// for type 1 would still be there for the next code, -5, whose branch sets no prefix.
void DSIExtTypeInfoMetadataSource::ResetType(SqlTypeInfo& io_info)
{
    io_info = SqlTypeInfo();
}

// Fills the row in two passes: general values come from newly created type metadata, then the
// switch overwrites or adds what depends on the code. Fields set by neither keep the defaults of
// SqlTypeInfo.
void DSIExtTypeInfoMetadataSource::InitializeSqlType(int16_t in_sqlType, SqlTypeInfo& io_info)
{
    ResetType(io_info);
    io_info.m_sqlType = in_sqlType;
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, false, ZOV_BUFFER_OWNED);
    io_info.m_fixedPrecScale = metadata->IsFixedPrecScale();
    io_info.m_unsigned = metadata->IsUnsigned();
    io_info.m_localTypeName = metadata->GetLocalTypeName();
    io_info.m_typeName = metadata->GetTypeName();
    io_info.m_userDataType = metadata->GetUserDataType();
    io_info.m_numPrecRadix = metadata->GetNumPrecRadix();
    // Approximate types report their precision; the rest derive a size from the length or interval
    // precision. The value is provisional for character, binary and timestamp codes, which replace
    // it in the switch.
    io_info.m_columnSize =
        metadata->IsApproximateNumericType()
            ? metadata->GetPrecision()
            : static_cast<int32_t>(metadata->GetColumnSize(metadata->GetLengthOrIntervalPrecision()));
    if (metadata->IsIntervalType())
    {
        io_info.m_intervalPrecision = static_cast<int16_t>(metadata->GetLengthOrIntervalPrecision());
    }
    io_info.m_bestMatch = true;
    const varav_wstring quote(L"'");
    switch (in_sqlType)
    {
    case 1:
    case -8:
    case 12:
    case -9:
    case -1:
    case -10:
        io_info.m_columnSize = ((1 == in_sqlType) || (-8 == in_sqlType))    ? 255
                               : ((12 == in_sqlType) || (-9 == in_sqlType)) ? 510
                                                                            : 65500;
        io_info.m_literalPrefix = quote;
        io_info.m_literalSuffix = quote;
        io_info.m_createParams = ((12 == in_sqlType) || (-9 == in_sqlType)) ? varav_wstring(L"max length")
                                                                            : varav_wstring(L"LENGTH");
        io_info.m_caseSensitive = true;
        break;
    case -2:
    case -3:
    case -4:
        io_info.m_columnSize = (-2 == in_sqlType) ? 512 : (-3 == in_sqlType) ? 32767 : 2147483647;
        // Binary literals get a prefix but no suffix, so the suffix stays at its default.
        io_info.m_literalPrefix = varav_wstring(L"0x");
        io_info.m_createParams = (-3 == in_sqlType) ? varav_wstring(L"max length") : varav_wstring(L"LENGTH");
        io_info.m_searchable = 0;
        break;
    case 2:
    case 3:
        io_info.m_createParams = varav_wstring(L"precision,scale");
        io_info.m_searchable = 2;
        io_info.m_minimumScale = 0;
        // The largest scale equals the precision, so all digits may lie after the decimal point.
        io_info.m_maximumScale = metadata->GetPrecision();
        break;
    case 9:
    case 10:
    case 91:
    case 92:
        io_info.m_literalPrefix = quote;
        io_info.m_literalSuffix = quote;
        break;
    case 11:
    case 93:
        io_info.m_columnSize = 29;
        io_info.m_literalPrefix = quote;
        io_info.m_literalSuffix = quote;
        break;
    default:
        // These codes need no literal affixes or create parameters. A code that matches neither a
        // case nor this test is rejected, after the metadata factory has already been asked for
        // it.
        if (((in_sqlType >= 4) && (in_sqlType <= 8)) || (-5 == in_sqlType) || (-6 == in_sqlType) ||
            (-7 == in_sqlType) || (-11 == in_sqlType) || ((in_sqlType >= 101) && (in_sqlType <= 113)))
        {
            io_info.m_searchable = 2;
            break;
        }
        throw SEInvalidArgumentException(varav_wstring("InvalidArgument"), Place(__LINE__));
    }
}

// Fills no row: the call ends in an exception. Move gets here only when m_userDataTypes has
// entries, and its index has by then moved past the entry.
void DSIExtTypeInfoMetadataSource::InitializeUserDataType(uint16_t, SqlTypeInfo&)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("InitializeUserDataType"));
    params.push_back(varav_wstring(kSourceFile));
    params.push_back(NumberConverter::ConvertToWString(__LINE__));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

// Puts both indexes at the end of their lists, so once rows have been read the next Move finds
// nothing more and returns false.
void DSIExtTypeInfoMetadataSource::CloseCursor()
{
    m_currentSystemType = m_systemTypes.size();
    m_currentUserDataType = m_userDataTypes.size();
}

// Moves forward only and ignores the second parameter. True means m_currentRow holds a row to
// read; false means both lists are used up.
bool DSIExtTypeInfoMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        throw DSIException(L"ResultSetTraverseDirNotSupported",
                           std::vector<varav_wstring>(
                               1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_direction))),
                           -1, -1);
    }
    if (!m_started)
    {
        m_started = true;
        m_currentSystemType = 0;
        m_currentUserDataType = 0;
    }
    if (m_currentSystemType < m_systemTypes.size())
    {
        // After a repeat the row is kept as PrepareType left it, so its next call sees its own
        // earlier changes; refilling would lose them.
        if (!m_repeatCurrentType)
        {
            InitializeSqlType(m_systemTypes[m_currentSystemType], m_currentRow);
        }
        while (true)
        {
            // 0 drops the row, 1 reports it and moves on, and other values report it and offer the
            // same type again. Answers 2, 2, 0 for one type give two rows; the third call then
            // carries on with the following type inside the same Move.
            const int32_t answer = PrepareType(m_currentRow);
            if (0 == answer)
            {
                m_repeatCurrentType = false;
                // Dropping the last system type leaves the loop and falls through to the user data
                // types instead of ending the result.
                if (++m_currentSystemType >= m_systemTypes.size())
                {
                    break;
                }
                InitializeSqlType(m_systemTypes[m_currentSystemType], m_currentRow);
                continue;
            }
            if (1 == answer)
            {
                ++m_currentSystemType;
                m_repeatCurrentType = false;
                return true;
            }
            m_repeatCurrentType = true;
            return true;
        }
    }
    if (m_currentUserDataType >= m_userDataTypes.size())
    {
        return false;
    }
    InitializeUserDataType(m_userDataTypes[m_currentUserDataType++], m_currentRow);
    return true;
}

bool DSIExtTypeInfoMetadataSource::GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data,
                                               int32_t in_offset, int32_t in_maxSize)
{
    const SqlTypeInfo& row = m_currentRow;
    const int16_t type = row.m_sqlType;
    switch (static_cast<int>(in_tag))
    {
    case TAG_DATA_TYPE:
        return WriteNumber<int16_t>(io_data, type);
    case TAG_TYPE_NAME:
        return WriteText(row.m_typeName, io_data, in_offset, in_maxSize);
    case TAG_COLUMN_SIZE:
        return WriteNumber<int32_t>(io_data, row.m_columnSize);
    case TAG_NUM_PREC_RADIX:
        return (0 == row.m_numPrecRadix) ? WriteNull(io_data)
                                         : WriteNumber<int32_t>(io_data, row.m_numPrecRadix);
    case TAG_NULLABLE:
        return WriteNumber<int16_t>(io_data, static_cast<int16_t>(row.m_nullable));
    case TAG_SQL_DATA_TYPE:
        return WriteNumber<int16_t>(io_data,
                                    SqlDataTypeUtilities::GetInstance().GetVerboseTypeFromConciseType(type));
    case TAG_SQL_DATETIME_SUB:
    {
        const int16_t code = SqlDataTypeUtilities::GetInstance().GetIntervalCodeFromConciseType(type);
        // Code 0 stands for no subcode and is shown as NULL.
        return (0 == code) ? WriteNull(io_data) : WriteNumber<int16_t>(io_data, code);
    }
    case TAG_LITERAL_PREFIX:
        return WriteText(row.m_literalPrefix, io_data, in_offset, in_maxSize);
    case TAG_LITERAL_SUFFIX:
        return WriteText(row.m_literalSuffix, io_data, in_offset, in_maxSize);
    case TAG_CREATE_PARAMS:
        return WriteText(row.m_createParams, io_data, in_offset, in_maxSize);
    case TAG_CASE_SENSITIVE:
        return WriteNumber<int16_t>(io_data, (IsCharacter(type) && row.m_caseSensitive) ? 1 : 0);
    case TAG_SEARCHABLE:
        return WriteNumber<int16_t>(io_data, static_cast<int16_t>(row.m_searchable));
    case TAG_UNSIGNED_ATTRIBUTE:
        return IsNumeric(type) ? WriteNumber<int16_t>(io_data, row.m_unsigned ? 1 : 0) : WriteNull(io_data);
    case TAG_FIXED_PREC_SCALE:
        return WriteNumber<int16_t>(io_data, row.m_fixedPrecScale ? 1 : 0);
    case TAG_AUTO_UNIQUE_VALUE:
        // A stored -1 means NULL even for numeric types.
        return (IsNumeric(type) && (-1 != row.m_autoUniqueValue))
                   ? WriteNumber<int16_t>(io_data, row.m_autoUniqueValue)
                   : WriteNull(io_data);
    case TAG_LOCAL_TYPE_NAME:
        return WriteText(row.m_localTypeName, io_data, in_offset, in_maxSize);
    case TAG_MINIMUM_SCALE:
        // HasScale covers more codes than the two whose branch sets scales. For the others the
        // number is the SqlTypeInfo default, unless PrepareType changed it.
        return HasScale(type) ? WriteNumber<int16_t>(io_data, row.m_minimumScale) : WriteNull(io_data);
    case TAG_MAXIMUM_SCALE:
        return HasScale(type) ? WriteNumber<int16_t>(io_data, row.m_maximumScale) : WriteNull(io_data);
    case TAG_INTERVAL_PRECISION:
        return ((type >= 101) && (type <= 113)) ? WriteNumber<int16_t>(io_data, row.m_intervalPrecision)
                                                : WriteNull(io_data);
    case TAG_USER_DATA_TYPE:
        return WriteNumber<uint16_t>(io_data, row.m_userDataType);
    default:
        throw BadColumnException(
            L"InvalidColumnNum",
            std::vector<varav_wstring>(1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_tag))),
            -1, -1);
    }
}

} // namespace SQLEngine
} // namespace Varav
