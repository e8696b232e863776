// Raised by the validity checks of type metadata.
#ifndef VARAV_SUPPORT_BADTYPEMETADATAEXCEPTION_H
#define VARAV_SUPPORT_BADTYPEMETADATAEXCEPTION_H

#include "Support/SupportException.h"

namespace Varav
{
namespace Support
{

class BadTypeMetadataException : public SupportException
{
public:
    BadTypeMetadataException(const SupportError& in_error, const std::vector<varav_wstring>& in_msgParams)
        : SupportException(in_error, in_msgParams)
    {
    }

    explicit BadTypeMetadataException(const SupportError& in_error) : SupportException(in_error) {}
};

} // namespace Support
} // namespace Varav

#endif
