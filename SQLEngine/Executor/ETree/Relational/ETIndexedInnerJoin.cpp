#include "SQLEngine/Executor/ETree/Relational/ETIndexedInnerJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETIndexedInnerJoin::ETIndexedInnerJoin(AutoPtr<ETRelationalExpr> in_left,
                                       AutoPtr<ETRelationalExpr> in_right,
                                       AutoPtr<ETBooleanExpr> in_condition,
                                       const std::vector<ETValueExpr*>& in_keyExprs,
                                       const std::vector<SqlTypeMetadata*>& in_keyTypes,
                                       DSIExtSeekType in_seekType)
    : ETInnerJoin(std::move(in_left), std::move(in_right), std::move(in_condition)),
      m_probe(in_keyExprs, in_keyTypes, in_seekType), m_indexed(nullptr), m_needLeft(true)
{
    m_indexed = ETIndexedJoinProbe::AsIndexedResult(m_rightOperand.Get(), "ETree/Relational/ETIndexedInnerJoin");
    m_rightOperand->DisableCacheSelectivelyInSubtree();
}

ETIndexedInnerJoin::~ETIndexedInnerJoin() {}

void ETIndexedInnerJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndexedInnerJoin(this);
}

varav_wstring ETIndexedInnerJoin::GetLogString() const
{
    return varav_wstring("ETIndexedInnerJoin");
}

void ETIndexedInnerJoin::Close()
{
    ETInnerJoin::Close();
    m_needLeft = true;
}

void ETIndexedInnerJoin::Reset()
{
    ETInnerJoin::Reset();
    m_needLeft = true;
}

void ETIndexedInnerJoin::LeaveRange(const ETMoveRequest& in_request)
{
    // Past the key range the indexed result stands on a row of another key: nothing may read it,
    // least of all an outer join that pads this join with NULLs once it is used up.
    m_probe.LeaveOnNoRow(m_indexed, in_request);
    m_needLeft = true;
}

bool ETIndexedInnerJoin::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    ETBooleanExpr* condition = GetJoinCond();
    for (;;)
    {
        if (m_needLeft)
        {
            if (!m_leftOperand->Move(in_request))
            {
                // Used up: an outer join that pads this join reads NULL from the indexed result.
                m_probe.LeaveOnNoRow(m_indexed, in_request);
                return false;
            }
            m_needLeft = false;
            // The seek positions the indexed result; it is not reset first, which would only
            // read on (or, before its first row, leave it without a row to read keys from).
            // A seek that finds nothing leaves no candidate: no row satisfies the key.
            if (!m_probe.Seek(m_indexed))
            {
                m_needLeft = true;
                continue;
            }
            if (!m_probe.IsInRange())
            {
                LeaveRange(in_request);
                continue;
            }
            if (condition->Evaluate().IsTrue())
            {
                return true;
            }
        }
        // The rows after the seek position: on the index they end where the key range ends;
        // while the index fills, the indexed result returns only rows that satisfy the seek and
        // reports the end of its input.
        bool found = false;
        while (m_rightOperand->Move(in_request))
        {
            if (!m_probe.IsInRange())
            {
                LeaveRange(in_request);
                break;
            }
            if (condition->Evaluate().IsTrue())
            {
                found = true;
                break;
            }
        }
        if (found)
        {
            return true;
        }
        m_needLeft = true;
    }
}

} // namespace SQLEngine
} // namespace Varav
