// The named relational expressions that a FROM clause brought into a query scope, with the checks
// on their names and the lookup of a column among them. Names compare exactly or without regard
// to case, as fixed at construction.
#ifndef VARAV_SQLENGINE_AEBUILDER_AETABLESYMBOLS_H
#define VARAV_SQLENGINE_AEBUILDER_AETABLESYMBOLS_H

#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AENamedRelationalExpr;

class AETableSymbols
{
public:
    explicit AETableSymbols(bool in_isCaseSensitive);

    // Frees the vector only: the algebra tree owns the tables.
    ~AETableSymbols();

    bool IsCaseSensitive() const { return m_isCaseSensitive; }

    // Adds a FROM table under its table or correlation name. A null table throws
    // SEInvalidArgumentException; a name already added "TableOrCorNameNotUnique"; a column
    // without a name "NoColumnNameSpecified" (position from 1, table name); two columns of one
    // name "DuplicatedColumnName" (column name, table name): all SESqlErrorException (42000).
    void AddTable(AENamedRelationalExpr* in_table);

    // Whether a table of that table or correlation name was added.
    bool HasSymbol(const Support::varav_wstring& in_name) const;

    // The one table that supplies the column: true with its relation and column number filled
    // in; false when none does. An ambiguous name throws "NonUniqueColRef" (42000); a qualifier
    // that names a table lacking the column, or a schema or catalog without a table,
    // "MultiPartColNameNotBound" (42S22); each with the qualified column text.
    bool FindUniqueColumn(const AEQColumnName& in_name, AEColumnInfo& out_info) const;

    size_t GetCount() const { return m_tables.size(); }
    const std::vector<AENamedRelationalExpr*>& GetTables() const { return m_tables; }

private:
    AETableSymbols(const AETableSymbols&) = delete;
    AETableSymbols& operator=(const AETableSymbols&) = delete;

    std::vector<AENamedRelationalExpr*> m_tables;
    bool m_isCaseSensitive;
};

} // namespace SQLEngine
} // namespace Varav

#endif
