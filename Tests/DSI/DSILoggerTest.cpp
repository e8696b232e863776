/*
 * Tests the logger base class with one logger that captures its lines and one that counts them. It
 * covers how a level setting is parsed, the fixed-width level tags, the level and namespace
 * filters, the text made from an exception and the values taken from the settings. A logging call
 * has to pass both filters before a line is produced, so the captured lines and the count show
 * what the filters decided.
 */
#include "DSI/DSILogger.h"

#include "FakeDriver.h"
#include "Support/ErrorException.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace DSI
{
namespace
{

using namespace Varav::Support;

TEST(DSILoggerTest, LevelFromSettingText)
{
    struct Case
    {
        const char* text;
        LogLevel level;
    };
    // Names must match in full but in any case, with or without the LOG_ prefix, so "Warn" gives
    // LOG_OFF. Plain numbers are clamped: 7 and 100 become LOG_TRACE, -3 becomes LOG_OFF. After
    // the prefix, 6 is accepted but 7 is not clamped and gives LOG_OFF, and so does a leading
    // blank.
    const Case cases[] = {
        {"LOG_TRACE", LOG_TRACE}, {"trace", LOG_TRACE},     {"TRACE", LOG_TRACE}, {"6", LOG_TRACE},
        {"LOG_Debug", LOG_DEBUG}, {"debug", LOG_DEBUG},     {"5", LOG_DEBUG},     {"Warning", LOG_WARNING},
        {"Warn", LOG_OFF},        {"LOG_", LOG_OFF},        {"7", LOG_TRACE},     {"100", LOG_TRACE},
        {"-3", LOG_OFF},          {"abc", LOG_OFF},         {"", LOG_OFF},        {"LOG_6", LOG_TRACE},
        {"LOG_7", LOG_OFF},       {"log_fatal", LOG_FATAL}, {"Off", LOG_OFF},     {"info", LOG_INFO},
        {"2", LOG_ERROR},         {" 4", LOG_OFF},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The overloads for narrow and wide strings must agree on every text.
        EXPECT_EQ(c.level, DSILogger::ConvertStringToLogLevel(std::string(c.text)));
        EXPECT_EQ(c.level, DSILogger::ConvertStringToLogLevel(varav_wstring(c.text)));
    }
}

TEST(DSILoggerTest, FiveCharacterTags)
{
    // Indexed by the numeric level, from 0 for LOG_OFF to 6 for LOG_TRACE. Short names are padded
    // to five characters.
    const char* const tags[] = {"OFF  ", "FATAL", "ERROR", "WARN ", "INFO ", "DEBUG", "TRACE"};
    for (int level = 0; level <= 6; ++level)
    {
        EXPECT_STREQ(tags[level], DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(level)));
        EXPECT_EQ(tags[level], DSILogger::ConvertLogLevelToString(static_cast<LogLevel>(level)));
    }
    // The casts make values just outside 0 to 6, which must still yield a tag of five characters.
    EXPECT_STREQ("UNKWN", DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(7)));
    EXPECT_STREQ("UNKWN", DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(-1)));
}

// Calls every operation once and returns the tags of the lines written.
std::vector<std::string> LogAll(Tests::CapturingLogger& io_logger, const char* in_namespace)
{
    // Cleared first, because LevelFilter calls this several times on the same logger.
    io_logger.m_lines.clear();
    io_logger.LogFatal(in_namespace, "C", "F", "%d", 1);
    io_logger.LogError(in_namespace, "C", "F", "%d", 2);
    io_logger.LogWarning(in_namespace, "C", "F", "%d", 3);
    io_logger.LogInfo(in_namespace, "C", "F", "%d", 4);
    io_logger.LogDebug(in_namespace, "C", "F", "%d", 5);
    io_logger.LogTrace(in_namespace, "C", "F", "%d", 6);
    io_logger.LogFunctionEntrance(in_namespace, "C", "F");
    return io_logger.m_lines;
}

TEST(DSILoggerTest, LevelFilter)
{
    Tests::CapturingLogger logger(LOG_TRACE);
    EXPECT_EQ(std::vector<std::string>({"FATAL F: 1", "ERROR F: 2", "WARN  F: 3", "INFO  F: 4", "DEBUG F: 5",
                                        "TRACE F: 6", "TRACE F: +++++ enter +++++"}),
              LogAll(logger, "Varav::ODBC"));
    // A line passes if its level number is not above the logger's. With LOG_WARNING at 3, levels 1
    // to 3 stay and 4 to 6 go, and function entrance goes with them because it counts as trace.
    logger.SetLogLevel(LOG_WARNING);
    EXPECT_EQ(std::vector<std::string>({"FATAL F: 1", "ERROR F: 2", "WARN  F: 3"}),
              LogAll(logger, "Varav::ODBC"));
    logger.SetLogLevel(LOG_OFF);
    EXPECT_TRUE(LogAll(logger, "Varav::ODBC").empty());
}

TEST(DSILoggerTest, NamespaceFilterIsACaseSensitivePrefix)
{
    struct Case
    {
        const char* filter;
        const char* ns;
        bool written;
    };
    const Case cases[] = {
        {"", "Varav::ODBC", true},
        {"Varav::DSI", "Varav::DSI", true},
        {"Varav::DSI", "Varav::ODBC", false},
        {"Varav::D", "Varav::DSI", true},
        {"Varav::D", "Varav::DriverSupport", true},
        {"varav::dsi", "Varav::DSI", false},
        {"Varav::DSI", "Varav::DS", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.filter) + " / " + c.ns);
        // The arguments are the logger's level, its namespace filter, the line's level and the
        // line's namespace. LOG_ERROR is within LOG_TRACE, so the namespace alone decides here.
        EXPECT_EQ(c.written, DSILogger::PassesFilter(LOG_TRACE, c.filter, LOG_ERROR, c.ns));
    }
    // The level has a say of its own: LOG_INFO is 4 and the limit LOG_WARNING is 3.
    EXPECT_FALSE(DSILogger::PassesFilter(LOG_WARNING, "", LOG_INFO, "Varav::ODBC"));
}

TEST(DSILoggerTest, ExceptionTextIsWrittenLiterally)
{
    Tests::CapturingLogger logger(LOG_ERROR);
    // Used as a format, this text would make %d read an argument that nobody passed.
    ErrorException preformatted(true, DIAG_GENERAL_ERROR, 5, varav_wstring("100% of %d rows"), -1, -1);
    logger.LogError("Varav::DSI", "C", "F", preformatted);
    ASSERT_EQ(1u, logger.m_lines.size());
    EXPECT_EQ("ERROR F: 100% of %d rows", logger.m_lines[0]);

    // Without a registered driver the unformatted form is written.
    ASSERT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    // Row and column -1 are written as UNKNOWN and the state as its number, 63.
    ErrorException keyed(DIAG_GENERAL_ERROR, 3, varav_wstring("InvalidArgument"), -1, -1);
    logger.LogError("Varav::DSI", "C", "F", keyed);
    EXPECT_EQ("ERROR F: Unformatted ErrorException: {MessageKey=\"InvalidArgument\" ComponentID=3' "
              "RowNumber=UNKNOWN ColumnNumber=UNKNOWN DiagState=63}",
              logger.m_lines.back());
    // Logging must leave the exception keyed, so its message can still be looked up afterwards.
    EXPECT_FALSE(keyed.HasPreformattedMessage());

    logger.SetLogLevel(LOG_FATAL);
    logger.LogError("Varav::DSI", "C", "F", keyed);
    // Still the two earlier lines, because LOG_FATAL shuts out the error.
    EXPECT_EQ(2u, logger.m_lines.size());
}

// A logger built from the settings, counting the lines that pass its filters.
struct SettingsLogger : public DSILogger
{
    void LogLine(LogLevel, const char*, const char*, const char*, const char*, va_list&) override
    {
        ++m_lines;
    }

    int m_lines = 0;
};

TEST(DSILoggerTest, SettingsGiveLevelNamespaceAndLocale)
{
    Tests::ScopedTestSettings settings;
    VaravSettingReader::SetLogLevel("LOG_INFO");
    VaravSettingReader::SetLogNamespace("Varav::ODBC");
    VaravSettingReader::SetDriverLocale("fr-FR");
    SettingsLogger logger;
    // The logger took its values at construction, so this reset must not change them; it also
    // prepares the case without settings below.
    Tests::ScopedTestSettings::Reset();
    EXPECT_EQ(LOG_INFO, logger.GetLogLevel());
    EXPECT_EQ("fr-FR", logger.GetLocale());
    logger.LogInfo("Varav::ODBC", "C", "F", "x");
    logger.LogInfo("Varav::DSI", "C", "F", "x");
    logger.LogDebug("Varav::ODBC", "C", "F", "x");
    // The first call counts. The second fails the namespace filter, and the third is debug (5)
    // against a limit of info (4).
    EXPECT_EQ(1, logger.m_lines);

    // Without a "LogLevel" setting logging is off.
    SettingsLogger off;
    EXPECT_EQ(LOG_OFF, off.GetLogLevel());
    EXPECT_EQ("en-US", off.GetLocale());
    // Even the most severe level is dropped, since LOG_FATAL is 1 and LOG_OFF is 0.
    off.LogFatal("Varav::ODBC", "C", "F", "x");
    EXPECT_EQ(0, off.m_lines);
}

} // namespace
} // namespace DSI
} // namespace Varav
