// With the log at its finest level, the driver's log names the functions a connection goes
// through and the statement texts it runs, never the password or the connection string that
// carries it. Runs in a process of its own: the log level is read when the driver starts.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <sstream>

namespace VaravDirectLoad
{
namespace
{

const char kMarkedPassword[] = "Pw-Marker-4711";
const char kWrongPassword[] = "Wrong-Marker-0815";

// Every file of the run folder, by name.
std::map<std::string, std::string> RunFiles()
{
    std::map<std::string, std::string> files;
    DIR* folder = ::opendir(RunDirectory().c_str());
    if (nullptr == folder)
    {
        return files;
    }
    while (const dirent* entry = ::readdir(folder))
    {
        const std::string name(entry->d_name);
        if (("." == name) || (".." == name))
        {
            continue;
        }
        std::ifstream in(RunDirectory() + "/" + name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        files[name] = content.str();
    }
    ::closedir(folder);
    return files;
}

TEST(Logs, SecretsNeverReachTheLog)
{
    WriteDriverSettings(std::string(), "6");
    ScopedStoreSettings settings(std::string("Password=") + kMarkedPassword);
    {
        Handles handles;
        EXPECT_EQ(SQL_ERROR, handles.Connect(kUser, kWrongPassword));
        EXPECT_EQ(SQL_SUCCESS, handles.Connect(kUser, kMarkedPassword));
    }
    {
        Handles handles;
        std::u16string dsn = ToUtf16(kDsn);
        std::u16string user = ToUtf16(kUser);
        std::u16string password = ToUtf16(kMarkedPassword);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLConnectW(handles.dbc, reinterpret_cast<SQLWCHAR*>(&dsn[0]), SQL_NTS,
                                                  reinterpret_cast<SQLWCHAR*>(&user[0]), SQL_NTS,
                                                  reinterpret_cast<SQLWCHAR*>(&password[0]), SQL_NTS));
        handles.connected = true;
    }
    {
        Handles handles;
        std::string text = std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kMarkedPassword;
        SQLCHAR out[256] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLDriverConnect(handles.dbc, nullptr, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS,
                                          out, sizeof(out), &length, SQL_DRIVER_NOPROMPT));
        handles.connected = true;
    }
    {
        // At the finest level the statement text is logged.
        Handles handles;
        ASSERT_EQ(SQL_SUCCESS, handles.Connect(kUser, kMarkedPassword));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
        std::string text = "ROWS 4711";
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLExecDirect(handles.stmt, reinterpret_cast<SQLCHAR*>(&text[0]), SQL_NTS));
    }

    const std::map<std::string, std::string> files = RunFiles();
    ASSERT_EQ(1u, files.count("driver.log"));
    // The log was written: the entrance of the connect is there.
    EXPECT_NE(std::string::npos, files.at("driver.log").find("SQLConnect"));
    EXPECT_NE(std::string::npos, files.at("driver.log").find("ROWS 4711"));
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.first);
        EXPECT_EQ(std::string::npos, file.second.find(kMarkedPassword));
        EXPECT_EQ(std::string::npos, file.second.find(kWrongPassword));
    }
}

// At Info level the log names the builds, the locale and the bitness, every attribute a call
// reads or sets (by its ODBC name, or as unknown) and every catalog call with its arguments.
TEST(Logs, NamedLinesAtInfoLevel)
{
    WriteDriverSettings(std::string(), "4");
    {
        Handles handles;
        handles.ConnectAndAllocate();
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT,
                                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0));
        SQLUINTEGER value = 0;
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetConnectAttr(handles.dbc, 4711, &value, 0, nullptr));
        SQLINTEGER version = 0;
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLGetEnvAttr(handles.env, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr));
        SQLCHAR schema[] = "SCH";
        SQLCHAR table[] = {'T', '\0', 'X'};
        SQLCHAR type[] = "TABLE";
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLTables(handles.stmt, nullptr, 0, schema, SQL_NTS, table, 3, type, SQL_NTS));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(handles.stmt));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetTypeInfo(handles.stmt, SQL_INTEGER));
    }
    const std::map<std::string, std::string> files = RunFiles();
    ASSERT_EQ(1u, files.count("driver.log"));
    const std::string& log = files.at("driver.log");
    const char* const kLines[] = {
        "SDK Version: 09.05.10.1011",
        "DSII Version: ",
        "Locale name: ",
        (8 == sizeof(void*)) ? "Bitness: 64-bit" : "Bitness: 32-bit",
        "Attribute: SQL_ATTR_ODBC_VERSION (200)",
        "Attribute: SQL_ATTR_AUTOCOMMIT (102)",
        "Attribute: Unknown Attribute (4711)",
        "SQLTables(NULL, \"SCH\", \"T\\0X\", \"TABLE\")",
        "SQLGetTypeInfo(4)",
    };
    for (const char* line : kLines)
    {
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    }
}

// With only errors logged, the version lines still open the log; nothing else of the start does.
TEST(Logs, VersionsEvenAtErrorLevel)
{
    WriteDriverSettings(std::string(), "2");
    {
        Handles handles;
        EXPECT_EQ(SQL_SUCCESS, handles.Connect());
    }
    const std::map<std::string, std::string> files = RunFiles();
    ASSERT_EQ(1u, files.count("driver.log"));
    const std::string& log = files.at("driver.log");
    EXPECT_NE(std::string::npos, log.find("SDK Version: 09.05.10.1011")) << log;
    EXPECT_NE(std::string::npos, log.find("DSII Version: ")) << log;
    EXPECT_EQ(std::string::npos, log.find("Bitness")) << log;
    EXPECT_EQ(std::string::npos, log.find("Attribute:")) << log;
}

} // namespace
} // namespace VaravDirectLoad
