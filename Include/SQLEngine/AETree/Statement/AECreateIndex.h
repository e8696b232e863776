// CREATE INDEX: the index's name, columns, type and uniqueness, and the data-engine table it is
// made on.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AECREATEINDEX_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AECREATEINDEX_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AECreateIndex final : public AETerminalExprT<AERowCountStatement>
{
public:
    // Copies the name, the columns and the type, and shares the table.
    AECreateIndex(const Support::varav_wstring& in_name, const std::vector<DSIExtIndexColumn>& in_columns,
                  const Support::varav_wstring& in_type, bool in_isUnique,
                  const Support::SharedPtr<DSIExtResultSet>& in_table);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // The copy shares the table.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_CREATE_INDEX; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AECreateIndex"); }

    AECreateIndex* GetAsCreateIndex() override { return this; }
    const AECreateIndex* GetAsCreateIndex() const override { return this; }

    const Support::varav_wstring& GetName() const { return m_name; }
    const std::vector<DSIExtIndexColumn>& GetColumns() const { return m_columns; }
    const Support::varav_wstring& GetType() const { return m_type; }
    bool IsUnique() const { return m_isUnique; }
    Support::SharedPtr<DSIExtResultSet> GetTable() const { return m_table; }

private:
    Support::varav_wstring m_name;
    std::vector<DSIExtIndexColumn> m_columns;
    Support::varav_wstring m_type;
    bool m_isUnique;
    Support::SharedPtr<DSIExtResultSet> m_table;
};

} // namespace SQLEngine
} // namespace Varav

#endif
