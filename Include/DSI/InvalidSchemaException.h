/*
 * Lets a missing schema be caught apart from other ErrorException errors, whether built from a
 * component's message key or from finished text.
 */
#ifndef VARAV_DSI_INVALIDSCHEMAEXCEPTION_H
#define VARAV_DSI_INVALIDSCHEMAEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// A schema that does not exist (3F000).
class InvalidSchemaException : public Support::ErrorException
{
public:
    InvalidSchemaException(int in_componentId, const Support::varav_wstring& in_key,
                           const std::vector<Support::varav_wstring>& in_params);

    InvalidSchemaException(int in_componentId, const Support::varav_wstring& in_key);

    // The leading bool sets this overload apart from the component and key one, which also takes
    // an int and a string.
    InvalidSchemaException(bool in_preformatted, int in_nativeErrorCode,
                           const Support::varav_wstring& in_text);
};

} // namespace DSI
} // namespace Varav

#endif
