// The negation node of one value type: the functor is built from the operand request, takes
// the address of its value buffer once, and offers
//     bool operator()(ETDataRequest& io_result);
// called only when the operand is not NULL, which writes the negated value in place into
// io_result's buffer and returns false.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYARITHMETICEXPRT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYARITHMETICEXPRT_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryArithmeticExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace SQLEngine
{

template <class F>
class ETUnaryArithmeticExprT : public ETUnaryArithmeticExpr
{
public:
    ETUnaryArithmeticExprT(Support::SqlTypeMetadata* in_type, Support::SharedPtr<ETValueExpr> in_operand)
        : ETUnaryArithmeticExpr(in_type, in_operand, nullptr), m_functor(m_operandData)
    {
    }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        if (FetchOperandIsNull())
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
