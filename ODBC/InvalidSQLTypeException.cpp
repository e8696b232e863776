/*
 * Gives this error a separate type to catch, while the message key and optional parameters go
 * straight through to InvalidTypeException, which does the construction work.
 */
#include "ODBC/InvalidSQLTypeException.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

InvalidSQLTypeException::InvalidSQLTypeException(const varav_wstring& in_msgKey) : InvalidTypeException(in_msgKey) {}

InvalidSQLTypeException::InvalidSQLTypeException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
    : InvalidTypeException(in_msgKey, in_msgParams)
{
}

InvalidSQLTypeException::~InvalidSQLTypeException() {}

} // namespace ODBC
} // namespace Varav
