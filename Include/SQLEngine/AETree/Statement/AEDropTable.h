// DROP TABLE: the catalog, schema and name of the table to drop.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEDROPTABLE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEDROPTABLE_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

// Carries its target as three separate names that a visitor reads back through the getters. Unlike
// AEDropIndex it holds no data-engine table, so the node itself keeps no table object alive.
class AEDropTable final : public AETerminalExprT<AERowCountStatement>
{
public:
    // All three parameters share one type, so swapped arguments still compile; keep the order
    // catalog, schema, table.
    AEDropTable(const Support::varav_wstring& in_catalog, const Support::varav_wstring& in_schema,
                const Support::varav_wstring& in_table);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_DROP_TABLE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEDropTable"); }

    AEDropTable* GetAsDropTable() override { return this; }
    const AEDropTable* GetAsDropTable() const override { return this; }

    // This getter and the next two return references into the node, so a caller that outlives the
    // node must copy the string.
    const Support::varav_wstring& GetCatalog() const { return m_catalog; }
    const Support::varav_wstring& GetSchema() const { return m_schema; }
    const Support::varav_wstring& GetTable() const { return m_table; }

private:
    Support::varav_wstring m_catalog;
    Support::varav_wstring m_schema;
    Support::varav_wstring m_table;
};

} // namespace SQLEngine
} // namespace Varav

#endif
