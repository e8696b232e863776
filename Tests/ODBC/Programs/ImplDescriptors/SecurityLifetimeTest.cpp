// The driver linked into this program holds the GSS-API library from its first environment to
// its last: freeing the last environment unloads it, and a later environment loads nothing until
// a call needs it.
#include "Support/Security/GSSAPIWrapper.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using Varav::Support::GSSAPIWrapper;
using Varav::Support::SingletonWrapperT;
using Varav::Support::VaravSecurity;

namespace
{

class SecurityLifetimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varav-security-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        m_folder = pattern;
        FILE* file = std::fopen((m_folder + "/varav.ini").c_str(), "w");
        ASSERT_NE(nullptr, file);
        std::fprintf(file,
                     "[Driver]\nDriverManagerEncoding=UTF-16\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=%s\n",
                     m_folder.c_str());
        std::fclose(file);
        ::setenv("KOLVOINI", (m_folder + "/varav.ini").c_str(), 1);
    }

    void TearDown() override
    {
        std::remove((m_folder + "/varav.ini").c_str());
        ::rmdir(m_folder.c_str());
    }

    static SQLHENV NewEnvironment()
    {
        SQLHENV env = SQL_NULL_HENV;
        EXPECT_EQ(SQL_SUCCESS, ::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
        return env;
    }

    std::string m_folder;
};

TEST_F(SecurityLifetimeTest, TheLastEnvironmentReleasesTheGssApiLibrary)
{
    SQLHENV first = NewEnvironment();
    VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
    ASSERT_NE(nullptr, security);
    GSSAPIWrapper* gssapi = security->GetGSSAPIWrapper();
    try
    {
        gssapi->CheckDelayLoad();
    }
    catch (...)
    {
        ::SQLFreeHandle(SQL_HANDLE_ENV, first);
        GTEST_SKIP() << "no GSS-API library on this machine";
    }
    EXPECT_TRUE(gssapi->IsLoaded());
    SQLHENV second = NewEnvironment();
    EXPECT_EQ(SQL_SUCCESS, ::SQLFreeHandle(SQL_HANDLE_ENV, first));
    // Another environment still holds it.
    EXPECT_TRUE(gssapi->IsLoaded());
    EXPECT_EQ(SQL_SUCCESS, ::SQLFreeHandle(SQL_HANDLE_ENV, second));
    EXPECT_FALSE(gssapi->IsLoaded());

    // A new first environment takes the reference again and loads nothing by itself.
    SQLHENV third = NewEnvironment();
    EXPECT_FALSE(gssapi->IsLoaded());
    gssapi->CheckDelayLoad();
    EXPECT_TRUE(gssapi->IsLoaded());
    EXPECT_EQ(SQL_SUCCESS, ::SQLFreeHandle(SQL_HANDLE_ENV, third));
    EXPECT_FALSE(gssapi->IsLoaded());
}

} // namespace
