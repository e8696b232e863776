// The unary minus node: it reads its operand into a value buffer of its own and lets a functor
// negate it into the caller's request; a NULL operand gives NULL without calling the functor.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYARITHMETICEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYARITHMETICEXPR_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryValueExpr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtUnaryValueFunctor;

class ETUnaryArithmeticExpr : public ETUnaryValueExpr
{
public:
    // The operand type is copied (null: InvalidArgument); the functor is taken over and may
    // be null only for a subclass that computes the result itself.
    ETUnaryArithmeticExpr(Support::SqlTypeMetadata* in_type, Support::SharedPtr<ETValueExpr> in_operand,
                          DSIExtUnaryValueFunctor* in_functor);

    ~ETUnaryArithmeticExpr() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_UNARY_ARITHMETIC; }
    // "ETUnaryArithmeticExpr - (unary)".
    Support::varav_wstring GetLogString() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

    // Whether a data engine's functor computes the result (the engine's own arithmetic
    // otherwise).
    bool HasDataEngineFunctor() const { return nullptr != m_functor; }

protected:
    // Clears the operand value and reads it; true when it is NULL.
    bool FetchOperandIsNull();

    ETDataRequest m_operandData;

private:
    DSIExtUnaryValueFunctor* m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
