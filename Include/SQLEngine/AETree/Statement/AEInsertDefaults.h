// INSERT ... DEFAULT VALUES: one row of the target table's default values. Child 0 the table.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AEINSERTDEFAULTS_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AEINSERTDEFAULTS_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AEInsertDefaults final : public AEUnaryExprT<AERowCountStatement, AETable, Support::AutoPtr<AETable>>
{
public:
    // Takes the table over (a null one throws SEInvalidArgumentException).
    explicit AEInsertDefaults(Support::AutoPtr<AETable> in_table);

    AEInsertDefaults(const AEInsertDefaults& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEInsertDefaults(*this); }
    AENodeType GetNodeType() const override { return AE_NT_INSERT_DEFAULTS; }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("AEInsertDefaults");
    }

    AEInsertDefaults* GetAsInsertDefaults() override { return this; }
    const AEInsertDefaults* GetAsInsertDefaults() const override { return this; }

    AETable* GetTable() const { return GetOperand(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
