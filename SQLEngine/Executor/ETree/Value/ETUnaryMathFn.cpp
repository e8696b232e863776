/*
 * Runs a math function of one double for each row: a null argument gives null, otherwise Compute's
 * result goes to ETMathFnUtils for writing.
 */
#include "SQLEngine/Executor/ETree/Value/ETUnaryMathFn.h"

#include "SQLEngine/Executor/ETree/Value/ETMathFnUtils.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Only the address of in_name is kept, so the string must outlive the node.
ETUnaryMathFn::ETUnaryMathFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                             AutoPtr<ETValueList> in_arguments, const varav_wstring& in_name)
    : ETUnaryFnT<double>(in_metadata, std::move(in_arguments)), m_name(&in_name)
{
}

ETUnaryMathFn::~ETUnaryMathFn() {}

bool ETUnaryMathFn::RetrieveData(ETDataRequest& io_request)
{
    if (RetrieveArgument1())
    {
        return SetResultNull(io_request);
    }
    const double value = *m_argValue1;
    // The result alone cannot show whether an infinity came from the argument or arose in Compute,
    // so the argument's finiteness goes along.
    return ETMathFnUtils::WriteResult(io_request, Compute(value), std::isfinite(value), *m_name);
}

} // namespace SQLEngine
} // namespace Varav
