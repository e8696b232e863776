/*
 * Implements the TOP node, which keeps a number or a percentage of its input's rows. Its columns
 * are those of the node that FindColumnSource finds below it. The count expression is held through
 * a shared pointer and can outlive this node, which shapes how its parent link is handled.
 */
#include "SQLEngine/AETree/Relational/AETop.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AETOP_SOURCE = "AETree/Relational/AETop";
}

AETop::AETop(Support::AutoPtr<AERelationalExpr> in_input, Support::SharedPtr<AEValueExpr> in_count,
             bool in_isPercent)
    : AEUnaryRelationalExpr(std::move(in_input)), m_isPercent(in_isPercent)
{
    if (in_count.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AETOP_SOURCE);
    }
    AENode::TakeHolder(m_count, in_count);
    // A count that is already shared gets this node as its parent, whatever its parent was before.
    // The destructor therefore cannot assume that the link still names this node.
    m_count->SetParent(this);
}

AETop::AETop(const AETop& in_other) : AEUnaryRelationalExpr(in_other), m_isPercent(in_other.m_isPercent)
{
    CloneChild(m_count, in_other.m_count.Get(), this);
}

// The link is cleared only while it names this node, so a count since given to another parent
// keeps that one. This must happen before ReleaseChild, while m_count still holds the expression.
AETop::~AETop()
{
    // Another holder may keep N: its parent link must not name a node that is gone.
    if (!m_count.IsNull() && (this == m_count->GetParent()))
    {
        m_count->SetParent(nullptr);
    }
    ReleaseChild(m_count);
}

void AETop::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitTop(this);
}

bool AETop::IsEqual(const AENode* in_other) const
{
    if (!AENode::IsEqual(in_other))
    {
        return false;
    }
    const AETop* other = static_cast<const AETop*>(in_other);
    if (m_isPercent != other->m_isPercent)
    {
        return false;
    }
    // Two missing counts are equal, while one missing and one present are not. This also protects
    // the dereference below.
    if (m_count.IsNull() || other->m_count.IsNull())
    {
        return m_count.IsNull() && other->m_count.IsNull();
    }
    // The expressions themselves are compared, so two separately built counts can still match.
    return m_count->IsEquivalent(other->m_count.Get());
}

uint16_t AETop::GetColumnCount() const
{
    const AERelationalExpr* input = FindColumnSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AETOP_SOURCE);
    }
    return input->GetColumnCount();
}

DSI::IColumn* AETop::GetColumn(uint16_t in_column)
{
    AERelationalExpr* input = FindColumnSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AETOP_SOURCE);
    }
    return input->GetColumn(in_column);
}

} // namespace SQLEngine
} // namespace Varav
