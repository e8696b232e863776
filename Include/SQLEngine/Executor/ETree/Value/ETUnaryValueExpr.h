// The base of value nodes with one shared operand; it passes Open, Close, Reset and IsOpen
// to the operand.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYVALUEEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYVALUEEXPR_H

#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETUnaryValueExpr : public ETUnaryExprT<ETValueExpr, ETValueExpr, Support::SharedPtr<ETValueExpr>>
{
public:
    ~ETUnaryValueExpr() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

protected:
    // A null operand is refused (InvalidArgument).
    explicit ETUnaryValueExpr(Support::SharedPtr<ETValueExpr> in_operand);
};

} // namespace SQLEngine
} // namespace Varav

#endif
