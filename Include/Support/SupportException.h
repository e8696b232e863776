// An error of the support library described by its SupportError: the error's state, key, row and
// column, with the support library's component id.
#ifndef VARAV_SUPPORT_SUPPORTEXCEPTION_H
#define VARAV_SUPPORT_SUPPORTEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/SupportError.h"

#include <vector>

namespace Varav
{
namespace Support
{

class SupportException : public ErrorException
{
public:
    SupportException(const SupportError& in_error, const std::vector<varav_wstring>& in_msgParams)
        : ErrorException(in_error.GetDiagState(), SUPPORT_COMPONENT_ID, in_error.GetMsgKey(), in_msgParams,
                         in_error.GetRowNumber(), in_error.GetColNumber())
    {
    }

    explicit SupportException(const SupportError& in_error)
        : ErrorException(in_error.GetDiagState(), SUPPORT_COMPONENT_ID, in_error.GetMsgKey(),
                         in_error.GetRowNumber(), in_error.GetColNumber())
    {
    }
};

} // namespace Support
} // namespace Varav

#endif
