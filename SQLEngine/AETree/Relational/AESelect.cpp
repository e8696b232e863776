/*
 * Implements a filter node, with the input relation as child 0 and the boolean condition as child
 * 1. A filter drops rows but leaves their shape alone, so column count, columns and indexes are
 * answered by a node further down, found through FindColumnSource or FindIndexSource. When no such
 * node is found, the tree is reported as invalid. The condition is exchanged by calling
 * TakeSelectCond and then SetSelectCond.
 */
#include "SQLEngine/AETree/Relational/AESelect.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESELECT_SOURCE = "AETree/Relational/AESelect";
}

AESelect::AESelect(Support::AutoPtr<AERelationalExpr> in_input, Support::AutoPtr<AEBooleanExpr> in_condition)
    : AEUnaryRelationalExpr(std::move(in_input))
{
    // This check has to come before the transfer, because m_condition is dereferenced right after
    // it to set the parent link.
    if (in_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESELECT_SOURCE);
    }
    AENode::TakeHolder(m_condition, in_condition);
    m_condition->SetParent(this);
}

AESelect::AESelect(const AESelect& in_other) : AEUnaryRelationalExpr(in_other)
{
    CloneChild(m_condition, in_other.m_condition.Get(), this);
}

AESelect::~AESelect()
{
    ReleaseChild(m_condition);
}

void AESelect::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSelect(this);
}

AENode* AESelect::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AESelect*>(this)->GetChild(in_index));
}

const AENode* AESelect::GetChild(uint32_t in_index) const
{
    switch (in_index)
    {
    case 0:
        return GetOperand();
    case 1:
        return m_condition.Get();
    default:
        SETHROW_INVALID_ARG_IN(AESELECT_SOURCE);
    }
}

uint16_t AESelect::GetColumnCount() const
{
    const AERelationalExpr* input = FindColumnSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AESELECT_SOURCE);
    }
    return input->GetColumnCount();
}

DSI::IColumn* AESelect::GetColumn(uint16_t in_column)
{
    AERelationalExpr* input = FindColumnSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AESELECT_SOURCE);
    }
    // in_column is handed on without a range check here, so an index that is out of range is dealt
    // with by the source node.
    return input->GetColumn(in_column);
}

IIndexMetadataList* AESelect::GetIndexes() const
{
    const AERelationalExpr* input = FindIndexSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AESELECT_SOURCE);
    }
    return input->GetIndexes();
}

void AESelect::SetSelectCond(Support::AutoPtr<AEBooleanExpr> in_condition)
{
    if (in_condition.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESELECT_SOURCE);
    }
    // Setting a condition over an existing one is refused, so a caller cannot drop a filter by
    // accident.
    if (!m_condition.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetSelectCond", AESELECT_SOURCE);
    }
    AENode::TakeHolder(m_condition, in_condition);
    m_condition->SetParent(this);
}

Support::AutoPtr<AEBooleanExpr> AESelect::TakeSelectCond()
{
    if (m_condition.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeSelectCond", AESELECT_SOURCE);
    }
    // Leaves the node without a condition. Until SetSelectCond is called, GetChild(1) returns
    // null, and code that walks the tree in between must allow for that.
    return std::move(m_condition);
}

} // namespace SQLEngine
} // namespace Varav
