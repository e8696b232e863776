// A table name as written, with its qualifiers: catalog, schema and table, each empty when absent.
#ifndef VARAV_SQLENGINE_AETREE_AEQTABLENAME_H
#define VARAV_SQLENGINE_AETREE_AEQTABLENAME_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

struct AEQTableName
{
    AEQTableName() : m_catalog(L""), m_schema(L""), m_table(L"") {}

    AEQTableName(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                 const Support::varav_wstring& in_table)
        : m_catalog(in_catalog), m_schema(in_schema), m_table(in_table)
    {
    }

    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_table;
};

} // namespace SQLEngine
} // namespace Varav

#endif
