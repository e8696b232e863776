/*
 * Produces the rows of the type listing, with the server's own type names and user data types in
 * place of generic ones. The constructor walks the base class's rows to the end, keeps a copy of
 * each and sorts them by type code; after that Move only steps through the stored copies.
 * PrepareType decides how many rows a type yields and fills them in, remembering between two calls
 * that an unsigned row is still owed.
 */
#include "Vidovev/Core/POTypeInfoMetadataSource.h"

#include "DSI/DSIException.h"
#include "Support/NumberConverter.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <algorithm>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Vidovev
{

namespace
{

// A type the server knows: its name and user data type, and, for the types that have one, the
// name and user data type of its unsigned row.
struct TypeRow
{
    int16_t sqlType;
    const wchar_t* name;
    uint16_t userDataType;
    const wchar_t* unsignedName; // null: no unsigned row
    uint16_t unsignedUserDataType;
};

const TypeRow kTypes[] = {
    {1, L"CHAR", 4101, nullptr, 0},
    {-8, L"WCHAR", 4092, nullptr, 0},
    {12, L"VARCHAR", 4112, nullptr, 0},
    {-9, L"WVARCHAR", 4091, nullptr, 0},
    {3, L"DECIMAL", 4103, nullptr, 0},
    {-7, L"BOOLEAN", 4116, nullptr, 0},
    {-3, L"VARBINARY", 4097, nullptr, 0},
    {-2, L"BINARY", 4098, nullptr, 0},
    {4, L"INTEGER", 4104, L"UNSIGNED_INT", 4109},
    {5, L"SMALLINT", 4105, L"UNSIGNED_SMALLINT", 4113},
    {6, L"FLOAT", 4106, L"UNSIGNED_FLOAT", 4114},
    {8, L"DOUBLE", 4108, L"UNSIGNED_DOUBLE", 4115},
    {-6, L"TINYINT", 4094, L"UNSIGNED_TINYINT", 4111},
    {-5, L"BIGINT", 4095, L"UNSIGNED_LONG", 4110},
    {91, L"DATE", 4191, L"UNSIGNED_DATE", 4119},
    {92, L"TIME", 4192, L"UNSIGNED_TIME", 4118},
    {93, L"TIMESTAMP", 4193, L"UNSIGNED_TIMESTAMP", 4120},
};

// Codes 9, 10 and 11 become 91, 92 and 93, under which kTypes holds DATE, TIME and TIMESTAMP;
// other codes are looked up unchanged. Null means the server has no such type.
const TypeRow* FindType(int16_t in_sqlType)
{
    // The base offers dates and times under the codes of the application's ODBC version.
    const int16_t type =
        ((in_sqlType >= 9) && (in_sqlType <= 11)) ? static_cast<int16_t>(in_sqlType + 82) : in_sqlType;
    for (const TypeRow& row : kTypes)
    {
        if (row.sqlType == type)
        {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

POTypeInfoMetadataSource::POTypeInfoMetadataSource(const DSIMetadataRestrictions& in_restrictions,
                                                   const VidovevSettings& in_settings, bool in_isODBC3)
    : DSIExtTypeInfoMetadataSource(in_restrictions, in_isODBC3), m_settings(in_settings),
      m_unsignedRowDue(false), m_next(0)
{
    // The walk belongs in the constructor body, where m_settings and m_unsignedRowDue are already
    // set, because PrepareType reads both.
    while (DSIExtTypeInfoMetadataSource::Move(DSI_DIR_NEXT, 0))
    {
        m_rows.push_back(m_currentRow);
    }
    // Stable: an unsigned row shares its signed row's DATA_TYPE and stays right after it.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const SqlTypeInfo& in_left, const SqlTypeInfo& in_right)
                     { return in_left.m_sqlType < in_right.m_sqlType; });
}

POTypeInfoMetadataSource::~POTypeInfoMetadataSource() {}

void POTypeInfoMetadataSource::CloseCursor()
{
    // Puts the position past the last row, so a later Move returns false; the rows themselves stay
    // in memory.
    m_next = m_rows.size();
}

bool POTypeInfoMetadataSource::Move(DSIDirection in_direction, int32_t)
{
    if (DSI_DIR_NEXT != in_direction)
    {
        throw DSIException(L"ResultSetTraverseDirNotSupported",
                           std::vector<varav_wstring>(
                               1, NumberConverter::ConvertToWString(static_cast<int32_t>(in_direction))),
                           -1, -1);
    }
    if (m_next >= m_rows.size())
    {
        return false;
    }
    // Copies the row into the member that the base class's walk also used, so a column read sees
    // the stored row as its current one.
    m_currentRow = m_rows[m_next++];
    return true;
}

// Returns the number of rows the type yields: 0 drops it, 1 is a single row, 2 announces a signed
// row now and an unsigned one on the next call. That next call must be for the same type, since
// the unsigned name is looked up again from its code.
int32_t POTypeInfoMetadataSource::PrepareType(SqlTypeInfo& io_info)
{
    const TypeRow* type = FindType(io_info.m_sqlType);
    if (nullptr == type)
    {
        return 0;
    }
    // Set only for a type with an unsigned name, so the name used below is not null. INTEGER, for
    // example, is filled first as INTEGER with 4104, then as UNSIGNED_INT with 4109.
    if (m_unsignedRowDue)
    {
        m_unsignedRowDue = false;
        io_info.m_typeName = varav_wstring(type->unsignedName);
        io_info.m_localTypeName = io_info.m_typeName;
        io_info.m_unsigned = true;
        io_info.m_userDataType = type->unsignedUserDataType;
        return 1;
    }
    const bool unicode = m_settings.m_useUnicodeSqlCharacterTypes;
    // Only one pair of character types is offered: with the setting on, 1 and 12 are dropped and
    // -8 and -9 stay; with it off, the reverse.
    if ((((1 == type->sqlType) || (12 == type->sqlType)) && unicode) ||
        (((-8 == type->sqlType) || (-9 == type->sqlType)) && !unicode))
    {
        return 0;
    }
    io_info.m_typeName = varav_wstring(type->name);
    io_info.m_localTypeName = io_info.m_typeName;
    io_info.m_userDataType = type->userDataType;
    if (nullptr == type->unsignedName)
    {
        return 1;
    }
    m_unsignedRowDue = true;
    return 2;
}

} // namespace Vidovev
} // namespace Varav
