// SIN(x): the sine of x radians.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSINFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSINFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

// Plugs the sine into ETUnaryMathFn, overriding just the log string and the Compute hook;
// RetrieveData is inherited.
class ETSinFn : public ETUnaryMathFn
{
public:
    ETSinFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    // Receives a plain double with no NULL flag, so NULL cannot be expressed here.
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
