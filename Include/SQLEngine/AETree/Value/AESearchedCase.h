// CASE WHEN condition THEN result ... [ELSE result] END. The node is typed by the union of its
// result branches (the data engine's coercion handler first), NULL branches aside.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AESEARCHEDCASE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AESEARCHEDCASE_H

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace DSI
{
class DSIColumnMetadata;
}

namespace SQLEngine
{

class ICoercionHandler;

class AESearchedCase final : public AEValueExpr
{
public:
    // Takes the list of AESearchedWhenClause nodes (a null list throws
    // SEInvalidArgumentException) and shares the ELSE (may be null), then types the node; result
    // branches without a common type throw "IncompatibleCaseResultTypes". The handler (not owned)
    // may be null.
    AESearchedCase(Support::AutoPtr<AEValueList> in_whenClauses,
                   Support::SharedPtr<AEValueExpr> in_elseClause, ICoercionHandler* in_handler);

    // Clones the list and the ELSE and keeps the source's type.
    AESearchedCase(const AESearchedCase& in_other);

    ~AESearchedCase() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESearchedCase(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SEARCHED_CASE; }
    Support::varav_wstring GetLogString() const override;

    AESearchedCase* GetAsSearchedCase() override { return this; }
    const AESearchedCase* GetAsSearchedCase() const override { return this; }

    // 2 with an ELSE, else 1: child 0 the WHEN-clause list, child 1 the ELSE. Any other index
    // throws SEInvalidArgumentException.
    uint32_t GetChildCount() const override;
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    // Null after the list was taken.
    AEValueList* GetWhenClauseList() const { return m_whenClauses.Get(); }

    bool HasElseClause() const { return !m_elseClause.IsNull(); }

    // SEInvalidOperationException when there is none.
    AEValueExpr* GetElseClause() const;

    ICoercionHandler* GetCoercionHandler() const { return m_handler; }

    // Hand the part over and leave none (SEInvalidOperationException when there is none); the
    // type is not derived again until a part is set.
    Support::SharedPtr<AEValueExpr> TakeElseClause();
    Support::AutoPtr<AEValueList> TakeWhenClauseList();

    // Fill an empty part and type the node again: a null argument throws
    // SEInvalidArgumentException, a part still present SEInvalidOperationException.
    void SetElseClause(Support::SharedPtr<AEValueExpr> in_elseClause);
    void SetWhenClauseList(Support::AutoPtr<AEValueList> in_whenClauses);

    // The result type and column as derived (null only while a part is missing).
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

    // The type and column of a CASE result from its branches (the THEN results in clause order,
    // then the ELSE), for both forms of CASE: NULL branches aside (unless every branch is NULL),
    // the union of the branches' types, the handler first. Branches without a common type throw
    // "IncompatibleCaseResultTypes".
    static void CoerceResultMetadata(const std::vector<AEValueExpr*>& in_branches,
                                     ICoercionHandler* in_handler,
                                     Support::AutoPtr<Support::SqlTypeMetadata>& out_type,
                                     Support::AutoPtr<DSI::DSIColumnMetadata>& out_column);

    // Derives every type again from the parts' current types (once parameter markers have theirs);
    // true.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

private:
    void InitializeMetadata();

    Support::AutoPtr<AEValueList> m_whenClauses;
    Support::SharedPtr<AEValueExpr> m_elseClause;
    ICoercionHandler* m_handler;
    bool m_isTyped;
};

} // namespace SQLEngine
} // namespace Varav

#endif
