#include "SQLEngine/AEManipulator/AETreeManipulator.h"

#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"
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

} // namespace

SharedPtr<AEValueExpr> AETreeManipulator::ReplaceValueExpr(AEValueExpr* in_old, SharedPtr<AEValueExpr> in_new)
{
    if ((nullptr == in_old) || in_new.IsNull() || (nullptr == in_old->GetParent()))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    AENode* parent = in_old->GetParent();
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
            SharedPtr<AEValueExpr> old = unary->TakeOperand();
            unary->SetOperand(in_new);
            return old;
        }
    }
    else if (AEBinaryValueExpr* binary = dynamic_cast<AEBinaryValueExpr*>(parent))
    {
        if (binary->GetLeftOperand() == in_old)
        {
            SharedPtr<AEValueExpr> old = binary->TakeLeftOperand();
            binary->SetLeftOperand(in_new);
            return old;
        }
        if (binary->GetRightOperand() == in_old)
        {
            SharedPtr<AEValueExpr> old = binary->TakeRightOperand();
            binary->SetRightOperand(in_new);
            return old;
        }
    }
    SETHROW_INVALID_OPR_IN("ReplaceValueExpr", kTreeManipulatorPath);
}

} // namespace SQLEngine
} // namespace Varav
