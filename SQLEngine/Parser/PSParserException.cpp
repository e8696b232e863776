/*
 * Parser error that carries a PSErrorInfo next to the message key; the constructor chosen decides
 * the diagnostic state.
 */
#include "SQLEngine/Parser/PSParserException.h"

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

PSParserException::PSParserException(const PSErrorInfo& in_errorInfo, const varav_wstring& in_msgKey,
                                     const std::vector<varav_wstring>& in_msgParams)
    : SESqlEngineException(DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, in_msgKey, in_msgParams, -1, -1),
      m_errorInfo(in_errorInfo)
{
}

// Without message parameters the state is DIAG_GENERAL_ERROR, not the syntax error state that the
// other constructor passes on.
PSParserException::PSParserException(const PSErrorInfo& in_errorInfo, const varav_wstring& in_msgKey)
    : SESqlEngineException(DIAG_GENERAL_ERROR, in_msgKey, -1, -1), m_errorInfo(in_errorInfo)
{
}

PSParserException::~PSParserException() {}

} // namespace SQLEngine
} // namespace Varav
