// A sort that keeps only the first N rows, or N percent of them. Child 0 is the input, child 1
// the value expression N.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AETOPNSORT_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AETOPNSORT_H

#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AETopNSort final : public AESort
{
public:
    // The sort as AESort builds it, then N (shared; a null N throws SEInvalidArgumentException)
    // and the percent flag.
    AETopNSort(Support::AutoPtr<AERelationalExpr> in_input, Support::SharedPtr<AEValueExpr> in_n,
               bool in_isPercent, Support::AutoPtr<std::vector<SESortSpec>> in_sortSpecs,
               uint16_t in_passedOnColumnCount);

    // The sort's copy, then a clone of N of the copy's own.
    AETopNSort(const AETopNSort& in_other);

    ~AETopNSort() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_TOP_N_SORT; }
    Support::varav_wstring GetLogString() const override;

    // The sort's comparison and the same percent flag (N is compared as a child).
    bool IsEqual(const AENode* in_other) const override;

    uint32_t GetChildCount() const override { return 2; }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    AETopNSort* GetAsTopNSort() override { return this; }
    const AETopNSort* GetAsTopNSort() const override { return this; }

    // N, still the node's.
    AEValueExpr* GetValueExpr() const { return m_n.Get(); }

    // N with one more reference.
    Support::SharedPtr<AEValueExpr> GetValueExprSharedPtr() const { return m_n; }

    bool IsPercent() const { return m_isPercent; }

private:
    AETopNSort& operator=(const AETopNSort&) = delete;

    Support::SharedPtr<AEValueExpr> m_n;
    bool m_isPercent;
};

} // namespace SQLEngine
} // namespace Varav

#endif
