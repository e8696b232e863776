// An operation that the engine object's state does not allow: a general error (HY000) reported
// with the support library's "InvalidOperation" text, the operation's name and the source file
// and line of the failed check.
#ifndef VARAV_SQLENGINE_SEINVALIDOPERATIONEXCEPTION_H
#define VARAV_SQLENGINE_SEINVALIDOPERATIONEXCEPTION_H

#include "Support/InvalidOperationException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class SEInvalidOperationException : public Support::InvalidOperationException
{
public:
    SEInvalidOperationException(const Support::varav_wstring& in_msgKey,
                                const std::vector<Support::varav_wstring>& in_msgParams);
};

} // namespace SQLEngine
} // namespace Varav

#endif
