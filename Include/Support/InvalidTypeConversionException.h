// Raised by the converter factories when no converter exists for a pair of types.
#ifndef VARAV_SUPPORT_INVALIDTYPECONVERSIONEXCEPTION_H
#define VARAV_SUPPORT_INVALIDTYPECONVERSIONEXCEPTION_H

#include "Support/SupportException.h"

namespace Varav
{
namespace Support
{

class InvalidTypeConversionException : public SupportException
{
public:
    InvalidTypeConversionException(const SupportError& in_error, const std::vector<varav_wstring>& in_msgParams)
        : SupportException(in_error, in_msgParams)
    {
    }

    explicit InvalidTypeConversionException(const SupportError& in_error) : SupportException(in_error) {}
};

} // namespace Support
} // namespace Varav

#endif
