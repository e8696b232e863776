#ifndef VARAV_DSI_WRITETODEFAULTPARAMEXCEPTION_H
#define VARAV_DSI_WRITETODEFAULTPARAMEXCEPTION_H

#include "DSI/CallbackException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// A driver wrote to a parameter that has its default value.
class WriteToDefaultParamException : public CallbackException
{
public:
    WriteToDefaultParamException(int in_componentId, const Support::varav_wstring& in_key,
                                 const std::vector<Support::varav_wstring>& in_params, int in_row,
                                 int in_column);

    WriteToDefaultParamException(int in_componentId, const Support::varav_wstring& in_key, int in_row,
                                 int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
