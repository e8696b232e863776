// Parses statements for the generator tests against the parser's test connection (no reserved
// words, no limits but the identifier length).
#ifndef VARAV_TESTS_SQLENGINE_PARSER_GENERATORTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_PARSER_GENERATORTESTSUPPORT_H

#include "FakeParserConnection.h"

#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <string>

namespace Varav
{
namespace Tests
{

// The root of the statement's tree, owned by the caller; the parser's exception otherwise.
inline SQLEngine::PSRootParseNode* ParseStatement(const std::string& in_statement)
{
    static FakeParserConnection s_connection;
    return SQLEngine::PSParser::Parse(&s_connection, Support::varav_wstring(in_statement), false);
}

} // namespace Tests
} // namespace Varav

#endif
