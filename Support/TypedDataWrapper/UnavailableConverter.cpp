/*
 * A converter that refuses every conversion: both overloads throw InvalidOperationException and
 * leave their arguments untouched.
 */
#include "Support/TypedDataWrapper/UnavailableConverter.h"

#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// The noreturn attribute lets the Convert overloads end without a return statement. The line is a
// parameter so that the message shows which overload was called.
[[noreturn]] void ThrowUnavailable(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(L"Convert"));
    params.push_back(varav_wstring(L"TypedDataWrapper/UnavailableConverter"));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

} // namespace

AutoPtr<ConversionResult> UnavailableConverter::Convert(SqlCData&, SqlData&)
{
    ThrowUnavailable(__LINE__);
}

AutoPtr<ConversionResult> UnavailableConverter::Convert(SqlData&, SqlData&)
{
    ThrowUnavailable(__LINE__);
}

} // namespace Support
} // namespace Varav
