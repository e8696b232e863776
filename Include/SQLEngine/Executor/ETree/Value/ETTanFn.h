// TAN(x): the tangent of x radians.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTANFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTANFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

// Plugs the tangent into ETUnaryMathFn through the Compute hook, leaving RetrieveData inherited.
class ETTanFn : public ETUnaryMathFn
{
public:
    ETTanFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    // No double equals pi/2 exactly, so the tangent at the nearest one is finite, about 1.6e16.
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
