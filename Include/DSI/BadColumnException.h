#ifndef VARAV_DSI_BADCOLUMNEXCEPTION_H
#define VARAV_DSI_BADCOLUMNEXCEPTION_H

#include "DSI/DSIException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace DSI
{

// A column number or name that does not exist.
class BadColumnException : public DSIException
{
public:
    BadColumnException(const Support::varav_wstring& in_key,
                       const std::vector<Support::varav_wstring>& in_params, int in_row, int in_column);

    BadColumnException(const Support::varav_wstring& in_key, int in_row, int in_column);
};

} // namespace DSI
} // namespace Varav

#endif
