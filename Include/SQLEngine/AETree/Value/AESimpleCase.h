// CASE operand WHEN value THEN result ... [ELSE result] END. The node is typed by the union of
// its result branches, NULL branches aside; for each WHEN clause it also keeps the type and
// column in which the operand is compared with that clause's value. The data engine's coercion
// handler has the first word on every type.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AESIMPLECASE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AESIMPLECASE_H

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class AESimpleWhenClause;
class ICoercionHandler;

class AESimpleCase final : public AEValueExpr
{
public:
    // Shares the operand and the ELSE (may be null) and takes the list of AESimpleWhenClause
    // nodes; a null operand or list throws SEInvalidArgumentException. Then types the node:
    // incomparable operand and WHEN value throw their SQL error, result branches without a
    // common type "IncompatibleCaseResultTypes". The handler (not owned) may be null.
    AESimpleCase(Support::SharedPtr<AEValueExpr> in_operand, Support::AutoPtr<AEValueList> in_whenClauses,
                 Support::SharedPtr<AEValueExpr> in_elseClause, ICoercionHandler* in_handler);

    // Clones the operand, the list and the ELSE and keeps the source's types; the WHEN-value
    // type is derived again when first asked for.
    AESimpleCase(const AESimpleCase& in_other);

    ~AESimpleCase() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESimpleCase(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SIMPLE_CASE; }
    Support::varav_wstring GetLogString() const override;

    AESimpleCase* GetAsSimpleCase() override { return this; }
    const AESimpleCase* GetAsSimpleCase() const override { return this; }

    // 3 with an ELSE, else 2: child 0 the operand, 1 the WHEN-clause list, 2 the ELSE. Any
    // other index throws SEInvalidArgumentException.
    uint32_t GetChildCount() const override;
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    // SEInvalidOperationException when there is none.
    AEValueExpr* GetCaseOperand() const;
    AEValueExpr* GetElseClause() const;

    // Null after the list was taken.
    AEValueList* GetWhenClauseList() const { return m_whenClauses.Get(); }

    bool HasElseClause() const { return !m_elseClause.IsNull(); }

    ICoercionHandler* GetCoercionHandler() const { return m_handler; }

    // Hand the part over and leave none (SEInvalidOperationException when there is none); the
    // types are not derived again until a part is set.
    Support::SharedPtr<AEValueExpr> TakeCaseOperand();
    Support::SharedPtr<AEValueExpr> TakeElseClause();
    Support::AutoPtr<AEValueList> TakeWhenClauseList();

    // Fill an empty part and type the node again: a null argument throws
    // SEInvalidArgumentException, a part still present SEInvalidOperationException.
    void SetCaseOperand(Support::SharedPtr<AEValueExpr> in_operand);
    void SetElseClause(Support::SharedPtr<AEValueExpr> in_elseClause);
    void SetWhenClauseList(Support::AutoPtr<AEValueList> in_whenClauses);

    // Per WHEN clause, in clause order: the type and column the operand is compared in.
    Support::AutoVector<Support::SqlTypeMetadata>& GetComparisonMetadata() { return m_comparisonTypes; }
    Support::AutoVector<DSI::DSIColumnMetadata>& GetComparisonColumnMetadata() { return m_comparisonColumns; }

    // The type in which the operand meets the WHEN values (what a parameter standing as the
    // operand takes), derived at the first request and kept. Null when no WHEN value has a
    // type yet (a parameter whose own type is being inferred).
    Support::SqlTypeMetadata* GetWhenClauseMetadata();

    // Derives every type again from the parts' current types (once parameter markers have theirs);
    // true.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

private:
    void InitializeMetadata();

    void CoerceComparisionMetadata(AEValueExpr* in_value, DSI::DSIColumnMetadata*& io_columnMetadata,
                                   Support::SqlTypeMetadata*& io_type);

    Support::SharedPtr<AEValueExpr> m_operand;
    Support::AutoPtr<AEValueList> m_whenClauses;
    Support::SharedPtr<AEValueExpr> m_elseClause;
    ICoercionHandler* m_handler;
    Support::AutoVector<Support::SqlTypeMetadata> m_comparisonTypes;
    Support::AutoVector<DSI::DSIColumnMetadata> m_comparisonColumns;
    Support::AutoPtr<Support::SqlTypeMetadata> m_whenValueType;
};

} // namespace SQLEngine
} // namespace Varav

#endif
