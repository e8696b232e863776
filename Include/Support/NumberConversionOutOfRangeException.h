// A number outside the range of the target type.
#ifndef VARAV_SUPPORT_NUMBERCONVERSIONOUTOFRANGEEXCEPTION_H
#define VARAV_SUPPORT_NUMBERCONVERSIONOUTOFRANGEEXCEPTION_H

#include "Support/NumberConversionException.h"

namespace Varav
{
namespace Support
{

class NumberConversionOutOfRangeException : public NumberConversionException
{
public:
    NumberConversionOutOfRangeException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
        : NumberConversionException(in_msgKey, in_msgParams)
    {
    }

    explicit NumberConversionOutOfRangeException(const varav_wstring& in_msgKey) : NumberConversionException(in_msgKey) {}
};

} // namespace Support
} // namespace Varav

#endif
