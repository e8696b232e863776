#include "SQLEngine/Executor/ETree/Relational/ETIndexedLeftOuterJoin.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETIndexedLeftOuterJoin::ETIndexedLeftOuterJoin(AutoPtr<ETRelationalExpr> in_left,
                                               AutoPtr<ETRelationalExpr> in_right,
                                               AutoPtr<ETBooleanExpr> in_condition,
                                               const std::vector<ETValueExpr*>& in_keyExprs,
                                               const std::vector<SqlTypeMetadata*>& in_keyTypes,
                                               DSIExtSeekType in_seekType)
    : ETLeftOuterJoin(std::move(in_left), std::move(in_right), std::move(in_condition)),
      m_probe(in_keyExprs, in_keyTypes, in_seekType), m_indexed(nullptr), m_rightOnRow(false),
      m_hasCandidates(false)
{
    m_indexed =
        ETIndexedJoinProbe::AsIndexedResult(m_rightOperand.Get(), "ETree/Relational/ETIndexedLeftOuterJoin");
    m_rightOperand->DisableCacheSelectivelyInSubtree();
}

ETIndexedLeftOuterJoin::~ETIndexedLeftOuterJoin() {}

void ETIndexedLeftOuterJoin::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndexedLeftOuterJoin(this);
}

varav_wstring ETIndexedLeftOuterJoin::GetLogString() const
{
    return varav_wstring("ETIndexedLeftOuterJoin");
}

void ETIndexedLeftOuterJoin::Close()
{
    ETLeftOuterJoin::Close();
    m_rightOnRow = false;
    m_hasCandidates = false;
}

void ETIndexedLeftOuterJoin::Reset()
{
    ETLeftOuterJoin::Reset();
    m_hasCandidates = false;
}

void ETIndexedLeftOuterJoin::SetPadded(bool in_left, bool in_right)
{
    ETLeftOuterJoin::SetPadded(in_left, in_right);
    if (!in_right)
    {
        m_rightOnRow = true;
    }
    else if (m_rightOnRow)
    {
        PadRight(ETMoveRequest());
    }
}

void ETIndexedLeftOuterJoin::PadRight(const ETMoveRequest& in_request)
{
    m_probe.LeaveOnNoRow(m_indexed, in_request);
    m_rightOnRow = false;
}

bool ETIndexedLeftOuterJoin::DoMove(const ETMoveRequest& in_request)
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
                PadRight(in_request);
                return false;
            }
            m_matched = false;
            m_needLeft = false;
            // A seek that finds nothing leaves no candidate: no row satisfies the key.
            m_rightOnRow = m_probe.Seek(m_indexed);
            m_hasCandidates = m_rightOnRow && m_probe.IsInRange();
            if (m_rightOnRow && !m_hasCandidates)
            {
                PadRight(in_request);
            }
            if (m_hasCandidates && condition->Evaluate().IsTrue())
            {
                m_matched = true;
                return true;
            }
        }
        // The rows after the seek position, as far as the key range goes.
        while (m_hasCandidates)
        {
            m_rightOnRow = m_rightOperand->Move(in_request);
            if (!m_rightOnRow || !m_probe.IsInRange())
            {
                // Past the key range the indexed result stands on a row of another key: it is
                // left on no row, for the padded row and for any outer join around this one.
                if (m_rightOnRow)
                {
                    PadRight(in_request);
                }
                m_hasCandidates = false;
                break;
            }
            if (condition->Evaluate().IsTrue())
            {
                m_matched = true;
                return true;
            }
        }
        m_needLeft = true;
        if (!m_matched)
        {
            // The left row once, padded with NULLs: the indexed operand must read NULL too.
            if (m_rightOnRow)
            {
                PadRight(in_request);
            }
            return true;
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
