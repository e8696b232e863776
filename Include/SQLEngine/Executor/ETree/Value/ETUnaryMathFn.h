// The base of the math functions of one double argument: a NULL argument gives NULL; otherwise
// the function's Compute checks the argument's domain and computes, and the result is written
// unless it overflowed from a finite argument (ScalarFnRangeError with the function's name).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYMATHFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETUNARYMATHFN_H

#include "SQLEngine/Executor/ETree/Value/ETUnaryFnT.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class ETUnaryMathFn : public ETUnaryFnT<double>
{
public:
    ~ETUnaryMathFn() override;

    bool RetrieveData(ETDataRequest& io_request) override;

protected:
    // in_name, the function's name in errors, must outlive the node (one of the engine's
    // constants).
    ETUnaryMathFn(const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                  Support::AutoPtr<ETValueList> in_arguments, const Support::varav_wstring& in_name);

    // The value for a non-NULL argument; throws ScalarFnDomainError for an argument outside the
    // function's domain.
    virtual double Compute(double in_value) const = 0;

private:
    const Support::varav_wstring* m_name;
};

} // namespace SQLEngine
} // namespace Varav

#endif
