/*
 * Takes connection settings from the first string to the completed one, with an installer library
 * reading a temporary odbc.ini and a scripted data store saying what it still needs. The suite
 * setup writes the ini files and sets the environment before any test runs; each fixture test
 * starts with unixODBC's library selected and ends with the library unloaded. Where the store
 * takes part, UpdateSettings must come first so that its needs are known, and then browse rounds
 * or the prompt supply values. Results are read both as the full settings, which include
 * passwords, and as output text, which leaves them out.
 */
#include "ODBC/ConnectionSettings.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCIniReader.h"
#include "ODBC/ODBCInternalException.h"

#include "DSI/DSIConnection.h"
#include "DSI/IStatement.h"
#include "DSI/TestSettings.h"
#include "Support/ConnectionSetting.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::ODBC;
using namespace Varav::Support;

// The installer libraries keep their configuration caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this function by its name and reads one suppression from each line; a
    // leak is ignored when its stack passes through a module matching the pattern.
    return "leak:libodbcinst.so\nleak:libiodbcinst.so\n";
}

namespace
{

// Shows the map in its own order, which ignores case: "Driver" from the ini file comes before
// "DSN", although a plain byte comparison would put it after.
std::string Show(const DSIConnSettingsMap& in_map)
{
    std::string text;
    for (const DSIConnSettingsMap::value_type& entry : in_map)
    {
        text += entry.first.GetAsUTF8() + ":" + entry.second.GetWStringValue().GetAsUTF8() + "|";
    }
    return text;
}

// Returns a new object through a plain pointer, so ownership passes to the caller; the scripted
// connection stores it in the request map.
ConnectionSetting* Request(ConnectionSettingStatus in_status, const char* in_label,
                           std::initializer_list<const char*> in_values)
{
    ConnectionSetting* setting = new ConnectionSetting(in_status);
    setting->SetLabel(varav_wstring(in_label));
    for (const char* value : in_values)
    {
        setting->InsertValue(Variant(varav_wstring(value)));
    }
    return setting;
}

// A data-store connection that asks for HOST, UID and PWD until they are given and offers
// MODE; its prompt fills the values a test scripts, or is cancelled.
class ScriptedConnection : public DSIConnection
{
public:
    ScriptedConnection() : DSIConnection(nullptr, false) {}

    void Connect(const DSIConnSettingsMap&) override {}
    AutoPtr<IStatement> CreateStatement() override { return AutoPtr<IStatement>(); }
    void Disconnect() override {}

    // Answers from the given settings alone, so each call reflects what has been supplied so far:
    // a key is requested until it is present, and SERVERNAME appears once HOST is.
    void UpdateConnectionSettings(const DSIConnSettingsMap& in_settings,
                                  DSIConnSettingRequestMap& out_needed) override
    {
        Need(in_settings, out_needed, "HOST", CONN_SETTING_REQUIRED, "Host", {"?"});
        Need(in_settings, out_needed, "UID", CONN_SETTING_REQUIRED, "User", {"?"});
        Need(in_settings, out_needed, "PWD", CONN_SETTING_REQUIRED, "Password", {"?"});
        Need(in_settings, out_needed, "MODE", CONN_SETTING_OPTIONAL, "", {"fast", "safe"});
        if (m_isHostRefused)
        {
            // The entry is freed before it is replaced because the map holds plain pointers. When
            // HOST was supplied, Need added nothing, operator[] creates a null entry, and deleting
            // null does nothing.
            delete out_needed[varav_wstring("HOST")];
            out_needed[varav_wstring("HOST")] = Request(CONN_SETTING_REQUIRED, "Host", {"?"});
        }
        if (in_settings.end() != in_settings.find(varav_wstring("HOST")))
        {
            // The value contains ";" so that the output string has to quote it, as "{srv;1}".
            out_needed[varav_wstring("SERVERNAME")] = Request(CONN_SETTING_PROCESSED, "", {"srv;1"});
        }
    }

    bool PromptDialog(DSIConnSettingRequestMap& io_prompt, DSIConnSettingsMap& io_values, void*,
                      PromptType in_type) override
    {
        // Recorded before the cancel check, so a test can see how a cancelled prompt was asked
        // for.
        m_lastPromptType = in_type;
        // Adds the number of offered settings for each call: "4;" means a single prompt that
        // offered HOST, UID, PWD and MODE.
        m_promptedKeys += std::to_string(io_prompt.size()) + ";";
        if (m_isCancelled)
        {
            return false;
        }
        // Scripted values replace entries of the same key, and whatever else io_values holds is
        // left in place.
        for (const DSIConnSettingsMap::value_type& entry : m_script)
        {
            io_values[entry.first] = entry.second;
        }
        return true;
    }

    bool m_isHostRefused = false;
    bool m_isCancelled = false;
    DSIConnSettingsMap m_script;
    // Starts at a value that no test expects, so the checks on it also prove that the prompt was
    // called.
    PromptType m_lastPromptType = PROMPT_ALWAYS;
    std::string m_promptedKeys;

private:
    // Adds a request only when the key is absent from the settings; an empty value still counts as
    // supplied.
    static void Need(const DSIConnSettingsMap& in_settings, DSIConnSettingRequestMap& io_needed,
                     const char* in_key, ConnectionSettingStatus in_status, const char* in_label,
                     std::initializer_list<const char*> in_values)
    {
        if (in_settings.end() == in_settings.find(varav_wstring(in_key)))
        {
            io_needed[varav_wstring(in_key)] = Request(in_status, in_label, in_values);
        }
    }
};

// Data sources in a temporary odbc.ini, read through unixODBC's installer library.
class ConnectionSettingsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A writable array, because mkdtemp replaces the X characters in place and returns the
        // same buffer.
        char pattern[] = "/tmp/varav-odbcini-XXXXXX";
        s_folder = mkdtemp(pattern);
        // The stream is a temporary that is closed at the end of the statement, so the file is
        // complete before anything reads it. PORT and PWD are there to be overridden by tests, and
        // TRAIL has extra blanks that must not become part of its key.
        std::ofstream(s_folder + "/odbc.ini") << "[sales]\nDriver = TestDriver\nPORT = 2\nHOST = h\n"
                                                 "TRAIL   = t\nPWD = fromdsn\n\n[other]\nHOST = o\n";
        std::ofstream(s_folder + "/odbcinst.ini") << "[TestDriver]\nDriver = /nonexistent/libdriver.so\n";
        // unixODBC looks for ODBCINSTINI inside the ODBCSYSINI folder, hence a bare file name
        // there and a full path for ODBCINI. Together they keep the machine's own data sources out
        // of the tests.
        setenv("ODBCSYSINI", s_folder.c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (s_folder + "/odbc.ini").c_str(), 1);
        // Kept loaded whatever the reader closes, so that their caches stay attributable.
        for (const char* library : {"libodbcinst.so.2", "libiodbcinst.so.2"})
        {
            // The handle is dropped on purpose: RTLD_NODELETE keeps the library mapped after a
            // later dlclose. A library that is not installed just gives null here.
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
    }

    static void TearDownTestSuite()
    {
        ODBCIniReader::UnloadODBCInstLib();
        unlink((s_folder + "/odbc.ini").c_str());
        unlink((s_folder + "/odbcinst.ini").c_str());
        // rmdir removes only an empty folder, so both files have to go first.
        rmdir(s_folder.c_str());
    }

    void SetUp() override { VaravSettingReader::SetODBCInstLib("libodbcinst.so.2"); }

    void TearDown() override
    {
        // Unloading and clearing the setting return the reader to its starting state, so a library
        // chosen by one test does not carry over to the next.
        ODBCIniReader::UnloadODBCInstLib();
        VaravSettingReader::SetODBCInstLib("");
    }

    Tests::ScopedTestSettings m_settings;
    DiagManager m_diagnostics{SharedPtr<IMessageSource>()};
    static std::string s_folder;
};

std::string ConnectionSettingsTest::s_folder;

// The connection string wins over the data source's entries; only its own pairs are echoed.
TEST_F(ConnectionSettingsTest, MergesDataSourceEntriesUnderTheConnectionString)
{
    struct Case
    {
        const char* m_input;
        const char* m_settings;
        const char* m_output;
    };
    // In the first row odbc.ini has PORT 2 and the string has PORT 1, so 1 wins, while HOST, PWD
    // and TRAIL are filled in from the file. An unknown data source is no error and adds nothing.
    // With DRIVER ahead of DSN the entries of "sales" are not merged at all.
    const Case cases[] = {
        {"DSN=sales;PORT=1", "Driver:TestDriver|DSN:sales|HOST:h|PORT:1|PWD:fromdsn|TRAIL:t|",
         "DSN:sales|PORT:1|"},
        {"dsn=other", "DSN:other|HOST:o|", "DSN:other|"},
        {"DSN=missing;UID=u", "DSN:missing|UID:u|", "DSN:missing|UID:u|"},
        {"DRIVER={Some Driver};HOST=x", "DRIVER:Some Driver|HOST:x|", "DRIVER:{Some Driver}|HOST:x|"},
        {"DRIVER=d;DSN=sales", "DRIVER:d|DSN:sales|", "DRIVER:d|DSN:sales|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_input);
        ConnectionSettings settings{varav_wstring(c.m_input)};
        EXPECT_EQ(c.m_settings, Show(settings.RetrieveAllSettings()));
        // The output map keeps values as they were typed, so "{Some Driver}" still has the braces
        // that the settings map has lost.
        EXPECT_EQ(c.m_output, Show(settings.GetOutputSettings()));
        EXPECT_FALSE(settings.IsSettingClear());
    }
}

TEST_F(ConnectionSettingsTest, ConnectFormTakesOnlyGivenCredentials)
{
    // The arguments are data source, user and password. The null user adds no UID, while "pw"
    // replaces the "fromdsn" of the ini file.
    ConnectionSettings settings{varav_wstring("sales"), varav_wstring(), varav_wstring("pw")};
    EXPECT_EQ("Driver:TestDriver|DSN:sales|HOST:h|PORT:2|PWD:pw|TRAIL:t|",
              Show(settings.RetrieveAllSettings()));
    // There was no connection string, so there are no pairs to echo.
    EXPECT_TRUE(settings.GetOutputSettings().empty());
    EXPECT_FALSE(settings.IsDriverFirst());
}

TEST_F(ConnectionSettingsTest, StringsWithoutDataSourceOrDriverAreRefused)
{
    // The first two parse well but name neither DSN nor DRIVER; the last names a DSN but is
    // malformed. Callers see the same message key for both kinds.
    const char* const cases[] = {"HOST=h", "UID=a;PWD=b", "", "DSN=x; ; "};
    for (const char* input : cases)
    {
        SCOPED_TRACE(input);
        try
        {
            ConnectionSettings settings{varav_wstring(input)};
            ADD_FAILURE() << "accepted";
        }
        catch (ODBCInternalException& e)
        {
            EXPECT_EQ(varav_wstring("InvalidConnStr"), e.GetMessageKeyOrText());
        }
    }
}

// A DRIVER connection reads no data source, so it needs no installer function.
TEST_F(ConnectionSettingsTest, InstallerFunctionIsLookedUpOnlyForDataSources)
{
    struct Case
    {
        const char* m_library;
        const char* m_input;
        bool m_isFound;
    };
    // libc.so.6 can be loaded but has no SQLGetPrivateProfileString, and it must fail with the
    // same key as a library that does not exist. The first row names a missing library and still
    // succeeds, because DRIVER makes the lookup unnecessary.
    const Case cases[] = {
        {"libdoesnotexist.so.2", "DRIVER=d;HOST=h", true},
        // No setting and no manager: the installer libraries of both managers are tried.
        {"", "DSN=sales", true},
        {"libdoesnotexist.so.2", "DSN=sales", false},
        {"libc.so.6", "DSN=sales", false},
        // Refused settings (relative paths) are ignored like an absent one.
        {"lib/libodbcinst.so.2", "DSN=sales", true},
        {"./libodbcinst.so.2", "DSN=sales", true},
        {"libodbcinst.so.2", "DSN=sales", true},
        {"libiodbcinst.so.2", "DSN=sales", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_library);
        SCOPED_TRACE(c.m_input);
        // Unloaded before the new name is set, so that a library loaded for an earlier row does
        // not answer for this one.
        ODBCIniReader::UnloadODBCInstLib();
        VaravSettingReader::SetODBCInstLib(c.m_library);
        try
        {
            ConnectionSettings settings{varav_wstring(c.m_input)};
            // Getting here means the constructor did not throw, which is wrong for rows that
            // expect the function to be missing.
            EXPECT_TRUE(c.m_isFound);
        }
        catch (ODBCInternalException& e)
        {
            EXPECT_FALSE(c.m_isFound);
            EXPECT_EQ(varav_wstring("NoSQLGetPrivateProfileString"), e.GetMessageKeyOrText());
        }
    }
}

// No output string ever carries a password, whether the application, the data source or the
// data store supplied it.
TEST_F(ConnectionSettingsTest, CompletedStringLeavesPasswordsOut)
{
    struct Case
    {
        const char* m_input;
        const char* m_result;
    };
    // Keys are dropped whatever their case when they contain PWD or PASSWORD, which covers
    // EncryptedPWD, KeyPwd and Passwords. PW contains neither, so it stays.
    const Case cases[] = {
        {"DSN=sales;UID=u;PWD=secret", "DSN=sales;UID=u;"},
        {"DRIVER={d};pwd={se;cret};EncryptedPWD=abc;Host=h", "DRIVER={d};HOST=h;"},
        {"DSN=sales", "DSN=sales;"},
        {"DRIVER=d;TrustStorePassword=secret;KeyPwd=secret;Passwords=secret;PW=p", "DRIVER=d;PW=p;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_input);
        ConnectionSettings settings{varav_wstring(c.m_input)};
        varav_wstring text;
        EXPECT_TRUE(settings.GetResultConnectionString(text));
        EXPECT_EQ(c.m_result, text.GetAsUTF8());
        EXPECT_EQ(std::string::npos, text.GetAsUTF8().find("secret"));
        // "fromdsn" is the password that odbc.ini holds for "sales"; it is merged into the
        // settings but must not reach the text.
        EXPECT_EQ(std::string::npos, text.GetAsUTF8().find("fromdsn"));
    }
}

// Browse-connect: the data store says what it still needs, later rounds must supply exactly
// that (allowed values compare with case), unknown keys are warned about and change nothing.
TEST_F(ConnectionSettingsTest, BrowseRoundsAddOnlyRequestedPairs)
{
    ScriptedConnection store;
    ConnectionSettings settings{varav_wstring("DRIVER={d}")};
    // The store has to be asked first: its answer is what the browse text lists and what
    // AddAdditionalSettings compares each round with.
    settings.UpdateSettings(store);
    varav_wstring text;
    // False means that required settings are missing; the text is then the browse form, with the
    // optional MODE after all required keys although it sorts before PWD.
    EXPECT_FALSE(settings.GetResultConnectionString(text));
    EXPECT_EQ("HOST:Host=?;PWD:Password=?;UID:User=?;*MODE={fast,safe};", text.GetAsUTF8());
    EXPECT_EQ("{[HOST] [PWD] [UID]}", settings.GetMissingRequiredSettingsAsString().GetAsUTF8());
    // Credentials are listed as UID before PWD, unlike the required settings above, which come in
    // key order.
    EXPECT_EQ("{[UID] [PWD]}", settings.GetMissingCredentialsAsString().GetAsUTF8());

    struct Round
    {
        const char* m_input;
        bool m_isAccepted;
        bool m_isWarned;
    };
    // The second row lacks PWD, and the third is refused for "Fast" against the allowed "fast".
    // The fourth supplies every required key, so FOO alone causes its refusal and the warning.
    const Round rounds[] = {
        {"FOO=1", false, false},
        {"HOST=h;UID=u", false, false},
        {"HOST=h;UID=u;PWD=p;MODE=Fast", false, false},
        {"HOST=h;UID=u;PWD=p;FOO=1", false, true},
        {"HOST={h;1};UID=u;PWD=p;MODE=fast", true, false},
    };
    for (const Round& r : rounds)
    {
        SCOPED_TRACE(r.m_input);
        // Cleared for each round, since a warning from an earlier one would otherwise still be
        // counted.
        m_diagnostics.Clear();
        const std::string before = Show(settings.RetrieveAllSettings());
        EXPECT_EQ(r.m_isAccepted, settings.AddAdditionalSettings(m_diagnostics, varav_wstring(r.m_input)));
        EXPECT_EQ(r.m_isWarned, m_diagnostics.HasWarningPosted());
        if (!r.m_isAccepted)
        {
            // A refused round must leave no partial change: HOST and UID of the second row may not
            // stay behind when PWD is missing.
            EXPECT_EQ(before, Show(settings.RetrieveAllSettings()));
        }
    }
    // Asking the store again after HOST was accepted brings in SERVERNAME and leaves no required
    // setting open, so the text is now the completed form.
    settings.UpdateSettings(store);
    EXPECT_TRUE(settings.GetResultConnectionString(text));
    // PWD was supplied in the last round but is left out, and both values containing ";" are
    // quoted again.
    EXPECT_EQ("DRIVER={d};HOST={h;1};MODE=fast;SERVERNAME={srv;1};UID=u;", text.GetAsUTF8());
    EXPECT_EQ("", settings.GetMissingCredentialsAsString().GetAsUTF8());
    EXPECT_EQ("{}", settings.GetMissingRequiredSettingsAsString().GetAsUTF8());

    settings.RemoveUidPwdSettings();
    EXPECT_EQ(Show(settings.RetrieveAllSettings()).find("PWD"), std::string::npos);
}

TEST_F(ConnectionSettingsTest, SuppliedSettingComingBackNeededFailsTheConnection)
{
    ScriptedConnection store;
    // The store asks for HOST although the string supplies it. Asking the user again could repeat
    // without end, so UpdateSettings must throw instead of reporting it as missing.
    store.m_isHostRefused = true;
    ConnectionSettings settings{varav_wstring("DRIVER=d;HOST=h;UID=u;PWD=p")};
    try
    {
        settings.UpdateSettings(store);
        ADD_FAILURE() << "accepted";
    }
    catch (ErrorException& e)
    {
        EXPECT_EQ(DIAG_UNABLE_TO_ESTABLISH_CONN, e.GetStateKey());
        EXPECT_EQ(varav_wstring("UnableToEstConn"), e.GetMessageKeyOrText());
        // Fatal on failure, because the next line reads the first parameter. It names HOST alone,
        // as UID and PWD were supplied and not requested again.
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ("{[HOST]}", e.GetMessageParams()[0].GetAsUTF8());
    }
}

// The completion loop through the prompt double: values it fills are settled and echoed
// formatted, the password never; a cancelled prompt gives no data.
TEST_F(ConnectionSettingsTest, PromptCompletesMissingSettings)
{
    ScriptedConnection store;
    store.m_script[varav_wstring("HOST")] = Variant(varav_wstring("a;b"));
    store.m_script[varav_wstring("UID")] = Variant(varav_wstring("u"));
    store.m_script[varav_wstring("PWD")] = Variant(varav_wstring("p}w"));
    ConnectionSettings settings{varav_wstring("DRIVER=d")};
    // Finds out what is missing before the dialog runs; the prompt offers the settings requested
    // here.
    settings.UpdateSettings(store);
    EXPECT_EQ(SQL_SUCCESS, settings.UpdateSettingsWithDialog(store, nullptr, SQL_DRIVER_COMPLETE_REQUIRED));
    // SQL_DRIVER_COMPLETE_REQUIRED arrives at the store as PROMPT_COMPLETE, while the plain
    // SQL_DRIVER_COMPLETE below arrives as PROMPT_NONE.
    EXPECT_EQ(PROMPT_COMPLETE, store.m_lastPromptType);
    varav_wstring text;
    EXPECT_TRUE(settings.GetResultConnectionString(text));
    // SERVERNAME shows that the store was asked again after the prompt, because it adds that
    // setting only once HOST is there.
    EXPECT_EQ("DRIVER=d;HOST={a;b};SERVERNAME={srv;1};UID=u;", text.GetAsUTF8());
    // The settings keep the password as entered, without braces or doubling; quoting belongs to
    // the output text.
    EXPECT_EQ(
        "p}w",
        settings.RetrieveAllSettings().find(varav_wstring("PWD"))->second.GetWStringValue().GetAsUTF8());

    ScriptedConnection cancelled;
    cancelled.m_isCancelled = true;
    ConnectionSettings other{varav_wstring("DRIVER=d")};
    other.UpdateSettings(cancelled);
    EXPECT_EQ(SQL_NO_DATA, other.UpdateSettingsWithDialog(cancelled, nullptr, SQL_DRIVER_COMPLETE));
    EXPECT_EQ(PROMPT_NONE, cancelled.m_lastPromptType);
    // One entry, so a cancelled prompt is not shown a second time.
    EXPECT_EQ("4;", cancelled.m_promptedKeys);
}

// Only UID is given, so the compared text is the browse form. It is built from the store's
// requests, which makes the comparison cover those as well as the plain settings.
TEST_F(ConnectionSettingsTest, CopiesKeepEveryMap)
{
    ScriptedConnection store;
    ConnectionSettings settings{varav_wstring("DRIVER=d;UID=u")};
    settings.UpdateSettings(store);
    // Clone returns an object that the caller owns, and AutoPtr frees it.
    AutoPtr<ConnectionSettings> copy(settings.Clone());
    ConnectionSettings assigned;
    assigned = settings;
    varav_wstring original;
    varav_wstring cloned;
    varav_wstring copied;
    settings.GetResultConnectionString(original);
    copy->GetResultConnectionString(cloned);
    assigned.GetResultConnectionString(copied);
    EXPECT_EQ(original, cloned);
    EXPECT_EQ(original, copied);
    // Trims the settings down to DRIVER but leaves the output map alone, so UID is still echoed.
    settings.RemoveExceptDSNOrDriver();
    EXPECT_EQ("DRIVER:d|", Show(settings.RetrieveAllSettings()));
    EXPECT_EQ("DRIVER:d|UID:u|", Show(settings.GetOutputSettings()));
}

} // namespace
