// The binary arithmetic node of one fixed combination of value types: the functor fixes the
// operation and the result, left and right value types. The factories pick the instance when
// the tree is built; every row is then computed on native values without type tests.
//
// A functor F is built from the node's left and right operand requests (in that order), takes
// the addresses of their value buffers once, and offers
//     bool operator()(ETDataRequest& io_result);
// which is called only when neither operand is NULL, writes the whole result in place into
// io_result's buffer (setting the length where it varies) and returns false. What a functor
// needs of the operand types (scales, interval precisions) it reads from the requests' SqlData
// metadata when it is built; what it needs of the result type, from io_result's metadata.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYARITHMETICEXPRT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYARITHMETICEXPRT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class F>
class ETBinaryArithmeticExprT : public ETBinaryArithmeticExpr
{
public:
    ETBinaryArithmeticExprT(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_leftType,
                            Support::SharedPtr<ETValueExpr> in_left, Support::SqlTypeMetadata* in_rightType,
                            Support::SharedPtr<ETValueExpr> in_right)
        : ETBinaryArithmeticExpr(in_operator, in_leftType, in_left, in_rightType, in_right, nullptr),
          m_functor(m_leftData, m_rightData)
    {
    }

    // Both operands are always read; a NULL on either side gives NULL before the functor's
    // own checks (NULL / 0 is NULL).
    bool RetrieveData(ETDataRequest& io_request) override
    {
        FetchOperands();
        if (m_leftData.GetSqlData()->IsNull() || m_rightData.GetSqlData()->IsNull())
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        return m_functor(io_request);
    }

    const F& GetFunctor() const { return m_functor; }

private:
    F m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
