// What an ErrorException thrown by a call carried, in a form tests compare directly.
#ifndef VARAV_TESTS_DSI_CAUGHTERROR_H
#define VARAV_TESTS_DSI_CAUGHTERROR_H

#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

struct CaughtError
{
    bool m_thrown = false;
    Support::DiagState m_state = Support::DIAG_GENERAL_ERROR;
    int m_component = 0;
    std::string m_key;
    std::vector<std::string> m_params;
};

// Runs the call and records the ErrorException it throws; any other exception fails the test.
template <class F> CaughtError CatchError(F in_call)
{
    CaughtError caught;
    try
    {
        in_call();
    }
    catch (const Support::ErrorException& exception)
    {
        caught.m_thrown = true;
        caught.m_state = exception.GetStateKey();
        caught.m_component = exception.GetComponentId();
        caught.m_key = exception.GetMessageKeyOrText().GetAsUTF8();
        for (const Support::varav_wstring& param : exception.GetMessageParams())
        {
            caught.m_params.push_back(param.GetAsUTF8());
        }
    }
    return caught;
}

// The call threw the DSI layer's error with the key and parameters.
#define EXPECT_DSI_ERROR(call, key, ...)                                                                     \
    do                                                                                                       \
    {                                                                                                        \
        ::Varav::Tests::CaughtError caught_ = ::Varav::Tests::CatchError([&] { call; });                     \
        EXPECT_TRUE(caught_.m_thrown) << #call;                                                              \
        EXPECT_EQ(2, caught_.m_component) << #call;                                                          \
        EXPECT_EQ(std::string(key), caught_.m_key) << #call;                                                 \
        EXPECT_EQ(std::vector<std::string>({__VA_ARGS__}), caught_.m_params) << #call;                       \
    } while (false)

} // namespace Tests
} // namespace Varav

#endif
