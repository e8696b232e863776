// A bad argument inside the SQL engine: a general error (HY000) reported with the support
// library's "InvalidArgument" text and the source file and line of the failed check.
#ifndef VARAV_SQLENGINE_SEINVALIDARGUMENTEXCEPTION_H
#define VARAV_SQLENGINE_SEINVALIDARGUMENTEXCEPTION_H

#include "Support/InvalidArgumentException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class SEInvalidArgumentException : public Support::InvalidArgumentException
{
public:
    SEInvalidArgumentException(const Support::varav_wstring& in_msgKey,
                               const std::vector<Support::varav_wstring>& in_msgParams);
};

} // namespace SQLEngine
} // namespace Varav

#endif
