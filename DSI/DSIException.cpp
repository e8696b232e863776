/*
 * Gives the base ErrorException the component ID and, where the caller names no state, the general
 * error state. The constructors differ only in what they fill in; all the work is in the base
 * class.
 */
#include "DSI/DSIException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

DSIException::DSIException(DiagState in_state, const varav_wstring& in_key,
                           const std::vector<varav_wstring>& in_params, int in_row, int in_column)
    : ErrorException(in_state, DSI_COMPONENT_ID, in_key, in_params, in_row, in_column)
{
}

DSIException::DSIException(const varav_wstring& in_key, const std::vector<varav_wstring>& in_params,
                           int in_row, int in_column)
    : ErrorException(DIAG_GENERAL_ERROR, DSI_COMPONENT_ID, in_key, in_params, in_row, in_column)
{
}

// For messages without parameters. Callers with no particular row or column to report pass -1 for
// both.
DSIException::DSIException(DiagState in_state, const varav_wstring& in_key, int in_row, int in_column)
    : ErrorException(in_state, DSI_COMPONENT_ID, in_key, in_row, in_column)
{
}

DSIException::DSIException(const varav_wstring& in_key, int in_row, int in_column)
    : ErrorException(DIAG_GENERAL_ERROR, DSI_COMPONENT_ID, in_key, in_row, in_column)
{
}

// Takes finished text in place of a message key, and the caller's native error code goes where the
// other overloads pass the component ID.
DSIException::DSIException(bool in_preformatted, const varav_wstring& in_text, int in_nativeErrorCode,
                           int in_row, int in_column)
    : ErrorException(in_preformatted, DIAG_GENERAL_ERROR, in_nativeErrorCode, in_text, in_row, in_column)
{
}

} // namespace DSI
} // namespace Varav
