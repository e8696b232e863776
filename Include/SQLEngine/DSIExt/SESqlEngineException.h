// The common base of the SQL engine's own exceptions: an error of message component 4, whose
// texts live in "SQLEngineMessages".
#ifndef VARAV_SQLENGINE_SESQLENGINEEXCEPTION_H
#define VARAV_SQLENGINE_SESQLENGINEEXCEPTION_H

#include "Support/ErrorException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

// The message component of the SQL engine.
const int SQLENGINE_COMPONENT_ID = 4;

class SESqlEngineException : public Support::ErrorException
{
public:
    SESqlEngineException(Support::DiagState in_stateKey, const Support::varav_wstring& in_msgKey,
                         int in_rowNum = -1, int in_colNum = -1);

    SESqlEngineException(Support::DiagState in_stateKey, const Support::varav_wstring& in_msgKey,
                         const std::vector<Support::varav_wstring>& in_msgParams, int in_rowNum = -1,
                         int in_colNum = -1);
};

} // namespace SQLEngine
} // namespace Varav

#endif
