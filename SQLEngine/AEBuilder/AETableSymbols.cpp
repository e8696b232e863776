/*
 * Keeps the tables that a statement's column references may name and resolves such references
 * against them. AddTable lets a table in only after checking its name against those already held
 * and its columns against each other. FindUniqueColumn then searches the held tables and tells
 * apart a column found once, one found nowhere and one that is ambiguous. All name comparisons
 * follow the case sensitivity fixed at construction.
 */
#include "SQLEngine/AEBuilder/AETableSymbols.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AETABLESYMBOLS_SOURCE = "AEBuilder/AETableSymbols";

varav_wstring TableSymbolName(const AENamedRelationalExpr* in_table)
{
    varav_wstring name;
    in_table->GetTableName(name);
    return name;
}

varav_wstring TableSymbolColumnName(AENamedRelationalExpr* in_table, uint16_t in_column)
{
    varav_wstring name;
    in_table->GetColumn(in_column)->GetName(name);
    return name;
}
} // namespace

AETableSymbols::AETableSymbols(bool in_isCaseSensitive) : m_isCaseSensitive(in_isCaseSensitive) {}

AETableSymbols::~AETableSymbols() {}

// All checks come before the table is stored, so a refused table leaves the symbols unchanged. The
// list holds plain pointers and does not own the tables, which therefore must outlive it.
void AETableSymbols::AddTable(AENamedRelationalExpr* in_table)
{
    if (nullptr == in_table)
    {
        SETHROW_INVALID_ARG_IN(AETABLESYMBOLS_SOURCE);
    }
    const varav_wstring tableName = TableSymbolName(in_table);
    if (HasSymbol(tableName))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_TABLE_OR_COR_NAME_NOT_UNIQUE),
                                  std::vector<varav_wstring>{tableName});
    }
    const uint16_t count = in_table->GetColumnCount();
    std::vector<varav_wstring> names;
    names.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
    {
        // The names are copied out once, so that the pairwise comparison below need not ask the
        // columns again.
        names.push_back(TableSymbolColumnName(in_table, i));
        if (0 == names.back().GetLength())
        {
            // The error counts columns from one: an empty name at index 0 is reported as column 1.
            throw SESqlErrorException(
                SESqlError(SE_ERR_NO_COLUMN_NAME_SPECIFIED),
                std::vector<varav_wstring>{NumberConverter::ConvertUInt32ToWString(i + 1U), tableName});
        }
    }
    for (uint16_t i = 0; i < count; ++i)
    {
        // Starting after i compares each pair once: three columns give the pairs 0-1, 0-2 and 1-2.
        // With no column or a single one there is nothing to compare.
        for (uint16_t j = static_cast<uint16_t>(i + 1); j < count; ++j)
        {
            if (names[i].IsEqual(names[j], m_isCaseSensitive))
            {
                throw SESqlErrorException(SESqlError(SE_ERR_DUPLICATED_COLUMN_NAME),
                                          std::vector<varav_wstring>{names[i], tableName});
            }
        }
    }
    m_tables.push_back(in_table);
}

// Compares the table name alone, without catalog or schema.
bool AETableSymbols::HasSymbol(const varav_wstring& in_name) const
{
    for (const AENamedRelationalExpr* table : m_tables)
    {
        if (TableSymbolName(table).IsEqual(in_name, m_isCaseSensitive))
        {
            return true;
        }
    }
    return false;
}

// Returns true with out_info filled when exactly one column matches, and false when none does.
// Callers should read out_info only after true: it is written at each match, so it already holds
// the last one when the ambiguity error is thrown.
bool AETableSymbols::FindUniqueColumn(const AEQColumnName& in_name, AEColumnInfo& out_info) const
{
    const bool hasTable = (0 != in_name.m_qTableName.m_table.GetLength());
    // A catalog or schema without a table cannot pick out a table, so the reference is refused
    // before any search.
    if (!hasTable && ((0 != in_name.m_qTableName.m_catalog.GetLength()) ||
                      (0 != in_name.m_qTableName.m_schema.GetLength())))
    {
        throw SESqlErrorException(SESqlError(SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND),
                                  std::vector<varav_wstring>{AEUtils::GetQColString(in_name)});
    }
    size_t matches = 0;
    // The search goes on after a match, because only a full pass shows whether the name is
    // ambiguous. A column id held by two tables counts two matches when written without a
    // qualifier.
    for (AENamedRelationalExpr* table : m_tables)
    {
        if (hasTable && !table->MatchName(in_name.m_qTableName, m_isCaseSensitive))
        {
            continue;
        }
        uint16_t column = 0;
        if (table->FindColumn(in_name.m_column, column, m_isCaseSensitive))
        {
            ++matches;
            out_info.m_namedRelationalExpr = table;
            out_info.m_columnNum = column;
        }
        else if (hasTable)
        {
            // The qualifier names this table, which lacks the column.
            throw SESqlErrorException(SESqlError(SE_ERR_MULTI_PART_COL_NAME_NOT_BOUND),
                                      std::vector<varav_wstring>{AEUtils::GetQColString(in_name)});
        }
    }
    if (matches > 1)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_NON_UNIQUE_COL_REF),
                                  std::vector<varav_wstring>{AEUtils::GetQColString(in_name)});
    }
    return 1 == matches;
}

} // namespace SQLEngine
} // namespace Varav
