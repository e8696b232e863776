// Helpers of the parser tests: what an engine exception carried, in a form tests compare.
#ifndef VARAV_TESTS_SQLENGINE_PARSER_PARSERTESTUTILS_H
#define VARAV_TESTS_SQLENGINE_PARSER_PARSERTESTUTILS_H

#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

struct ParserError
{
    bool m_thrown = false;
    std::string m_sqlState;
    int m_component = 0;
    std::string m_key;
    std::vector<std::string> m_params;
};

// Runs the call and records the ErrorException it throws.
template <class F> ParserError CatchParserError(F in_call)
{
    ParserError caught;
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& e)
    {
        caught.m_thrown = true;
        caught.m_sqlState = Support::SQLState(e.GetStateKey()).c_str();
        caught.m_component = e.GetComponentId();
        caught.m_key = e.GetMessageKeyOrText().GetAsUTF8();
        for (const Support::varav_wstring& param : e.GetMessageParams())
        {
            caught.m_params.push_back(param.GetAsUTF8());
        }
    }
    return caught;
}

// How many parameters the engine's message text of a key takes (-1 for a key without a text), so
// that a test can check that an error carries exactly as many.
int MessageParamCount(const std::string& in_key);

// A parse tree as a compact S-expression: (KIND child ...) for inner nodes (the kind without its
// PS_NT_ prefix), _ for a null node, !FLAG for a flag, a name as written ("quoted" when it was
// delimited), KIND:text for a literal, ?n for a parameter (?D for DEFAULT), fn:NAME for a
// function name, INTERVAL_KIND:text/leading/fractional for an interval literal and
// [SQL text] for an interval data type.
std::string TreeText(SQLEngine::PSParseNode* in_node);

} // namespace Tests
} // namespace Varav

#endif
