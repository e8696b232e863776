/*
 * Builds the engine's exceptions from a diagnostic state, a message key and a row and column, and
 * marks them with the SQL engine's component id.
 */
#include "SQLEngine/DSIExt/SESqlEngineException.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

SESqlEngineException::SESqlEngineException(DiagState in_stateKey, const varav_wstring& in_msgKey,
                                           int in_rowNum, int in_colNum)
    : ErrorException(in_stateKey, SQLENGINE_COMPONENT_ID, in_msgKey, in_rowNum, in_colNum)
{
}

// Differs from the constructor above only in passing on parameters for the message.
SESqlEngineException::SESqlEngineException(DiagState in_stateKey, const varav_wstring& in_msgKey,
                                           const std::vector<varav_wstring>& in_msgParams, int in_rowNum,
                                           int in_colNum)
    : ErrorException(in_stateKey, SQLENGINE_COMPONENT_ID, in_msgKey, in_msgParams, in_rowNum, in_colNum)
{
}

} // namespace SQLEngine
} // namespace Varav
