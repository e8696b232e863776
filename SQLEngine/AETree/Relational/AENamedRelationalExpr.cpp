/*
 * Implements what relations with a name have in common: matching a qualified name, finding a
 * column, and renaming columns through a correlation specification. Renamed columns live in
 * m_overrides, one per base column and in the same order. A copied node starts with the names
 * alone, in m_pendingNames, and BuildPendingOverrides turns them into columns on first use. Code
 * that reads or replaces m_overrides must therefore settle the pending names first, or they would
 * later overwrite it.
 */
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"

#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/NumberConverter.h"

#include <set>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AENAMEDRELATIONALEXPR_SOURCE = "AETree/Relational/AENamedRelationalExpr";

// Whether the name is already in the set; adds it otherwise.
template <class Compare>
bool IsRepeatedCorrelationColumn(std::set<Support::varav_wstring, Compare>& io_names,
                                 const Support::varav_wstring& in_name)
{
    // insert reports in second whether the name was new, so one lookup both tests and records it.
    // The set's comparator decides whether case counts.
    return !io_names.insert(in_name).second;
}
} // namespace

AENamedRelationalExpr::AENamedRelationalExpr(const AENamedRelationalExpr& in_other)
    : AERelationalExpr(in_other), m_corName(in_other.m_corName)
{
    // Executions run on copies of the prepared tree: a copy must keep the result column names
    // of FROM t AS x (p, q), so it renames its own base columns with the source's names.
    if (!in_other.m_pendingNames.empty())
    {
        m_pendingNames = in_other.m_pendingNames;
    }
    else
    {
        // Only the names are taken, since the source's renamed columns wrap the source's base
        // columns. A source that was itself copied and not yet used has no overrides to read,
        // which is why its pending names are tried first.
        for (AERenamedColumn* column : in_other.m_overrides)
        {
            Support::varav_wstring name;
            column->GetName(name);
            m_pendingNames.push_back(name);
        }
    }
}

AENamedRelationalExpr::~AENamedRelationalExpr() {}

bool AENamedRelationalExpr::HasColumnNameOverrides() const
{
    // Both lists count, because a fresh copy has its names pending until a column is asked for.
    return !m_overrides.empty() || !m_pendingNames.empty();
}

// Although const, this changes the node's state, moving the names from one list to the other.
// Later calls find no pending names and return at once.
void AENamedRelationalExpr::BuildPendingOverrides() const
{
    if (m_pendingNames.empty())
    {
        return;
    }
    // The columns are built in a local list and moved in at the end, so an exception on the way
    // leaves the pending names in place for another attempt.
    Support::AutoVector<AERenamedColumn> overrides;
    for (size_t i = 0; i < m_pendingNames.size(); ++i)
    {
        overrides.TakeOwnership(
            new AERenamedColumn(GetBaseColumn(static_cast<uint16_t>(i)), m_pendingNames[i]));
    }
    m_overrides = std::move(overrides);
    m_pendingNames.clear();
}

DSI::IColumn* AENamedRelationalExpr::GetColumn(uint16_t in_column)
{
    BuildPendingOverrides();
    // Without a correlation column list the base columns are handed out under their own names.
    if (m_overrides.empty())
    {
        return GetBaseColumn(in_column);
    }
    if (in_column >= m_overrides.size())
    {
        SETHROW_INVALID_ARG_IN(AENAMEDRELATIONALEXPR_SOURCE);
    }
    // The column remains owned by m_overrides, so the pointer must not be kept across a call that
    // replaces the column names.
    return m_overrides[in_column];
}

void AENamedRelationalExpr::GetQTableName(AEQTableName& out_name) const
{
    GetCatalogName(out_name.m_catalog);
    GetSchemaName(out_name.m_schema);
    GetTableName(out_name.m_table);
}

// An empty schema or catalog in the given name matches anything, but the table part is required.
// For a table c.s.t, the names t and s.t match, while x.t fails at the schema.
bool AENamedRelationalExpr::MatchName(const AEQTableName& in_name, bool in_isCaseSensitive) const
{
    if (0 == in_name.m_table.GetLength())
    {
        SETHROW_INVALID_ARG_IN(AENAMEDRELATIONALEXPR_SOURCE);
    }
    // Each part is fetched only when it decides: a column reference is matched against every
    // table of a FROM list or join, most of which differ in the table name already.
    Support::varav_wstring ownTable;
    GetTableName(ownTable);
    if (!in_name.m_table.IsEqual(ownTable, in_isCaseSensitive))
    {
        return false;
    }
    if (0 != in_name.m_schema.GetLength())
    {
        Support::varav_wstring ownSchema;
        GetSchemaName(ownSchema);
        if (!in_name.m_schema.IsEqual(ownSchema, in_isCaseSensitive))
        {
            return false;
        }
    }
    if (0 == in_name.m_catalog.GetLength())
    {
        return true;
    }
    Support::varav_wstring ownCatalog;
    GetCatalogName(ownCatalog);
    return in_name.m_catalog.IsEqual(ownCatalog, in_isCaseSensitive);
}

// A false result means the search may go on in another relation; on a hit, out_info gets the
// position and this node. For t.c, a relation not named t returns false, while one named t without
// a column c throws, because the qualifier has already settled where the column should be. An
// unqualified c that is missing here just returns false.
bool AENamedRelationalExpr::FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive,
                                        AEColumnInfo& out_info)
{
    if (0 == in_name.m_column.GetLength())
    {
        SETHROW_INVALID_ARG_IN(AENAMEDRELATIONALEXPR_SOURCE);
    }
    const bool isQualified = (0 != in_name.m_qTableName.m_table.GetLength());
    if (isQualified && !MatchName(in_name.m_qTableName, in_isCaseSensitive))
    {
        return false;
    }
    uint16_t column = 0;
    if (FindColumn(in_name.m_column, column, in_isCaseSensitive))
    {
        out_info.m_columnNum = column;
        out_info.m_namedRelationalExpr = this;
        return true;
    }
    if (isQualified)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_COLUMN_NOT_FOUND),
                                  std::vector<Support::varav_wstring>{AEUtils::GetQColString(in_name)});
    }
    return false;
}

void AENamedRelationalExpr::OverrideColumnNames(const std::vector<Support::varav_wstring>& in_names,
                                                bool in_isCaseSensitive)
{
    // The list must name every column, so two names for a three-column table throw before anything
    // is changed.
    const uint16_t count = GetColumnCount();
    if (in_names.size() != count)
    {
        throw SESqlErrorException(SESqlError(SE_ERR_CORRELATION_SPEC_INVALID_NUM_COLUMNS),
                                  std::vector<Support::varav_wstring>{
                                      m_corName, Support::NumberConverter::ConvertUInt16ToWString(count),
                                      Support::NumberConverter::ConvertUInt64ToWString(in_names.size())});
    }
    std::set<Support::varav_wstring> exact;
    std::set<Support::varav_wstring, Support::varav_wstring::CaseInsensitiveComparator> folded;
    for (const Support::varav_wstring& name : in_names)
    {
        // The names a and A can stand together when case counts and are a repetition when it does
        // not.
        const bool isRepeated = in_isCaseSensitive ? IsRepeatedCorrelationColumn(exact, name)
                                                   : IsRepeatedCorrelationColumn(folded, name);
        if (isRepeated)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_CORRELATION_SPEC_NON_UNIQUE_COLUMNS),
                                      std::vector<Support::varav_wstring>{m_corName, name});
        }
    }
    // A second correlation specification replaces the first rather than hiding behind it.
    BuildPendingOverrides();
    // The new columns wrap the base columns, not the current overrides, so renaming twice does not
    // stack wrappers.
    Support::AutoVector<AERenamedColumn> overrides;
    for (uint16_t i = 0; i < count; ++i)
    {
        overrides.TakeOwnership(new AERenamedColumn(GetBaseColumn(i), in_names[i]));
    }
    m_overrides = std::move(overrides);
}

// Takes over the correlation name and column names of another relation. Entry i of in_columns is
// the source position whose name goes to this node's column i: with source names (p, q, r) and
// positions {2, 0}, the columns here become r and p.
void AENamedRelationalExpr::OverrideCorrelationSpec(AENamedRelationalExpr* in_source,
                                                    const std::vector<uint16_t>& in_columns)
{
    if (nullptr == in_source)
    {
        SETHROW_INVALID_ARG_IN(AENAMEDRELATIONALEXPR_SOURCE);
    }
    // A source without a correlation name leaves the present one as it is.
    if (0 != in_source->m_corName.GetLength())
    {
        m_corName = in_source->m_corName;
    }
    in_source->BuildPendingOverrides();
    // With no renamed columns in the source there is nothing to map, so this node keeps its own
    // names and in_columns is not looked at.
    if (in_source->m_overrides.empty())
    {
        return;
    }
    if (GetColumnCount() != in_columns.size())
    {
        SETHROW_INVALID_ARG_IN(AENAMEDRELATIONALEXPR_SOURCE);
    }
    // Both lists are emptied: names still pending from a copy would otherwise replace the new
    // overrides at the next GetColumn.
    m_pendingNames.clear();
    m_overrides.DeleteClear();
    for (size_t i = 0; i < in_columns.size(); ++i)
    {
        if (in_columns[i] >= in_source->m_overrides.size())
        {
            SETHROW_INVALID_ARG_IN(AENAMEDRELATIONALEXPR_SOURCE);
        }
        Support::varav_wstring name;
        in_source->m_overrides[in_columns[i]]->GetName(name);
        m_overrides.TakeOwnership(new AERenamedColumn(GetBaseColumn(static_cast<uint16_t>(i)), name));
    }
}

// Covers the case where both relations have the same columns in the same order, by mapping each
// position to itself.
void AENamedRelationalExpr::OverrideCorrelationSpec(AENamedRelationalExpr* in_source)
{
    std::vector<uint16_t> columns;
    for (uint16_t i = 0; i < GetColumnCount(); ++i)
    {
        columns.push_back(i);
    }
    OverrideCorrelationSpec(in_source, columns);
}

} // namespace SQLEngine
} // namespace Varav
