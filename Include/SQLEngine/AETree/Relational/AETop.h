// TOP: the first N rows of its input, or N percent of them. Child 0 is the input. N, the count
// expression, is not a child: it may be shared with other holders (a top-N sort that this node
// replaces), and its parent link names this node, through which a parameter marker standing as
// N finds the percent flag.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AETOP_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AETOP_H

#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AETop final : public AEUnaryRelationalExpr
{
public:
    // Takes the input over and a share of N; a null one of either throws
    // SEInvalidArgumentException and whatever was taken is released.
    AETop(Support::AutoPtr<AERelationalExpr> in_input, Support::SharedPtr<AEValueExpr> in_count,
          bool in_isPercent);

    // Clones the input, and N into a holder of the copy's own (never a share of the source's).
    AETop(const AETop& in_other);

    // Releases its share of N; when N's parent link named this node, it names none afterwards.
    ~AETop() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AETop(*this); }
    AENodeType GetNodeType() const override { return AE_NT_TOP; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AETop"); }

    // The same percent flag and equivalent N (N is no child, so the child walk never sees it).
    bool IsEqual(const AENode* in_other) const override;

    AETop* GetAsTop() override { return this; }
    const AETop* GetAsTop() const override { return this; }

    // The input's columns; without an input AEInvalidAetException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    // N, still held by the node.
    AEValueExpr* GetValueExpr() const { return m_count.Get(); }

    // N with one more reference, for a holder that shares it.
    Support::SharedPtr<AEValueExpr> GetValueExprSharedPtr() const { return m_count; }

    bool IsPercent() const { return m_isPercent; }

private:
    AETop& operator=(const AETop&) = delete;

    Support::SharedPtr<AEValueExpr> m_count;
    bool m_isPercent;
};

} // namespace SQLEngine
} // namespace Varav

#endif
