// A support-library error that names its message key directly (threads, files, the ini and
// settings readers, number conversion): general error, support component, no row or column.
#ifndef VARAV_SUPPORT_PRODUCTEXCEPTION_H
#define VARAV_SUPPORT_PRODUCTEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/SupportError.h"

#include <vector>

namespace Varav
{
namespace Support
{

class ProductException : public ErrorException
{
public:
    ProductException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
        : ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, in_msgKey, in_msgParams, -1, -1)
    {
    }

    explicit ProductException(const varav_wstring& in_msgKey)
        : ErrorException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, in_msgKey, -1, -1)
    {
    }
};

} // namespace Support
} // namespace Varav

#endif
