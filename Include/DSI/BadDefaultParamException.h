#ifndef VARAV_DSI_BADDEFAULTPARAMEXCEPTION_H
#define VARAV_DSI_BADDEFAULTPARAMEXCEPTION_H

#include "DSI/DSIException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// A parameter pushed with its default value where that is not allowed.
class BadDefaultParamException : public DSIException
{
public:
    BadDefaultParamException(const Support::varav_wstring& in_key,
                             const std::vector<Support::varav_wstring>& in_params, int in_row, int in_column);

    BadDefaultParamException(const Support::varav_wstring& in_key, int in_row, int in_column);

    BadDefaultParamException(bool in_preformatted, const Support::varav_wstring& in_text,
                             int in_nativeErrorCode, int in_row, int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
