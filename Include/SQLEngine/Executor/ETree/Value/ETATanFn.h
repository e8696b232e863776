// ATAN(x): the arc tangent of x.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETATANFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETATANFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

// Plugs a double-to-double computation and a log name into the unary math node; Compute is
// protected, so outside code cannot call it directly through this class.
class ETATanFn : public ETUnaryMathFn
{
public:
    ETATanFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
