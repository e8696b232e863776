// A scale that the type metadata does not accept.
#ifndef VARAV_SUPPORT_BADSCALEEXCEPTION_H
#define VARAV_SUPPORT_BADSCALEEXCEPTION_H

#include "Support/BadTypeMetadataException.h"

namespace Varav
{
namespace Support
{

class BadScaleException : public BadTypeMetadataException
{
public:
    BadScaleException(const SupportError& in_error, const std::vector<varav_wstring>& in_msgParams)
        : BadTypeMetadataException(in_error, in_msgParams)
    {
    }

    explicit BadScaleException(const SupportError& in_error) : BadTypeMetadataException(in_error) {}
};

} // namespace Support
} // namespace Varav

#endif
