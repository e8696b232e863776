// DEGREES(x): x radians in degrees (multiplied by the factor, so that DEGREES(PI()) is
// exactly 180).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDEGREESFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDEGREESFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETDegreesFn : public ETUnaryMathFn
{
public:
    ETDegreesFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
