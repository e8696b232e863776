/*
 * Declares an exception that handlers for CallbackException or Support::ErrorException also catch,
 * so a handler for this type must stand before theirs to be reached.
 */
#ifndef VARAV_DSI_BADSTATEEXCEPTION_H
#define VARAV_DSI_BADSTATEEXCEPTION_H

#include "DSI/CallbackException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// A callback used in the wrong phase.
class BadStateException : public CallbackException
{
public:
    // The vector carries parameters along with the message key; the other constructor takes a key
    // alone.
    BadStateException(int in_componentId, const Support::varav_wstring& in_key,
                      const std::vector<Support::varav_wstring>& in_params, int in_row, int in_column);

    BadStateException(int in_componentId, const Support::varav_wstring& in_key, int in_row, int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
