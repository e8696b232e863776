// The text of the exception being handled, for the log line of a failure that is no
// ErrorException: what() of a standard exception, the text of a thrown string, else
// "Unknown exception.".
#ifndef VARAV_ODBC_CAUGHTEXCEPTIONTEXT_H
#define VARAV_ODBC_CAUGHTEXCEPTIONTEXT_H

#include <string>

namespace Varav
{
namespace ODBC
{

class CaughtExceptionText
{
public:
    // UTF-8. Call only inside a catch clause; never throws.
    static std::string Get();
};

} // namespace ODBC
} // namespace Varav

#endif
