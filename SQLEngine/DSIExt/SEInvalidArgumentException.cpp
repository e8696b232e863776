/*
 * Builds an invalid-argument error from a message key and its parameters, with the general error
 * state and the support component's id.
 */
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

SEInvalidArgumentException::SEInvalidArgumentException(const varav_wstring& in_msgKey,
                                                       const std::vector<varav_wstring>& in_msgParams)
    : InvalidArgumentException(DIAG_GENERAL_ERROR, SUPPORT_COMPONENT_ID, in_msgKey, in_msgParams)
{
}

} // namespace SQLEngine
} // namespace Varav
