// Parses statements against a fake connection and gives the tree as text, or the error.
#ifndef VARAV_TESTS_SQLENGINE_PARSER_PARSERTESTFIXTURE_H
#define VARAV_TESTS_SQLENGINE_PARSER_PARSERTESTFIXTURE_H

#include "FakeParserConnection.h"
#include "ParserTestUtils.h"

#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{

class ParserTest : public ::testing::Test
{
protected:
    // The statement's tree as text; an exception fails the test with its key and parameters.
    std::string Tree(const std::string& in_statement, bool in_skipLimits = false)
    {
        std::string text;
        ParserError error = CatchParserError(
            [&]
            {
                std::unique_ptr<SQLEngine::PSRootParseNode> root(SQLEngine::PSParser::Parse(
                    &m_connection, Support::varav_wstring(in_statement), in_skipLimits));
                text = TreeText(root->GetRootNode());
            });
        if (error.m_thrown)
        {
            std::string params;
            for (const std::string& param : error.m_params)
            {
                params += " [" + param + "]";
            }
            return "ERROR " + error.m_key + params;
        }
        return text;
    }

    // The statement's error, checking that no node is left behind.
    ParserError Error(const std::string& in_statement, bool in_skipLimits = false)
    {
        const long before = SQLEngine::PSParseNode::GetLiveNodeCount();
        ParserError error = CatchParserError(
            [&] {
                delete SQLEngine::PSParser::Parse(&m_connection, Support::varav_wstring(in_statement),
                                                  in_skipLimits);
            });
        EXPECT_EQ(before, SQLEngine::PSParseNode::GetLiveNodeCount()) << "nodes left after " << in_statement;
        return error;
    }

    FakeParserConnection m_connection;
};

} // namespace Tests
} // namespace Varav

#endif
