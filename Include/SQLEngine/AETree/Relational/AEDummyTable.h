// A relation of one row and no columns: the source of a query without a FROM clause.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEDUMMYTABLE_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEDUMMYTABLE_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

// Stands in where the tree needs a relation but there is no data to read: it has no child nodes,
// answers every column request with zero or null, and gives empty catalog, schema and table names.
class AEDummyTable final : public AETerminalExprT<AENamedRelationalExpr>
{
public:
    AEDummyTable() : m_indexes(false) {}

    // The base copies the correlation name and column names; the index list is built anew, so the
    // copy and its source never share one.
    AEDummyTable(const AEDummyTable& in_other)
        : AETerminalExprT<AENamedRelationalExpr>(in_other), m_indexes(false)
    {
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEDummyTable(*this); }
    AENodeType GetNodeType() const override { return AE_NT_DUMMY_TABLE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEDummyTable"); }
    // Any two dummy tables are equal, even under different correlation names; null compares
    // unequal.
    bool IsEqual(const AENode* in_other) const override
    {
        return (nullptr != in_other) && (AE_NT_DUMMY_TABLE == in_other->GetNodeType());
    }

    AEDummyTable* GetAsDummyTable() override { return this; }
    const AEDummyTable* GetAsDummyTable() const override { return this; }

    uint16_t GetColumnCount() const override { return 0; }
    // Null for every position instead of an exception, so callers must stay below GetColumnCount()
    // or check the result.
    DSI::IColumn* GetBaseColumn(uint16_t) const override { return nullptr; }
    void SetDataNeeded(uint16_t, bool) override {}
    // The list is a member of the node: callers must not delete it or keep the pointer beyond the
    // node's lifetime.
    IIndexMetadataList* GetIndexes() const override { return &m_indexes; }

    void GetCatalogName(Support::varav_wstring& out_name) const override
    {
        out_name = Support::varav_wstring("");
    }
    void GetSchemaName(Support::varav_wstring& out_name) const override
    {
        out_name = Support::varav_wstring("");
    }
    void GetTableName(Support::varav_wstring& out_name) const override
    {
        out_name = Support::varav_wstring("");
    }

private:
    // Mutable because the const GetIndexes() hands out a non-const pointer to it.
    mutable DSIExtIndexMetadataList m_indexes;
};

} // namespace SQLEngine
} // namespace Varav

#endif
