/*
 * Tests how the settings reader finds its ini file, loads it and turns raw values into paths,
 * flags and encodings. The reader is a process-wide singleton that reads its file lazily, on the
 * first getter call, and keeps the result. So a test prepares files, environment variables and
 * names first and reads afterwards, and a loop that needs a fresh load calls Finalize and
 * InitializeInstance for each case. The fixture isolates HOME and the two environment variables,
 * and swaps the detected driver manager record that supplies some defaults. Most tests are tables
 * of cases run under SCOPED_TRACE, so a failure names its row.
 */
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "Common/ScopedCurrentDirectory.h"
#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/INotifiable.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ProductException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"

using namespace Varav::Support;

namespace {

const char kEnvVariable[] = "KOLVOINI";
const char kIniFile[] = "varav.ini";

class VaravSettingReaderTest : public ::testing::Test
{
protected:
    // HOME must point at an empty temporary directory because the reader also looks there for a
    // hidden copy of the ini file. A null value stands for an unset variable, so settings from the
    // developer's own environment do not leak into the expectations.
    VaravSettingReaderTest()
        : m_home("HOME", m_homeDir.Path().c_str()),
          m_env(kEnvVariable, nullptr),
          m_ansiEnv(SETTING_ANSIENCODING_ENV, nullptr)
    {
        // The arguments are the default ini file name, the name of the variable that can point to
        // a file, and the section to read. No file is opened yet, which is why tests can still
        // write one after the fixture is built.
        VaravSettingReader::InitializeInstance(varav_wstring(kIniFile), varav_wstring(kEnvVariable), varav_wstring("Driver"));
    }

    ~VaravSettingReaderTest() override
    {
        // Both the reader and the driver manager record are process-wide, so they are dropped here
        // to keep one test's state out of the next.
        VaravSettingReader::Finalize();
        SetDriverManager(nullptr);
    }

    // Writes the settings file and points the variable at it.
    void UseSettings(const std::string& in_content)
    {
        m_dir.WriteFile("drv.ini", in_content);
        // The full path leads the reader straight to this file, whatever the current directory is.
        // It has to happen before the first read, because a loaded reader does not look at the
        // variable again.
        setenv(kEnvVariable, m_dir.File("drv.ini").c_str(), 1);
    }

    // The record of a detected driver manager; "Unknown" is the record of a detection that
    // found nothing, and null means no record at all.
    void SetDriverManager(const std::string* in_name)
    {
        // The old record is deleted and the pointer cleared before anything else, so the null case
        // can simply return and a second call in the same test does not leak the first record.
        delete SingletonWrapperT<DMCharacteristics>::s_instance;
        SingletonWrapperT<DMCharacteristics>::s_instance = nullptr;
        if (nullptr == in_name)
        {
            return;
        }
        // This name is compared by text and gets a record built from no detection info. Other
        // names, DRIVERMANAGER_NONE included, go through DMInfo below and act as a detected
        // manager with that name.
        if (DRIVERMANAGER_UNKNOWN == *in_name)
        {
            SingletonWrapperT<DMCharacteristics>::s_instance = new DMCharacteristics(nullptr);
            return;
        }
        DMInfo info(*in_name, "v");
        SingletonWrapperT<DMCharacteristics>::s_instance = new DMCharacteristics(&info);
    }

    // Checks the message text, component and state key of a StartupInitException. Another
    // exception type is not caught here and leaves the test through GoogleTest, which reports it
    // as a failure.
    void ExpectStartupFailure(const std::function<void()>& in_call, const char* in_key)
    {
        try
        {
            in_call();
            // ADD_FAILURE records the failure without throwing, so the handler below is not
            // entered when the call returns normally.
            ADD_FAILURE() << "no exception";
        }
        catch (const StartupInitException& e)
        {
            EXPECT_EQ(std::string(in_key), e.GetMessageKeyOrText().GetAsAnsiString(ENC_UTF8));
            EXPECT_EQ(3, e.GetComponentId());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        }
    }

    // Declaration order matters: m_homeDir has to exist before m_home, whose initializer takes its
    // path. Destruction runs in reverse, so the variables go before the directories they point to.
    VaravTest::TempDirectory m_dir;
    VaravTest::TempDirectory m_homeDir;
    VaravTest::ScopedEnvironmentVariable m_home;
    VaravTest::ScopedEnvironmentVariable m_env;
    VaravTest::ScopedEnvironmentVariable m_ansiEnv;
};

TEST_F(VaravSettingReaderTest, DefaultsWithoutAFile)
{
    // The variable names a file that does not exist, and the home directory is empty, so the
    // lookup finds nothing and each getter has to fall back to its own default.
    setenv(kEnvVariable, m_dir.File("absent-f3a.ini").c_str(), 1);
    struct Case
    {
        const char* getter;
        std::function<std::string()> read;
        const char* expected;
    };
    // The getters return strings, a bool and encodings, so the lambdas turn the last two into text
    // to let one table compare them all. Two of the path defaults are more than a slash: the log
    // path is the current directory and the swap path is /tmp/.
    const Case kCases[] = {
        {"GetLogLevel", VaravSettingReader::GetLogLevel, ""},
        {"GetLogNamespace", VaravSettingReader::GetLogNamespace, ""},
        {"GetLogFileSize", VaravSettingReader::GetLogFileSize, ""},
        {"GetLogFileCount", VaravSettingReader::GetLogFileCount, ""},
        {"GetLogType", VaravSettingReader::GetLogType, ""},
        {"GetMemoryLimit", VaravSettingReader::GetMemoryLimit, ""},
        {"GetMemoryThresholdPercent", VaravSettingReader::GetMemoryThresholdPercent, ""},
        {"GetMemoryStrategy", VaravSettingReader::GetMemoryStrategy, ""},
        {"GetDriverLocale", VaravSettingReader::GetDriverLocale, "en-US"},
        {"GetLogPath", VaravSettingReader::GetLogPath, "./"},
        {"GetSwapFilePath", VaravSettingReader::GetSwapFilePath, "/tmp/"},
        {"GetConfigErrorMessagesPath", VaravSettingReader::GetConfigErrorMessagesPath, "/"},
        {"GetErrorMessagesPath", [] { return VaravSettingReader::GetErrorMessagesPath("/opt/drv/"); }, "/opt/drv/"},
        {"GetODBCInstLib", VaravSettingReader::GetODBCInstLib, ""},
        {"GetTraceToStdErr", [] { return std::string(VaravSettingReader::GetTraceToStdErr() ? "1" : "0"); }, "0"},
        {"GetAppCharEncoding", [] { return std::to_string(VaravSettingReader::GetAppCharEncoding()); }, "-1"},
        {"GetDriverManagerEncoding", [] { return std::to_string(VaravSettingReader::GetDriverManagerEncoding()); }, "3"},
        {"ReadSetting of an unknown key", [] { return VaravSettingReader::ReadSetting("NoSuchKey"); }, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.getter);
        EXPECT_EQ(c.expected, c.read());
    }
}

TEST_F(VaravSettingReaderTest, KeysIgnoreCaseAndOtherSections)
{
    // The same keys stand in a section before and a section after the wanted one. A reader that
    // ignored section names would return 9 for the log level or fr-FR for the locale.
    UseSettings(
        "[Other]\nLogLevel=9\n"
        "[Driver]\nloglevel=3\nLOGPATH=/var/log/x\nDriverLocale=de-DE\n"
        "[Later]\nDriverLocale=fr-FR\n");
    EXPECT_EQ("3", VaravSettingReader::GetLogLevel());
    EXPECT_EQ("3", VaravSettingReader::ReadSetting("LOGLEVEL"));
    EXPECT_EQ("3", VaravSettingReader::ReadSetting("LogLevel"));
    // The path getter appends a slash to the stored text, so /var/log/x comes back as /var/log/x/.
    EXPECT_EQ("/var/log/x/", VaravSettingReader::GetLogPath());
    EXPECT_EQ("de-DE", VaravSettingReader::GetDriverLocale());
}

TEST_F(VaravSettingReaderTest, PathGetters)
{
    struct Case
    {
        const char* line;
        std::function<std::string()> read;
        const char* expected;
    };
    auto messages = [] { return VaravSettingReader::GetErrorMessagesPath("/opt/drv/"); };
    // A slash is appended without looking at the end of the value, so /var/tmp/ becomes
    // /var/tmp//. A relative error message path is joined to the directory passed in, giving
    // /opt/drv/msgs/, while an absolute one replaces it. The configuration message path has no
    // base directory, so c stays relative as c/.
    const Case kCases[] = {
        {"SWAPFILEPATH=/var/tmp", VaravSettingReader::GetSwapFilePath, "/var/tmp/"},
        {"SWAPFILEPATH=/var/tmp/", VaravSettingReader::GetSwapFilePath, "/var/tmp//"},
        {"LogPath=/l", VaravSettingReader::GetLogPath, "/l/"},
        {"ERRORMESSAGESPATH=msgs", messages, "/opt/drv/msgs/"},
        {"ERRORMESSAGESPATH=/abs/m", messages, "/abs/m/"},
        {"CONFIGERRORMESSAGESPATH=c", VaravSettingReader::GetConfigErrorMessagesPath, "c/"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.line);
        // The previous case has already loaded its file, and a loaded reader keeps its values.
        // Starting over lets the rewritten file be read.
        VaravSettingReader::Finalize();
        VaravSettingReader::InitializeInstance(varav_wstring(kIniFile), varav_wstring(kEnvVariable), varav_wstring("Driver"));
        UseSettings(std::string("[Driver]\n") + c.line + "\n");
        EXPECT_EQ(c.expected, c.read());
    }
}

TEST_F(VaravSettingReaderTest, TraceToStdErrOnlyForOne)
{
    struct Case
    {
        const char* value;
        bool expected;
    };
    // The comparison is with the exact text 1, not with a number or a boolean word: 01 would be
    // true if the value were parsed as an integer.
    const Case kCases[] = {{"1", true}, {"01", false}, {"true", false}, {"yes", false}, {"0", false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        VaravSettingReader::SetSetting(SETTING_STDERRLOGGING, c.value);
        EXPECT_EQ(c.expected, VaravSettingReader::GetTraceToStdErr());
    }
}

TEST_F(VaravSettingReaderTest, SearchThroughTheVariable)
{
    m_dir.WriteFile("drv.ini", "[Driver]\nLogLevel=dir\n");
    m_homeDir.WriteFile(".drv.ini", "[Driver]\nLogLevel=home\n");
    m_homeDir.WriteFile(".only-home.ini", "[Driver]\nLogLevel=home-only\n");
    // The bare-name cases depend on the current directory being m_dir, where drv.ini exists and
    // only-home.ini does not.
    VaravTest::ScopedCurrentDirectory cwd(m_dir.Path());
    struct Case
    {
        const char* label;
        std::string value;
        const char* expected;
    };
    // The visible file is tried first, then a file of the same base name with a leading dot in the
    // home directory. For example, only-home.ini is missing in m_dir, so the directory part is
    // dropped and .only-home.ini is read from home. Since drv.ini exists in both places with
    // different levels, the answer dir also proves the order.
    const Case kCases[] = {
        {"full path", m_dir.File("drv.ini"), "dir"},
        {"file missing in its directory: home", m_dir.File("only-home.ini"), "home-only"},
        {"bare name: the named file in the current directory", "drv.ini", "dir"},
        {"bare name missing: home", "only-home.ini", "home-only"},
        {"empty value: nothing", "", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        // Each case needs its own search, and a reader that has already loaded would answer with
        // the previous case's level.
        VaravSettingReader::Finalize();
        VaravSettingReader::InitializeInstance(varav_wstring(kIniFile), varav_wstring(kEnvVariable), varav_wstring("Driver"));
        setenv(kEnvVariable, c.value.c_str(), 1);
        EXPECT_EQ(c.expected, VaravSettingReader::GetLogLevel());
    }
}

TEST_F(VaravSettingReaderTest, WithoutTheVariableTheCurrentDirectoryIsNotSearched)
{
    // The file carries the default name and sits in the current directory, yet neither value may
    // appear: ODBCInstLib names a library to load, so a file that happens to lie in the working
    // directory must not choose it. A bare name given through the variable is different, as the
    // search test shows.
    m_dir.WriteFile(kIniFile, "[Driver]\nODBCInstLib=/tmp/planted.so\nLogPath=/tmp/planted\n");
    VaravTest::ScopedCurrentDirectory cwd(m_dir.Path());
    EXPECT_EQ("./", VaravSettingReader::GetLogPath());
    EXPECT_EQ("", VaravSettingReader::GetODBCInstLib());

    // The hidden file in the home directory is still found.
    VaravSettingReader::Finalize();
    // The two reads above already completed a load that found no file, so a fresh reader is needed
    // before the home file can be noticed.
    VaravSettingReader::InitializeInstance(varav_wstring(kIniFile), varav_wstring(kEnvVariable), varav_wstring("Driver"));
    m_homeDir.WriteFile(std::string(".") + kIniFile, "[Driver]\nLogPath=/home/log\n");
    EXPECT_EQ("/home/log/", VaravSettingReader::GetLogPath());
}

TEST_F(VaravSettingReaderTest, DriverDirectoryComesBeforeHome)
{
    // The driver directory is shared by every process that runs these tests, so the process id
    // keeps parallel runs from using the same file name.
    std::string name = "f3a-settings-" + std::to_string(getpid()) + ".ini";
    std::string driverDir = DirectoryUtil::GetDirectoryPath().GetAsAnsiString(ENC_UTF8);
    // An empty directory would turn the path below into a bare file name. ASSERT stops the test
    // before anything is written.
    ASSERT_FALSE(driverDir.empty());
    // The directory and the name are simply concatenated, so the directory text has to end with a
    // separator for the file to land where the reader looks.
    m_dir.WriteFile(driverDir + name, "[Driver]\nLogLevel=driver-dir\n");
    m_homeDir.WriteFile("." + name, "[Driver]\nLogLevel=home\n");
    VaravSettingReader::SetConfigurationIniFile(varav_wstring(name));
    std::string level = VaravSettingReader::GetLogLevel();
    // The file lies outside the temporary directories, so it is removed by hand right after the
    // read and before the result is checked. The removal also sets up the second half, where only
    // the home copy is left.
    std::remove((driverDir + name).c_str());
    EXPECT_EQ("driver-dir", level);

    VaravSettingReader::Finalize();
    // This time the name comes in through InitializeInstance instead of the setter, and with the
    // driver directory copy gone the search goes on to the hidden home file.
    VaravSettingReader::InitializeInstance(varav_wstring(name), varav_wstring(kEnvVariable), varav_wstring("Driver"));
    EXPECT_EQ("home", VaravSettingReader::GetLogLevel());
}

TEST_F(VaravSettingReaderTest, ProductNamesReplaceTheDefaultsBeforeTheFirstRead)
{
    m_dir.WriteFile("product.ini", "[Driver]\nLogLevel=product\n");
    VaravTest::ScopedEnvironmentVariable productVariable("F3A_PRODUCT_INI", m_dir.File("product.ini").c_str());
    // Both names replace the ones the fixture passed to InitializeInstance. That works because no
    // getter has triggered the load yet.
    VaravSettingReader::SetConfigurationIniFile(varav_wstring("product.ini"));
    VaravSettingReader::SetUnixConfigEnvVariable(varav_wstring("F3A_PRODUCT_INI"));
    EXPECT_EQ("product.ini", VaravSettingReader::GetConfigurationIniFile().GetAsAnsiString(ENC_UTF8));
    // The branding getter returns the ini file name that was set above, so the two accessors share
    // one value.
    EXPECT_EQ("product.ini", VaravSettingReader::GetConfigurationBranding().GetAsAnsiString(ENC_UTF8));
    EXPECT_EQ("F3A_PRODUCT_INI", VaravSettingReader::GetUnixConfigEnvVariable().GetAsAnsiString(ENC_UTF8));
    EXPECT_EQ("product", VaravSettingReader::GetLogLevel());

    // Read once: later changes do not reload.
    VaravSettingReader::SetUnixConfigEnvVariable(varav_wstring(kEnvVariable));
    // The variable now leads to a valid file with another level, so the unchanged answer below can
    // only come from the values already held.
    UseSettings("[Driver]\nLogLevel=other\n");
    EXPECT_EQ("product", VaravSettingReader::GetLogLevel());
}

TEST_F(VaravSettingReaderTest, ListenerHearsOfTheIniFileName)
{
    struct Listener : INotifiable
    {
        int count = 0;
        void Notify() override { ++count; }
    } listener;
    // This change comes before the listener is registered and must not be counted. The next two
    // are counted, one through each setter, which gives 2.
    VaravSettingReader::SetConfigurationIniFile(varav_wstring("a.ini"));
    VaravSettingReader::SetConfigurationListener(&listener);
    VaravSettingReader::SetConfigurationIniFile(varav_wstring("b.ini"));
    VaravSettingReader::SetConfigurationBranding(varav_wstring("c.ini"));
    EXPECT_EQ(2, listener.count);
    // The listener is a local object, while the reader lives on until the fixture's destructor, so
    // the pointer is withdrawn before the object goes away.
    VaravSettingReader::SetConfigurationListener(nullptr);
}

// The load merges the file into values that were set earlier: the file wins for a key that both
// have, compared without regard to case, and keys missing from the file keep their set value.
// After the load a setter wins, because the file is not read again.
TEST_F(VaravSettingReaderTest, SetValuesAndTheLoad)
{
    UseSettings("[Driver]\nLogLevel=file\n");
    VaravSettingReader::SetSetting("loglevel", "set");
    VaravSettingReader::SetSetting("LogNamespace", "kept");
    EXPECT_EQ("file", VaravSettingReader::GetLogLevel());
    EXPECT_EQ("kept", VaravSettingReader::GetLogNamespace());

    struct Case
    {
        void (*set)(const std::string&);
        const char* key;
    };
    // Each row pairs a setter with the key it must write. The value contains the key, so a setter
    // that wrote to a neighbouring key would be caught.
    const Case kCases[] = {
        {VaravSettingReader::SetSwapFilePath, SETTING_SWAPFILEPATH},
        {VaravSettingReader::SetODBCInstLib, SETTING_ODBCINSTLIB},
        {VaravSettingReader::SetLogPath, SETTING_LOGPATH},
        {VaravSettingReader::SetLogNamespace, SETTING_LOGNAMESPACE},
        {VaravSettingReader::SetLogLevel, SETTING_LOGLEVEL},
        {VaravSettingReader::SetLogFileSize, SETTING_LOGFILESIZE},
        {VaravSettingReader::SetLogFileCount, SETTING_LOGFILECOUNT},
        {VaravSettingReader::SetDriverLocale, SETTING_DRIVERLOCALE},
        {VaravSettingReader::SetErrorMessagesPath, SETTING_ERRORMESSAGESPATH},
        {VaravSettingReader::SetLogType, SETTING_LOGTYPE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.key);
        c.set(std::string("v-") + c.key);
        // ReadSetting returns the stored text as it is. The path getters would add a slash, so
        // they could not be compared this way.
        EXPECT_EQ(std::string("v-") + c.key, VaravSettingReader::ReadSetting(c.key));
    }
}

// A line that cannot be parsed makes the load fail, and getters differ in how they treat that: the
// locale and the two encodings fall back to defaults, while the log level and a raw read pass the
// ProductException on.
TEST_F(VaravSettingReaderTest, MalformedFile)
{
    UseSettings("[Driver]\nbroken line\n");
    EXPECT_EQ("en-US", VaravSettingReader::GetDriverLocale());
    EXPECT_THROW(VaravSettingReader::GetLogLevel(), ProductException);
    // Still not loaded: the next read fails the same way.
    EXPECT_THROW(VaravSettingReader::ReadSetting(SETTING_LOGPATH), ProductException);
    EXPECT_EQ(ENC_UNSPECIFIED, VaravSettingReader::GetAppCharEncoding());
    // With the file unreadable, the encoding comes from the detected manager, and unixODBC gives
    // UTF-16.
    SetDriverManager(&UNIXODBC_NAME);
    EXPECT_EQ(ENC_UTF16_LE, VaravSettingReader::GetDriverManagerEncoding());
}

TEST_F(VaravSettingReaderTest, AnsiEncoding)
{
    struct Case
    {
        const char* value;
        int expected; // -2: the start fails
    };
    // Names are matched loosely here: lower case and aliases such as latin1 are accepted, and
    // plain UTF-16 and UTF-32 mean the little-endian forms. The driver manager encoding below is
    // stricter.
    const Case kCases[] = {
        {"UTF-8", ENC_UTF8},   {"UTF-16", ENC_UTF16_LE}, {"UTF-32", ENC_UTF32_LE}, {"latin1", ENC_LATIN1},
        {"ISO-8859-1", ENC_LATIN1}, {"utf-8", ENC_UTF8}, {"cp1252", ENC_CP1252},   {"klingon", -2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        VaravSettingReader::SetSetting(SETTING_ANSIENCODING, c.value);
        if (-2 == c.expected)
        {
            ExpectStartupFailure([] { VaravSettingReader::GetAppCharEncoding(); }, "ANSIEncoding setting is not a legal encoding.");
            continue;
        }
        EXPECT_EQ(c.expected, VaravSettingReader::GetAppCharEncoding());
    }
}

// The environment variable is consulted on each call, ahead of the loaded settings, so changing it
// takes effect without a new reader.
TEST_F(VaravSettingReaderTest, AnsiEncodingFromTheEnvironmentWins)
{
    UseSettings("[Driver]\nANSIENCODING=UTF-16\n");
    setenv(SETTING_ANSIENCODING_ENV, "UTF-32", 1);
    EXPECT_EQ(ENC_UTF32_LE, VaravSettingReader::GetAppCharEncoding());
    // A variable that is set but empty still hides the file's UTF-16: the result is unspecified,
    // not the value from the file. Only unsetting it brings the file back.
    setenv(SETTING_ANSIENCODING_ENV, "", 1);
    EXPECT_EQ(ENC_UNSPECIFIED, VaravSettingReader::GetAppCharEncoding());
    setenv(SETTING_ANSIENCODING_ENV, "nonsense-encoding", 1);
    ExpectStartupFailure([] { VaravSettingReader::GetAppCharEncoding(); }, "ANSIEncoding setting is not a legal encoding.");
    unsetenv(SETTING_ANSIENCODING_ENV);
    EXPECT_EQ(ENC_UTF16_LE, VaravSettingReader::GetAppCharEncoding());
}

TEST_F(VaravSettingReaderTest, DriverManagerEncoding)
{
    const char* const kIllegal = "DriverManagerEncoding setting is not a legal encoding.";
    struct Case
    {
        const char* label;
        const char* value;
        const std::string* manager;
        int expected; // -2: the start fails
    };
    // An explicit value beats the manager's default, as UTF-16 does under iODBC, whose default is
    // UTF-32. Only the exact upper-case spellings are legal, so utf-16 and UTF-16LE fail. An empty
    // value counts as absent and the manager decides; DRIVERMANAGER_NONE is used as a name that
    // matches no known manager and ends as unspecified.
    const Case kCases[] = {
        {"UTF-8", "UTF-8", &UNIXODBC_NAME, ENC_UTF8},
        {"UTF-16", "UTF-16", &IODBC_NAME, ENC_UTF16_LE},
        {"UTF-32", "UTF-32", nullptr, ENC_UTF32_LE},
        {"lower case", "utf-16", &UNIXODBC_NAME, -2},
        {"ICU name", "UTF-16LE", &UNIXODBC_NAME, -2},
        {"absent, unixODBC", "", &UNIXODBC_NAME, ENC_UTF16_LE},
        {"absent, iODBC", "", &IODBC_NAME, ENC_UTF32_LE},
        {"absent, DataDirect", "", &DDDM_NAME, ENC_UTF8},
        {"absent, unknown manager", "", &DRIVERMANAGER_UNKNOWN, ENC_UTF32_LE},
        {"absent, no record", "", nullptr, ENC_UTF32_LE},
        {"absent, unrecognised name", "", &DRIVERMANAGER_NONE, ENC_UNSPECIFIED},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        SetDriverManager(c.manager);
        VaravSettingReader::SetSetting(SETTING_DRIVERMANAGERENCODING, c.value);
        if (-2 == c.expected)
        {
            ExpectStartupFailure([] { VaravSettingReader::GetDriverManagerEncoding(); }, kIllegal);
            continue;
        }
        EXPECT_EQ(c.expected, VaravSettingReader::GetDriverManagerEncoding());
    }
}

TEST_F(VaravSettingReaderTest, ODBCInstLib)
{
    struct Case
    {
        const char* value;
        const std::string* manager;
        const char* expected;
    };
    // A bare library name or an absolute path is used as given, with or without a manager record.
    // Anything else with a directory part is dropped and handled like an absent value: the
    // manager's own installer library is used, or an empty string if there is no known manager.
    const Case kCases[] = {
        {"libmyinst.so.2", &UNIXODBC_NAME, "libmyinst.so.2"},
        {"/opt/odbc/lib/libodbcinst.so", nullptr, "/opt/odbc/lib/libodbcinst.so"},
        // A relative path would let the current directory choose the code that is loaded.
        {"./evil.so", &UNIXODBC_NAME, "libodbcinst.so"},
        {"lib/evil.so", &IODBC_NAME, "libiodbcinst.so"},
        {"../evil.so", nullptr, ""},
        {"", &UNIXODBC_NAME, "libodbcinst.so"},
        {"", &IODBC_NAME, "libiodbcinst.so"},
        {"", &KOLVODM_NAME, "libodbcinst.so"},
        {"", &DRIVERMANAGER_UNKNOWN, ""},
        {"", &DRIVERMANAGER_NONE, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : kCases)
    {
        // The manager pointer can be null, so it is checked before the name is put into the trace
        // text.
        SCOPED_TRACE(std::string(c.value) + " / " + (c.manager ? *c.manager : std::string("no record")));
        SetDriverManager(c.manager);
        VaravSettingReader::SetSetting(SETTING_ODBCINSTLIB, c.value);
        EXPECT_EQ(c.expected, VaravSettingReader::GetODBCInstLib());
    }
}

TEST_F(VaravSettingReaderTest, StartUpTracesNameTheRefusedSetting)
{
    struct Case
    {
        const char* key;
        const char* value;
        std::function<void()> read;
        const char* trace;
    };
    // The expected text is compared whole, including line ends. Refused encodings write the
    // function name and the message before throwing, a defaulted encoding reports the manager it
    // relied on, and the refused library path is traced without a function name or an exception.
    const Case kCases[] = {
        {SETTING_ANSIENCODING, "klingon", [] { VaravSettingReader::GetAppCharEncoding(); },
         "VaravSettingReader::GetAppCharEncoding()\nANSIEncoding setting is not a legal encoding.\n"},
        {SETTING_DRIVERMANAGERENCODING, "utf-8", [] { VaravSettingReader::GetDriverManagerEncoding(); },
         "VaravSettingReader::GetDriverManagerEncoding()\nDriverManagerEncoding setting is not a legal encoding.\n"},
        {SETTING_DRIVERMANAGERENCODING, "", [] { VaravSettingReader::GetDriverManagerEncoding(); },
         "VaravSettingReader::GetDriverManagerEncoding()\nDriverManagerEncoding setting not loaded. Driver Manager "
         "detected. Use default encoding for unixODBC.\n"},
        {SETTING_ODBCINSTLIB, "./evil.so", [] { VaravSettingReader::GetODBCInstLib(); },
         "ODBCInstLib setting is neither a library name nor an absolute path; ignored.\n"},
    };
    // The record stays the same for all rows, because the third trace names unixODBC as the source
    // of the default.
    SetDriverManager(&UNIXODBC_NAME);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.trace);
        VaravSettingReader::SetSetting(c.key, c.value);
        Varav::Support::Platform::SetLogToStdErr(true);
        ::testing::internal::CaptureStderr();
        // The encoding rows with an illegal value throw and the others return normally. The
        // exception is dropped because this test compares only what was written before it.
        try
        {
            c.read();
        }
        catch (const StartupInitException&)
        {
        }
        std::string trace = ::testing::internal::GetCapturedStderr();
        // The switch is process-wide, so it is turned off again once the text is collected, to
        // keep later tests quiet.
        Varav::Support::Platform::SetLogToStdErr(false);
        EXPECT_EQ(c.trace, trace);
    }
}

} // namespace
