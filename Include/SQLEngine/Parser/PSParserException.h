// A statement the parser refused: with message parameters a syntax error (42000), without them a
// general error (HY000). Carries the parse's error information.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSEREXCEPTION_H
#define VARAV_SQLENGINE_PARSER_PSPARSEREXCEPTION_H

#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/Parser/PSErrorInfo.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSParserException : public SESqlEngineException
{
public:
    PSParserException(const PSErrorInfo& in_errorInfo, const Support::varav_wstring& in_msgKey,
                      const std::vector<Support::varav_wstring>& in_msgParams);

    PSParserException(const PSErrorInfo& in_errorInfo, const Support::varav_wstring& in_msgKey);

    ~PSParserException() override;

    const PSErrorInfo& GetErrorInfo() const { return m_errorInfo; }

private:
    PSErrorInfo m_errorInfo;
};

} // namespace SQLEngine
} // namespace Varav

#endif
