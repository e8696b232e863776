#include "SQLEngine/Executor/ETree/Value/ETPowerFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/Executor/ETree/Value/ETMathFnUtils.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETPowerFn::ETPowerFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<double, int>(in_metadata, std::move(in_arguments))
{
}

varav_wstring ETPowerFn::GetLogString() const
{
    return varav_wstring(L"ETPowerFn");
}

bool ETPowerFn::RetrieveData(ETDataRequest& io_request)
{
    const bool null1 = RetrieveArgument1();
    const bool null2 = RetrieveArgument2();
    if (null1 || null2)
    {
        return SetResultNull(io_request);
    }
    const double base = *m_argValue1;
    const int32_t exponent = *m_argValue2;
    AEScalarFnMetadataFactory::ValidatePowerArgs(base, exponent);
    // -inf (a negative base to a large odd power) overflows just as +inf does; the exponent is
    // an integer, so a finite base never gives NaN.
    return ETMathFnUtils::WriteResult(io_request, std::pow(base, static_cast<double>(exponent)),
                                      std::isfinite(base), SE_POWER_STR);
}

} // namespace SQLEngine
} // namespace Varav
