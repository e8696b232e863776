// Text that is not a number, or a number that cannot be written.
#ifndef VARAV_SUPPORT_NUMBERCONVERSIONINVALIDDATAEXCEPTION_H
#define VARAV_SUPPORT_NUMBERCONVERSIONINVALIDDATAEXCEPTION_H

#include "Support/NumberConversionException.h"

namespace Varav
{
namespace Support
{

class NumberConversionInvalidDataException : public NumberConversionException
{
public:
    NumberConversionInvalidDataException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
        : NumberConversionException(in_msgKey, in_msgParams)
    {
    }

    explicit NumberConversionInvalidDataException(const varav_wstring& in_msgKey) : NumberConversionException(in_msgKey) {}
};

} // namespace Support
} // namespace Varav

#endif
