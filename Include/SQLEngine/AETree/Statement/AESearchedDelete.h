// DELETE of the rows of a target table that meet a search condition: child 0 the table, child 1
// the condition.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESEARCHEDDELETE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESEARCHEDDELETE_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AESearchedDelete final
    : public AEBinaryExprT<AERowCountStatement, AETable, AEBooleanExpr, Support::AutoPtr<AETable>,
                           Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Takes both over (a null one throws SEInvalidArgumentException).
    AESearchedDelete(Support::AutoPtr<AETable> in_table, Support::AutoPtr<AEBooleanExpr> in_condition);

    AESearchedDelete(const AESearchedDelete& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // A copy rebound to its own relations by the clone validator.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_SEARCHED_DELETE; }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("AESearchedDelete");
    }

    AESearchedDelete* GetAsSearchedDelete() override { return this; }
    const AESearchedDelete* GetAsSearchedDelete() const override { return this; }

    AETable* GetTable() const { return GetLeftOperand(); }
    AEBooleanExpr* GetCondition() const { return GetRightOperand(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
