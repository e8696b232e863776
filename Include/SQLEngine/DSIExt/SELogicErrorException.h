// A broken invariant inside the SQL engine: a general error (HY000) of the engine, raised with
// the key "LogicError" and the source file and line of the failed check.
#ifndef VARAV_SQLENGINE_SELOGICERROREXCEPTION_H
#define VARAV_SQLENGINE_SELOGICERROREXCEPTION_H

#include "SQLEngine/DSIExt/SESqlEngineException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class SELogicErrorException : public SESqlEngineException
{
public:
    SELogicErrorException(const Support::varav_wstring& in_msgKey,
                          const std::vector<Support::varav_wstring>& in_msgParams);
};

// The message key "LogicError".
extern const Support::varav_wstring SE_EK_LOGIC_ERROR;

} // namespace SQLEngine
} // namespace Varav

#endif
