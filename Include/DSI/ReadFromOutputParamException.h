/*
 * Sets this misuse apart by type from other callback errors such as NoDataInputParamException,
 * while a handler for CallbackException still receives it.
 */
#ifndef VARAV_DSI_READFROMOUTPUTPARAMEXCEPTION_H
#define VARAV_DSI_READFROMOUTPUTPARAMEXCEPTION_H

#include "DSI/CallbackException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// An output parameter's value was read.
class ReadFromOutputParamException : public CallbackException
{
public:
    // Row and column have no defaults in either constructor, so the thrower must know the position
    // the error concerns.
    ReadFromOutputParamException(int in_componentId, const Support::varav_wstring& in_key,
                                 const std::vector<Support::varav_wstring>& in_params, int in_row,
                                 int in_column);

    ReadFromOutputParamException(int in_componentId, const Support::varav_wstring& in_key, int in_row,
                                 int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
