/*
 * Builds the exception in three ways, from a message key with or without parameters or from
 * finished text, and leaves all handling to DSIException.
 */
#include "DSI/BadDefaultParamException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

BadDefaultParamException::BadDefaultParamException(const varav_wstring& in_key,
                                                   const std::vector<varav_wstring>& in_params, int in_row,
                                                   int in_column)
    : DSIException(in_key, in_params, in_row, in_column)
{
}

BadDefaultParamException::BadDefaultParamException(const varav_wstring& in_key, int in_row, int in_column)
    : DSIException(in_key, in_row, in_column)
{
}

// Takes text and a native error code directly instead of a message key; in_preformatted is passed
// on unexamined.
BadDefaultParamException::BadDefaultParamException(bool in_preformatted, const varav_wstring& in_text,
                                                   int in_nativeErrorCode, int in_row, int in_column)
    : DSIException(in_preformatted, in_text, in_nativeErrorCode, in_row, in_column)
{
}

} // namespace DSI
} // namespace Varav
