/*
 * Follows an ErrorException from construction to loaded text. It starts either with a message key,
 * which a message source turns into text and a native code on the first request, or with finished
 * text that needs no source. The fake source records which lookup form ran and with what
 * arguments, so the tests can tell a real lookup from an answer the exception already held.
 * Further tests cover SQL states, row and column numbers, copying and the text form of an
 * exception whose message is not loaded.
 */
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Varav::Support;

namespace
{

// A message source that answers "text of <key>" (with the parameters joined) and code 42, and
// records which of its operations was used.
class FakeMessageSource : public IMessageSource
{
public:
    int GetNativeErrorCode(const varav_wstring&, int) override { return 42; }

    void LoadMessage(const std::string& in_locale, const varav_wstring& in_key, int in_componentId,
                     varav_wstring& out_text) override
    {
        int code;
        // Goes through the overload that also gives a code, so counting and recording happen in
        // one place; the code is dropped. As a virtual call it also reaches an override in a
        // derived class.
        LoadMessage(in_locale, in_key, in_componentId, out_text, code);
    }

    void LoadMessage(const std::string& in_locale, const varav_wstring& in_key, int in_componentId,
                     varav_wstring& out_text, int& out_nativeErrorCode) override
    {
        ++m_plainLoads;
        Record(in_locale, in_key, in_componentId);
        out_text = varav_wstring("text of ") + in_key;
        out_nativeErrorCode = 42;
    }

    void LoadMessage(const std::string& in_locale, const varav_wstring& in_key, int in_componentId,
                     const std::vector<varav_wstring>& in_params, varav_wstring& out_text) override
    {
        int code;
        LoadMessage(in_locale, in_key, in_componentId, in_params, out_text, code);
    }

    void LoadMessage(const std::string& in_locale, const varav_wstring& in_key, int in_componentId,
                     const std::vector<varav_wstring>& in_params, varav_wstring& out_text,
                     int& out_nativeErrorCode) override
    {
        ++m_paramLoads;
        Record(in_locale, in_key, in_componentId);
        out_text = varav_wstring("text of ") + in_key;
        for (const varav_wstring& param : in_params)
        {
            out_text += varav_wstring(" ") + param;
        }
        out_nativeErrorCode = 42;
    }

    // Counts lookups without parameters, whether or not the caller asked for a code.
    int m_plainLoads = 0;
    // Counts lookups that passed a parameter list, even an empty one.
    int m_paramLoads = 0;
    // The locale, key and component of the latest lookup; the next one overwrites them.
    std::string m_locale;
    varav_wstring m_key;
    int m_componentId = 0;

private:
    void Record(const std::string& in_locale, const varav_wstring& in_key, int in_componentId)
    {
        m_locale = in_locale;
        m_key = in_key;
        m_componentId = in_componentId;
    }
};

// A message source whose lookups fail.
class ThrowingMessageSource : public FakeMessageSource
{
public:
    // Replaces the lookup without parameters. The shorter overload in the base class ends here
    // too, while lookups with parameters still succeed.
    void LoadMessage(const std::string&, const varav_wstring&, int, varav_wstring&, int&) override
    {
        throw ErrorException(DIAG_GENERAL_ERROR, 2, varav_wstring("MessageFileUnreadable"), -1, -1);
    }
};

class ErrorExceptionTest : public ::testing::Test
{
protected:
    // GoogleTest builds the fixture anew for each test, so the counters start at zero.
    ErrorExceptionTest() : m_source(new FakeMessageSource()) {}

    SharedPtr<FakeMessageSource> m_source;
};

TEST_F(ErrorExceptionTest, CustomStateAndDiagStateReachTheSameSqlState)
{
    ErrorException custom(SQLState("42S02"), 2, varav_wstring("TableNotFound"), -1, -1);
    // An explicit SQL state leaves the key at the general error, so the key alone does not tell
    // the real state; HasCustomState does.
    EXPECT_EQ(DIAG_GENERAL_ERROR, custom.GetStateKey());
    EXPECT_TRUE(custom.HasCustomState());
    EXPECT_STREQ("42S02", custom.GetCustomState().c_str());

    ErrorException keyed(DIAG_BASE_TABLE_OR_VIEW_NOT_FOUND, 2, varav_wstring("TableNotFound"), -1, -1);
    EXPECT_FALSE(keyed.HasCustomState());
    EXPECT_EQ(custom.GetCustomState(), SQLState(keyed.GetStateKey()));

    keyed.SetStateKey(DIAG_NUMERIC_VAL_OUT_OF_RANGE);
    EXPECT_EQ(DIAG_NUMERIC_VAL_OUT_OF_RANGE, keyed.GetStateKey());
    EXPECT_FALSE(keyed.HasCustomState());
}

TEST_F(ErrorExceptionTest, TheFirstKnownRowAndColumnWin)
{
    // Here -1 means unknown. The row is open until 5 arrives and then ignores 7, while the column
    // 3 given to the constructor already blocks 9.
    ErrorException error(DIAG_GENERAL_ERROR, 3, varav_wstring("Key"), -1, 3);
    error.SetRowNumber(5);
    error.SetRowNumber(7);
    error.SetColumnNumber(9);
    EXPECT_EQ(5, error.GetRowNumber());
    EXPECT_EQ(3, error.GetColumnNumber());
}

TEST_F(ErrorExceptionTest, LoadingUsesTheParameterFormExactlyWhenParametersWereGiven)
{
    ErrorException plain(DIAG_GENERAL_ERROR, 3, varav_wstring("Plain"), -1, -1);
    EXPECT_FALSE(plain.HasMessageParams());
    EXPECT_EQ(varav_wstring("text of Plain"), plain.GetMessageText(m_source.Get(), "en-US"));
    EXPECT_EQ(1, m_source->m_plainLoads);
    EXPECT_EQ("en-US", m_source->m_locale);
    EXPECT_EQ(3, m_source->m_componentId);

    // An empty list is still a given list: what counts is that the constructor received one, not
    // how many parameters it holds.
    ErrorException emptyParams(DIAG_GENERAL_ERROR, 3, varav_wstring("Empty"), std::vector<varav_wstring>(), -1, -1);
    EXPECT_TRUE(emptyParams.HasMessageParams());
    // Asking for the native code also triggers the load, as the parameter counter shows.
    EXPECT_EQ(42, emptyParams.GetNativeErrorCode(m_source.Get(), "en-US"));
    EXPECT_EQ(1, m_source->m_paramLoads);

    std::vector<varav_wstring> params = {varav_wstring("a"), varav_wstring("b")};
    ErrorException withParams(DIAG_GENERAL_ERROR, 3, varav_wstring("Two"), params, -1, -1);
    SharedPtr<IMessageSource> shared(m_source.Get());
    EXPECT_EQ(varav_wstring("text of Two a b"), withParams.GetMessageText(shared, "fr-FR"));
    EXPECT_EQ(2, m_source->m_paramLoads);
}

TEST_F(ErrorExceptionTest, ALoadedMessageIsFinalAndNeverAsksAgain)
{
    ErrorException error(DIAG_GENERAL_ERROR, 3, varav_wstring("Key"), -1, -1);
    EXPECT_FALSE(error.HasPreformattedMessage());
    EXPECT_EQ(varav_wstring("text of Key"), error.GetMessageText(m_source.Get(), "en-US"));
    EXPECT_TRUE(error.HasPreformattedMessage());
    // After the load the text takes the place of the key, so the key can no longer be read from
    // the exception.
    EXPECT_EQ(varav_wstring("text of Key"), error.GetMessageKeyOrText());
    EXPECT_EQ(varav_wstring("text of Key"), error.ToString());
    // The cast picks the raw pointer overload over the one taking a SharedPtr. Null does no harm
    // here because the stored code 42 is returned without a lookup.
    EXPECT_EQ(42, error.GetNativeErrorCode(static_cast<IMessageSource*>(nullptr), "en-US"));
    EXPECT_EQ(varav_wstring("text of Key"), error.GetMessageText(static_cast<IMessageSource*>(nullptr), "en-US"));
    EXPECT_EQ(1, m_source->m_plainLoads);
}

TEST_F(ErrorExceptionTest, PreformattedTextNeedsNoSource)
{
    // The leading true selects the constructor for finished text; 17 is the native error code, and
    // the component reads as 0.
    ErrorException error(true, SQLState("08S01"), 17, varav_wstring("The link broke"), 1, 2);
    EXPECT_TRUE(error.HasPreformattedMessage());
    EXPECT_EQ(0, error.GetComponentId());
    EXPECT_EQ(DIAG_GENERAL_ERROR, error.GetStateKey());
    EXPECT_EQ(varav_wstring("The link broke"), error.GetMessageText(static_cast<IMessageSource*>(nullptr), "en-US"));
    EXPECT_EQ(17, error.GetNativeErrorCode(static_cast<IMessageSource*>(nullptr), "en-US"));
    EXPECT_EQ(varav_wstring("The link broke"), error.ToString());
}

TEST_F(ErrorExceptionTest, ANullSourceKeepsTheKeySoALaterLoadFindsTheMessage)
{
    ErrorException error(DIAG_GENERAL_ERROR, 3, varav_wstring("Key"), -1, -1);
    // This text is returned but not stored. If it were kept as the message, the later load from a
    // real source would not take place.
    EXPECT_EQ(varav_wstring("Cannot create a message with a NULL message source"),
              error.GetMessageText(static_cast<IMessageSource*>(nullptr), "en-US"));
    EXPECT_EQ(-1, error.GetNativeErrorCode(static_cast<IMessageSource*>(nullptr), "en-US"));
    EXPECT_FALSE(error.HasPreformattedMessage());
    EXPECT_EQ(varav_wstring("Key"), error.GetMessageKeyOrText());

    EXPECT_EQ(varav_wstring("text of Key"), error.GetMessageText(m_source.Get(), "en-US"));
    EXPECT_EQ(varav_wstring("Key"), m_source->m_key);
    EXPECT_EQ(42, error.GetNativeErrorCode(m_source.Get(), "en-US"));
}

TEST_F(ErrorExceptionTest, AFailingSourcePassesItsErrorThroughAndLeavesTheMessageUnloaded)
{
    SharedPtr<ThrowingMessageSource> source(new ThrowingMessageSource());
    ErrorException error(DIAG_GENERAL_ERROR, 3, varav_wstring("Key"), -1, -1);
    try
    {
        error.GetMessageText(source.Get(), "en-US");
        FAIL() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(varav_wstring("MessageFileUnreadable"), e.GetMessageKeyOrText());
    }
    // The failed lookup must leave the key in place, so that the same exception can still load
    // from a working source.
    EXPECT_FALSE(error.HasPreformattedMessage());
    EXPECT_EQ(varav_wstring("text of Key"), error.GetMessageText(m_source.Get(), "en-US"));
}

TEST_F(ErrorExceptionTest, TextFormOfAnUnloadedException)
{
    struct Case
    {
        ErrorException m_error;
        const char* m_expected;
    };
    std::vector<varav_wstring> params = {varav_wstring("say \"hi\""), varav_wstring("x")};
    // A row or column of -1 prints as UNKNOWN, but 0 prints as 0. An empty parameter list still
    // prints as [], a custom state takes the place of DiagState, and quotes within a parameter
    // gain a backslash. DiagState shows the state key as a number, so renumbering the keys changes
    // these texts.
    const Case cases[] = {
        {ErrorException(DIAG_GENERAL_ERROR, 3, varav_wstring("InvalidArgument"), -1, -1),
         "Unformatted ErrorException: {MessageKey=\"InvalidArgument\" ComponentID=3' RowNumber=UNKNOWN "
         "ColumnNumber=UNKNOWN DiagState=63}"},
        {ErrorException(DIAG_GENERAL_ERROR, 3, varav_wstring("K"), std::vector<varav_wstring>(), -1, -1),
         "Unformatted ErrorException: {MessageKey=\"K\" ComponentID=3' RowNumber=UNKNOWN "
         "ColumnNumber=UNKNOWN DiagState=63 MessageParameters=[]}"},
        {ErrorException(SQLState("42S02"), 101, varav_wstring("K"), params, 4, 0),
         "Unformatted ErrorException: {MessageKey=\"K\" ComponentID=101' RowNumber=4 ColumnNumber=0 "
         "CustomState=\"42S02\" MessageParameters=[\"say \\\"hi\\\"\", \"x\"]}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_expected);
        EXPECT_EQ(std::string(c.m_expected), c.m_error.ToString().GetAsUTF8());
    }
}

TEST_F(ErrorExceptionTest, CopiesCarryEveryField)
{
    std::vector<varav_wstring> params = {varav_wstring("p")};
    ErrorException original(DIAG_INVALID_CURSOR_STATE, 1, varav_wstring("Key"), params, 2, 3);
    ErrorException copy(original);
    EXPECT_EQ(original.GetStateKey(), copy.GetStateKey());
    EXPECT_EQ(1, copy.GetComponentId());
    EXPECT_EQ(params, copy.GetMessageParams());
    EXPECT_EQ(2, copy.GetRowNumber());
    EXPECT_EQ(3, copy.GetColumnNumber());
    EXPECT_EQ(original.ToString(), copy.ToString());
    try
    {
        // Throwing copies the exception once more, so the handler sees a copy of a copy.
        throw copy;
    }
    catch (const ErrorException& caught)
    {
        EXPECT_EQ(varav_wstring("Key"), caught.GetMessageKeyOrText());
    }
}

} // namespace
