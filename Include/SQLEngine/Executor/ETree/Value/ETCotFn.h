// COT(x): the cotangent of x radians, 1 over the tangent; x may not be zero.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOTFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOTFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

namespace Varav
{
namespace SQLEngine
{

class ETCotFn : public ETUnaryMathFn
{
public:
    ETCotFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
            Support::AutoPtr<ETValueList> in_arguments);

    Support::varav_wstring GetLogString() const override;

protected:
    double Compute(double in_value) const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
