/*
 * Pins down what the exception classes report once constructed: diagnostic state, component,
 * message key or text, position and parameters. A table sends objects from different constructors
 * through ExpectFields. Further tests check that ready text needs no message source, that the
 * throw helpers build the right exception, and which base classes a handler can catch. States are
 * compared as plain numbers, so a change in the enumeration values shows up here too.
 */
#include "DSI/BadColumnException.h"
#include "DSI/BadDefaultParamException.h"
#include "DSI/BadStateException.h"
#include "DSI/CallbackException.h"
#include "DSI/DSIException.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/InvalidCatalogException.h"
#include "DSI/InvalidSchemaException.h"
#include "DSI/NoDataInputParamException.h"
#include "DSI/OperationCanceledException.h"
#include "DSI/ReadFromOutputParamException.h"
#include "DSI/WriteToDefaultParamException.h"
#include "DSI/WriteToInputParamException.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace DSI
{
namespace
{

using Support::DiagState;
using Support::ErrorException;
using Support::varav_wstring;

// Rows fill this by position, so the order of the members matters: {47, 2, "K", 2, 3, false, 2}
// means state 47, component 2, key K, row 2, column 3, not preformatted, two parameters.
struct Expected
{
    int state;
    int component;
    const char* keyOrText;
    int row;
    int column;
    // True means keyOrText is the finished message, false that it is a key to look up.
    bool final;
    size_t params;
};

// Uses non-fatal checks throughout, so one call reports all fields that differ and the table test
// goes on to its next case.
void ExpectFields(const ErrorException& in_e, const Expected& in_expected)
{
    EXPECT_EQ(in_expected.state, static_cast<int>(in_e.GetStateKey()));
    EXPECT_FALSE(in_e.HasCustomState());
    EXPECT_EQ(in_expected.component, in_e.GetComponentId());
    EXPECT_EQ(varav_wstring(in_expected.keyOrText), in_e.GetMessageKeyOrText());
    EXPECT_EQ(in_expected.row, in_e.GetRowNumber());
    EXPECT_EQ(in_expected.column, in_e.GetColumnNumber());
    EXPECT_EQ(in_expected.final, in_e.HasPreformattedMessage());
    EXPECT_EQ(in_expected.params, in_e.GetMessageParams().size());
}

const std::vector<varav_wstring> TWO_PARAMS = {varav_wstring("a"), varav_wstring("b")};

TEST(DSIExceptionTest, ConstructorsFixStateComponentAndPosition)
{
    const varav_wstring key("K");
    const varav_wstring text("ready text");
    struct Case
    {
        const char* name;
        // Held by value as the base class, so a derived object is sliced on the way in and the
        // table checks what ErrorException itself stores.
        ErrorException e;
        Expected expected;
    };
    // Without a state argument the state is 63, except for the catalog (50), schema (51) and
    // cancel (68) classes. The constructors for ready text take no component and report 0. Where
    // no position is passed, row and column are -1.
    const Case cases[] = {
        {"DSIException state, key, params",
         DSIException(Support::DIAG_INVALID_AUTH_SPEC, key, TWO_PARAMS, 2, 3),
         {47, 2, "K", 2, 3, false, 2}},
        {"DSIException key, params", DSIException(key, TWO_PARAMS, 4, 5), {63, 2, "K", 4, 5, false, 2}},
        {"DSIException state, key",
         DSIException(Support::DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, key, -1, -1),
         {101, 2, "K", -1, -1, false, 0}},
        {"DSIException key", DSIException(key, 1, 1), {63, 2, "K", 1, 1, false, 0}},
        {"DSIException text", DSIException(true, text, 9, -1, 6), {63, 0, "ready text", -1, 6, true, 0}},
        {"BadColumnException", BadColumnException(key, TWO_PARAMS, -1, 2), {63, 2, "K", -1, 2, false, 2}},
        {"BadDefaultParamException text",
         BadDefaultParamException(true, text, 4, 1, 2),
         {63, 0, "ready text", 1, 2, true, 0}},
        {"CallbackException", CallbackException(1, key, 3, 4), {63, 1, "K", 3, 4, false, 0}},
        {"BadStateException", BadStateException(101, key, TWO_PARAMS, 3, 4), {63, 101, "K", 3, 4, false, 2}},
        {"NoDataInputParamException",
         NoDataInputParamException(1, key, TWO_PARAMS),
         {63, 1, "K", -1, -1, false, 2}},
        {"ReadFromOutputParamException",
         ReadFromOutputParamException(1, key, 0, 1),
         {63, 1, "K", 0, 1, false, 0}},
        {"WriteToDefaultParamException",
         WriteToDefaultParamException(1, key, 0, 1),
         {63, 1, "K", 0, 1, false, 0}},
        {"WriteToInputParamException",
         WriteToInputParamException(1, key, 0, 1),
         {63, 1, "K", 0, 1, false, 0}},
        {"InvalidCatalogException", InvalidCatalogException(2, key), {50, 2, "K", -1, -1, false, 0}},
        {"InvalidCatalogException text",
         InvalidCatalogException(true, 7, text),
         {50, 0, "ready text", -1, -1, true, 0}},
        {"InvalidSchemaException",
         InvalidSchemaException(4, key, TWO_PARAMS),
         {51, 4, "K", -1, -1, false, 2}},
        {"OperationCanceledException", OperationCanceledException(1, key), {68, 1, "K", -1, -1, false, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectFields(c.e, c.expected);
    }
}

TEST(DSIExceptionTest, PreformattedTextNeedsNoMessageSource)
{
    // The 7 is the native error code. It travels with the text, so both getters must answer
    // although the source is null.
    InvalidCatalogException e(true, 7, varav_wstring("no such catalog"));
    EXPECT_EQ(varav_wstring("no such catalog"),
              e.GetMessageText(static_cast<Support::IMessageSource*>(nullptr), "en-US"));
    EXPECT_EQ(7, e.GetNativeErrorCode(static_cast<Support::IMessageSource*>(nullptr), "en-US"));
}

TEST(DSIExceptionTest, ThrowHelpers)
{
    try
    {
        DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(varav_wstring("Host"));
        // FAIL returns from the test, so a helper that throws nothing cannot pass unnoticed.
        FAIL() << "nothing thrown";
    }
    catch (const DSIException& e)
    {
        // 47 is the number the table above expects for DIAG_INVALID_AUTH_SPEC; the setting name
        // travels as the single parameter.
        ExpectFields(e, {47, 2, "DSIReqSettingNotFound", -1, -1, false, 1});
        EXPECT_EQ(varav_wstring("Host"), e.GetMessageParams()[0]);
    }
    try
    {
        DSIExceptionUtilities::DSIThrowFunctionNotSupportedException();
        FAIL() << "nothing thrown";
    }
    catch (const DSIException& e)
    {
        ExpectFields(e, {101, 2, "FuncNotSupported", -1, -1, false, 0});
        EXPECT_FALSE(e.HasMessageParams());
    }
}

TEST(DSIExceptionTest, CatchingByGroup)
{
    // EXPECT_THROW catches by reference to the named type and so accepts derived classes. These
    // checks state a base class, not the exact type thrown.
    EXPECT_THROW(throw WriteToInputParamException(1, varav_wstring("WriteToInputParam"), -1, -1),
                 CallbackException);
    EXPECT_THROW(throw NoDataInputParamException(1, varav_wstring("CannotReadFromPushedParam")),
                 CallbackException);
    EXPECT_THROW(throw BadColumnException(varav_wstring("InvalidColumnNum"), -1, -1), DSIException);
    EXPECT_THROW(throw BadDefaultParamException(varav_wstring("DefaultParamNotAllowed"), -1, -1),
                 DSIException);

    // The first matching handler wins, so the flag is set only if BadStateException derives from
    // DSIException. The second handler takes the expected path and keeps the exception from
    // leaving the test.
    bool caughtAsDsi = false;
    try
    {
        throw BadStateException(1, varav_wstring("ParamRegistNotPermit"), -1, -1);
    }
    catch (const DSIException&)
    {
        caughtAsDsi = true;
    }
    catch (const ErrorException&)
    {
    }
    EXPECT_FALSE(caughtAsDsi);
}

} // namespace
} // namespace DSI
} // namespace Varav
