/*
 * Gathers the common throws in one place so that callers get consistent states, component IDs and
 * message parameters. None of these functions returns normally, so code after a call to one does
 * not run.
 */
#include "DSI/DSIExceptionUtilities.h"

#include "DSI/DSIException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"

#include <vector>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

void DSIExceptionUtilities::DSIThrowFunctionNotSupportedException()
{
    // Uses the optional-feature state, which lets an application tell an unsupported function from
    // a general failure.
    throw DSIException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, varav_wstring("FuncNotSupported"), -1, -1);
}

void DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(const varav_wstring& in_settingName)
{
    std::vector<varav_wstring> params;
    params.push_back(in_settingName);
    // The missing setting is reported as an invalid authorization, with its name as the only
    // message parameter.
    throw DSIException(DIAG_INVALID_AUTH_SPEC, varav_wstring("DSIReqSettingNotFound"), params, -1, -1);
}

namespace
{

// The order is part of the contract with the message text: what was wrong, then the file, then the
// line. Changing it would put values in the wrong places of the message.
std::vector<varav_wstring> WhereParams(const char* in_what, const char* in_file, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_what));
    params.push_back(varav_wstring(in_file));
    params.push_back(NumberConverter::ConvertInt32ToWString(in_line));
    return params;
}

} // namespace

void DSIExceptionUtilities::DSIThrowInvalidArgumentException(const char* in_what, const char* in_file,
                                                             int in_line)
{
    // The state and component match the DSI's own errors, but the message is picked by a Support
    // error code, not by a DSI message key.
    throw InvalidArgumentException(DIAG_GENERAL_ERROR, DSIException::DSI_COMPONENT_ID,
                                   SupportError(SI_ERR_INVALID_ARGUMENT),
                                   WhereParams(in_what, in_file, in_line));
}

void DSIExceptionUtilities::DSIThrowInvalidOperationException(const char* in_what, const char* in_file,
                                                              int in_line)
{
    throw InvalidOperationException(DIAG_GENERAL_ERROR, DSIException::DSI_COMPONENT_ID,
                                    SupportError(SI_ERR_INVALID_OPERATION),
                                    WhereParams(in_what, in_file, in_line));
}

} // namespace DSI
} // namespace Varav
