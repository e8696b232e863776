// A driver whose start fails answers every environment allocation with SQL_ERROR and, with
// tracing to standard error on, says so there; once the cause is gone the next call starts it.
// A setting the start can work around only warns.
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

// An encoding setting the driver cannot use does not stop it: it runs on the default and each
// environment allocation warns with one record; the handle works and frees cleanly.
TEST(Start, UnusableEncodingSettingWarnsOnEveryEnvironment)
{
    WriteDriverSettings("TRACETOSTDERR=1\nANSIENCODING=NoSuchEncoding\n");
    const OdbcFunctions& odbc = Odbc();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        SQLHENV env = SQL_NULL_HENV;
        std::string errors;
        ASSERT_EQ(SQL_SUCCESS_WITH_INFO, AllocateEnvironment(odbc, env, errors));
        ASSERT_NE(nullptr, env);
        EXPECT_EQ(std::string::npos, errors.find(kFailureLine)) << errors;
        EXPECT_EQ(0 == attempt,
                  std::string::npos != errors.find("ANSIEncoding setting is not a legal encoding."))
            << errors;

        SQLINTEGER records = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  odbc.SQLGetDiagField(SQL_HANDLE_ENV, env, 0, SQL_DIAG_NUMBER, &records, 0, nullptr));
        EXPECT_EQ(1, records);
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR text[256] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS, odbc.SQLGetDiagRec(SQL_HANDLE_ENV, env, 1, state, &native, text,
                                                  static_cast<SQLSMALLINT>(sizeof(text)), &length));
        EXPECT_STREQ("HY000", reinterpret_cast<const char*>(state));
        EXPECT_NE(std::string::npos, std::string(reinterpret_cast<const char*>(text)).find("encoding"))
            << text;

        ASSERT_EQ(SQL_SUCCESS, odbc.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        SQLHDBC dbc = SQL_NULL_HDBC;
        ASSERT_EQ(SQL_SUCCESS, odbc.SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
        EXPECT_EQ(SQL_SUCCESS, odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbc));
        EXPECT_EQ(SQL_SUCCESS, odbc.SQLFreeHandle(SQL_HANDLE_ENV, env));
    }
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
        EXPECT_NE(std::string::npos, errors.find(kFailureLine)) << errors;
    }
    WriteDriverSettings();
    ExpectCleanStart(odbc);
}

// The production library fails and recovers the same way with its own data-store driver, whose
// settings file, once its factory has run, is the one KOLVOVIDOVEVODBCINI names. It answers
// unknown handles without touching them; a connection it cannot make yet is refused with one
// record.
TEST(Start, ProductionLibraryFailsCleanlyAndRecovers)
{
    ::setenv("KOLVOVIDOVEVODBCINI", (RunDirectory() + "/varav.ini").c_str(), 1);
    WriteDriverSettings("TRACETOSTDERR=1\n[Driver\nthis is no setting\n");
    const OdbcFunctions& odbc = Load(ProductionLibraryPath());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        SQLHENV env = SQL_NULL_HENV;
        std::string errors;
        EXPECT_EQ(SQL_ERROR, AllocateEnvironment(odbc, env, errors));
        EXPECT_NE(std::string::npos, errors.find(kFailureLine)) << errors;
    }
    const SQLHANDLE unknown = reinterpret_cast<SQLHANDLE>(static_cast<intptr_t>(0x7FFF0001));
    SQLCHAR state[6] = {0};
    EXPECT_EQ(SQL_INVALID_HANDLE,
              odbc.SQLGetDiagRec(SQL_HANDLE_ENV, unknown, 1, state, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(SQL_INVALID_HANDLE, odbc.SQLExecDirect(unknown, nullptr, 0));

    WriteDriverSettings("TRACETOSTDERR=1\n");
    SQLHENV env = SQL_NULL_HENV;
    std::string errors;
    ASSERT_EQ(SQL_SUCCESS, AllocateEnvironment(odbc, env, errors));
    EXPECT_EQ(std::string::npos, errors.find(kFailureLine)) << errors;
    ASSERT_EQ(SQL_SUCCESS, odbc.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                              reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    SQLHDBC dbc = SQL_NULL_HDBC;
    EXPECT_EQ(SQL_INVALID_HANDLE, odbc.SQLAllocHandle(SQL_HANDLE_DBC, unknown, &dbc));
    EXPECT_EQ(SQL_INVALID_HANDLE, odbc.SQLFreeHandle(SQL_HANDLE_ENV, unknown));
    const SQLRETURN rc = odbc.SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    if (SQL_SUCCESS == rc)
    {
        EXPECT_EQ(SQL_SUCCESS, odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbc));
    }
    else
    {
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ(SQL_NULL_HDBC, dbc);
        SQLINTEGER records = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  odbc.SQLGetDiagField(SQL_HANDLE_ENV, env, 0, SQL_DIAG_NUMBER, &records, 0, nullptr));
        EXPECT_EQ(1, records);
    }
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLFreeHandle(SQL_HANDLE_ENV, env));
}

} // namespace
} // namespace VaravDirectLoad
