// A binary arithmetic node (+, -, *, /): it reads both operands into value buffers of its own
// on every read and lets a functor compute the result into the caller's request. Used as it
// is with a data engine's functor, which also sees NULL operands; the typed nodes derive from
// it and carry a built-in functor instead.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYARITHMETICEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYARITHMETICEXPR_H

#include "SQLEngine/DSIExt/SEArithmeticExprType.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryValueExpr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtBinaryValueFunctor;

class ETBinaryArithmeticExpr : public ETBinaryValueExpr
{
public:
    // The operand types are copied (null: InvalidArgument); the functor is taken over and may
    // be null only for a subclass that computes the result itself. The operator is checked
    // when it is named (GetNodeType, GetLogString).
    ETBinaryArithmeticExpr(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_leftType,
                           Support::SharedPtr<ETValueExpr> in_left, Support::SqlTypeMetadata* in_rightType,
                           Support::SharedPtr<ETValueExpr> in_right, DSIExtBinaryValueFunctor* in_functor);

    ~ETBinaryArithmeticExpr() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    // 15, 38, 27 or 23 by the operator; another operator is refused (InvalidArgument).
    ETNodeType GetNodeType() const override;
    // "ETBinaryArithmeticExpr" and the operator's sign.
    Support::varav_wstring GetLogString() const override;

    // Reads the left and then the right operand (both, whatever they hold) and returns the
    // functor's answer for the result request.
    bool RetrieveData(ETDataRequest& io_request) override;

    SEArithmeticExprType GetOperator() const { return m_operator; }

    // Whether a data engine's functor computes the result (the engine's own arithmetic
    // otherwise).
    bool HasDataEngineFunctor() const { return nullptr != m_functor; }

protected:
    // Clears both operand values (NULL flag, length 0).
    void ResetCache();

    // Reads both operands after ResetCache.
    void FetchOperands();

    ETDataRequest m_leftData;
    ETDataRequest m_rightData;

private:
    DSIExtBinaryValueFunctor* m_functor;
    SEArithmeticExprType m_operator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
