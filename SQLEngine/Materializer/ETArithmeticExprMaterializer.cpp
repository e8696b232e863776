/*
 * Builds executable nodes for negation and for binary arithmetic. Operands are materialized first,
 * converted to the result type where needed, and passed to ETArithmeticExprFactory; the new node
 * then goes through ETConstantFolder. Whether constants are folded is asked of the shared
 * materializer, so conversions and arithmetic follow the same setting.
 */
#include "SQLEngine/Materializer/ETArithmeticExprMaterializer.h"

#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticExprFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETConstantFolder.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETArithmeticExprMaterializerDetail
{
const char* const SOURCE = "Materializer/ETArithmeticExprMaterializer";
}

ETArithmeticExprMaterializer::ETArithmeticExprMaterializer(ETMaterializer* in_materializer)
    : m_materializer(in_materializer)
{
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN(ETArithmeticExprMaterializerDetail::SOURCE);
    }
}

ETValueExpr* ETArithmeticExprMaterializer::Materialize(AENegate* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(ETArithmeticExprMaterializerDetail::SOURCE);
    }
    // The shared pointer is handed to AddConversionNode and then to the factory, so the conversion
    // has to come first for the negation to work on a value of the result type.
    SharedPtr<ETValueExpr> operand(m_materializer->MaterializeValueExpr(in_node->GetOperand()));
    SqlTypeMetadata* resultType = in_node->GetMetadata();
    ETConstantFolder::AddConversionNode(in_node->GetOperand(), *resultType, operand,
                                        m_materializer->GetExecutorContext()->GetWarningListener(),
                                        m_materializer->FoldsConstants());
    return ETConstantFolder::FoldArithmetic(
        ETArithmeticExprFactory::MakeNewUnaryExpr(resultType, operand, m_materializer->GetFunctorFactory()),
        resultType, m_materializer->FoldsConstants());
}

ETValueExpr* ETArithmeticExprMaterializer::Materialize(AEBinaryValueExpr* in_node,
                                                       SEArithmeticExprType in_operator)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(ETArithmeticExprMaterializerDetail::SOURCE);
    }
    // The algebra operands are kept beside their materialized forms because the conversion step
    // and the second factory call still need them.
    AEValueExpr* leftExpr = in_node->GetLeftOperand();
    AEValueExpr* rightExpr = in_node->GetRightOperand();
    SharedPtr<ETValueExpr> left(m_materializer->MaterializeValueExpr(leftExpr));
    SharedPtr<ETValueExpr> right(m_materializer->MaterializeValueExpr(rightExpr));
    SqlTypeMetadata* resultType = in_node->GetMetadata();
    // Both sides are brought to the result type, so the factory needs only that one type. For an
    // integer plus a double with a double result, the integer side is converted and the addition
    // runs on doubles.
    if (in_node->NeedsOperandConversion())
    {
        IWarningListener* listener = m_materializer->GetExecutorContext()->GetWarningListener();
        const bool folds = m_materializer->FoldsConstants();
        // Each side is converted separately, with the same warning listener and folding flag,
        // before the arithmetic node is made; folding of the whole expression follows after that.
        ETConstantFolder::AddConversionNode(leftExpr, *resultType, left, listener, folds);
        ETConstantFolder::AddConversionNode(rightExpr, *resultType, right, listener, folds);
        return ETConstantFolder::FoldArithmetic(
            ETArithmeticExprFactory::MakeNewBinaryExpr(in_operator, resultType, left, right,
                                                       m_materializer->GetFunctorFactory()),
            resultType, m_materializer->FoldsConstants());
    }
    // Dates, times and intervals keep their own types: the factory picks the node from both.
    return ETConstantFolder::FoldArithmetic(
        ETArithmeticExprFactory::MakeNewBinaryExpr(in_operator, resultType, leftExpr->GetMetadata(), left,
                                                   rightExpr->GetMetadata(), right,
                                                   m_materializer->GetFunctorFactory()),
        resultType, m_materializer->FoldsConstants());
}

} // namespace SQLEngine
} // namespace Varav
