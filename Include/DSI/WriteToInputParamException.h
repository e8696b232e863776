/*
 * Lets a write to an input-only parameter be caught as a CallbackException, carrying a component
 * id, a key and a row and column.
 */
#ifndef VARAV_DSI_WRITETOINPUTPARAMEXCEPTION_H
#define VARAV_DSI_WRITETOINPUTPARAMEXCEPTION_H

#include "DSI/CallbackException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// A driver wrote to an input-only parameter.
class WriteToInputParamException : public CallbackException
{
public:
    // Row comes before column; both are plain ints, so swapped arguments still compile.
    WriteToInputParamException(int in_componentId, const Support::varav_wstring& in_key,
                               const std::vector<Support::varav_wstring>& in_params, int in_row,
                               int in_column);

    // For a key without parameters; the row directly follows the key.
    WriteToInputParamException(int in_componentId, const Support::varav_wstring& in_key, int in_row,
                               int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
