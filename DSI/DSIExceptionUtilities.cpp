#include "DSI/DSIExceptionUtilities.h"

#include "DSI/DSIException.h"

#include <vector>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

void DSIExceptionUtilities::DSIThrowFunctionNotSupportedException()
{
    throw DSIException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, varav_wstring("FuncNotSupported"), -1, -1);
}

void DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(const varav_wstring& in_settingName)
{
    std::vector<varav_wstring> params;
    params.push_back(in_settingName);
    throw DSIException(DIAG_INVALID_AUTH_SPEC, varav_wstring("DSIReqSettingNotFound"), params, -1, -1);
}

} // namespace DSI
} // namespace Varav
