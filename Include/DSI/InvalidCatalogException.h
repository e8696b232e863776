#ifndef VARAV_DSI_INVALIDCATALOGEXCEPTION_H
#define VARAV_DSI_INVALIDCATALOGEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// The current catalog was set to one that does not exist (3D000).
class InvalidCatalogException : public Support::ErrorException
{
public:
    InvalidCatalogException(int in_componentId, const Support::varav_wstring& in_key,
                            const std::vector<Support::varav_wstring>& in_params);

    InvalidCatalogException(int in_componentId, const Support::varav_wstring& in_key);

    InvalidCatalogException(bool in_preformatted, int in_nativeErrorCode,
                            const Support::varav_wstring& in_text);
};

} // namespace DSI
} // namespace Varav

#endif
