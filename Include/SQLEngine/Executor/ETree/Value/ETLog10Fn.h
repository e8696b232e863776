// LOG10(x): the base-10 logarithm of x, for x above 0.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOG10FN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOG10FN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETLog10Fn : public ETUnaryMathFn
{
public:
    ETLog10Fn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
              Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
