// Turns a failure status of an ICU call into a SupportException naming the call.
#ifndef VARAV_DSI_VERIFYICUSTATUSCODE_H
#define VARAV_DSI_VERIFYICUSTATUSCODE_H

#include "Support/varav_wstring.h"

#include <unicode/utypes.h>

namespace Varav
{
namespace DSI
{

// Returns for success and warnings (zero or below); raises for a status above zero.
void VerifyICUStatusCode(UErrorCode in_status, const Support::varav_wstring& in_functionName);

} // namespace DSI
} // namespace Varav

#endif
