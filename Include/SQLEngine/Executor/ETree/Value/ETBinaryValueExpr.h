// The base of value nodes with two shared operands; it passes Open, Close and Reset to the
// left operand and then the right one, and asks the right one whether it is open only when
// the left one is.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYVALUEEXPR_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETBINARYVALUEEXPR_H

#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBinaryValueExpr
    : public ETBinaryExprT<ETValueExpr, ETValueExpr, ETValueExpr, Support::SharedPtr<ETValueExpr>,
                           Support::SharedPtr<ETValueExpr>>
{
public:
    ~ETBinaryValueExpr() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

protected:
    // A null operand is refused (InvalidArgument).
    ETBinaryValueExpr(Support::SharedPtr<ETValueExpr> in_left, Support::SharedPtr<ETValueExpr> in_right);
};

} // namespace SQLEngine
} // namespace Varav

#endif
