#include "TestStoreTypeInfoSource.h"

#include "TestStoreTypes.h"

#include <sqlext.h>

#include <algorithm>

using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

TestStoreTypeInfoSource::TestStoreTypeInfoSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                                                 bool in_isODBC3)
    : DSIExtTypeInfoMetadataSource(in_restrictions, in_isODBC3), m_next(0)
{
    // The base offers its types in its own order; the rows are read once and ordered by type.
    while (DSIExtTypeInfoMetadataSource::Move(DSI::DSI_DIR_NEXT, 0))
    {
        m_rows.push_back(m_currentRow);
    }
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const SqlTypeInfo& in_left, const SqlTypeInfo& in_right)
                     { return in_left.m_sqlType < in_right.m_sqlType; });
}

void TestStoreTypeInfoSource::CloseCursor()
{
    m_next = m_rows.size() + 1;
}

bool TestStoreTypeInfoSource::Move(DSI::DSIDirection in_direction, int32_t)
{
    if ((DSI::DSI_DIR_NEXT != in_direction) || (m_next >= m_rows.size()))
    {
        m_next = m_rows.size() + 1;
        return false;
    }
    m_currentRow = m_rows[m_next++];
    return true;
}

int32_t TestStoreTypeInfoSource::PrepareType(SqlTypeInfo& io_info)
{
    // The ODBC 2 codes of date, time and timestamp stand for the typed table's ODBC 3 ones.
    const int16_t type = ((io_info.m_sqlType >= 9) && (io_info.m_sqlType <= 11))
                             ? static_cast<int16_t>(io_info.m_sqlType + 82)
                             : io_info.m_sqlType;
    for (const TestStoreColumnDefinition* column = TestStoreTypes::Begin(); column != TestStoreTypes::End();
         ++column)
    {
        if (column->sqlType == type)
        {
            // The store's SQL has no binary literal: its binary types advertise no prefix.
            if ((SQL_BINARY == type) || (SQL_VARBINARY == type) || (SQL_LONGVARBINARY == type))
            {
                io_info.m_literalPrefix = Support::varav_wstring();
            }
            return 1;
        }
    }
    return 0;
}

} // namespace TestStore
} // namespace Varav
