// The general error for a bad argument, thrown by every layer with its own component id and key.
#ifndef VARAV_SUPPORT_INVALIDARGUMENTEXCEPTION_H
#define VARAV_SUPPORT_INVALIDARGUMENTEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/SupportError.h"

#include <vector>

namespace Varav
{
namespace Support
{

class InvalidArgumentException : public ErrorException
{
public:
    InvalidArgumentException(
        DiagState in_stateKey,
        int in_componentId,
        const varav_wstring& in_msgKey,
        const std::vector<varav_wstring>& in_msgParams)
        : ErrorException(in_stateKey, in_componentId, in_msgKey, in_msgParams, -1, -1)
    {
    }

    // The error's key, row and column with the given state and component; the error's own state
    // is not used.
    InvalidArgumentException(
        DiagState in_stateKey,
        int in_componentId,
        const SupportError& in_error,
        const std::vector<varav_wstring>& in_msgParams)
        : ErrorException(in_stateKey, in_componentId, in_error.GetMsgKey(), in_msgParams, in_error.GetRowNumber(),
                         in_error.GetColNumber())
    {
    }

    InvalidArgumentException(const SupportError& in_error, const std::vector<varav_wstring>& in_msgParams)
        : ErrorException(in_error.GetDiagState(), SUPPORT_COMPONENT_ID, in_error.GetMsgKey(), in_msgParams,
                         in_error.GetRowNumber(), in_error.GetColNumber())
    {
    }

    explicit InvalidArgumentException(const SupportError& in_error)
        : ErrorException(in_error.GetDiagState(), SUPPORT_COMPONENT_ID, in_error.GetMsgKey(),
                         in_error.GetRowNumber(), in_error.GetColNumber())
    {
    }
};

// The message key "InvalidArgument", for layers that raise the error with their own component.
extern const varav_wstring SI_EK_INVALID_ARG;

} // namespace Support
} // namespace Varav

#endif
