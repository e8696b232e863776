/*
 * Hands its message key and optional parameters to ODBCInternalException, so it differs from that
 * base by its type and not by behaviour.
 */
#include "ODBC/NoDataException.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

NoDataException::NoDataException(const varav_wstring& in_msgKey) : ODBCInternalException(in_msgKey) {}

NoDataException::NoDataException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
    : ODBCInternalException(in_msgKey, in_msgParams)
{
}

NoDataException::~NoDataException() {}

} // namespace ODBC
} // namespace Varav
