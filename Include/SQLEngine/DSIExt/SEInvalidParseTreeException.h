// A parse tree that the engine cannot use: a general error (HY000) of the engine, raised with
// the key "InvalidParseTree" and the source file and line of the failed check.
#ifndef VARAV_SQLENGINE_SEINVALIDPARSETREEEXCEPTION_H
#define VARAV_SQLENGINE_SEINVALIDPARSETREEEXCEPTION_H

#include "SQLEngine/DSIExt/SESqlEngineException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class SEInvalidParseTreeException : public SESqlEngineException
{
public:
    SEInvalidParseTreeException(const Support::varav_wstring& in_msgKey,
                                const std::vector<Support::varav_wstring>& in_msgParams);
};

// The message key "InvalidParseTree".
extern const Support::varav_wstring SE_EK_INVALID_PT;

} // namespace SQLEngine
} // namespace Varav

#endif
