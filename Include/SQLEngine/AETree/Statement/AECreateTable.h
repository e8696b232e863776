// CREATE TABLE: the specification of the table to make, shared with the builder and copies.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AECREATETABLE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AECREATETABLE_H

#include "SQLEngine/AETree/AETerminalExprT.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AECreateTable final : public AETerminalExprT<AERowCountStatement>
{
public:
    // A null specification throws SEInvalidArgumentException.
    explicit AECreateTable(const Support::SharedPtr<TableSpecification>& in_specification);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // The copy shares the specification.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_CREATE_TABLE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AECreateTable"); }

    AECreateTable* GetAsCreateTable() override { return this; }
    const AECreateTable* GetAsCreateTable() const override { return this; }

    Support::SharedPtr<TableSpecification> GetTableSpecification() const { return m_specification; }

private:
    Support::SharedPtr<TableSpecification> m_specification;
};

} // namespace SQLEngine
} // namespace Varav

#endif
