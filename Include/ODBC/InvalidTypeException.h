// A type code that is not valid or not supported; the descriptor functions turn it into an
// inconsistent-descriptor error (HY021) with the same key.
#ifndef VARAV_ODBC_INVALIDTYPEEXCEPTION_H
#define VARAV_ODBC_INVALIDTYPEEXCEPTION_H

#include "ODBC/ODBCInternalException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace ODBC
{

class InvalidTypeException : public ODBCInternalException
{
public:
    explicit InvalidTypeException(const Support::varav_wstring& in_msgKey);
    InvalidTypeException(const Support::varav_wstring& in_msgKey, const std::vector<Support::varav_wstring>& in_msgParams);
    ~InvalidTypeException() override;
};

} // namespace ODBC
} // namespace Varav

#endif
