// The parser's entry: one statement's text in, the root of its parse tree out (owned by the
// caller), or an engine exception. Parsing keeps all its state in the call.
#ifndef VARAV_SQLENGINE_PARSER_PSPARSER_H
#define VARAV_SQLENGINE_PARSER_PSPARSER_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace DSI
{
class IConnection;
}

namespace SQLEngine
{

class PSRootParseNode;

class PSParser
{
public:
    // in_skipLimits: check only the identifier length of the connection's limits.
    static PSRootParseNode* Parse(DSI::IConnection* in_connection, const Support::varav_wstring& in_statement,
                                  bool in_skipLimits);
};

} // namespace SQLEngine
} // namespace Varav

#endif
