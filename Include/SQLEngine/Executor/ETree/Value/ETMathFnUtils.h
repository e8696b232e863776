// What the math functions share once a value is computed: a result that is infinite or NaN
// although every argument was finite (an overflow such as EXP(1000) or POWER(-10, 401)) is
// refused rather than delivered, and a good result is written as a double.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMATHFNUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETMATHFNUTILS_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class ETDataRequest;

class ETMathFnUtils
{
public:
    // Writes the result into the request's double buffer and answers false (no more data). A
    // result that is not finite while the arguments were throws ScalarFnRangeError (22003)
    // with the function's name, writing nothing; a NaN or infinite argument passes its result
    // through as it is.
    static bool WriteResult(ETDataRequest& io_request, double in_result, bool in_argumentsFinite,
                            const Support::varav_wstring& in_name);

    ETMathFnUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
