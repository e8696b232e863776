// UPDATE of the rows of a target table that meet a search condition: child 0 the table, child 1
// the SET list, child 2 the condition. A DEFAULT assigned takes the metadata of its column.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESEARCHEDUPDATE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESEARCHEDUPDATE_H

#include "SQLEngine/AETree/AETernaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"

namespace Varav
{
namespace SQLEngine
{

class AESearchedUpdate final
    : public AETernaryExprT<AERowCountStatement, AETable, AESetClauseList, AEBooleanExpr,
                            Support::AutoPtr<AETable>, Support::AutoPtr<AESetClauseList>,
                            Support::AutoPtr<AEBooleanExpr>>
{
public:
    // Takes the three over (a null one throws SEInvalidArgumentException), then gives each
    // DEFAULT of the SET list its column's metadata.
    AESearchedUpdate(Support::AutoPtr<AETable> in_table, Support::AutoPtr<AESetClauseList> in_setClauses,
                     Support::AutoPtr<AEBooleanExpr> in_condition);

    AESearchedUpdate(const AESearchedUpdate& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;

    // A copy rebound to its own relations by the clone validator.
    AENode* Clone() const override;

    AENodeType GetNodeType() const override { return AE_NT_SEARCHED_UPDATE; }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("AESearchedUpdate");
    }

    AESearchedUpdate* GetAsSearchedUpdate() override { return this; }
    const AESearchedUpdate* GetAsSearchedUpdate() const override { return this; }

    AETable* GetTable() const { return GetOperand1(); }
    AESetClauseList* GetSetClauseList() const { return GetOperand2(); }
    AEBooleanExpr* GetCondition() const { return GetOperand3(); }

    // Gives each DEFAULT assigned the metadata of its column.
    void UpdateDefaultMetadata();
};

} // namespace SQLEngine
} // namespace Varav

#endif
