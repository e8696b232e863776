/*
 * Forwards a message key, message parameters where given, and a row and column position to
 * DSIException; the constructors add no checks or state of their own.
 */
#include "DSI/BadColumnException.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

BadColumnException::BadColumnException(const varav_wstring& in_key,
                                       const std::vector<varav_wstring>& in_params, int in_row, int in_column)
    : DSIException(in_key, in_params, in_row, in_column)
{
}

BadColumnException::BadColumnException(const varav_wstring& in_key, int in_row, int in_column)
    : DSIException(in_key, in_row, in_column)
{
}

} // namespace DSI
} // namespace Varav
