/*
 * Implements the projection node of the relational tree. Child 0 is the input relation and child 1
 * the list of value expressions, and the columns the node reports are the values of that list, not
 * the columns of its input. Column count, column lookup and data-needed marking therefore go
 * through the list, while index metadata comes from the input side. The list can be exchanged by
 * taking the old one out and then setting a new one; between the two calls the column methods
 * throw.
 */
#include "SQLEngine/AETree/Relational/AEProject.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEPROJECT_SOURCE = "AETree/Relational/AEProject";
}

AEProject::AEProject(Support::AutoPtr<AERelationalExpr> in_input,
                     Support::AutoPtr<AEValueList> in_projectionList)
    : AEUnaryRelationalExpr(std::move(in_input))
{
    if (in_projectionList.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEPROJECT_SOURCE);
    }
    AENode::TakeHolder(m_projectionList, in_projectionList);
    m_projectionList->SetParent(this);
    // Called for its check alone: a list too long for its values to be numbered is refused while
    // the node is being built.
    GetColumnCount();
}

AEProject::AEProject(const AEProject& in_other) : AEUnaryRelationalExpr(in_other)
{
    CloneChild(m_projectionList, in_other.m_projectionList.Get(), this);
}

AEProject::~AEProject()
{
    ReleaseChild(m_projectionList);
}

void AEProject::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitProject(this);
}

AENode* AEProject::GetChild(uint32_t in_index)
{
    // Reuses the const overload, so the child order is written once. The cast to const selects
    // that overload; without it the method would call itself.
    return const_cast<AENode*>(static_cast<const AEProject*>(this)->GetChild(in_index));
}

const AENode* AEProject::GetChild(uint32_t in_index) const
{
    switch (in_index)
    {
    case 0:
        return GetOperand();
    case 1:
        return m_projectionList.Get();
    default:
        SETHROW_INVALID_ARG_IN(AEPROJECT_SOURCE);
    }
}

uint16_t AEProject::GetColumnCount() const
{
    if (m_projectionList.IsNull())
    {
        AETHROW_INVALID_AET_IN(AEPROJECT_SOURCE);
    }
    return CountValueColumns(*m_projectionList);
}

DSI::IColumn* AEProject::GetColumn(uint16_t in_column)
{
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEPROJECT_SOURCE);
    }
    AENode* value = m_projectionList->GetChild(in_column);
    // A null element gives a null column rather than an exception, so a caller must test the
    // result even for an index in range.
    return (nullptr == value) ? nullptr : value->GetAsValueExpr();
}

IIndexMetadataList* AEProject::GetIndexes() const
{
    const AERelationalExpr* input = FindIndexSource();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AEPROJECT_SOURCE);
    }
    return input->GetIndexes();
}

void AEProject::SetProjectionList(Support::AutoPtr<AEValueList> in_projectionList)
{
    if (in_projectionList.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEPROJECT_SOURCE);
    }
    // A list already in place is not overwritten: TakeProjectionList has to empty the slot first.
    if (!m_projectionList.IsNull())
    {
        SETHROW_INVALID_OPR_IN("SetProjectionList", AEPROJECT_SOURCE);
    }
    // A list with more values than columns can be numbered is refused before it is taken.
    CountValueColumns(*in_projectionList);
    AENode::TakeHolder(m_projectionList, in_projectionList);
    m_projectionList->SetParent(this);
}

Support::AutoPtr<AEValueList> AEProject::TakeProjectionList()
{
    if (m_projectionList.IsNull())
    {
        SETHROW_INVALID_OPR_IN("TakeProjectionList", AEPROJECT_SOURCE);
    }
    return std::move(m_projectionList);
}

void AEProject::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEPROJECT_SOURCE);
    }
    // Only true is passed on. False leaves marks set earlier on the value as they are.
    if (in_isNeeded)
    {
        SetDataNeededOfValue(m_projectionList->GetChild(in_column));
    }
}

} // namespace SQLEngine
} // namespace Varav
