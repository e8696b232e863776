/*
 * Turns a failing ICU status into an exception and lets success and warnings pass.
 */
#include "DSI/VerifyICUStatusCode.h"

#include "Support/SupportException.h"

#include <new>
#include <string>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

void VerifyICUStatusCode(UErrorCode in_status, const varav_wstring& in_functionName)
{
    // ICU numbers its warnings below U_ZERO_ERROR and its errors above it, so this one comparison
    // lets both success and warnings through.
    if (in_status <= U_ZERO_ERROR)
    {
        return;
    }
    if (U_MEMORY_ALLOCATION_ERROR == in_status)
    {
        throw std::bad_alloc();
    }
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring("An Error has occured within the ICU Function: ") + in_functionName);
    params.push_back(varav_wstring(std::to_string(static_cast<int>(in_status))));
    throw SupportException(SupportError(SI_ERR_ICU_FUNCTION_ERROR), params);
}

} // namespace DSI
} // namespace Varav
