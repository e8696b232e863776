// The base of the relations that column references can be qualified with: tables, the dummy
// table and derived tables. It holds the correlation name and the column names a correlation
// specification gives, and resolves qualified column names against itself.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AENAMEDRELATIONALEXPR_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AENAMEDRELATIONALEXPR_H

#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AERenamedColumn.h"
#include "Support/AutoVector.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AENamedRelationalExpr : public AERelationalExpr
{
public:
    ~AENamedRelationalExpr() override;

    bool IsNamed() const override { return true; }
    AENamedRelationalExpr* GetAsNamedRelationalExpr() override { return this; }
    const AENamedRelationalExpr* GetAsNamedRelationalExpr() const override { return this; }

    virtual void GetCatalogName(Support::varav_wstring& out_name) const = 0;
    virtual void GetSchemaName(Support::varav_wstring& out_name) const = 0;
    virtual void GetTableName(Support::varav_wstring& out_name) const = 0;

    // Output column i as the relation itself produces it, before any renaming.
    virtual DSI::IColumn* GetBaseColumn(uint16_t in_column) const = 0;

    // The renamed column when the column names were overridden, else the base column.
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    bool FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive, AEColumnInfo& out_info) override;

    const Support::varav_wstring& GetCorName() const { return m_corName; }
    void SetCorName(const Support::varav_wstring& in_corName) { m_corName = in_corName; }

    void GetQTableName(AEQTableName& out_name) const;

    // Whether the qualified table name names this relation; absent schema and catalog parts
    // match any. An empty table part throws SEInvalidArgumentException.
    bool MatchName(const AEQTableName& in_name, bool in_isCaseSensitive) const;

    // Gives the output columns new names, in column order. The count must match
    // ("CorrelationSpecInvalidNumColumns") and the names be unique ("CorrelationSpecNonUniqueColumns").
    void OverrideColumnNames(const std::vector<Support::varav_wstring>& in_names, bool in_isCaseSensitive);

    // Takes over the correlation name and the column names of the relation this one replaces;
    // in_columns gives, for each output column, the column of the source it stands for.
    void OverrideCorrelationSpec(AENamedRelationalExpr* in_source, const std::vector<uint16_t>& in_columns);
    void OverrideCorrelationSpec(AENamedRelationalExpr* in_source);

    bool HasColumnNameOverrides() const;

protected:
    AENamedRelationalExpr() {}

    // Copies the correlation name and the column names; the copy's renamed columns show its own
    // base columns.
    AENamedRelationalExpr(const AENamedRelationalExpr& in_other);

private:
    AENamedRelationalExpr& operator=(const AENamedRelationalExpr&) = delete;

    // A copy's base columns may exist only once its children are cloned, so it renames them on
    // first use.
    void BuildPendingOverrides() const;

    Support::varav_wstring m_corName;
    mutable Support::AutoVector<AERenamedColumn> m_overrides;
    mutable std::vector<Support::varav_wstring> m_pendingNames;
};

} // namespace SQLEngine
} // namespace Varav

#endif
