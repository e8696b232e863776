// LOG(x): the natural logarithm of x, for x above 0.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOGFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETLOGFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETLogFn : public ETUnaryMathFn
{
public:
    ETLogFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
