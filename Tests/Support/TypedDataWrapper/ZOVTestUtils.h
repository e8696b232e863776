// Checks shared by the value-type tests: run a call and compare the key, the diagnostic state and
// the parameters of the error it throws.
#ifndef VARAV_TESTS_SUPPORT_TYPEDDATAWRAPPER_ZOVTESTUTILS_H
#define VARAV_TESTS_SUPPORT_TYPEDDATAWRAPPER_ZOVTESTUTILS_H

#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOVTest
{

struct ThrownError
{
    bool thrown = false;
    std::string key;
    int diagState = -1;
    std::vector<std::string> params;
};

template <typename Fn> ThrownError Catch(Fn in_fn)
{
    ThrownError result;
    try
    {
        in_fn();
    }
    catch (const Varav::Support::ErrorException& e)
    {
        result.thrown = true;
        result.key = e.GetMessageKeyOrText().GetAsUTF8();
        result.diagState = static_cast<int>(e.GetStateKey());
        for (const auto& param : e.GetMessageParams())
        {
            result.params.push_back(param.IsNull() ? std::string("<null>") : param.GetAsUTF8());
        }
    }
    return result;
}

// Expects the call to throw the key with exactly these parameters.
template <typename Fn>
void ExpectError(Fn in_fn, const std::string& in_key, const std::vector<std::string>& in_params)
{
    ThrownError error = Catch(in_fn);
    EXPECT_TRUE(error.thrown) << "expected " << in_key;
    EXPECT_EQ(in_key, error.key);
    EXPECT_EQ(in_params, error.params);
}

} // namespace ZOVTest

#endif
