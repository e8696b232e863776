/*
 * Implements the sort node, which passes on the leading columns of its input.
 * m_passedOnColumnCount says how many of them the parent sees. A node built from its parts is
 * checked by AESemantics::ValidateSortNode, while a copy relies on the original having passed that
 * check.
 */
#include "SQLEngine/AETree/Relational/AESort.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESemantics.h"

#include <utility>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::varav_wstring;

namespace
{
const char* const AESORT_SOURCE = "AETree/AESort";
}

AESort::AESort(AutoPtr<AERelationalExpr> in_input, AutoPtr<std::vector<SESortSpec>> in_sortSpecs,
               uint16_t in_passedOnColumnCount)
    : AEUnaryRelationalExpr(std::move(in_input)), m_sortSpecs(std::move(in_sortSpecs)),
      m_passedOnColumnCount(in_passedOnColumnCount), m_sortedPrefix(0)
{
    if (m_sortSpecs.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESORT_SOURCE);
    }
    // The node hands itself over, so this comes last, once the specs are known to be present.
    // Virtual calls made on it here resolve to AESort, even while an AETopNSort is being built.
    AESemantics::ValidateSortNode(this);
}

// The sort specs are copied into a new vector, so changing the order of one node does not affect
// the other.
AESort::AESort(const AESort& in_other)
    : AEUnaryRelationalExpr(in_other), m_sortSpecs(new std::vector<SESortSpec>(*in_other.m_sortSpecs)),
      m_passedOnColumnCount(in_other.m_passedOnColumnCount), m_sortedPrefix(in_other.m_sortedPrefix)
{
}

AESort::~AESort() {}

void AESort::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSort(this);
}

AENode* AESort::Clone() const
{
    return new AESort(*this);
}

varav_wstring AESort::GetLogString() const
{
    return varav_wstring(L"AESort");
}

bool AESort::IsEqual(const AENode* in_other) const
{
    if (!AENode::IsEqual(in_other))
    {
        return false;
    }
    const AESort* other = static_cast<const AESort*>(in_other);
    return (m_passedOnColumnCount == other->m_passedOnColumnCount) && (*m_sortSpecs == *other->m_sortSpecs);
}

uint16_t AESort::GetColumnCount() const
{
    // Zero stands for no limit: over an input of 5 columns, a value of 3 reports 3 columns and a
    // value of 0 reports 5.
    if (0 != m_passedOnColumnCount)
    {
        return m_passedOnColumnCount;
    }
    const AERelationalExpr* input = GetOperand();
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AESORT_SOURCE);
    }
    return input->GetColumnCount();
}

Varav::DSI::IColumn* AESort::GetColumn(uint16_t in_column)
{
    // The limit applies here too: with 3 of 5 columns passed on, index 3 is refused although the
    // input has such a column.
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AESORT_SOURCE);
    }
    AERelationalExpr* input = GetOperand();
    // Still needed after the range check, because GetColumnCount does not look at the operand when
    // a limit is set.
    if (nullptr == input)
    {
        AETHROW_INVALID_AET_IN(AESORT_SOURCE);
    }
    return input->GetColumn(in_column);
}
