/*
 * Combines a sort and a row limit in one node. AESort supplies the sort specs and the column
 * handling, and this class adds the value in m_n and the percent flag. The input stays child 0 and
 * m_n becomes child 1, so code that walks the children meets both.
 */
#include "SQLEngine/AETree/Relational/AETopNSort.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Support::varav_wstring;

namespace
{
const char* const AETOPNSORT_SOURCE = "AETree/AETopNSort";
}

AETopNSort::AETopNSort(AutoPtr<AERelationalExpr> in_input, SharedPtr<AEValueExpr> in_n, bool in_isPercent,
                       AutoPtr<std::vector<SESortSpec>> in_sortSpecs, uint16_t in_passedOnColumnCount)
    : AESort(std::move(in_input), std::move(in_sortSpecs), in_passedOnColumnCount), m_isPercent(in_isPercent)
{
    // The AESort constructor has already run ValidateSortNode at this point, so that check takes
    // place while m_n is still empty.
    if (in_n.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AETOPNSORT_SOURCE);
    }
    AENode::TakeHolder(m_n, in_n);
    m_n->SetParent(this);
}

AETopNSort::AETopNSort(const AETopNSort& in_other) : AESort(in_other), m_isPercent(in_other.m_isPercent)
{
    AENode::CloneChild(m_n, in_other.m_n.Get(), this);
}

AETopNSort::~AETopNSort()
{
    AENode::ReleaseChild(m_n);
}

void AETopNSort::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitTopNSort(this);
}

AENode* AETopNSort::Clone() const
{
    // Needed in addition to AESort::Clone, which would build a plain AESort and lose m_n and the
    // percent flag.
    return new AETopNSort(*this);
}

varav_wstring AETopNSort::GetLogString() const
{
    return varav_wstring(L"AETopNSort");
}

bool AETopNSort::IsEqual(const AENode* in_other) const
{
    // The base comparison comes first, and the cast depends on it to have rejected other node
    // types.
    return AESort::IsEqual(in_other) &&
           (m_isPercent == static_cast<const AETopNSort*>(in_other)->m_isPercent);
}

AENode* AETopNSort::GetChild(uint32_t in_index)
{
    if (1 == in_index)
    {
        return m_n.Get();
    }
    // Index 1 was answered above, so anything except 0 is out of range here.
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AETOPNSORT_SOURCE);
    }
    return GetOperand();
}

// Repeats the logic of the other overload, so a change to the child order has to be made in both.
const AENode* AETopNSort::GetChild(uint32_t in_index) const
{
    if (1 == in_index)
    {
        return m_n.Get();
    }
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN(AETOPNSORT_SOURCE);
    }
    return GetOperand();
}
