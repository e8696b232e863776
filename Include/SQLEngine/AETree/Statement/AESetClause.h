// One assignment of the SET list of an UPDATE: child 0 the column assigned, child 1 its new
// value. A numeric literal value takes a type that fits the column.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESETCLAUSE_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESETCLAUSE_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class AESetClause final : public AEBinaryExprT<AENode, AEColumn, AEValueExpr, Support::SharedPtr<AEColumn>,
                                               Support::SharedPtr<AEValueExpr>>
{
public:
    // Shares the column and the value (a null one throws SEInvalidArgumentException); a literal
    // value is retyped for the column (see RetypeLiteral).
    AESetClause(Support::SharedPtr<AEColumn> in_column, Support::SharedPtr<AEValueExpr> in_value);

    // Clones both children; the copy is not shared yet.
    AESetClause(const AESetClause& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESetClause(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SET_CLAUSE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AESetClause"); }

    AESetClause* GetAsSetClause() override { return this; }
    const AESetClause* GetAsSetClause() const override { return this; }

    AEColumn* GetColumn() const { return GetLeftOperand(); }
    AEValueExpr* GetValue() const { return GetRightOperand(); }

    // Shared holders.
    void Retain() { ++m_refCount; }
    void Release();
    int32_t GetRefCount() const { return m_refCount; }

    // Gives a numeric literal (node type AE_NT_LITERAL) assigned to a numeric target a type that
    // fits the target: the target's own SQL type when that is exact numeric, else the common
    // type of the two compared. Anything else is left as it is. Shared by UPDATE and INSERT.
    static void RetypeLiteral(AEValueExpr* io_value, Support::SqlTypeMetadata* in_target);

private:
    AESetClause& operator=(const AESetClause&) = delete;

    int32_t m_refCount;
};

} // namespace SQLEngine
} // namespace Varav

#endif
