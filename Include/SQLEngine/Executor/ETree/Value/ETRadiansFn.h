// RADIANS(x): x degrees in radians (multiplied by the factor, so that RADIANS(180) is PI()).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRADIANSFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETRADIANSFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETRadiansFn : public ETUnaryMathFn
{
public:
    ETRadiansFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
