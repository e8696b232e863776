/*
 * Both constructors hand a component id and message key to CallbackException, one of them with
 * message parameters, and fill its last two arguments with -1.
 */
#include "DSI/NoDataInputParamException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

NoDataInputParamException::NoDataInputParamException(int in_componentId, const varav_wstring& in_key,
                                                     const std::vector<varav_wstring>& in_params)
    : CallbackException(in_componentId, in_key, in_params, -1, -1)
{
}

NoDataInputParamException::NoDataInputParamException(int in_componentId, const varav_wstring& in_key)
    : CallbackException(in_componentId, in_key, -1, -1)
{
}

} // namespace DSI
} // namespace Varav
