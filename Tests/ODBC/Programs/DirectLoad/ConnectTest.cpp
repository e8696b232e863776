// Connecting by connection string and by browse-connect, with the data source's odbc.ini
// entries merged under the string's pairs; the completed string never holds a password.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace VaravDirectLoad
{
namespace
{

// Drops const because the ODBC prototypes take plain pointers even for input. The driver must only
// read through it. A temporary string passed in lives until the end of the full call expression,
// which is long enough.
SQLCHAR* Text(const std::string& in_text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_text.c_str()));
}

// What one connect call returned, copied out of the local buffer so that tests can compare it
// after the call.
struct ConnectResult
{
    SQLRETURN rc;
    std::string out;
    // The length the driver reported, which can exceed the text in out when the buffer was short;
    // -1 if the driver set none.
    SQLSMALLINT length;
};

// Connects with a null window handle. in_bufferLength is what the driver is told, while the array
// always has 256 bytes, so a test may pass less to force truncation but never more. The array
// starts zeroed, so out is an empty text when the driver writes nothing.
ConnectResult DriverConnect(SQLHDBC in_dbc, const std::string& in_text,
                            SQLUSMALLINT in_completion = SQL_DRIVER_NOPROMPT,
                            SQLSMALLINT in_bufferLength = 256)
{
    SQLCHAR out[256] = {0};
    SQLSMALLINT length = -1;
    const SQLRETURN rc = Odbc().SQLDriverConnect(in_dbc, nullptr, Text(in_text), SQL_NTS, out,
                                                 in_bufferLength, &length, in_completion);
    return ConnectResult{rc, reinterpret_cast<char*>(out), length};
}

// Runs one round of a browse-connect, with the same buffer rules as DriverConnect. The state
// between rounds lives on the connection handle, so the rounds of a dialogue must use the same
// in_dbc.
ConnectResult BrowseConnect(SQLHDBC in_dbc, const std::string& in_text, SQLSMALLINT in_bufferLength = 256)
{
    SQLCHAR out[256] = {0};
    SQLSMALLINT length = -1;
    const SQLRETURN rc =
        Odbc().SQLBrowseConnect(in_dbc, Text(in_text), SQL_NTS, out, in_bufferLength, &length);
    return ConnectResult{rc, reinterpret_cast<char*>(out), length};
}

// Checks, for each string, the return code, the exact states and the completed string, and that
// the password "secret" appears neither in the output nor in the messages.
TEST(DriverConnectTest, StringsDataSourcesAndCompletedText)
{
    struct Case
    {
        const char* input;
        SQLUSMALLINT completion;
        SQLRETURN rc;
        std::vector<std::string> states;
        const char* out; // the completed string, when connected
    };
    // The completed string starts with DSN or DRIVER, then lists the other pairs by name with
    // upper-case keywords, and leaves out PWD; a value such as {a;b} keeps its braces because of
    // the semicolon. Of two PWD pairs the first counts: "secret" connects although "other"
    // follows. A missing password gives 28000 and 08001, a missing server 08001 alone. Text that
    // cannot be parsed, or that names neither DSN nor DRIVER, gives HY000, and the unknown
    // completion mode 7 gives HY110.
    const Case kCases[] = {
        {"DSN=VaravTest;UID=tester;PWD=secret",
         SQL_DRIVER_NOPROMPT,
         SQL_SUCCESS,
         {},
         "DSN=VaravTest;UID=tester;"},
        {"dsn=VaravTest;uid=tester;pwd={secret}",
         SQL_DRIVER_NOPROMPT,
         SQL_SUCCESS,
         {},
         "DSN=VaravTest;UID=tester;"},
        {"DSN=VaravTest;Server=elsewhere;UID=tester;PWD=secret",
         SQL_DRIVER_NOPROMPT,
         SQL_SUCCESS,
         {},
         "DSN=VaravTest;SERVER=elsewhere;UID=tester;"},
        {"UID=tester;DRIVER={VaravTestDriver};SERVER={a;b};PWD=secret;mode=safe",
         SQL_DRIVER_NOPROMPT,
         SQL_SUCCESS,
         {},
         "DRIVER={VaravTestDriver};MODE=safe;SERVER={a;b};UID=tester;"},
        {"DSN=VaravTest;UID=tester;PWD=secret;PWD=other",
         SQL_DRIVER_NOPROMPT,
         SQL_SUCCESS,
         {},
         "DSN=VaravTest;UID=tester;"},
        // No dialog exists: prompting modes connect with what they were given.
        {"DSN=VaravTest;UID=tester;PWD=secret",
         SQL_DRIVER_PROMPT,
         SQL_SUCCESS,
         {},
         "DSN=VaravTest;UID=tester;"},
        {"DSN=VaravTest;UID=tester;PWD=secret",
         SQL_DRIVER_COMPLETE,
         SQL_SUCCESS,
         {},
         "DSN=VaravTest;UID=tester;"},
        {"DSN=VaravTest;UID=tester", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"28000", "08001"}, nullptr},
        {"DSN=VaravTest;UID=tester", SQL_DRIVER_COMPLETE, SQL_ERROR, {"28000", "08001"}, nullptr},
        {"DRIVER=VaravTestDriver;UID=tester;PWD=secret", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"08001"}, nullptr},
        {"DSN=VaravTest;UID=tester;PWD=wrong", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"28000"}, nullptr},
        {"DSN=VaravTest;UID=tester;PWD=secret;MODE=slow", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"08001"}, nullptr},
        {"UID=tester;PWD=secret", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"HY000"}, nullptr},
        {"DSN=VaravTest; ; ", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"HY000"}, nullptr},
        {"DSN=VaravTest;UID=tester;PWD={secret", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"HY000"}, nullptr},
        {"DSN=VaravTest;UID=tester;PWD", SQL_DRIVER_NOPROMPT, SQL_ERROR, {"HY000"}, nullptr},
        {"DSN=VaravTest;UID=tester;PWD=secret", 7, SQL_ERROR, {"HY110"}, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.input);
        // New handles for each string, so no connection or diagnostic carries over to the next
        // case.
        Handles handles;
        const ConnectResult result = DriverConnect(handles.dbc, c.input, c.completion);
        // The connect went through the bare handle, so the flag in Handles has to be set by hand.
        handles.connected = SQL_SUCCEEDED(result.rc);
        EXPECT_EQ(c.rc, result.rc);
        // For the strings that connect, the expected list is empty: a plain success must leave no
        // diagnostics.
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        // Refused strings have no expected text, and the null pointer must not reach the string
        // comparison.
        if (nullptr != c.out)
        {
            EXPECT_EQ(c.out, result.out);
            // The reported length does not count the terminator.
            EXPECT_EQ(static_cast<SQLSMALLINT>(std::strlen(c.out)), result.length);
        }
        // Checked for refused strings too, since an error message could repeat the connection
        // string.
        EXPECT_EQ(std::string::npos, result.out.find("secret"));
        EXPECT_EQ(std::string::npos, ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("secret"));
        EXPECT_EQ(std::string::npos, ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("wrong"));
    }
}

// The message must give the missing keyword in square brackets. Without a DSN nothing supplies
// SERVER; with the DSN the server is there and the password is what is missing.
TEST(DriverConnectTest, MissingRequiredSettingIsNamed)
{
    Handles handles;
    EXPECT_EQ(SQL_ERROR, DriverConnect(handles.dbc, "DRIVER=VaravTestDriver;UID=tester;PWD=secret").rc);
    EXPECT_NE(std::string::npos, ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("[SERVER]"));
    // The same handle is used again: a refused connect leaves it ready for another attempt.
    EXPECT_EQ(SQL_ERROR, DriverConnect(handles.dbc, "DSN=VaravTest;UID=tester").rc);
    EXPECT_NE(std::string::npos, ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("[PWD]"));
}

// A short buffer still connects: the cut text, its full length and 01004.
TEST(DriverConnectTest, ShortOutputBufferConnectsWithTruncation)
{
    Handles handles;
    const ConnectResult result =
        DriverConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret", SQL_DRIVER_NOPROMPT, 5);
    handles.connected = SQL_SUCCEEDED(result.rc);
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, result.rc);
    EXPECT_EQ("DSN=", result.out);
    // The full text "DSN=VaravTest;UID=tester;" has 25 characters. The five-byte buffer takes four
    // of them and the terminator, hence "DSN=".
    EXPECT_EQ(25, result.length);
    EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // A statement can only be allocated on an open connection, so this proves that the connection
    // was made in spite of the 01004.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
}

// A given length must be honoured exactly, and a negative one other than SQL_NTS refused.
TEST(DriverConnectTest, InputLengthsAreChecked)
{
    struct Case
    {
        const char* name;
        SQLSMALLINT length;
        SQLRETURN rc;
        const char* state;
    };
    // The four X characters turn the password into a wrong one. The text has 39 bytes; passing 35
    // ends it right after "secret", so the connect succeeds only if the driver reads no further.
    const std::string text = "DSN=VaravTest;UID=tester;PWD=secretXXXX";
    // The -5 is used because SQL_NTS is itself negative (-3) and would be accepted.
    const Case kCases[] = {
        {"negative", -5, SQL_ERROR, "HY090"},
        {"only the given bytes are read", static_cast<SQLSMALLINT>(text.size() - 4), SQL_SUCCESS, nullptr},
        {"whole text: wrong password", static_cast<SQLSMALLINT>(text.size()), SQL_ERROR, "28000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        SQLCHAR out[64];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = Odbc().SQLDriverConnect(handles.dbc, nullptr, Text(text), c.length, out,
                                                     sizeof(out), &length, SQL_DRIVER_NOPROMPT);
        handles.connected = SQL_SUCCEEDED(rc);
        EXPECT_EQ(c.rc, rc);
        // A null state stands for no diagnostics; it becomes an empty list because a string cannot
        // be built from null.
        const std::vector<std::string> none;
        EXPECT_EQ((nullptr == c.state) ? none : std::vector<std::string>{c.state},
                  ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
    Handles handles;
    SQLCHAR out[64];
    SQLSMALLINT length = 0;
    // A null connection string with SQL_NTS must be refused with HY000 and not read.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLDriverConnect(handles.dbc, nullptr, nullptr, SQL_NTS, out, sizeof(out),
                                                 &length, SQL_DRIVER_NOPROMPT));
    EXPECT_EQ(std::vector<std::string>{"HY000"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
}

// Both ways of connecting must answer 08002 on a handle that is already connected.
TEST(DriverConnectTest, SecondConnectIsRefused)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    EXPECT_EQ(SQL_ERROR, DriverConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret").rc);
    EXPECT_EQ(std::vector<std::string>{"08002"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // The string lacks user and password, yet the answer is the refusal and not SQL_NEED_DATA: the
    // open connection is noticed before a dialogue starts.
    EXPECT_EQ(SQL_ERROR, BrowseConnect(handles.dbc, "DSN=VaravTest").rc);
    EXPECT_EQ(std::vector<std::string>{"08002"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
}

// Browse-connect: each round says what is still wanted until the connection is made.
TEST(BrowseConnectTest, RoundsUntilConnected)
{
    // One handle serves all the rounds, because the driver keeps the dialogue on it.
    Handles handles;
    struct Round
    {
        const char* input;
        SQLRETURN rc;
        std::vector<std::string> states;
        const char* out;
    };
    // A "?" asks for a value and braces list the choices; the asterisk marks MODE as optional, so
    // it alone does not hold up the connection.
    const char* const kWanted = "PWD:Password=?;SERVER:Server=?;UID:User=?;*MODE={fast,safe};";
    // A refused round is not kept: after the bad password SERVER and UID are still asked for, so
    // the last round sends them again. The DRIVER of the first round is kept and appears in the
    // completed string. The unknown FOO brings 01S00 when the wanted values are all there, and the
    // round does not connect even so.
    const Round kRounds[] = {
        {"DRIVER={VaravTestDriver}", SQL_NEED_DATA, {}, kWanted},
        {"FOO=1", SQL_NEED_DATA, {}, kWanted},
        {"SERVER=s;UID=tester;PWD=secret;FOO=1", SQL_NEED_DATA, {"01S00"}, kWanted},
        {"SERVER=s;UID=tester;PWD=bad", SQL_NEED_DATA, {"28000"}, kWanted},
        {"SERVER=s;UID=tester;PWD=secret;MODE=safe",
         SQL_SUCCESS,
         {},
         "DRIVER={VaravTestDriver};MODE=safe;SERVER=s;UID=tester;"},
    };
    for (const Round& r : kRounds)
    {
        SCOPED_TRACE(r.input);
        const ConnectResult result = BrowseConnect(handles.dbc, r.input);
        EXPECT_EQ(r.rc, result.rc);
        EXPECT_EQ(r.states, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_EQ(r.out, result.out);
        EXPECT_EQ(std::string::npos, result.out.find("secret"));
    }
    // True only now: the rounds before the last ended in SQL_NEED_DATA without a connection.
    handles.connected = true;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
}

TEST(BrowseConnectTest, CompleteFirstRoundConnectsAndDisconnectEndsADialogue)
{
    Handles handles;
    ConnectResult result = BrowseConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret");
    EXPECT_EQ(SQL_SUCCESS, result.rc);
    EXPECT_EQ("DSN=VaravTest;UID=tester;", result.out);
    // Frees the handle for the dialogue below, which would otherwise be refused with 08002.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));

    result = BrowseConnect(handles.dbc, "DSN=VaravTest");
    EXPECT_EQ(SQL_NEED_DATA, result.rc);
    // SERVER is not asked for here, unlike in the dialogue that starts with DRIVER, because the
    // data source's entries supply it.
    EXPECT_EQ("PWD:Password=?;UID:User=?;*MODE={fast,safe};", result.out);
    SQLUINTEGER value = 0;
    // In the middle of a dialogue the handle is not yet connected, and reading this attribute is a
    // call out of sequence.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    // The first disconnect ended the dialogue, so the second finds nothing to end and reports
    // 08003.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLDisconnect(handles.dbc));
    EXPECT_EQ(std::vector<std::string>{"08003"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
}

// Unlike SQLDriverConnect, which connects and returns the cut text, a browse round whose completed
// string does not fit ends in SQL_NEED_DATA with 01004. The connection is made in the next round.
TEST(BrowseConnectTest, ShortBufferCompleteRoundWaitsForTheNext)
{
    Handles handles;
    ConnectResult result = BrowseConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret", 4);
    EXPECT_EQ(SQL_NEED_DATA, result.rc);
    EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // Sends MODE alone and still connects: the DSN, user and password of the truncated round were
    // kept.
    result = BrowseConnect(handles.dbc, "MODE=fast");
    EXPECT_EQ(SQL_SUCCESS, result.rc);
    EXPECT_EQ("DSN=VaravTest;MODE=fast;UID=tester;", result.out);
    handles.connected = true;
}

// The reported name must come from the current connect, and must not be left over from a failed or
// an earlier one.
TEST(DataSourceNameTest, FollowsEachConnect)
{
    Handles handles;
    char name[64] = {0};
    SQLSMALLINT length = 0;
    // Nothing is answered before a connection exists.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetInfo(handles.dbc, SQL_DATA_SOURCE_NAME, name, sizeof(name), &length));
    EXPECT_EQ(std::vector<std::string>{"08003"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // A failed connect names nothing.
    EXPECT_EQ(SQL_ERROR,
              DriverConnect(handles.dbc, std::string("DSN=") + kOtherDsn + ";UID=tester;PWD=bad").rc);
    // Still an error after the failed connect, although that string named a data source.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetInfo(handles.dbc, SQL_DATA_SOURCE_NAME, name, sizeof(name), &length));

    struct Case
    {
        std::string input;
        const char* name;
    };
    // The last string connects through DRIVER without a data source, so the name must be empty and
    // not kOtherDsn from the case before.
    const Case kCases[] = {
        {std::string("DSN=") + kDsn + ";UID=tester;PWD=secret", kDsn},
        {std::string("DSN=") + kOtherDsn + ";UID=tester;PWD=secret", kOtherDsn},
        {"DRIVER=VaravTestDriver;SERVER=s;UID=tester;PWD=secret", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.input);
        ASSERT_EQ(SQL_SUCCESS, DriverConnect(handles.dbc, c.input).rc);
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetInfo(handles.dbc, SQL_DATA_SOURCE_NAME, name, sizeof(name), &length));
        EXPECT_STREQ(c.name, name);
        // Needed because the next case connects on the same handle.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    }
}

// A connect that waits in the data store ends when another thread cancels it: a wait the cancel
// missed would last a minute and end in a connection.
TEST(CancelTest, CancelHandleEndsASlowConnect)
{
    // A second connection observes the store's waits, since the one under test is busy inside its
    // connect call.
    Handles reader;
    reader.ConnectAndAllocate();
    // Taken before the thread starts; a count read later might already include the wait this test
    // looks for.
    const SQLLEN waitsBefore = WaitsBegun(reader.stmt);
    Handles handles;
    // Written by the other thread and read after join, so it needs no lock.
    SQLRETURN connectResult = SQL_SUCCESS;
    std::thread connector(
        [&]
        {
            connectResult =
                DriverConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret;WAIT.CONNECT=60000").rc;
        });
    // Holds the cancel back until the connect is really waiting. Sent earlier, it could arrive
    // before there was anything to cancel.
    AwaitWaitBeyond(reader.stmt, waitsBefore);
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancelHandle(SQL_HANDLE_DBC, handles.dbc));
    // The result and the diagnostics of the handle may be read only once the connecting thread has
    // ended.
    connector.join();
    EXPECT_EQ(SQL_ERROR, connectResult);
    EXPECT_EQ(std::vector<std::string>{"HY008"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // A cancel meant for that connect does not reach the next one.
    EXPECT_EQ(SQL_SUCCESS,
              DriverConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret;WAIT.CONNECT=50").rc);
    handles.connected = true;
}

// The application's own random sequence is its own: the driver neither seeds nor draws from it.
TEST(DriverConnectTest, LeavesTheApplicationsRandomSequenceAlone)
{
    std::srand(4242);
    // The first number after this seed. If the driver drew a number, the last check would get a
    // later one; if it seeded, the sequence would be another.
    const int expected = std::rand();
    std::srand(4242);
    {
        // The inner block ends the life of the handles before the check, so their clean-up is
        // covered along with the connect.
        Handles handles;
        EXPECT_EQ(SQL_SUCCESS, DriverConnect(handles.dbc, "DSN=VaravTest;UID=tester;PWD=secret").rc);
        handles.connected = true;
    }
    EXPECT_EQ(expected, std::rand());
}

// A locale that could name a folder outside the message files is not taken: messages still
// come in the driver's own locale.
TEST(DriverConnectTest, UnsafeLocaleKeepsTheDefaultMessages)
{
    // A path that climbs at its start, one that climbs in the middle, and a name with a blank in
    // it.
    const char* const kLocales[] = {"../../etc", "en-US/../x", "de DE"};
    for (const char* locale : kLocales)
    {
        SCOPED_TRACE(locale);
        Handles handles;
        // The connect itself must succeed: an unusable locale is passed over and not reported as
        // an error.
        ASSERT_EQ(SQL_SUCCESS,
                  DriverConnect(handles.dbc,
                                std::string("DSN=VaravTest;UID=tester;PWD=secret;LOCALE={") + locale + "}")
                      .rc);
        handles.connected = true;
        char text[8];
        SQLSMALLINT length = 0;
        // Asks for an information type the driver does not have, simply to get a message whose
        // wording can be checked.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetInfo(handles.dbc, 174, text, sizeof(text), &length));
        EXPECT_NE(std::string::npos,
                  ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("is not known to the driver"));
    }
}

// The driver returns the statement as it is, with the {fn ...} escape left in place, and follows
// the usual rules for short buffers and null input.
TEST(NativeSqlPassthroughTest, TextComesBackUnchanged)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    const std::string sql = "SELECT {fn UCASE(name)} FROM t";
    SQLCHAR out[64];
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLNativeSql(handles.dbc, Text(sql), SQL_NTS, out, sizeof(out), &length));
    EXPECT_EQ(sql, reinterpret_cast<char*>(out));
    EXPECT_EQ(static_cast<SQLINTEGER>(sql.size()), length);
    // Seven bytes hold "SELECT" and the terminator. The length still reports all 30 characters, so
    // an application can size a second buffer from it.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLNativeSql(handles.dbc, Text(sql), SQL_NTS, out, 7, &length));
    EXPECT_STREQ("SELECT", reinterpret_cast<char*>(out));
    EXPECT_EQ(static_cast<SQLINTEGER>(sql.size()), length);
    EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // A null statement text is refused with HY009, even though SQL_NTS and the output buffer are
    // valid.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLNativeSql(handles.dbc, nullptr, SQL_NTS, out, sizeof(out), &length));
    EXPECT_EQ(std::vector<std::string>{"HY009"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
}

} // namespace
} // namespace VaravDirectLoad
