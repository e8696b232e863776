/*
 * Engine exception for parser errors that carry no PSErrorInfo. Both constructors pass
 * DIAG_GENERAL_ERROR, so adding message parameters does not change the state, unlike in
 * PSParserException.
 */
#include "SQLEngine/Parser/PSParserLogicException.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSParserLogicException::PSParserLogicException(const varav_wstring& in_msgKey)
    : SESqlEngineException(DIAG_GENERAL_ERROR, in_msgKey, -1, -1)
{
}

PSParserLogicException::PSParserLogicException(const varav_wstring& in_msgKey,
                                               const std::vector<varav_wstring>& in_msgParams)
    : SESqlEngineException(DIAG_GENERAL_ERROR, in_msgKey, in_msgParams, -1, -1)
{
}

PSParserLogicException::~PSParserLogicException() {}

} // namespace SQLEngine
} // namespace Varav
