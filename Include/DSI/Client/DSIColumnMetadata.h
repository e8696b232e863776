// The descriptive attributes of one result or parameter column: its names and the codes the
// ODBC layer reports for SQLDescribeCol and SQLColAttribute. A plain value.
#ifndef VARAV_DSI_CLIENT_DSICOLUMNMETADATA_H
#define VARAV_DSI_CLIENT_DSICOLUMNMETADATA_H

#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class DSIColumnMetadata
{
public:
    DSIColumnMetadata()
        : m_name(""), m_tableName(""), m_schemaName(""), m_catalogName(""), m_nullable(2), m_searchable(3),
          m_updatable(0), m_collatingCoercibility(2), m_columnLength(0), m_autoUnique(false),
          m_caseSensitive(false), m_unnamed(true), m_sortable(true)
    {
    }

    // The null string until a label is given.
    Support::varav_wstring m_label;
    Support::varav_wstring m_name;
    Support::varav_wstring m_tableName;
    Support::varav_wstring m_schemaName;
    Support::varav_wstring m_catalogName;
    // 0 no nulls, 1 nullable, 2 unknown.
    int32_t m_nullable;
    int32_t m_searchable;
    int32_t m_updatable;
    int32_t m_collatingCoercibility;
    // The length in characters or bytes of character and binary columns.
    uint32_t m_columnLength;
    bool m_autoUnique;
    bool m_caseSensitive;
    bool m_unnamed;
    bool m_sortable;
};

} // namespace DSI
} // namespace Varav

#endif
