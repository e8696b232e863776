/*
 * Builds an ErrorException from a message key, with or without parameters, under
 * DIAG_GENERAL_ERROR and the support component's id, with -1 for both trailing arguments.
 */
#include "Support/ThreadInterruptException.h"

#include "Support/SupportError.h"

namespace Varav
{
namespace Support
{

ThreadInterruptException::ThreadInterruptException(const varav_wstring& in_msgKey)
    : ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, in_msgKey, -1, -1)
{
}

ThreadInterruptException::ThreadInterruptException(
    const varav_wstring& in_msgKey,
    const std::vector<varav_wstring>& in_msgParams)
    : ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, in_msgKey, in_msgParams, -1, -1)
{
}

} // namespace Support
} // namespace Varav
