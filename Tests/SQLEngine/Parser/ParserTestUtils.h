// Helpers of the parser tests: what an engine exception carried, in a form tests compare.
#ifndef VARAV_TESTS_SQLENGINE_PARSER_PARSERTESTUTILS_H
#define VARAV_TESTS_SQLENGINE_PARSER_PARSERTESTUTILS_H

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

} // namespace Tests
} // namespace Varav

#endif
