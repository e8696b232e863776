/*
 * Builds errors that carry DIAG_OPERATION_CANCELED as their fixed diagnostic state, whichever
 * constructor is used.
 */
#include "DSI/OperationCanceledException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

OperationCanceledException::OperationCanceledException(int in_componentId, const varav_wstring& in_key,
                                                       const std::vector<varav_wstring>& in_params)
    : ErrorException(DIAG_OPERATION_CANCELED, in_componentId, in_key, in_params, -1, -1)
{
}

OperationCanceledException::OperationCanceledException(int in_componentId, const varav_wstring& in_key)
    : ErrorException(DIAG_OPERATION_CANCELED, in_componentId, in_key, -1, -1)
{
}

// Takes message text and a native error code in place of a component id and key; in_preformatted
// is passed to the base class without being examined here.
OperationCanceledException::OperationCanceledException(bool in_preformatted, int in_nativeErrorCode,
                                                       const varav_wstring& in_text)
    : ErrorException(in_preformatted, DIAG_OPERATION_CANCELED, in_nativeErrorCode, in_text, -1, -1)
{
}

} // namespace DSI
} // namespace Varav
