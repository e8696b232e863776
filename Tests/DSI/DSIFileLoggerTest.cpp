/*
 * Checks the lines that the file, shared file and stream loggers write. The tests log into a
 * temporary directory or a captured standard error, read the result back and match it against
 * patterns built from STAMP_MS or STAMP_S and the current thread id. Loggers that take their
 * directory from the settings are constructed while those settings are in place. Paths that cannot
 * be opened, percent signs in messages, the level and namespace filters and the mode of a new file
 * are covered as well.
 */
#include "DSI/DSIFileLogger.h"
#include "DSI/DSILog.h"
#include "DSI/LogLineFormatter.h"
#include "DSI/SharedFileLogger.h"

#include "Common/TempDirectory.h"
#include "Support/PlatformAbstraction/Thread.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <sys/stat.h>

namespace Varav
{
namespace DSI
{
namespace
{

using namespace Varav::Support;

// Strips the newlines and returns an empty list if the file cannot be opened, so callers assert
// the line count before they index.
std::vector<std::string> ReadLines(const std::string& in_path)
{
    std::ifstream stream(in_path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(stream, line))
    {
        lines.push_back(line);
    }
    return lines;
}

// Keeps the newlines that ReadLines drops, which the search for doubled ones needs.
std::string ReadAll(const std::string& in_path)
{
    std::ifstream stream(in_path, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
}

// Taken during static initialization, which must run on the same thread as the logging calls,
// since the id is part of the expected lines.
const std::string THREAD = std::to_string(Thread::GetThreadId());

// Month, day, time with milliseconds, as the file logger writes them.
const std::string STAMP_MS = "[A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}";
// The shared and stream loggers are expected to write this shorter form without milliseconds.
const std::string STAMP_S = "[A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";

class DSIFileLoggerTest : public ::testing::Test
{
protected:
    Tests::ScopedTestSettings m_settings;
    VaravTest::TempDirectory m_dir;
};

TEST_F(DSIFileLoggerTest, TimeStampLayout)
{
    struct Case
    {
        time_t seconds;
        uint32_t millis;
        bool withMillis;
        const char* text;
    };
    // TZ=UTC: 1678885509 is Wed Mar 15 13:05:09 2023, 1677848709 is Fri Mar 03 13:05:09 2023.
    const Case cases[] = {
        {1677848709, 7, true, "Mar 03 13:05:09.007"},  {1677848709, 0, true, "Mar 03 13:05:09.000"},
        {1677848709, 45, true, "Mar 03 13:05:09.045"}, {1678885509, 999, true, "Mar 15 13:05:09.999"},
        {1677848709, 7, false, "Mar 03 13:05:09"},     {1702363381, 45, true, "Dec 12 06:43:01.045"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // AppendTimeStamp adds to the string it is given, so a case starts with an empty one.
        // Milliseconds are padded to three digits: 7 becomes .007 and 45 becomes .045.
        std::string line;
        LogLineFormatter::AppendTimeStamp(line, c.seconds, c.millis, c.withMillis);
        EXPECT_EQ(c.text, line);
    }
}

TEST_F(DSIFileLoggerTest, LineLayout)
{
    const std::string path = m_dir.File("driver.log");
    {
        // Lives only in this block, so the logger is destroyed before the file is read back.
        // LOG_TRACE lets all seven calls through.
        DSIFileLogger logger(varav_wstring(path), LOG_TRACE, "");
        logger.LogInfo("Varav::Vidovev", "ZORarezidive", "Connect", "connected to %s:%d", "host", 8765);
        logger.LogWarning("Varav::ODBC", "Statement", "SQLExecute", "slow");
        logger.LogDebug("Varav::ODBC", "Statement", "SQLExecute", "d");
        logger.LogFunctionEntrance("Varav::ODBC", "Statement", "SQLExecute");
        logger.LogFatal("Varav::ODBC", "Driver", "Start", "f");
        logger.LogError("Varav::ODBC", "Driver", "Start", "e");
        logger.LogTrace("Varav::ODBC", "Driver", "Start", "t");
    }
    const std::vector<std::string> lines = ReadLines(path);
    // Level tags are padded to five characters, so INFO and WARN are followed by two blanks and
    // DEBUG by one. Class and function appear in the line, the namespace does not.
    const std::vector<std::string> expected = {
        " INFO  " + THREAD + " ZORarezidive::Connect: connected to host:8765",
        " WARN  " + THREAD + " Statement::SQLExecute: slow",
        " DEBUG " + THREAD + " Statement::SQLExecute: d",
        " TRACE " + THREAD + " Statement::SQLExecute: +++++ enter +++++",
        " FATAL " + THREAD + " Driver::Start: f",
        " ERROR " + THREAD + " Driver::Start: e",
        " TRACE " + THREAD + " Driver::Start: t",
    };
    ASSERT_EQ(expected.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(lines[i]);
        std::smatch match;
        // The stamp differs from run to run, so it is matched by pattern and cut off. It takes
        // nineteen characters, as in "Mar 03 13:05:09.007", and the rest begins with a blank.
        ASSERT_TRUE(std::regex_search(lines[i], match, std::regex("^" + STAMP_MS)));
        EXPECT_EQ(expected[i], lines[i].substr(match.length()));
    }
    // One newline per line, none doubled.
    EXPECT_EQ(std::string::npos, ReadAll(path).find("\n\n"));
}

TEST_F(DSIFileLoggerTest, PercentSignsInMessagesAreText)
{
    const std::string path = m_dir.File("p.log");
    {
        DSIFileLogger logger(varav_wstring(path), LOG_TRACE, "");
        // A message that reaches the logger already formatted, such as SQL text with LIKE.
        logger.LogInfo("Varav::ODBC", "C", "F", "%s", "WHERE a LIKE '%d%s%n'");
        // Here the percent signs are part of the format itself, so %% must come out as a single %
        // even though no argument follows.
        logger.LogInfo("Varav::ODBC", "C", "F", "100%% done");
    }
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("C::F: WHERE a LIKE '%d%s%n'"));
    EXPECT_NE(std::string::npos, lines[1].find("C::F: 100% done"));
}

TEST_F(DSIFileLoggerTest, FileFromSettingsAndFallBackToStandardError)
{
    VaravSettingReader::SetLogPath(m_dir.File("logs"));
    // 4 stands for LOG_INFO, which drops the debug line below.
    VaravSettingReader::SetLogLevel("4");
    {
        // Gets a bare file name; the directory comes from the log path setting, hence
        // logs/driver.log below.
        DSIFileLogger logger(varav_wstring("driver.log"));
        logger.LogInfo("Varav::DSI", "C", "F", "into %s", "logs");
        logger.LogDebug("Varav::DSI", "C", "F", "filtered");
    }
    Tests::ScopedTestSettings::Reset();
    const std::vector<std::string> lines = ReadLines(m_dir.File("logs/driver.log"));
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("C::F: into logs"));

    // A file under a regular file can never be created: every line goes to standard error.
    m_dir.WriteFile("plain", "x");
    DSIFileLogger broken(varav_wstring(m_dir.File("plain/sub/x.log")), LOG_TRACE, "");
    // Capturing starts after the logger is constructed, so just the output of the two calls is
    // compared.
    testing::internal::CaptureStderr();
    broken.LogInfo("Varav::DSI", "C", "F", "lost %d%%", 50);
    broken.LogInfo("Varav::DSI", "C", "F", "again");
    const std::string err = testing::internal::GetCapturedStderr();
    // regex_match has to cover the whole captured text, so an extra line or message would fail the
    // test too.
    EXPECT_TRUE(std::regex_match(err, std::regex(STAMP_MS + " INFO  " + THREAD + " C::F: lost 50%\n" +
                                                 STAMP_MS + " INFO  " + THREAD + " C::F: again\n")))
        << err;
}

TEST_F(DSIFileLoggerTest, SharedFileLoggersShareOneFile)
{
    VaravSettingReader::SetLogPath(m_dir.Path());
    // The last argument separates the fields. The second logger is built from the first without
    // naming a separator, yet its line is expected with the same one.
    SharedFileLogger* first = new SharedFileLogger(varav_wstring("shared.log"), "one", LOG_TRACE, "", " | ");
    SharedFileLogger* second = new SharedFileLogger(*first, "two", LOG_TRACE, "");
    // The argument %d must come out as text, giving "a %d". Formatting the finished message a
    // second time would break this.
    first->LogInfo("Varav::DSI", "C", "F", "a %s", "%d");
    // The first logger goes while the second is still in use: the file they share must stay usable
    // for the one that remains.
    delete first;
    second->LogWarning("Varav::DSI", "C", "G", "b");
    delete second;
    Tests::ScopedTestSettings::Reset();

    const std::vector<std::string> lines = ReadLines(m_dir.File("shared.log"));
    ASSERT_EQ(2u, lines.size());
    // The bars are escaped because a plain | means alternation in a regular expression.
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex("one \\| " + STAMP_S + " \\| INFO  \\| " + THREAD + " \\| C::F \\| a %d")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex("two \\| " + STAMP_S + " \\| WARN  \\| " + THREAD + " \\| C::G \\| b")))
        << lines[1];
}

TEST_F(DSIFileLoggerTest, SharedFileLoggerFallsBackToStandardError)
{
    // A file under a regular file can never be created.
    m_dir.WriteFile("plain", "x");
    VaravSettingReader::SetLogPath(m_dir.File("plain/sub"));
    SharedFileLogger broken(varav_wstring("x.log"), "one", LOG_TRACE, "", " | ");
    Tests::ScopedTestSettings::Reset();
    testing::internal::CaptureStderr();
    // The fall-back line keeps the full shared layout, with the identifier "one" and the
    // separators.
    broken.LogInfo("Varav::DSI", "C", "F", "lost %d%%", 50);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(
        err, std::regex("one \\| " + STAMP_S + " \\| INFO  \\| " + THREAD + " \\| C::F \\| lost 50%\n")))
        << err;
}

TEST_F(DSIFileLoggerTest, StreamLogger)
{
    // No file name: standard error.
    DSILog toStdErr("", LOG_INFO, "");
    testing::internal::CaptureStderr();
    toStdErr.LogInfo("Varav::SQLEngine", "AETree", "Dump", "%s", "50%");
    toStdErr.LogDebug("Varav::SQLEngine", "AETree", "Dump", "filtered");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(err, std::regex(STAMP_S + " INFO  " + THREAD + " AETree::Dump: 50%\n")))
        << err;

    // Off, then a file name, then on: the lines go to the file.
    const std::string path = m_dir.File("tree.log");
    toStdErr.SetLogLevel(LOG_OFF);
    toStdErr.SetFilename(varav_wstring(path));
    toStdErr.SetLogLevel(LOG_TRACE);
    toStdErr.LogFunctionEntrance("Varav::SQLEngine", "AETree", "Dump");
    // The new filter excludes Varav::SQLEngine, so of the two identical calls around it the second
    // one writes nothing and the file ends up with one line.
    toStdErr.SetLogNamespace("Varav::ODBC");
    toStdErr.LogFunctionEntrance("Varav::SQLEngine", "AETree", "Dump");
    toStdErr.SetLogLevel(LOG_OFF);
    // The logger still exists here, so the line has to be in the file without help from its
    // destructor.
    const std::vector<std::string> lines = ReadLines(path);
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(STAMP_S + " TRACE " + THREAD +
                                                      " AETree::Dump: \\+\\+\\+\\+\\+ "
                                                      "enter \\+\\+\\+\\+\\+")))
        << lines[0];
    EXPECT_EQ(std::string::npos, ReadAll(path).find("\n\n"));
    // The file it made is for its owner only (the test runs under the default umask 022 or a
    // stricter one).
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The mask removes the file type bits. 0600 leaves read and write to the owner and nothing to
    // group and others.
    EXPECT_EQ(0600u, info.st_mode & 0777);
}

} // namespace
} // namespace DSI
} // namespace Varav
