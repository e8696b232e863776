// A failure inside the ODBC layer that a consistent object should never meet; the function frame
// posts it as a general error (HY000) with its own message key.
#ifndef VARAV_ODBC_ODBCINTERNALEXCEPTION_H
#define VARAV_ODBC_ODBCINTERNALEXCEPTION_H

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace ODBC
{

class ODBCInternalException : public Support::ErrorException
{
public:
    explicit ODBCInternalException(const Support::varav_wstring& in_msgKey);
    ODBCInternalException(const Support::varav_wstring& in_msgKey, const std::vector<Support::varav_wstring>& in_msgParams);
    ~ODBCInternalException() override;
};

} // namespace ODBC
} // namespace Varav

#endif
