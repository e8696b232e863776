/*
 * Fixes what its errors have in common: the general error state and the ODBC component id. Callers
 * supply just a message key, with parameters if the message takes them.
 */
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ODBCComponent.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

ODBCInternalException::ODBCInternalException(const varav_wstring& in_msgKey) : ErrorException(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, in_msgKey, -1, -1) {}

ODBCInternalException::ODBCInternalException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
    : ErrorException(DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID, in_msgKey, in_msgParams, -1, -1)
{
}

ODBCInternalException::~ODBCInternalException() {}

} // namespace ODBC
} // namespace Varav
