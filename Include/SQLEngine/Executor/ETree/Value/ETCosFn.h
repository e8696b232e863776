// COS(x): the cosine of x radians.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOSFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOSFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

// Adds only the cosine step and a log name to ETUnaryMathFn, whose virtual Compute it overrides;
// the class declares no state of its own.
class ETCosFn : public ETUnaryMathFn
{
public:
    ETCosFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    // Const, so computing one row's value leaves nothing behind for the next.
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
