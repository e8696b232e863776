#ifndef VARAV_DSI_CALLBACKEXCEPTION_H
#define VARAV_DSI_CALLBACKEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// Misuse of the parameter and state callbacks that the ODBC layer offers a data-store driver.
class CallbackException : public Support::ErrorException
{
public:
    CallbackException(int in_componentId, const Support::varav_wstring& in_key,
                      const std::vector<Support::varav_wstring>& in_params, int in_row, int in_column);

    CallbackException(int in_componentId, const Support::varav_wstring& in_key, int in_row, int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
