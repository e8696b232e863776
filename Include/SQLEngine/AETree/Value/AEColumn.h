// A reference to one column of a named relation. It holds no description of its own: every
// question goes to the relation's column, or, once materialized below an outer join or an
// indexed result, to the execution relation's. It registers with its relation, which tells it
// when the relation goes away.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AECOLUMN_H
#define VARAV_SQLENGINE_AETREE_VALUE_AECOLUMN_H

#include "DSI/ICollation.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AENamedRelationalExpr;
class AEQueryScope;
class AERelationalExpr;
class ETRelationalExpr;

class AEColumn final : public AETerminalExprT<AEValueExpr>
{
public:
    static const Support::varav_wstring s_separator;

    // Needs a scope, a relation and a column number (SEInvalidArgumentException otherwise).
    explicit AEColumn(const AEColumnInfo& in_info);

    // A column of the relation, outside any scope; a null relation throws.
    AEColumn(AENamedRelationalExpr* in_relation, uint16_t in_columnNum);

    // Bound to the same relation as the source.
    AEColumn(const AEColumn& in_other);

    ~AEColumn() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEColumn(*this); }
    AENodeType GetNodeType() const override { return AE_NT_COLUMN; }
    Support::varav_wstring GetLogString() const override;

    // The same column of the same relation and execution relation.
    bool IsEqual(const AENode* in_other) const override;

    AEColumn* GetAsColumn() override { return this; }
    const AEColumn* GetAsColumn() const override { return this; }

    void GetLabel(Support::varav_wstring& out_label) override { GetColumn()->GetLabel(out_label); }
    void GetName(Support::varav_wstring& out_name) override { GetColumn()->GetName(out_name); }
    void GetTableName(Support::varav_wstring& out_name) override { GetColumn()->GetTableName(out_name); }
    void GetCatalogName(Support::varav_wstring& out_name) override { GetColumn()->GetCatalogName(out_name); }
    void GetSchemaName(Support::varav_wstring& out_name) override { GetColumn()->GetSchemaName(out_name); }
    int32_t GetUpdatable() override { return GetColumn()->GetUpdatable(); }
    int32_t GetSearchable() override { return GetColumn()->GetSearchable(); }
    uint32_t GetColumnSize() override { return GetColumn()->GetColumnSize(); }
    bool IsAutoUnique() override { return GetColumn()->IsAutoUnique(); }
    bool IsCaseSensitive() override { return GetColumn()->IsCaseSensitive(); }
    int32_t IsNullable() override { return GetColumn()->IsNullable(); }
    bool IsUnnamed() override { return GetColumn()->IsUnnamed(); }
    bool IsSortable() override { return GetColumn()->IsSortable(); }
    int32_t GetCollatingCoercibility() override { return GetColumn()->GetCollatingCoercibility(); }
    Support::SharedPtr<DSI::ICollation> GetCollation() override { return GetColumn()->GetCollation(); }
    Support::SqlTypeMetadata* GetMetadata() override { return GetColumn()->GetMetadata(); }
    DSI::DSIColumnMetadata* GetColumnMetadata() override { return GetColumn()->GetColumnMetadata(); }

    uint16_t GetColumnNum() const { return m_columnNum; }
    void SetColumnNum(uint16_t in_columnNum) { m_columnNum = in_columnNum; }

    AENamedRelationalExpr* GetNamedRelationalExpr() const { return m_relation; }

    // Moves the reference to another relation (not null).
    void SetNamedRelationalExpr(AENamedRelationalExpr* in_relation);

    // The relation is going away: the reference no longer touches it.
    void NotifyNamedRelationDestroyed(AERelationalExpr* in_relation);

    AEQueryScope* GetQueryScopeResolved() const { return m_queryScope; }
    bool IsOuterRef() const { return m_isOuterRef; }

    ETRelationalExpr* GetMaterializedRelationalExpr() const { return m_materializedRelation; }
    void SetMaterializedRelationalExpr(ETRelationalExpr* in_relation)
    {
        m_materializedRelation = in_relation;
    }

    // The column object that answers for the reference.
    DSI::IColumn* GetColumn() const;

private:
    void Register();

    AEQueryScope* m_queryScope;
    AENamedRelationalExpr* m_relation;
    ETRelationalExpr* m_materializedRelation;
    uint16_t m_columnNum;
    bool m_isOuterRef;
    bool m_isRegistered;
};

} // namespace SQLEngine
} // namespace Varav

#endif
