// SQRT(x): the square root of x, for x not below 0 (SQRT(-0.0) is -0.0).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSQRTFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSQRTFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETSqrtFn : public ETUnaryMathFn
{
public:
    ETSqrtFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
