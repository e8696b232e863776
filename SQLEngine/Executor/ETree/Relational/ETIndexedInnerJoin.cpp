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

bool ETIndexedInnerJoin::DoMove(const ETMoveRequest& in_request)
{
    SECheckStackLeft();
    ETBooleanExpr* condition = GetJoinCond();
    for (;;)
    {
        if (m_needLeft)
        {
            if (!m_leftOperand->Move(in_request))
            {
                return false;
            }
            m_needLeft = false;
            RewindRight();
            // A seek that finds nothing leaves no candidate: no row satisfies the key.
            if (!m_probe.Seek(m_indexed) || !m_probe.IsInRange())
            {
                m_needLeft = true;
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
