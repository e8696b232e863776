// An application buffer type code (SQL_C_...) that is not valid or not supported; column binding
// turns it into an invalid-buffer-type error (HY003).
#ifndef VARAV_ODBC_INVALIDCTYPEEXCEPTION_H
#define VARAV_ODBC_INVALIDCTYPEEXCEPTION_H

#include "ODBC/InvalidTypeException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace ODBC
{

class InvalidCTypeException : public InvalidTypeException
{
public:
    explicit InvalidCTypeException(const Support::varav_wstring& in_msgKey);
    InvalidCTypeException(const Support::varav_wstring& in_msgKey, const std::vector<Support::varav_wstring>& in_msgParams);
    ~InvalidCTypeException() override;
};

} // namespace ODBC
} // namespace Varav

#endif
