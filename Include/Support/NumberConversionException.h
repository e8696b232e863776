// A number that could not be converted from or to text.
#ifndef VARAV_SUPPORT_NUMBERCONVERSIONEXCEPTION_H
#define VARAV_SUPPORT_NUMBERCONVERSIONEXCEPTION_H

#include "Support/ProductException.h"

namespace Varav
{
namespace Support
{

class NumberConversionException : public ProductException
{
public:
    NumberConversionException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
        : ProductException(in_msgKey, in_msgParams)
    {
    }

    explicit NumberConversionException(const varav_wstring& in_msgKey) : ProductException(in_msgKey) {}
};

} // namespace Support
} // namespace Varav

#endif
