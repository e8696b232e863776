// The function has nothing to return: the frame answers SQL_NO_DATA and posts no record.
#ifndef VARAV_ODBC_NODATAEXCEPTION_H
#define VARAV_ODBC_NODATAEXCEPTION_H

#include "ODBC/ODBCInternalException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace ODBC
{

class NoDataException : public ODBCInternalException
{
public:
    explicit NoDataException(const Support::varav_wstring& in_msgKey);
    NoDataException(const Support::varav_wstring& in_msgKey, const std::vector<Support::varav_wstring>& in_msgParams);
    ~NoDataException() override;
};

} // namespace ODBC
} // namespace Varav

#endif
