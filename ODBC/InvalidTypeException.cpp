/*
 * Forwards the message key and optional parameters to ODBCInternalException, and serves as the
 * shared base from which the narrower invalid-type exceptions are built.
 */
#include "ODBC/InvalidTypeException.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

InvalidTypeException::InvalidTypeException(const varav_wstring& in_msgKey) : ODBCInternalException(in_msgKey) {}

InvalidTypeException::InvalidTypeException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
    : ODBCInternalException(in_msgKey, in_msgParams)
{
}

InvalidTypeException::~InvalidTypeException() {}

} // namespace ODBC
} // namespace Varav
