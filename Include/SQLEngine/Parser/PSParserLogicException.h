// A parse that failed for a reason other than the statement's syntax (a scanner that could not
// start, an escape clause the parser refused): a general error (HY000).
#ifndef VARAV_SQLENGINE_PARSER_PSPARSERLOGICEXCEPTION_H
#define VARAV_SQLENGINE_PARSER_PSPARSERLOGICEXCEPTION_H

#include "SQLEngine/DSIExt/SESqlEngineException.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PSParserLogicException : public SESqlEngineException
{
public:
    explicit PSParserLogicException(const Support::varav_wstring& in_msgKey);

    PSParserLogicException(const Support::varav_wstring& in_msgKey,
                           const std::vector<Support::varav_wstring>& in_msgParams);

    ~PSParserLogicException() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
