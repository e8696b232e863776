// An SQL data type code that is not valid or not supported.
#ifndef VARAV_ODBC_INVALIDSQLTYPEEXCEPTION_H
#define VARAV_ODBC_INVALIDSQLTYPEEXCEPTION_H

#include "ODBC/InvalidTypeException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace ODBC
{

class InvalidSQLTypeException : public InvalidTypeException
{
public:
    explicit InvalidSQLTypeException(const Support::varav_wstring& in_msgKey);
    InvalidSQLTypeException(const Support::varav_wstring& in_msgKey, const std::vector<Support::varav_wstring>& in_msgParams);
    ~InvalidSQLTypeException() override;
};

} // namespace ODBC
} // namespace Varav

#endif
