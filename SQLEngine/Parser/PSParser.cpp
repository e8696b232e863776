/*
 * Builds the parse tree of a SQL statement by handing a limit checker and the text to a tree
 * builder.
 */
#include "SQLEngine/Parser/PSParser.h"

#include "SQLEngine/Parser/PSLimitChecker.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

namespace Varav
{
namespace SQLEngine
{

PSRootParseNode* PSParser::Parse(DSI::IConnection* in_connection, const Support::varav_wstring& in_statement,
                                 bool in_skipLimits)
{
    PSNonTerminalParseNode::InitializeMaps();
    // Declared before the builder, which is given its address, so that it is destroyed after it.
    PSLimitChecker checker(in_connection, true, in_skipLimits);
    PSParseTreeBuilder builder(&checker, in_statement);
    return builder.BuildParseTree();
}

} // namespace SQLEngine
} // namespace Varav
