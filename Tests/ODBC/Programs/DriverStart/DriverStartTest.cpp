// The exported functions called in-process over the test data-store driver: the start that
// fails and recovers, and the connection answers whose text crosses the boundary.
#include "DSI/DSIDriverPropertyKey.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/Environment.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "DSI/IEnvironment.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DMInfo.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Security/ICredentialFactory.h"
#include "DSI/DSIDriverSingleton.h"

#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "TestDSIObjects.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::StartupRecord;
using Varav::Tests::TestDSIDriver;

namespace
{

// "ab", e with acute (2 bytes), the euro sign (3 bytes), a grinning face (4 bytes, a surrogate
// pair in UTF-16).
const char DRIVER_NAME_UTF8[] = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

// The directory is a function-local static, so it is made on first use and shared by the tests of
// this process. It outlives each single test, which keeps the settings path handed to the
// environment variable valid for later tests.
VaravTest::TempDirectory& Directory()
{
    static VaravTest::TempDirectory directory;
    return directory;
}

// Puts the section header in front of the given lines and writes them to the one settings file the
// environment variable names. A start reads whatever was written last, so call this before the
// SQLAllocHandle that should see the settings.
void WriteSettings(const std::string& in_lines)
{
    Directory().WriteFile("varav.ini", "[Driver]\n" + in_lines);
}

// The two encodings fix the numbers the truncation tests expect: narrow lengths count UTF-8 bytes
// and wide text is laid out in UTF-16 units. Changing either one invalidates the tables in those
// tests.
const std::string GOOD_SETTINGS = "TRACETOSTDERR=1\nANSIENCODING=UTF-8\nDRIVERMANAGERENCODING=UTF-16\n";

// Turns one diagnostic record into a string the tests can compare: the five-character state,
// "none" when there is no such record, or "rc" and the code when the read itself fails, such as
// "rc-2" for an invalid handle. Reading posts no record of its own, so a test can ask for record 1
// and then record 2 of the same call.
std::string StateOf(SQLSMALLINT in_type, SQLHANDLE in_handle, SQLSMALLINT in_record = 1)
{
    // Five characters of state and the terminator.
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[512];
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        SQLGetDiagRec(in_type, in_handle, in_record, state, &native, message, sizeof(message), &length);
    if (SQL_NO_DATA == rc)
    {
        return "none";
    }
    // SQL_SUCCESS_WITH_INFO here only means that the message was longer than its 512 bytes. The
    // state is complete either way, so both codes count as a record found.
    return (SQL_SUCCESS == rc || SQL_SUCCESS_WITH_INFO == rc) ? std::string(reinterpret_cast<char*>(state))
                                                              : "rc" + std::to_string(rc);
}

// Runs first: the driver starts once per process.
TEST(DriverStartTest, FailedStartsReportOnStandardErrorAndTheNextStartRecovers)
{
    // Being static, the variable stays set until the process ends and not just until this test
    // returns. The directory is completed first, while the argument is evaluated, so at exit the
    // variable is destroyed before the directory it points into.
    static VaravTest::ScopedEnvironmentVariable ini("KOLVOINI", Directory().File("varav.ini").c_str());
    WriteSettings(GOOD_SETTINGS);
    int attempts = 0;
    // Plays the data store's entry point: the first call throws, later calls build a driver with
    // an oversized version and a name of mixed character widths. The counter makes the throw
    // happen once, so it does not matter whether the start with the malformed settings gets as far
    // as calling the factory.
    StartupRecord::s_makeDriver = [&attempts](uint32_t& out_id) -> IDriver*
    {
        if (1 == ++attempts)
        {
            throw std::runtime_error("the data store is not there");
        }
        out_id = 1;
        TestDSIDriver* driver = new TestDSIDriver();
        // 40000 characters exceed 32767, the largest value an SQLSMALLINT length can hold. The
        // test on lengths above 32767 depends on this value.
        driver->SetProperty(DSI_DRIVER_VER, AttributeData::MakeNewWStringAttributeData(
                                                varav_wstring(std::string(40000, 'v'))));
        // The name is converted from UTF-8 explicitly, with its length in bytes: 2 + 2 + 3 + 4 =
        // 11. The truncation tests below work out their cuts from these widths.
        driver->SetProperty(DSI_DRIVER_NAME, AttributeData::MakeNewWStringAttributeData(varav_wstring(
                                                 reinterpret_cast<const unsigned char*>(DRIVER_NAME_UTF8),
                                                 static_cast<int>(std::strlen(DRIVER_NAME_UTF8)), ENC_UTF8)));
        return driver;
    };

    struct Case
    {
        const char* cause;
        std::string settings;
    };
    // The throwing factory has to come first, because only the first call to the factory throws.
    // In the second case WriteSettings still puts a well-formed header on top, so it is the
    // following "[Driver" without its bracket, and the line after it, that cannot be parsed.
    const Case kFailures[] = {
        {"the factory throws", GOOD_SETTINGS},
        {"a settings file that does not parse", "[Driver\nthis is no setting\n"},
    };
    // A non-null marker that no allocation produced. If a failed start wrote anything to the
    // output handle, even null, the comparison after the call would notice.
    SQLHANDLE sentinel = reinterpret_cast<SQLHANDLE>(0x5a5a);
    for (const Case& c : kFailures)
    {
        SCOPED_TRACE(c.cause);
        WriteSettings(c.settings);
        SQLHANDLE environment = sentinel;
        // The capture encloses just the one call. It must be ended by GetCapturedStderr before the
        // next round begins, since googletest allows one standard error capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(SQL_ERROR, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, errors.find("[ODBC] Failed to initialize Driver.")) << errors;
        EXPECT_EQ(sentinel, environment);
    }

    // The same process now starts with good settings and a factory that no longer throws. Success
    // here shows that neither failure left a half-started driver behind that blocks a new attempt.
    WriteSettings(GOOD_SETTINGS);
    SQLHANDLE environment = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment));
    EXPECT_NE(nullptr, environment);
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, environment));
}

// Gives each test a fresh environment and a connection that is allocated but not yet connected.
// Tests that need a data source call ConnectToStore themselves, while the ones about calls made
// too early leave it out. The fixture relies on a driver start that succeeds, hence on the test
// above having run first.
class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment));
        // The version has to be declared before a connection is allocated; ODBC treats the reverse
        // order as a sequence error. The number travels in the pointer argument itself, not behind
        // it.
        ASSERT_EQ(SQL_SUCCESS, SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION,
                                             reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection));
    }

    // Releases in the reverse order of SetUp: the data source, the connection, then the
    // environment. ODBC does not free a connection that is still connected, nor an environment
    // that still has connections.
    void TearDown() override
    {
        if (m_isConnected)
        {
            EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_connection));
        }
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, m_connection));
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, m_environment));
    }

    // Information is answered once a data source is connected.
    void ConnectToStore()
    {
        SQLCHAR text[] = "DRIVER={Test};Host=db;UID=user";
        ASSERT_EQ(SQL_SUCCESS, SQLDriverConnect(m_connection, nullptr, text, SQL_NTS, nullptr, 0, nullptr,
                                                SQL_DRIVER_NOPROMPT));
        // Reached only when the connect succeeded, because a failed ASSERT returns from this
        // function. TearDown therefore does not try to disconnect a connection that was never
        // opened.
        m_isConnected = true;
    }

    // Leaves an error from an earlier call on the connection.
    void LeaveEarlierError()
    {
        SQLUINTEGER value = 0;
        // 99999 is an attribute the connection does not know, so the call fails and leaves its
        // record. The test that follows can then tell whether the next call clears old records or
        // adds to them.
        ASSERT_EQ(SQL_ERROR, SQLGetConnectAttr(m_connection, 99999, &value, 0, nullptr));
    }

    SQLHANDLE m_environment = SQL_NULL_HANDLE;
    SQLHANDLE m_connection = SQL_NULL_HANDLE;
    // Set by ConnectToStore alone. OpenConnectionTest connects in its own way, leaves this false
    // and disconnects by itself, so the base TearDown does not disconnect a second time.
    bool m_isConnected = false;
};

// Looks behind the exported functions: the driver object turns the handle back into its
// Environment, and that gives access to the data store's environment, where the property was set.
// No connection to a data source is needed.
TEST_F(ConnectionTest, TheDataStoreEnvironmentIsToldItsClientIsOdbc)
{
    Varav::ODBC::Environment* environment = Varav::ODBC::Driver::GetDriver()->GetEnvironment(m_environment);
    ASSERT_NE(nullptr, environment);
    Varav::Support::AttributeData* client =
        environment->GetDSIEnvironment()->GetProperty(Varav::DSI::DSI_ENV_CLIENT_API);
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(0, client->GetInt32Value());
}

// Asks for record 2 after each call as well. The narrow call leaves one record, and the wide call
// must replace it, not stack a second one on top.
TEST_F(ConnectionTest, UnknownInfoTypeIsHY096InBothForms)
{
    ConnectToStore();
    char buffer[64];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_ERROR, SQLGetInfo(m_connection, 174, buffer, sizeof(buffer), &length));
    EXPECT_EQ("HY096", StateOf(SQL_HANDLE_DBC, m_connection));
    EXPECT_EQ("none", StateOf(SQL_HANDLE_DBC, m_connection, 2));
    EXPECT_EQ(SQL_ERROR, SQLGetInfoW(m_connection, 174, buffer, sizeof(buffer), &length));
    EXPECT_EQ("HY096", StateOf(SQL_HANDLE_DBC, m_connection));
    EXPECT_EQ("none", StateOf(SQL_HANDLE_DBC, m_connection, 2));
}

TEST_F(ConnectionTest, NegativeLengthForTextIsTheOnlyRecordAndTouchesNoBuffer)
{
    ConnectToStore();
    struct Case
    {
        const char* form;
        bool isWide;
    };
    const Case kCases[] = {{"ANSI", false}, {"wide", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.form);
        // With an old record already on the connection, finding nothing at record 2 below proves
        // that the refused call cleared it before posting its own.
        LeaveEarlierError();
        char buffer[8] = "keepme";
        // 77 and "keepme" are markers: both must survive, since a refused length means that
        // neither the buffer nor the length output is written.
        SQLSMALLINT length = 77;
        const SQLRETURN rc = c.isWide ? SQLGetInfoW(m_connection, SQL_DRIVER_NAME, buffer, -1, &length)
                                      : SQLGetInfo(m_connection, SQL_DRIVER_NAME, buffer, -1, &length);
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ("HY090", StateOf(SQL_HANDLE_DBC, m_connection));
        EXPECT_EQ("none", StateOf(SQL_HANDLE_DBC, m_connection, 2));
        EXPECT_STREQ("keepme", buffer);
        EXPECT_EQ(77, length);
    }
}

TEST_F(ConnectionTest, AnsiTextIsCutOnACharacterBoundaryWithTheFullLength)
{
    ConnectToStore();
    const SQLSMALLINT FULL = static_cast<SQLSMALLINT>(std::strlen(DRIVER_NAME_UTF8));
    struct Case
    {
        SQLSMALLINT bufferLength;
        SQLRETURN rc;
        const char* text;
    };
    // A buffer of n bytes has room for n - 1 bytes of text and the terminator. With 4, three bytes
    // would take half of the 2-byte character, so the cut falls back to 2. With 7, six bytes end
    // inside the euro sign and 4 are kept. With 11, ten bytes end inside the last character and 7
    // are kept. At 12 all 11 bytes fit.
    const Case kCases[] = {
        {1, SQL_SUCCESS_WITH_INFO, ""},
        {3, SQL_SUCCESS_WITH_INFO, "ab"},
        {4, SQL_SUCCESS_WITH_INFO, "ab"}, // inside the 2-byte character
        {5, SQL_SUCCESS_WITH_INFO, "ab\xC3\xA9"},
        {7, SQL_SUCCESS_WITH_INFO, "ab\xC3\xA9"},              // inside the 3-byte character
        {11, SQL_SUCCESS_WITH_INFO, "ab\xC3\xA9\xE2\x82\xAC"}, // inside the 4-byte character
        {12, SQL_SUCCESS, DRIVER_NAME_UTF8},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.bufferLength);
        char buffer[32];
        // Filled with a known byte so that a write past the stated length shows up, although the
        // real array is larger.
        std::memset(buffer, 'x', sizeof(buffer));
        SQLSMALLINT length = 0;
        EXPECT_EQ(c.rc, SQLGetInfo(m_connection, SQL_DRIVER_NAME, buffer, c.bufferLength, &length));
        EXPECT_STREQ(c.text, buffer);
        // The first byte beyond the length the caller stated must still hold the fill value.
        EXPECT_EQ('x', buffer[c.bufferLength]);
        // The reported length is that of the whole text, 11 bytes, however little was copied, so a
        // caller can size a second attempt from it.
        EXPECT_EQ(FULL, length);
        // Successful calls must show no record at all, which also checks that the truncation
        // warning of the round before is gone.
        EXPECT_EQ(std::string((SQL_SUCCESS == c.rc) ? "none" : "01004"),
                  StateOf(SQL_HANDLE_DBC, m_connection));
    }
}

TEST_F(ConnectionTest, WideTextIsCutBeforeASurrogatePair)
{
    ConnectToStore();
    // In UTF-16: a, b, e acute, euro, then the pair: 6 code units, 12 bytes.
    struct Case
    {
        SQLSMALLINT bufferLength;
        SQLRETURN rc;
        size_t units;
    };
    // SQLGetInfoW takes its length in bytes. 10 bytes are 5 units: 4 of text and the terminator.
    // 12 bytes are 6 units, where a fifth unit of text would be the first half of the pair, so 4
    // are kept. 13 is odd and still holds 6 whole units. 14 bytes hold all 6 units and the
    // terminator.
    const Case kCases[] = {
        {10, SQL_SUCCESS_WITH_INFO, 4},
        {12, SQL_SUCCESS_WITH_INFO, 4}, // the pair and the terminator do not fit
        {13, SQL_SUCCESS_WITH_INFO, 4},
        {14, SQL_SUCCESS, 6},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.bufferLength);
        unsigned char buffer[32];
        std::memset(buffer, 0x77, sizeof(buffer));
        SQLSMALLINT length = 0;
        EXPECT_EQ(c.rc, SQLGetInfoW(m_connection, SQL_DRIVER_NAME, buffer, c.bufferLength, &length));
        EXPECT_EQ(12, length);
        // The terminator is one UTF-16 unit, so two zero bytes are checked. After 4 units of text
        // they are bytes 8 and 9.
        EXPECT_EQ(0, buffer[2 * c.units]);
        EXPECT_EQ(0, buffer[2 * c.units + 1]);
        // For the odd length 13 this is byte 13, which a write rounded up to a whole unit would
        // have overwritten.
        EXPECT_EQ(0x77, buffer[c.bufferLength]);
    }
}

TEST_F(ConnectionTest, DriverLevelValuesComeFromTheDataStoreDriver)
{
    ConnectToStore();
    char version[16] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetInfo(m_connection, SQL_DRIVER_ODBC_VER, version, sizeof(version), &length));
    EXPECT_STREQ("03.80", version);
    // The length leaves out the terminator: "03.80" is 5 characters in a buffer of 16.
    EXPECT_EQ(5, length);
}

// Leaves out ConnectToStore on purpose. The markers "keep" and 77 show that the refusal comes
// before any output is written.
TEST_F(ConnectionTest, GetInfoBeforeConnectingIs08003)
{
    char version[16] = "keep";
    SQLSMALLINT length = 77;
    EXPECT_EQ(SQL_ERROR, SQLGetInfo(m_connection, SQL_DRIVER_ODBC_VER, version, sizeof(version), &length));
    EXPECT_EQ("08003", StateOf(SQL_HANDLE_DBC, m_connection));
    EXPECT_STREQ("keep", version);
    EXPECT_EQ(77, length);
}

// The same unconnected state as in the test before, but this function answers it with HY010 where
// SQLGetInfo answers 08003. The two codes are not interchangeable.
TEST_F(ConnectionTest, GetFunctionsBeforeConnectingIsASequenceError)
{
    SQLUSMALLINT supported = 77;
    EXPECT_EQ(SQL_ERROR, SQLGetFunctions(m_connection, SQL_API_SQLFETCH, &supported));
    EXPECT_EQ(77, supported);
    EXPECT_EQ("HY010", StateOf(SQL_HANDLE_DBC, m_connection));
}

TEST_F(ConnectionTest, StatementOperationsNotBuiltAnswerHYC00AndHandlesStayUsable)
{
    SQLHANDLE statement = SQL_NULL_HANDLE;
    // A statement needs an open connection.
    EXPECT_EQ(SQL_ERROR, SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement));
    EXPECT_EQ(nullptr, statement);
    EXPECT_EQ("08003", StateOf(SQL_HANDLE_DBC, m_connection));
    // An environment is a live handle but the wrong kind of parent for a statement, so the answer
    // is an invalid handle and not an error with a record. In the next call the parent is valid
    // and the type is wrong: 5 is none of the environment, connection, statement and descriptor
    // types, which are 1 to 4.
    EXPECT_EQ(SQL_INVALID_HANDLE, SQLAllocHandle(SQL_HANDLE_STMT, m_environment, &statement));
    EXPECT_EQ(SQL_ERROR, SQLAllocHandle(5, m_connection, &statement));
}

// Uses the 40000-character version set at the first start. Its length is 40000 bytes in the narrow
// form and 80000 in the wide one. Merely cut to 16 bits these would become -25536 and 14464, the
// second of which looks like a real length; the expected 32767 shows that the value is clamped
// instead.
TEST_F(ConnectionTest, LengthsAbove32767InSixteenBitOutputsAreReportedAs32767WithATruncation)
{
    ConnectToStore();
    struct Case
    {
        const char* form;
        bool isWide;
    };
    const Case kCases[] = {{"ANSI", false}, {"wide", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.form);
        char buffer[16];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = c.isWide
                                 ? SQLGetInfoW(m_connection, SQL_DRIVER_VER, buffer, sizeof(buffer), &length)
                                 : SQLGetInfo(m_connection, SQL_DRIVER_VER, buffer, sizeof(buffer), &length);
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO, rc);
        EXPECT_EQ(32767, length);
        EXPECT_EQ("01004", StateOf(SQL_HANDLE_DBC, m_connection));
    }
}

// Over an open connection to the test data store.
class OpenConnectionTest : public ConnectionTest
{
protected:
    // Connects on its own instead of through ConnectToStore, so that the completed connection
    // string can be checked too. The braces around the host must survive the round trip, because
    // without them the semicolon would end the value after "db".
    void SetUp() override
    {
        ConnectionTest::SetUp();
        SQLCHAR text[] = "DRIVER={Test};Host={db;1};UID=user";
        SQLCHAR out[64];
        SQLSMALLINT length = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLDriverConnect(m_connection, nullptr, text, SQL_NTS, out, sizeof(out), &length,
                                                SQL_DRIVER_NOPROMPT));
        EXPECT_STREQ("DRIVER={Test};HOST={db;1};UID=user;", reinterpret_cast<char*>(out));
        // 14 for "DRIVER={Test};", 12 for "HOST={db;1};" and 9 for "UID=user;".
        EXPECT_EQ(35, length);
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement));
    }

    void TearDown() override
    {
        // The result is not checked because a test may already have lost the statement through a
        // disconnect and set the member to null. The disconnect has to come before the base
        // TearDown, which frees the connection.
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_connection));
        ConnectionTest::TearDown();
    }

    SQLHANDLE m_statement = SQL_NULL_HANDLE;
};

TEST_F(OpenConnectionTest, GetFunctionsReportsSetPosAndNotDataSources)
{
    struct Case
    {
        SQLUSMALLINT id;
        SQLUSMALLINT supported;
    };
    // SQLDataSources and SQLDrivers are functions the ODBC driver manager answers itself, so a
    // driver does not claim them.
    const Case kCases[] = {
        {SQL_API_SQLSETPOS, SQL_TRUE},      {SQL_API_SQLDATASOURCES, SQL_FALSE}, {SQL_API_SQLDRIVERS, SQL_FALSE},
        {SQL_API_SQLCANCELHANDLE, SQL_TRUE}, {SQL_API_SQLALLOCENV, SQL_FALSE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.id);
        // 99 is neither SQL_TRUE nor SQL_FALSE, so an output that was never written cannot pass
        // for an answer.
        SQLUSMALLINT supported = 99;
        EXPECT_EQ(SQL_SUCCESS, SQLGetFunctions(m_connection, c.id, &supported));
        EXPECT_EQ(c.supported, supported);
    }
}

// In auto-commit mode no transaction is open, so ending one asks nothing of the data store
// (whose commit would fail) and succeeds.
TEST_F(OpenConnectionTest, EndingNoTransactionSucceedsWithoutTheDataStore)
{
    EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_ENV, m_environment, SQL_COMMIT));
    EXPECT_EQ("none", StateOf(SQL_HANDLE_ENV, m_environment));
    EXPECT_EQ(SQL_SUCCESS, SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK));
    EXPECT_EQ("none", StateOf(SQL_HANDLE_DBC, m_connection));
    // A statement is a live handle, but transactions end on an environment or a connection. The
    // kind is refused as an invalid handle.
    EXPECT_EQ(SQL_INVALID_HANDLE, SQLEndTran(SQL_HANDLE_STMT, m_statement, SQL_COMMIT));
}

// The states of the handle's records, in the order they are read.
std::vector<std::string> StatesOf(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::vector<std::string> states;
    // Stops at the first missing record and reads nine at most. For an invalid handle StateOf
    // never answers "none", so the bound is what ends the loop.
    for (SQLSMALLINT record = 1; record < 10; ++record)
    {
        const std::string state = StateOf(in_type, in_handle, record);
        if ("none" == state)
        {
            break;
        }
        states.push_back(state);
    }
    // Sorted, so that a comparison does not depend on the order in which the driver ranks its
    // records. Expected lists have to be written in sorted order too: "HY010" comes before
    // "HYC00".
    std::sort(states.begin(), states.end());
    return states;
}

// Polls until the call stops answering SQL_STILL_EXECUTING.
template <class F> SQLRETURN PollUntilDone(F in_call)
{
    // Starts as still executing so that the loop makes at least one call.
    SQLRETURN rc = SQL_STILL_EXECUTING;
    // Bounded to 5000 polls with a pause of at least 1 ms after each unfinished one, roughly five
    // seconds or more. If the call never finishes, SQL_STILL_EXECUTING is returned and the
    // caller's expectation fails, so the test run does not hang.
    for (int i = 0; (i < 5000) && (SQL_STILL_EXECUTING == rc); ++i)
    {
        rc = in_call();
        if (SQL_STILL_EXECUTING == rc)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return rc;
}

// Two functions that run asynchronously and that a new statement accepts but whose work is
// not built: each answers HYC00 when it is collected.
SQLRETURN ListTables(SQLHSTMT in_statement)
{
    // Null names restrict nothing. The arguments are the same each time, as a poll has to repeat
    // the call that it is polling.
    return SQLTables(in_statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

TEST_F(OpenConnectionTest, PendingAsynchronousCallIsPolledOnlyByItsOwnFunction)
{
    ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(m_statement, SQL_ATTR_ASYNC_ENABLE,
                                          reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    // Declared outside the polling lambdas because ODBC requires the arguments of an asynchronous
    // call to stay valid until the call has been collected.
    SQLCHAR text[] = "SELECT 1";
    EXPECT_EQ(SQL_STILL_EXECUTING, SQLExecDirect(m_statement, text, SQL_NTS));
    // Not collected yet: another function is refused, whether the call still runs or not,
    // and its refusal sits beside the pending call's own records.
    EXPECT_EQ(SQL_ERROR, ListTables(m_statement));
    // Polling with the function that started the call collects its result. The refused ListTables
    // call must not have cancelled or replaced it.
    EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return SQLExecDirect(m_statement, text, SQL_NTS); }));
    EXPECT_EQ(std::vector<std::string>({"HY010", "HYC00"}), StatesOf(SQL_HANDLE_STMT, m_statement));

    // Collected: the next call is a call of its own, polled by itself.
    EXPECT_EQ(SQL_STILL_EXECUTING, ListTables(m_statement));
    // The roles are swapped: now SQLTables is pending and SQLExecDirect is the stranger that is
    // refused. The expected records are the same, so the rule does not depend on which function
    // came first.
    EXPECT_EQ(SQL_ERROR, SQLExecDirect(m_statement, text, SQL_NTS));
    EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ListTables(m_statement); }));
    EXPECT_EQ(std::vector<std::string>({"HY010", "HYC00"}), StatesOf(SQL_HANDLE_STMT, m_statement));

    // With nothing pending, a new call clears what the last one left.
    EXPECT_EQ(SQL_STILL_EXECUTING, ListTables(m_statement));
    EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ListTables(m_statement); }));
    EXPECT_EQ(std::vector<std::string>({"HYC00"}), StatesOf(SQL_HANDLE_STMT, m_statement));
}

TEST_F(OpenConnectionTest, FreedOrWrongKindHandlesAreInvalidWithoutARecord)
{
    SQLHANDLE statement = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(statement, SQL_DROP));
    struct Case
    {
        const char* call;
        SQLRETURN rc;
    };
    SQLCHAR text[] = "SELECT 1";
    // The calls run here, in the order written, while the array is being initialised; the loop
    // below only compares the stored results. By then the statement has been dropped, so the first
    // three use a handle whose object is gone.
    const Case kCases[] = {
        {"SQLFreeHandle of the dropped statement", SQLFreeHandle(SQL_HANDLE_STMT, statement)},
        {"SQLExecDirect on the dropped statement", SQLExecDirect(statement, text, SQL_NTS)},
        {"SQLCloseCursor on the dropped statement", SQLCloseCursor(statement)},
        {"a connection given to a statement function", SQLCloseCursor(m_connection)},
        {"a statement given to a connection function", SQLDisconnect(m_statement)},
        {"a null handle", SQLNumResultCols(SQL_NULL_HANDLE, nullptr)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(SQL_INVALID_HANDLE, c.rc);
    }
    // Both handles were passed to functions of the wrong kind above. An invalid handle has no
    // place for a record, and the live objects behind these two must not receive one either.
    EXPECT_EQ("none", StateOf(SQL_HANDLE_DBC, m_connection));
    EXPECT_EQ("none", StateOf(SQL_HANDLE_STMT, m_statement));
}

TEST_F(OpenConnectionTest, DisconnectFreesTheStatementsAndDescriptors)
{
    SQLHANDLE descriptor = SQL_NULL_HANDLE;
    // Allocated explicitly on the connection, so the connection owns it and not a statement. The
    // disconnect must free this kind of descriptor as well.
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DESC, m_connection, &descriptor));
    EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(m_connection));
    EXPECT_EQ(SQL_INVALID_HANDLE, SQLFreeHandle(SQL_HANDLE_STMT, m_statement));
    EXPECT_EQ(SQL_INVALID_HANDLE, SQLFreeHandle(SQL_HANDLE_DESC, descriptor));
    // Connected again for the tear-down.
    SQLCHAR text[] = "DRIVER=Test;Host=db";
    // TearDown expects its SQLDisconnect to succeed, so the connection has to be open again when
    // the test ends.
    ASSERT_EQ(SQL_SUCCESS, SQLDriverConnect(m_connection, nullptr, text, SQL_NTS, nullptr, 0, nullptr,
                                            SQL_DRIVER_NOPROMPT));
    // The old value names a statement that the disconnect freed. With null in its place, TearDown
    // cannot hit some other object that has been given the same handle value since.
    m_statement = SQL_NULL_HANDLE;
}

// Stands in for the security service: hands out the credentials it was given, or none.
class FixedCredentialFactory : public ICredentialFactory
{
public:
    // Keeps the raw pointer without owning it: destroying the factory does not delete the
    // credentials. Null stands for a host that has none.
    explicit FixedCredentialFactory(ICredentials* in_credentials) : m_credentials(in_credentials) {}

    // Passes ownership to the caller through the AutoPtr while the raw pointer stays here. One
    // factory must therefore be asked only once when it holds credentials, or the same object
    // would have two owners.
    AutoPtr<ICredentials> GetLocalCredentials() override { return AutoPtr<ICredentials>(m_credentials); }

    AutoPtr<ICredentials> GetAuthenticatedCredentials(AutoArrayPtr<unsigned char>,
                                                      AutoArrayPtr<unsigned char>&) override
    {
        return AutoPtr<ICredentials>();
    }

    ICredentials* m_credentials;
};

// Counts its own destruction, so the test sees who deletes it.
class CountedCredentials : public ICredentials
{
public:
    // Holds a reference to the counter, so the counter must outlive the object. In the test below
    // both belong to the same round of the loop.
    explicit CountedCredentials(int& io_destroyed) : m_destroyed(io_destroyed) {}
    ~CountedCredentials() override { ++m_destroyed; }
    AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring&) override
    {
        return AutoPtr<ISecurityContext>();
    }
    AutoPtr<ISecurityContext> GetSecurityContext(const varav_wstring&, const varav_wstring&) override
    {
        return AutoPtr<ISecurityContext>();
    }
    varav_wstring GetName() override { return varav_wstring("tester"); }
    void ExecuteAs(PrivilegedAction& in_action) override { in_action.Run(); }

    int& m_destroyed;
};

// A new connection carries the process's credentials only when the data store asks for them
// (bit 0 of its switch) and the credential factory has some; the connection owns them. Without
// a factory, or with a factory that has no credentials (as on a host without integrated
// security), the connection is made without.
TEST_F(ConnectionTest, IntegratedSecurityCredentialsOnlyWhenAskedForAndAvailable)
{
    struct Case
    {
        const char* name;
        // A function and not a finished value, so that each attribute is made only when its own
        // case runs. The lambdas capture nothing and therefore convert to this plain function
        // pointer.
        AttributeData* (*makeSwitch)();
        int factory; // 0 none, 1 a factory without credentials, 2 a factory with credentials
        bool withCredentials;
    };
    // Only bit 0 decides. 6 is binary 110 and asks for nothing, although other bits are set; 3 is
    // binary 011 and does ask. The last case shows that a signed attribute of 1 is read like an
    // unsigned one.
    const Case kCases[] = {
        {"switch off", [] { return AttributeData::MakeNewUInt32AttributeData(0); }, 2, false},
        {"bit 0 clear", [] { return AttributeData::MakeNewUInt32AttributeData(6); }, 2, false},
        {"no factory", [] { return AttributeData::MakeNewUInt32AttributeData(1); }, 0, false},
        {"factory without credentials", [] { return AttributeData::MakeNewUInt32AttributeData(1); }, 1,
         false},
        {"factory with credentials", [] { return AttributeData::MakeNewUInt32AttributeData(3); }, 2, true},
        {"signed switch", [] { return AttributeData::MakeNewInt32AttributeData(1); }, 2, true},
    };
    // The driver exists by now because the fixture's environment has already started it. The cast
    // reaches the test driver's own hooks.
    TestDSIDriver* driver = dynamic_cast<TestDSIDriver*>(DSIDriverSingleton::GetDSIDriver());
    ASSERT_NE(nullptr, driver);
    // This static flag and the driver's properties belong to the process and not to the fixture,
    // so they are put back after the loop for the tests that follow.
    Varav::Tests::TestDSIEnvironment::s_acceptsCredentials = true;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        CountedCredentials* credentials = new CountedCredentials(destroyed);
        driver->SetProperty(DSI_CONNECT_WITH_CREDENTIALS, c.makeSwitch());
        // Captures the case by reference and the credentials by value, both good for this round
        // only. The next round replaces the function, and it is cleared after the loop.
        driver->m_makeCredentialFactory = [&c, credentials]() -> AutoPtr<ICredentialFactory>
        {
            if (0 == c.factory)
            {
                return AutoPtr<ICredentialFactory>();
            }
            return AutoPtr<ICredentialFactory>(
                new FixedCredentialFactory((2 == c.factory) ? credentials : nullptr));
        };
        // The fixture's own connection was allocated in SetUp, before the switch was set.
        // Credentials are attached when a connection is made, so each case needs a new one.
        SQLHANDLE handle = SQL_NULL_HANDLE;
        ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &handle));
        Varav::ODBC::Connection* connection = Varav::ODBC::Driver::GetDriver()->GetConnection(handle);
        ASSERT_NE(nullptr, connection);
        auto* dsiConnection = dynamic_cast<Varav::Tests::TestDSIConnection*>(connection->GetDSIConnection());
        ASSERT_NE(nullptr, dsiConnection);
        // Compares the pointers themselves: the data store's connection must hold this very
        // object. The count of 0 on the next line shows that it is still alive at that point.
        EXPECT_EQ(c.withCredentials ? credentials : nullptr, dsiConnection->m_credentials);
        EXPECT_EQ(0, destroyed);
        EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, handle));
        if (c.withCredentials)
        {
            // Freeing the connection deleted the credentials, exactly once.
            EXPECT_EQ(1, destroyed);
        }
        else
        {
            // Nobody took ownership in these cases. Where the factory had no credentials, the
            // object was not even handed to it, so the test has to delete it.
            delete credentials;
        }
    }
    Varav::Tests::TestDSIEnvironment::s_acceptsCredentials = false;
    driver->m_makeCredentialFactory = nullptr;
    driver->SetProperty(DSI_CONNECT_WITH_CREDENTIALS, AttributeData::MakeNewUInt32AttributeData(0));
}

// The DataDirect manager sets attributes 1041 and 1042 on every driver: under it they are taken
// and ignored; under any other manager they are unknown attributes.
TEST_F(OpenConnectionTest, DataDirectAttributesAreIgnoredOnlyUnderThatManager)
{
    struct Case
    {
        const char* manager; // null: no manager detected
        SQLRETURN rc;
        const char* state;
    };
    const Case kCases[] = {
        {"DataDirect Driver Manager", SQL_SUCCESS, "none"},
        {"unixODBC", SQL_ERROR, "HY092"},
        {nullptr, SQL_ERROR, "HY092"},
    };
    // The singleton is pointed at objects on the stack below, which die with each round. The
    // detected manager is kept here and restored after the loop; the checks inside are EXPECTs,
    // which do not return, so the restore is reached.
    DMCharacteristics* detected = SingletonWrapperT<DMCharacteristics>::s_instance;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE((nullptr == c.manager) ? "none" : c.manager);
        DMInfo info((nullptr == c.manager) ? "" : c.manager, "07.16.0000");
        DMCharacteristics injected((nullptr == c.manager) ? nullptr : &info);
        SingletonWrapperT<DMCharacteristics>::s_instance = (nullptr == c.manager) ? nullptr : &injected;
        for (SQLINTEGER attribute : {1041, 1042})
        {
            EXPECT_EQ(c.rc, SQLSetConnectAttr(m_connection, attribute, reinterpret_cast<SQLPOINTER>(1), 0));
            EXPECT_EQ(c.state, StateOf(SQL_HANDLE_DBC, m_connection));
        }
    }
    SingletonWrapperT<DMCharacteristics>::s_instance = detected;
}

// Every value the connection takes reaches the registered listeners (its statements); a refused
// value reaches nobody.
TEST_F(OpenConnectionTest, StatementDefaultsReachTheListeners)
{
    struct Recorder : Varav::ODBC::IAttributeChangedListener
    {
        void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER) override
        {
            // For these integer attributes the pointer argument carries the number itself, so it
            // is cast and not followed.
            m_seen.push_back(std::make_pair(in_attribute, reinterpret_cast<SQLULEN>(in_value)));
        }
        std::vector<std::pair<SQLINTEGER, SQLULEN>> m_seen;
    } recorder;
    Varav::ODBC::Connection* connection = Varav::ODBC::Driver::GetDriver()->GetConnection(m_connection);
    ASSERT_NE(nullptr, connection);
    // The connection keeps a pointer to an object on this test's stack. It must be unregistered
    // before the test returns, and the call further down does that while also serving as part of
    // the test.
    connection->GetAttributes().RegisterListener(&recorder);
    EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_connection, SQL_ATTR_MAX_LENGTH, reinterpret_cast<SQLPOINTER>(64), 0));
    // 99 is not a concurrency the connection accepts. The value must be missing from the
    // recorder's list, so listeners are told only after a value has been accepted.
    EXPECT_EQ(SQL_ERROR,
              SQLSetConnectAttr(m_connection, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(99), 0));
    EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_connection, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(1), 0));
    connection->GetAttributes().UnregisterListener(&recorder);
    // Accepted by the connection, but the recorder is no longer registered, so it is not in the
    // expected list.
    EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(m_connection, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(5), 0));
    const std::vector<std::pair<SQLINTEGER, SQLULEN>> expected = {{SQL_ATTR_MAX_LENGTH, 64},
                                                                   {SQL_ATTR_METADATA_ID, 1}};
    EXPECT_EQ(expected, recorder.m_seen);
    // Besides being announced, the accepted value is kept as the connection's statement default.
    EXPECT_EQ(64u, connection->GetStatementDefault(SQL_ATTR_MAX_LENGTH)->GetUIntNativeValue());
}

TEST_F(OpenConnectionTest, NativeSqlIsCutOnACharacterBoundaryInBothForms)
{
    // "x", euro (3 bytes in UTF-8), grinning face (a surrogate pair in UTF-16).
    SQLCHAR narrow[] = "x\xE2\x82\xAC\xF0\x9F\x98\x80";
    const SQLWCHAR wide[] = {'x', 0x20AC, 0xD83D, 0xDE00, 0};
    struct Case
    {
        bool isWide;
        SQLINTEGER bufferLength; // in the form's own characters
        SQLRETURN rc;
        SQLINTEGER fullLength;
        size_t kept; // characters of the form kept before the terminator
    };
    // The narrow text has 1 + 3 + 4 = 8 bytes. A buffer of 3 leaves 2 bytes, which end inside the
    // euro sign, so 1 is kept; 5 leaves exactly 4; 8 leaves 7, which end inside the last
    // character, so 4 are kept. The wide text has 4 units: a buffer of 4 leaves 3, which would
    // split the pair, so 2 are kept.
    const Case kCases[] = {
        {false, 3, SQL_SUCCESS_WITH_INFO, 8, 1},
        {false, 5, SQL_SUCCESS_WITH_INFO, 8, 4},
        {false, 8, SQL_SUCCESS_WITH_INFO, 8, 4},
        {false, 9, SQL_SUCCESS, 8, 8},
        {true, 3, SQL_SUCCESS_WITH_INFO, 4, 2},
        {true, 4, SQL_SUCCESS_WITH_INFO, 4, 2},
        {true, 5, SQL_SUCCESS, 4, 4},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.isWide ? "wide " : "ANSI ") + std::to_string(c.bufferLength));
        unsigned char out[32];
        std::memset(out, 0x33, sizeof(out));
        SQLINTEGER length = 0;
        const SQLRETURN rc = c.isWide
                                 ? SQLNativeSqlW(m_connection, const_cast<SQLWCHAR*>(wide), SQL_NTS,
                                                 reinterpret_cast<SQLWCHAR*>(out), c.bufferLength, &length)
                                 : SQLNativeSql(m_connection, narrow, SQL_NTS, out, c.bufferLength, &length);
        EXPECT_EQ(c.rc, rc);
        EXPECT_EQ(c.fullLength, length);
        // SQLNativeSqlW counts in characters, unlike SQLGetInfoW, which counts in bytes. Offsets
        // into the byte buffer are therefore scaled by the size of one character.
        const size_t unit = c.isWide ? 2 : 1;
        const unsigned char* expected = c.isWide ? reinterpret_cast<const unsigned char*>(wide) : narrow;
        // The text comes back untranslated, so the expected result is simply the start of the
        // input.
        EXPECT_EQ(0, std::memcmp(expected, out, c.kept * unit));
        EXPECT_EQ(0, out[c.kept * unit]);
        // The first byte past the stated buffer keeps its fill value. The largest offset is 10,
        // for 5 wide characters, well inside the 32 bytes.
        EXPECT_EQ(0x33, out[c.bufferLength * unit]);
    }
}

TEST_F(OpenConnectionTest, NullTextWithAPositiveLengthIsHY009AndNothingIsRead)
{
    EXPECT_EQ(SQL_ERROR, SQLNativeSql(m_connection, nullptr, 5, nullptr, 0, nullptr));
    EXPECT_EQ("HY009", StateOf(SQL_HANDLE_DBC, m_connection));
    SQLCHAR out[4];
    // -7 is negative and not SQL_NTS, which is -3, so it is no usable length. The new HY090 must
    // take the place of the HY009 left by the first call.
    EXPECT_EQ(SQL_ERROR, SQLNativeSql(m_connection, out, -7, out, sizeof(out), nullptr));
    EXPECT_EQ("HY090", StateOf(SQL_HANDLE_DBC, m_connection));
}

// The handler is installed as a plain function pointer without a context argument, so what it sees
// and whether it throws are kept in globals.
std::vector<std::pair<int32_t, void*>> g_events;
bool g_throwAtEnd = false;

// Records the event before it may throw, so the round with the failing handler still shows both
// events.
void RecordEvent(int32_t in_code, void* in_argument)
{
    g_events.emplace_back(in_code, in_argument);
    if (g_throwAtEnd && (Varav::ODBC::EventHandlerHelper::EVENT_FUNCTION_END == in_code))
    {
        throw std::runtime_error("handler failed");
    }
}

TEST_F(OpenConnectionTest, AnInstalledEventHandlerSeesBeginAndEndAndCannotChangeTheResult)
{
    // The handler pointer is static and applies to calls on all connections. It is taken out again
    // at the end so that later tests do not run through it.
    Varav::ODBC::Driver::s_dsiEventHandler = &RecordEvent;
    g_events.clear();
    for (bool throwAtEnd : {false, true})
    {
        SCOPED_TRACE(throwAtEnd);
        g_throwAtEnd = throwAtEnd;
        g_events.clear();
        char version[16];
        EXPECT_EQ(SQL_SUCCESS,
                  SQLGetInfo(m_connection, SQL_DRIVER_ODBC_VER, version, sizeof(version), nullptr));
        // One call gives exactly two events: the connection with a non-null argument on entry,
        // then the end with the number of the function, carried in the pointer. Both rounds expect
        // SQL_SUCCESS, so an exception thrown at the end must not reach the caller or alter its
        // result.
        ASSERT_EQ(2u, g_events.size());
        EXPECT_EQ(Varav::ODBC::EventHandlerHelper::EVENT_CONNECTION, g_events[0].first);
        EXPECT_NE(nullptr, g_events[0].second);
        EXPECT_EQ(Varav::ODBC::EventHandlerHelper::EVENT_FUNCTION_END, g_events[1].first);
        EXPECT_EQ(reinterpret_cast<void*>(static_cast<uintptr_t>(SQL_API_SQLGETINFO)), g_events[1].second);
    }
    // An unknown handle is entered by nobody.
    g_events.clear();
    EXPECT_EQ(SQL_INVALID_HANDLE, SQLGetInfo(m_environment, SQL_DRIVER_ODBC_VER, nullptr, 0, nullptr));
    EXPECT_TRUE(g_events.empty());
    Varav::ODBC::Driver::s_dsiEventHandler = nullptr;
    g_throwAtEnd = false;
}

// Runs in a process of its own: a start under a driver manager this host does not have, put in
// its place with the detected manager's name, version and encoding. The DataDirect manager gets
// the older ODBC version, UTF-8 wide buffers (attribute 1065 says so), its attributes 1041 and
// 1042 taken and ignored, and the start names it in the log.
TEST(DataDirectStart, StandInManagerShapesTheStart)
{
    static VaravTest::ScopedEnvironmentVariable ini("KOLVOINI", Directory().File("varav.ini").c_str());
    WriteSettings("ANSIENCODING=UTF-8\n"); // no wide encoding set: the manager's is taken
    const char kVersion[] = "07.16.0389 (B0562, U0408)";
    DMInfo info(DDDM_NAME, kVersion);
    DMCharacteristics standIn(&info);
    DMCharacteristics::s_standIn = &standIn;
    SQLHANDLE environment = SQL_NULL_HANDLE;
    const SQLRETURN started = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    DMCharacteristics::s_standIn = nullptr;
    ASSERT_EQ(SQL_SUCCESS, started);

    const DMCharacteristics* detected = SingletonWrapperT<DMCharacteristics>::s_instance;
    ASSERT_NE(nullptr, detected);
    EXPECT_EQ(DDDM_NAME, detected->GetName());
    EXPECT_EQ(kVersion, detected->GetVersion());
    // The settings above name no wide encoding, so this value can only come from the manager that
    // was put in place.
    EXPECT_EQ(ENC_UTF8, varav_wstring::s_driverManagerEncoding);

    ASSERT_EQ(SQL_SUCCESS, SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    SQLUINTEGER unicodeType = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetEnvAttr(environment, 1065, &unicodeType, 0, nullptr));
    EXPECT_EQ(2u, unicodeType);
    SQLHANDLE connection = SQL_NULL_HANDLE;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection));
    SQLCHAR text[] = "DRIVER={Test};Host=db";
    ASSERT_EQ(SQL_SUCCESS,
              SQLDriverConnect(connection, nullptr, text, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    char version[16] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetInfo(connection, SQL_DRIVER_ODBC_VER, version, sizeof(version), &length));
    // The same question is answered with "03.80" in the connection tests; here the manager alone
    // lowers the version.
    EXPECT_STREQ("03.52", version);
    for (SQLINTEGER attribute : {1041, 1042})
    {
        EXPECT_EQ(SQL_SUCCESS, SQLSetConnectAttr(connection, attribute, reinterpret_cast<SQLPOINTER>(1), 0));
        EXPECT_EQ("none", StateOf(SQL_HANDLE_DBC, connection));
    }

    TestDSIDriver* driver = dynamic_cast<TestDSIDriver*>(DSIDriverSingleton::GetDSIDriver());
    ASSERT_NE(nullptr, driver);
    const std::vector<std::string> lines = driver->m_log.Infos();
    const std::string expected =
        "Detected Driver Manager: DataDirect Driver Manager, " + std::string(kVersion);
    // Searches the whole log instead of a fixed position, so other lines logged during the start
    // do not disturb the check.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected));
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "Driver Manager WCHAR Encoding: UTF-8"));

    // There is no fixture here, so the handles are released by hand in the order ODBC demands:
    // disconnect, connection, environment.
    EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(connection));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_DBC, connection));
    EXPECT_EQ(SQL_SUCCESS, SQLFreeHandle(SQL_HANDLE_ENV, environment));
}

} // namespace
