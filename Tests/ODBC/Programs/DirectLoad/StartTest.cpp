// A driver whose start fails answers every environment allocation with SQL_ERROR and, with
// tracing to standard error on, says so there; once the cause is gone the next call starts it.
// Each case needs a process in which the driver has never started: ctest runs them one by one.
#include "DirectLoad.h"

#include <gtest/gtest.h>

namespace VaravDirectLoad
{
namespace
{

const char kFailureLine[] = "[ODBC] Failed to initialize Driver.";

// Allocates an environment and gives its result and what standard error received meanwhile.
SQLRETURN AllocateEnvironment(const OdbcFunctions& in_odbc, SQLHENV& out_env, std::string& out_stderr)
{
    StderrCapture capture;
    out_env = SQL_NULL_HENV;
    const SQLRETURN rc = in_odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &out_env);
    out_stderr = capture.Text();
    return rc;
}

// The driver starts and connects after the cause is removed.
void ExpectCleanStart(const OdbcFunctions& in_odbc)
{
    SQLHENV env = SQL_NULL_HENV;
    std::string errors;
    ASSERT_EQ(SQL_SUCCESS, AllocateEnvironment(in_odbc, env, errors));
    EXPECT_EQ(std::string::npos, errors.find(kFailureLine)) << errors;
    Handles handles;
    EXPECT_EQ(SQL_SUCCESS, handles.Connect());
    EXPECT_EQ(SQL_SUCCESS, in_odbc.SQLFreeHandle(SQL_HANDLE_ENV, env));
}

TEST(Start, FactoryThatThrowsOnce)
{
    WriteDriverSettings("TRACETOSTDERR=1\n");
    ScopedStoreSettings settings("FailStart=1");
    const OdbcFunctions& odbc = Odbc();
    SQLHENV env = SQL_NULL_HENV;
    std::string errors;
    EXPECT_EQ(SQL_ERROR, AllocateEnvironment(odbc, env, errors));
    EXPECT_NE(std::string::npos, errors.find(kFailureLine)) << errors;
    ExpectCleanStart(odbc);
}

TEST(Start, UnusableSettingsFile)
{
    WriteDriverSettings("TRACETOSTDERR=1\nANSIENCODING=NoSuchEncoding\n");
    const OdbcFunctions& odbc = Odbc();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        SQLHENV env = SQL_NULL_HENV;
        std::string errors;
        EXPECT_EQ(SQL_ERROR, AllocateEnvironment(odbc, env, errors));
        EXPECT_NE(std::string::npos, errors.find(kFailureLine)) << errors;
    }
    WriteDriverSettings("TRACETOSTDERR=1\n");
    ExpectCleanStart(odbc);
}

TEST(Start, SettingsFileThatDoesNotParse)
{
    WriteDriverSettings("TRACETOSTDERR=1\n[Driver\nthis is no setting\n");
    const OdbcFunctions& odbc = Odbc();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        SQLHENV env = SQL_NULL_HENV;
        std::string errors;
        EXPECT_EQ(SQL_ERROR, AllocateEnvironment(odbc, env, errors));
    }
    WriteDriverSettings();
    ExpectCleanStart(odbc);
}

TEST(Start, ProductionLibraryRefusesCleanly)
{
    WriteDriverSettings("TRACETOSTDERR=1\n");
    const OdbcFunctions& odbc = Load(ProductionLibraryPath());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        SQLHENV env = SQL_NULL_HENV;
        std::string errors;
        EXPECT_EQ(SQL_ERROR, AllocateEnvironment(odbc, env, errors));
        EXPECT_NE(std::string::npos, errors.find(kFailureLine)) << errors;
    }
    // Nothing else crashes either: every allocation fails the same way, every handle is unknown.
    const SQLHANDLE unknown = reinterpret_cast<SQLHANDLE>(static_cast<intptr_t>(1));
    SQLHDBC dbc = SQL_NULL_HDBC;
    EXPECT_EQ(SQL_ERROR, odbc.SQLAllocHandle(SQL_HANDLE_DBC, unknown, &dbc));
    EXPECT_EQ(SQL_INVALID_HANDLE, odbc.SQLFreeHandle(SQL_HANDLE_ENV, unknown));
    SQLCHAR state[6] = {0};
    EXPECT_EQ(SQL_INVALID_HANDLE, odbc.SQLGetDiagRec(SQL_HANDLE_ENV, unknown, 1, state, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(SQL_INVALID_HANDLE, odbc.SQLExecDirect(unknown, nullptr, 0));
}

} // namespace
} // namespace VaravDirectLoad
