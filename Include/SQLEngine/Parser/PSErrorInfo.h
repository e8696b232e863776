// The first error of one parse: a key the grammar reported, or the parser's own message with the
// byte position of the offending token.
#ifndef VARAV_SQLENGINE_PARSER_PSERRORINFO_H
#define VARAV_SQLENGINE_PARSER_PSERRORINFO_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

struct PSErrorInfo
{
    bool m_errorOccurred = false;
    Support::varav_wstring m_messageKey;
    std::vector<Support::varav_wstring> m_messageParams;
    bool m_hasParserMessage = false;
    Support::varav_wstring m_parserMessage;
    int32_t m_position = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
