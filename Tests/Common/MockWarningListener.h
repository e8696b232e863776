// A warning listener whose posts tests can expect and inspect.
#ifndef VARAV_TESTS_COMMON_MOCKWARNINGLISTENER_H
#define VARAV_TESTS_COMMON_MOCKWARNINGLISTENER_H

#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/SQLState.h"
#include "Support/varav_wstring.h"

#include <gmock/gmock.h>

namespace Varav
{
namespace Tests
{

// Calls without an expectation do nothing and return a default value; gMock reports them as
// uninteresting, and a StrictMock turns them into failures. Several posts are overloaded on their
// first argument, so an expectation with a bare wildcard there can be ambiguous: a typed matcher
// such as testing::An<Support::DiagState>() picks the overload.
class MockWarningListener : public Support::IWarningListener
{
public:
    typedef std::vector<Support::varav_wstring> Params;

    // Returns an empty string unless a test sets an action; SetLocale does not feed it.
    MOCK_METHOD(std::string, GetLocale, (), (override));
    // The six-argument form carries message parameters; the five-argument one below has none, so
    // the argument count tells them apart.
    MOCK_METHOD(void, PostError, (Support::DiagState, int, const Support::varav_wstring&, const Params&, int, int),
                (override));
    MOCK_METHOD(void, PostError, (Support::DiagState, int, const Support::varav_wstring&, int, int), (override));
    MOCK_METHOD(void, PostError,
                (const Support::SQLState&, int, const Support::varav_wstring&, const Params&, int, int), (override));
    MOCK_METHOD(void, PostError, (const Support::SQLState&, int, const Support::varav_wstring&, int, int),
                (override));
    // Taken by non-const reference, so testing::Ref can match one particular exception object.
    MOCK_METHOD(void, PostError, (Support::ErrorException&), (override));
    MOCK_METHOD(void, PostPreformattedError, (Support::DiagState, int, const Support::varav_wstring&, int, int),
                (override));
    MOCK_METHOD(void, PostPreformattedError,
                (const Support::SQLState&, int, const Support::varav_wstring&, int, int), (override));
    MOCK_METHOD(void, PostPreformattedWarning, (Support::DiagState, int, const Support::varav_wstring&, int, int),
                (override));
    MOCK_METHOD(void, PostPreformattedWarning,
                (const Support::SQLState&, int, const Support::varav_wstring&, int, int), (override));
    MOCK_METHOD(void, PostWarning, (Support::DiagState, int, const Support::varav_wstring&, int, int), (override));
    MOCK_METHOD(void, PostWarning, (const Support::SQLState&, int, const Support::varav_wstring&, int, int),
                (override));
    MOCK_METHOD(void, PostWarning, (Support::DiagState, int, const Support::varav_wstring&, const Params&, int, int),
                (override));
    MOCK_METHOD(void, PostWarning,
                (const Support::SQLState&, int, const Support::varav_wstring&, const Params&, int, int),
                (override));
    // Both two-argument forms start with the exception, so here the second argument's type selects
    // the overload.
    MOCK_METHOD(void, PostWarning, (Support::ErrorException&, Support::DiagState), (override));
    MOCK_METHOD(void, PostWarning, (Support::ErrorException&, const Support::SQLState&), (override));
    MOCK_METHOD(void, SetLocale, (const std::string&), (override));
};

} // namespace Tests
} // namespace Varav

#endif
