// A table of the data engine that a statement reads or changes, read through the result set the
// data engine opened for it. It also records what the builders and the pass-down decide about
// it: UPDATE or DELETE target, the columns an UPDATE changes, the sort the data engine took
// over.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AETABLE_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AETABLE_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SESortInfo.h"
#include "Support/SharedPtr.h"

#include <set>

namespace Varav
{
namespace SQLEngine
{

class AETable final : public AETerminalExprT<AENamedRelationalExpr>
{
public:
    // A null table throws SEInvalidArgumentException.
    explicit AETable(const Support::SharedPtr<DSIExtResultSet>& in_table);

    // A table the data engine produced in place of in_replaced, whose correlation name and
    // column names it takes over.
    AETable(const Support::SharedPtr<DSIExtResultSet>& in_table, AENamedRelationalExpr* in_replaced,
            const SESortInfo& in_sortInfo);

    AETable(const AETable& in_other);

    ~AETable() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AETable(*this); }
    AENodeType GetNodeType() const override { return AE_NT_TABLE; }
    Support::varav_wstring GetLogString() const override;
    bool IsEqual(const AENode* in_other) const override;

    AETable* GetAsTable() override { return this; }
    const AETable* GetAsTable() const override { return this; }

    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetBaseColumn(uint16_t in_column) const override;
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;
    IIndexMetadataList* GetIndexes() const override;

    // With a correlation name the table is known by it alone: no schema, no catalog.
    void GetCatalogName(Support::varav_wstring& out_name) const override;
    void GetSchemaName(Support::varav_wstring& out_name) const override;
    void GetTableName(Support::varav_wstring& out_name) const override;

    Support::SharedPtr<DSIExtResultSet> GetTable() const { return m_table; }

    // Reads another result set with the same number of columns; the names stay.
    void SetTable(const Support::SharedPtr<DSIExtResultSet>& in_table);

    void SetIsUpdate() { m_dmlTarget = DML_TARGET_UPDATE; }
    void SetIsDelete() { m_dmlTarget = DML_TARGET_DELETE; }
    bool IsUpdate() const { return DML_TARGET_UPDATE == m_dmlTarget; }
    bool IsDelete() const { return DML_TARGET_DELETE == m_dmlTarget; }

    // Only on an UPDATE target (SEInvalidArgumentException otherwise).
    void SetUpdatedColumnIndexes(const std::set<uint16_t>& in_columns);
    const std::set<uint16_t>& GetUpdatedColumnIndexes() const { return m_updatedColumns; }

    const SESortInfo& GetPassdownSortInfo() const { return m_sortInfo; }

    // The same table, schema and catalog names, exactly, as the getters above report them: two
    // references under different correlation names differ.
    bool IsEqualComprehensive(const AETable* in_other) const;

    // Whether both read the same table of the data engine, whatever their correlation names:
    // the same result set, or the same catalog, schema and table names as the data engine
    // reports them.
    bool IsSameDataEngineTable(const AETable* in_other) const;

private:
    enum DmlTarget
    {
        DML_TARGET_NONE,
        DML_TARGET_UPDATE,
        DML_TARGET_DELETE
    };

    void InitializeColumns();

    Support::SharedPtr<DSIExtResultSet> m_table;
    Support::AutoPtr<DSI::DSIResultSetColumns> m_columns;
    std::set<uint16_t> m_updatedColumns;
    DmlTarget m_dmlTarget;
    SESortInfo m_sortInfo;
};

} // namespace SQLEngine
} // namespace Varav

#endif
