#include "SQLEngine/AEManipulator/AEDeMorgansProcessor.h"

#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kDeMorgansPath[] = "AEManipulator/AEDeMorgansProcessor";

// The complement of each operator, by its number.
const SEComparisonType kDeMorgansComplement[] = {
    SE_COMP_NOT_EQUAL, // =
    SE_COMP_EQUAL,     // <>
    SE_COMP_LE,        // >
    SE_COMP_LT,        // >=
    SE_COMP_GE,        // <
    SE_COMP_GT,        // <=
};

const int kDeMorgansOperatorCount = static_cast<int>(sizeof(kDeMorgansComplement) / sizeof(kDeMorgansComplement[0]));

} // namespace

SEComparisonType AEDeMorgansProcessor::ReverseComparisonType(SEComparisonType in_type)
{
    const int index = static_cast<int>(in_type);
    if ((index < 0) || (index >= kDeMorgansOperatorCount))
    {
        SETHROW_INVALID_ARG_IN(kDeMorgansPath);
    }
    return kDeMorgansComplement[index];
}

AEBooleanExpr* AEDeMorgansProcessor::ProcessNot(DSIExtDataEngineContext* in_context, AENot* in_not)
{
    if (nullptr == in_not)
    {
        SETHROW_INVALID_ARG_IN(kDeMorgansPath);
    }
    AEBooleanExpr* operand = in_not->GetOperand();
    if ((nullptr != operand) && (AE_NT_COMPARISON == operand->GetNodeType()))
    {
        return TranslateNegatedComparison(in_context, in_not);
    }
    in_not->SetHasBeenOptimized(true);
    if (nullptr != operand)
    {
        operand->SetHasBeenOptimized(true);
    }
    return in_not;
}

AEComparison* AEDeMorgansProcessor::TranslateNegatedComparison(DSIExtDataEngineContext* in_context, AENot* in_not)
{
    if (nullptr == in_not)
    {
        SETHROW_INVALID_ARG_IN(kDeMorgansPath);
    }
    AEBooleanExpr* operand = in_not->GetOperand();
    if ((nullptr == operand) || (AE_NT_COMPARISON != operand->GetNodeType()))
    {
        SETHROW_INVALID_ARG_IN(kDeMorgansPath);
    }
    AEComparison* comparison = operand->GetAsComparison();
    const SEComparisonType reversed = ReverseComparisonType(comparison->GetComparisonOp());

    // Where the NOT stands, read before anything moves; a place the new comparison could not be
    // put in is refused while the tree is still whole.
    AENode* parent = in_not->GetParent();
    if ((nullptr == parent) || !(parent->IsBooleanExpr() || parent->IsRelationalExpr()))
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR,
                                    SEPlaceParams("TranslateNegatedComparison", kDeMorgansPath, __LINE__));
    }
    const bool isLeft = AETreeManipulator::IsLeftOperand(parent, in_not);

    // The complementary operator compares the same types in the same way (equality with
    // equality, order with order), so the new comparison is typed as the old one was.
    AutoPtr<AEValueList> left = comparison->TakeLeftOperand();
    AutoPtr<AEValueList> right = comparison->TakeRightOperand();
    AEComparison* result = new AEComparison(in_context, reversed, std::move(left), std::move(right));
    AETreeManipulator::InsertFilter(parent, AutoPtr<AEBooleanExpr>(result), isLeft);
    return result;
}

} // namespace SQLEngine
} // namespace Varav
