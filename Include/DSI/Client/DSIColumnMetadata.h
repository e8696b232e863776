// The descriptive attributes of one result or parameter column: its collation, its names and
// the codes the ODBC layer reports for SQLDescribeCol and SQLColAttribute. A plain value.
#ifndef VARAV_DSI_CLIENT_DSICOLUMNMETADATA_H
#define VARAV_DSI_CLIENT_DSICOLUMNMETADATA_H

#include "DSI/ICollation.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{

class DSIColumnMetadata
{
public:
    // A null collation gives the process default collation.
    explicit DSIColumnMetadata(
        const Support::SharedPtr<ICollation>& in_collation = Support::SharedPtr<ICollation>());

    // A new reference to the process default collation, a binary collation unless replaced.
    static Support::SharedPtr<ICollation> GetDefaultCollation();

    static void SetDefaultCollation(const Support::SharedPtr<ICollation>& in_collation);

    Support::SharedPtr<ICollation> m_collation;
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
