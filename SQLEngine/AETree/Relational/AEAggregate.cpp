/*
 * Represents aggregation over one relational input, whose output columns are the values of the
 * aggregation list. The grouping list is optional, while the aggregation list is required and also
 * determines the column count. Both lists are children of this node, so the constructors set their
 * parent and the destructor releases them.
 */
#include "SQLEngine/AETree/Relational/AEAggregate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEAGGREGATE_SOURCE = "AETree/Relational/AEAggregate";
}

AEAggregate::AEAggregate(Support::AutoPtr<AERelationalExpr> in_input,
                         Support::AutoPtr<AEValueList> in_groupingList,
                         const std::map<unsigned int, unsigned int>& in_ordinalReferences,
                         Support::AutoPtr<AEValueList> in_aggregationList, AEQueryScope* in_queryScope)
    : AEUnaryRelationalExpr(std::move(in_input)), m_groupingList(std::move(in_groupingList)),
      m_ordinalReferences(in_ordinalReferences), m_aggregationList(std::move(in_aggregationList)),
      m_queryScope(in_queryScope)
{
    if (m_aggregationList.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEAGGREGATE_SOURCE);
    }
    m_aggregationList->SetParent(this);
    if (!m_groupingList.IsNull())
    {
        m_groupingList->SetParent(this);
    }
    // Reads the aggregation list, so it can run only after the null check above.
    GetColumnCount();
    // The node passes itself on, so both lists must already be stored and linked to it.
    AESemantics::CanDynParamInferType(this);
}

// The lists are cloned with the copy as their parent, while the query scope is shared with the
// source node.
AEAggregate::AEAggregate(const AEAggregate& in_other)
    : AEUnaryRelationalExpr(in_other), m_ordinalReferences(in_other.m_ordinalReferences),
      m_queryScope(in_other.m_queryScope)
{
    CloneChild(m_groupingList, in_other.m_groupingList.Get(), this);
    CloneChild(m_aggregationList, in_other.m_aggregationList.Get(), this);
}

AEAggregate::~AEAggregate()
{
    ReleaseChild(m_groupingList);
    ReleaseChild(m_aggregationList);
}

void AEAggregate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitAggregate(this);
}

AENode* AEAggregate::GetChild(uint32_t in_index)
{
    return const_cast<AENode*>(static_cast<const AEAggregate*>(this)->GetChild(in_index));
}

const AENode* AEAggregate::GetChild(uint32_t in_index) const
{
    // The order differs from the constructor's: the input is 0, the aggregation list 1 and the
    // grouping list 2. The optional list comes last, so the other indexes are the same with or
    // without it; index 2 without a grouping list throws.
    switch (in_index)
    {
    case 0:
        return AEUnaryRelationalExpr::GetChild(0);
    case 1:
        return m_aggregationList.Get();
    case 2:
        if (HasGroupingList())
        {
            return m_groupingList.Get();
        }
        break;
    default:
        break;
    }
    SETHROW_INVALID_ARG_IN(AEAGGREGATE_SOURCE);
}

uint16_t AEAggregate::GetColumnCount() const
{
    return CountValueColumns(*m_aggregationList);
}

DSI::IColumn* AEAggregate::GetColumn(uint16_t in_column)
{
    // Column numbers are the child indexes of the aggregation list, starting at 0: with three
    // values, 0 to 2 are valid and 3 throws.
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEAGGREGATE_SOURCE);
    }
    AENode* value = m_aggregationList->GetChild(in_column);
    return (nullptr == value) ? nullptr : value->GetAsValueExpr();
}

void AEAggregate::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEAGGREGATE_SOURCE);
    }
    // Passing false changes nothing, so a need that was already marked is not withdrawn.
    if (in_isNeeded)
    {
        SetDataNeededOfValue(m_aggregationList->GetChild(in_column));
        // Every value of the node is computed per group.
        SetDataNeededOfValue(m_groupingList.Get());
    }
}

} // namespace SQLEngine
} // namespace Varav
