// ACOS(x): the arc cosine of x, for x from -1 to 1.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETACOSFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETACOSFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETACosFn : public ETUnaryMathFn
{
public:
    ETACosFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
             Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
