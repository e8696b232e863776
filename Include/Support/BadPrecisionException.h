// A precision that the type metadata does not accept.
#ifndef VARAV_SUPPORT_BADPRECISIONEXCEPTION_H
#define VARAV_SUPPORT_BADPRECISIONEXCEPTION_H

#include "Support/BadTypeMetadataException.h"

namespace Varav
{
namespace Support
{

class BadPrecisionException : public BadTypeMetadataException
{
public:
    BadPrecisionException(const SupportError& in_error, const std::vector<varav_wstring>& in_msgParams)
        : BadTypeMetadataException(in_error, in_msgParams)
    {
    }

    explicit BadPrecisionException(const SupportError& in_error) : BadTypeMetadataException(in_error) {}
};

} // namespace Support
} // namespace Varav

#endif
