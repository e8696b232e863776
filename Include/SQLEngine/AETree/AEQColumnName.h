// A column name as a query writes it: the qualifying table name (possibly empty) and the
// column's own name.
#ifndef VARAV_SQLENGINE_AETREE_AEQCOLUMNNAME_H
#define VARAV_SQLENGINE_AETREE_AEQCOLUMNNAME_H

#include "SQLEngine/AETree/AEQTableName.h"

namespace Varav
{
namespace SQLEngine
{

struct AEQColumnName
{
    AEQColumnName() {}

    AEQColumnName(const AEQTableName& in_qualifier, const Support::varav_wstring& in_column)
        : m_qualifier(in_qualifier), m_column(in_column)
    {
    }

    // The qualifier's parts present and the column name, joined by full stops.
    Support::varav_wstring GetText() const;

    AEQTableName m_qualifier;
    Support::varav_wstring m_column;
};

} // namespace SQLEngine
} // namespace Varav

#endif
