// A failure of the driver's start-up, such as an illegal encoding setting.
#ifndef VARAV_SUPPORT_STARTUPINITEXCEPTION_H
#define VARAV_SUPPORT_STARTUPINITEXCEPTION_H

#include "Support/ProductException.h"

namespace Varav
{
namespace Support
{

class StartupInitException : public ProductException
{
public:
    StartupInitException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
        : ProductException(in_msgKey, in_msgParams)
    {
    }

    explicit StartupInitException(const varav_wstring& in_msgKey) : ProductException(in_msgKey) {}
};

} // namespace Support
} // namespace Varav

#endif
