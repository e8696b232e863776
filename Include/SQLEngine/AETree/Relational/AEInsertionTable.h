// The rows of an INSERT with a VALUES list: the definitions of the inserted columns and one
// value list per row, each with a value per column.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEINSERTIONTABLE_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEINSERTIONTABLE_H

#include "DSI/Client/IColumns.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <memory>

namespace Varav
{
namespace SQLEngine
{

class AEInsertionTable final : public AERelationalExpr
{
public:
    // Takes the column definitions over, then each row in order (its slot in io_rows becomes
    // null). A row whose length differs from the number of columns throws
    // "InvalidNumberInsertValues" and stays with the caller.
    AEInsertionTable(Support::AutoPtr<DSI::IColumns> in_columns, Support::AutoVector<AEValueList>& io_rows);

    // The copy shares the column definitions, so it may outlive the node it was copied from.
    AEInsertionTable(const AEInsertionTable& in_other);

    ~AEInsertionTable() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEInsertionTable(*this); }
    AENodeType GetNodeType() const override { return AE_NT_INSERTION_TABLE; }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("AEInsertionTable");
    }

    AEInsertionTable* GetAsInsertionTable() override { return this; }
    const AEInsertionTable* GetAsInsertionTable() const override { return this; }

    // The rows; an index past the last row throws SEInvalidArgumentException.
    uint32_t GetChildCount() const override { return static_cast<uint32_t>(m_rows.size()); }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    uint16_t GetColumnCount() const override { return m_columns->GetColumnCount(); }
    DSI::IColumn* GetColumn(uint16_t in_column) override { return m_columns->GetColumn(in_column); }
    void SetDataNeeded(uint16_t, bool) override {}

    DSI::IColumns* GetColumns() const { return m_columns.get(); }

private:
    std::shared_ptr<DSI::IColumns> m_columns;
    std::vector<Support::AutoPtr<AEValueList>> m_rows;
};

} // namespace SQLEngine
} // namespace Varav

#endif
