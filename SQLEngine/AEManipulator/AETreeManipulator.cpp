#include "SQLEngine/AEManipulator/AETreeManipulator.h"

#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kTreeManipulatorPath[] = "AEManipulator/AETreeManipulator";

// Each puts io_new in in_old's place when in_old is the parent's operand of that kind, and says
// whether it did; out_old receives in_old.
template <class ParentT>
bool ReplaceLeftValue(ParentT* in_parent, AEValueExpr* in_old, SharedPtr<AEValueExpr>& io_new,
                      SharedPtr<AEValueExpr>& out_old)
{
    if ((nullptr == in_parent) || (in_parent->GetLeftOperand() != in_old))
    {
        return false;
    }
    out_old = in_parent->TakeLeftOperand();
    in_parent->SetLeftOperand(io_new);
    return true;
}

template <class ParentT>
bool ReplaceRightValue(ParentT* in_parent, AEValueExpr* in_old, SharedPtr<AEValueExpr>& io_new,
                       SharedPtr<AEValueExpr>& out_old)
{
    if ((nullptr == in_parent) || (in_parent->GetRightOperand() != in_old))
    {
        return false;
    }
    out_old = in_parent->TakeRightOperand();
    in_parent->SetRightOperand(io_new);
    return true;
}

template <class CaseT>
bool ReplaceElseClause(CaseT* in_parent, AEValueExpr* in_old, SharedPtr<AEValueExpr>& io_new,
                       SharedPtr<AEValueExpr>& out_old)
{
    if ((nullptr == in_parent) || (in_parent->GetElseClause() != in_old))
    {
        return false;
    }
    out_old = in_parent->TakeElseClause();
    in_parent->SetElseClause(io_new);
    return true;
}

} // namespace

SharedPtr<AEValueExpr> AETreeManipulator::ReplaceValueExpr(AEValueExpr* in_old, SharedPtr<AEValueExpr> in_new)
{
    if ((nullptr == in_old) || in_new.IsNull() || (nullptr == in_old->GetParent()))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    AENode* parent = in_old->GetParent();
    SharedPtr<AEValueExpr> old;
    if (AE_NT_VALUE_LIST == parent->GetNodeType())
    {
        AEValueList* list = static_cast<AEValueList*>(parent);
        for (uint32_t i = 0; i < list->GetChildCount(); ++i)
        {
            if (list->GetChild(i) == in_old)
            {
                return list->ReplaceNode(i, in_new);
            }
        }
    }
    else if (AEUnaryValueExpr* unary = dynamic_cast<AEUnaryValueExpr*>(parent))
    {
        if (unary->GetOperand() == in_old)
        {
            old = unary->TakeOperand();
            unary->SetOperand(in_new);
            return old;
        }
    }
    // Arithmetic and the WHEN value / THEN result pair of a simple CASE.
    else if (AEBinaryValueExpr::ShapeT* binary = dynamic_cast<AEBinaryValueExpr::ShapeT*>(parent))
    {
        if (ReplaceLeftValue(binary, in_old, in_new, old) || ReplaceRightValue(binary, in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_SEARCHED_WHEN_CLAUSE == parent->GetNodeType())
    {
        if (ReplaceRightValue(static_cast<AESearchedWhenClause*>(parent), in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_SIMPLE_CASE == parent->GetNodeType())
    {
        AESimpleCase* simpleCase = static_cast<AESimpleCase*>(parent);
        if (simpleCase->GetCaseOperand() == in_old)
        {
            old = simpleCase->TakeCaseOperand();
            simpleCase->SetCaseOperand(in_new);
            return old;
        }
        if (ReplaceElseClause(simpleCase, in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_SEARCHED_CASE == parent->GetNodeType())
    {
        if (ReplaceElseClause(static_cast<AESearchedCase*>(parent), in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_LIKE_PREDICATE == parent->GetNodeType())
    {
        AELikePredicate* like = static_cast<AELikePredicate*>(parent);
        if (ReplaceLeftValue(like, in_old, in_new, old) || ReplaceRightValue(like, in_old, in_new, old))
        {
            return old;
        }
    }
    SETHROW_INVALID_OPR_IN("ReplaceValueExpr", kTreeManipulatorPath);
}

} // namespace SQLEngine
} // namespace Varav
