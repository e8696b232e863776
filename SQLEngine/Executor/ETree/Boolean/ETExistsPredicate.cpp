/*
 * Answers EXISTS by trying to step to the first row of the sub-query. No column is read, so a row
 * made up of NULLs counts like any other, and the answer is true or false but not unknown. The
 * predicate keeps no result: each evaluation resets the sub-query, which must have been opened
 * before.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETExistsPredicate.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETMoveRequest.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETExistsPredicate::ETExistsPredicate(AutoPtr<ETRelationalExpr> in_subQuery)
    : ETUnaryExprT<ETBooleanExpr, ETRelationalExpr, AutoPtr<ETRelationalExpr>>(std::move(in_subQuery))
{
}

ETExistsPredicate::~ETExistsPredicate() {}

void ETExistsPredicate::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitExistsPredicate(this);
}

varav_wstring ETExistsPredicate::GetLogString() const
{
    return varav_wstring(L"ETExistsPredicate");
}

void ETExistsPredicate::Open()
{
    SECheckRowStackLeft();
    GetOperand()->Open(DSI::DSI_FORWARD_ONLY);
}

void ETExistsPredicate::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
}

bool ETExistsPredicate::IsOpen() const
{
    SECheckRowStackLeft();
    return GetOperand()->IsOpen();
}

void ETExistsPredicate::Reset()
{
    SECheckRowStackLeft();
    GetOperand()->Reset();
}

ETBoolean ETExistsPredicate::Evaluate()
{
    CheckStackLeftPerRow();
    ETRelationalExpr* subQuery = GetOperand();
    // An earlier evaluation left the sub-query on its first row or at its end. Without the reset,
    // a sub-query of one row would answer true and then false.
    subQuery->Reset();
    return subQuery->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)) ? ET_TRUE : ET_FALSE;
}

} // namespace SQLEngine
} // namespace Varav
