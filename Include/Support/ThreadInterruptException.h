// The error of a thread that was interrupted; a general error of the support library's
// message component, so that callers can catch it by type.
#ifndef VARAV_SUPPORT_THREADINTERRUPTEXCEPTION_H
#define VARAV_SUPPORT_THREADINTERRUPTEXCEPTION_H

#include "Support/ErrorException.h"

#include <vector>

namespace Varav
{
namespace Support
{

class ThreadInterruptException : public ErrorException
{
public:
    explicit ThreadInterruptException(const varav_wstring& in_msgKey);

    ThreadInterruptException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams);
};

} // namespace Support
} // namespace Varav

#endif
