/*
 * Passes the message key, and its parameters if given, unchanged to InvalidTypeException; the
 * class adds no behaviour here beyond a type of its own to catch.
 */
#include "ODBC/InvalidCTypeException.h"

namespace Varav
{
namespace ODBC
{

using namespace Varav::Support;

InvalidCTypeException::InvalidCTypeException(const varav_wstring& in_msgKey) : InvalidTypeException(in_msgKey) {}

InvalidCTypeException::InvalidCTypeException(const varav_wstring& in_msgKey, const std::vector<varav_wstring>& in_msgParams)
    : InvalidTypeException(in_msgKey, in_msgParams)
{
}

InvalidCTypeException::~InvalidCTypeException() {}

} // namespace ODBC
} // namespace Varav
