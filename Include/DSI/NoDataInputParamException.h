#ifndef VARAV_DSI_NODATAINPUTPARAMEXCEPTION_H
#define VARAV_DSI_NODATAINPUTPARAMEXCEPTION_H

#include "DSI/CallbackException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// An input value was read that does not exist.
class NoDataInputParamException : public CallbackException
{
public:
    NoDataInputParamException(int in_componentId, const Support::varav_wstring& in_key,
                              const std::vector<Support::varav_wstring>& in_params);

    NoDataInputParamException(int in_componentId, const Support::varav_wstring& in_key);
};

} // namespace DSI
} // namespace Varav

#endif
