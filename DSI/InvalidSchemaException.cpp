/*
 * An ErrorException fixed to DIAG_INVALID_SCHEMA_NAME, so callers supply only the message: by key
 * with parameters, by key alone, or as text with its native error code. All three constructors
 * pass -1 for both trailing arguments.
 */
#include "DSI/InvalidSchemaException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

InvalidSchemaException::InvalidSchemaException(int in_componentId, const varav_wstring& in_key,
                                               const std::vector<varav_wstring>& in_params)
    : ErrorException(DIAG_INVALID_SCHEMA_NAME, in_componentId, in_key, in_params, -1, -1)
{
}

InvalidSchemaException::InvalidSchemaException(int in_componentId, const varav_wstring& in_key)
    : ErrorException(DIAG_INVALID_SCHEMA_NAME, in_componentId, in_key, -1, -1)
{
}

InvalidSchemaException::InvalidSchemaException(bool in_preformatted, int in_nativeErrorCode,
                                               const varav_wstring& in_text)
    : ErrorException(in_preformatted, DIAG_INVALID_SCHEMA_NAME, in_nativeErrorCode, in_text, -1, -1)
{
}

} // namespace DSI
} // namespace Varav
