// DROP INDEX: the index's name and the data-engine table that holds it.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEDROPINDEX_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEDROPINDEX_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class AEDropIndex final : public AETerminalExprT<AERowCountStatement>
{
public:
    // Copies the name and shares the table.
    AEDropIndex(const Support::varav_wstring& in_name, const Support::SharedPtr<DSIExtResultSet>& in_table);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // The copy shares the table.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_DROP_INDEX; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEDropIndex"); }

    AEDropIndex* GetAsDropIndex() override { return this; }
    const AEDropIndex* GetAsDropIndex() const override { return this; }

    const Support::varav_wstring& GetName() const { return m_name; }
    Support::SharedPtr<DSIExtResultSet> GetTable() const { return m_table; }

private:
    Support::varav_wstring m_name;
    Support::SharedPtr<DSIExtResultSet> m_table;
};

} // namespace SQLEngine
} // namespace Varav

#endif
