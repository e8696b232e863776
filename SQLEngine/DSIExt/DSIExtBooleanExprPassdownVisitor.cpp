/*
 * Routes a condition to the handler method for its node type. Passdown starts the visit, the
 * condition calls back one Visit method, and that method stores the handler's answer in m_result
 * for Passdown to return. The visitor does not descend into operands, so a handler given an AND or
 * OR must deal with both sides itself.
 */
#include "SQLEngine/DSIExt/DSIExtBooleanExprPassdownVisitor.h"

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/DSIExt/DSIExtAbstractBooleanExprHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

DSIExtBooleanExprPassdownVisitor::DSIExtBooleanExprPassdownVisitor(
    DSIExtAbstractBooleanExprHandler* in_handler)
    : m_handler(in_handler), m_result(false)
{
    // Checked once here, so the Visit methods can use m_handler without testing it. The handler is
    // not owned and must outlive the visitor.
    if (nullptr == in_handler)
    {
        SETHROW_INVALID_ARG();
    }
}

DSIExtBooleanExprPassdownVisitor::~DSIExtBooleanExprPassdownVisitor() = default;

bool DSIExtBooleanExprPassdownVisitor::Passdown(AEBooleanExpr* in_condition)
{
    if (nullptr == in_condition)
    {
        SETHROW_INVALID_ARG();
    }
    // Cleared on each call, so that the answer for an earlier condition cannot be returned for a
    // node that sets none.
    m_result = false;
    in_condition->AcceptVisitor(*this);
    return m_result;
}

// The handler receives the whole AND node, and its single answer covers the node with everything
// below it.
void DSIExtBooleanExprPassdownVisitor::VisitAnd(AEAnd* in_node)
{
    m_result = m_handler->PassdownAnd(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitComparison(AEComparison* in_node)
{
    m_result = m_handler->PassdownComparison(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitExistsPredicate(AEExistsPredicate* in_node)
{
    m_result = m_handler->PassdownExistsPredicate(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitInPredicate(AEInPredicate* in_node)
{
    m_result = m_handler->PassdownInPredicate(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitLikePredicate(AELikePredicate* in_node)
{
    m_result = m_handler->PassdownLikePredicate(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitNot(AENot* in_node)
{
    m_result = m_handler->PassdownNot(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitNullPredicate(AENullPredicate* in_node)
{
    m_result = m_handler->PassdownNullPredicate(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitOr(AEOr* in_node)
{
    m_result = m_handler->PassdownOr(in_node);
}

void DSIExtBooleanExprPassdownVisitor::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    m_result = m_handler->PassdownQuantifiedComparison(in_node);
}

} // namespace SQLEngine
} // namespace Varav
