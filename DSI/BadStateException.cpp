/*
 * Forwards component id, key, row and column unchanged to CallbackException, through one
 * constructor with parameters and one without, and so gives callers a distinct type to catch.
 */
#include "DSI/BadStateException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

BadStateException::BadStateException(int in_componentId, const varav_wstring& in_key,
                                     const std::vector<varav_wstring>& in_params, int in_row, int in_column)
    : CallbackException(in_componentId, in_key, in_params, in_row, in_column)
{
}

BadStateException::BadStateException(int in_componentId, const varav_wstring& in_key, int in_row,
                                     int in_column)
    : CallbackException(in_componentId, in_key, in_row, in_column)
{
}

} // namespace DSI
} // namespace Varav
