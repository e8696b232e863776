// A column name as written, with the qualified name of its table (all parts empty when absent).
#ifndef VARAV_SQLENGINE_AETREE_AEQCOLUMNNAME_H
#define VARAV_SQLENGINE_AETREE_AEQCOLUMNNAME_H

#include "SQLEngine/AETree/AEQTableName.h"

namespace Varav
{
namespace SQLEngine
{

struct AEQColumnName
{
    AEQColumnName() : m_column(L"") {}

    AEQColumnName(const AEQTableName& in_table, const Support::varav_wstring& in_column)
        : m_qTableName(in_table), m_column(in_column)
    {
    }

    AEQTableName m_qTableName;
    Support::varav_wstring m_column;
};

} // namespace SQLEngine
} // namespace Varav

#endif
