/*
 * Gives cancellation a type of its own, so a handler can single it out, while code that catches
 * ErrorException by reference still receives it.
 */
#ifndef VARAV_DSI_OPERATIONCANCELEDEXCEPTION_H
#define VARAV_DSI_OPERATIONCANCELEDEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// The operation was cancelled (HY008).
class OperationCanceledException : public Support::ErrorException
{
public:
    OperationCanceledException(int in_componentId, const Support::varav_wstring& in_key,
                               const std::vector<Support::varav_wstring>& in_params);

    OperationCanceledException(int in_componentId, const Support::varav_wstring& in_key);

    // Takes the message text and a native error code directly, with no component id or message
    // key.
    OperationCanceledException(bool in_preformatted, int in_nativeErrorCode,
                               const Support::varav_wstring& in_text);
};

} // namespace DSI
} // namespace Varav

#endif
