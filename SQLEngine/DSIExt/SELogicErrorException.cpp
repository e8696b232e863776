/*
 * Defines the message key for logic errors and an engine exception that fixes the general error
 * state and sets row and column to -1.
 */
#include "SQLEngine/DSIExt/SELogicErrorException.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

const varav_wstring SE_EK_LOGIC_ERROR("LogicError");

SELogicErrorException::SELogicErrorException(const varav_wstring& in_msgKey,
                                             const std::vector<varav_wstring>& in_msgParams)
    : SESqlEngineException(DIAG_GENERAL_ERROR, in_msgKey, in_msgParams, -1, -1)
{
}

} // namespace SQLEngine
} // namespace Varav
