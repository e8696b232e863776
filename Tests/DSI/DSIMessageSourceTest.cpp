/*
 * Tests how message texts are found, filled with parameters, prefixed and cached. The fixture
 * writes two small message files into a temporary directory, hands that directory to a fake driver
 * and gives the driver the message source under test. Load goes through the whole lookup by
 * locale, component and key, while Fill exercises the placeholder replacement alone. Warnings are
 * read from the fake driver's log. The later tests change the files, the vendor settings or the
 * driver locale between lookups to show what is kept and what is looked up again.
 */
#include "DSI/DSIMessageSource.h"

#include "Common/TempDirectory.h"
#include "FakeDriver.h"
#include "Support/ErrorException.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

namespace Varav
{
namespace DSI
{
namespace
{

using Support::varav_wstring;

std::vector<varav_wstring> Params(std::initializer_list<const char*> in_values)
{
    std::vector<varav_wstring> params;
    for (const char* value : in_values)
    {
        params.push_back(varav_wstring(value));
    }
    return params;
}

// Counts directory entries, so the total includes the two dot entries and the descriptor that
// opendir itself holds. Just the difference between two calls has a meaning. If the directory
// cannot be opened the result is 0.
size_t OpenFileCount()
{
    size_t count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dir && readdir(dir))
    {
        ++count;
    }
    if (dir)
    {
        closedir(dir);
    }
    return count;
}

// Builds a fresh message tree, driver and source for every test, so texts cached in one test
// cannot reach another.
class DSIMessageSourceTest : public ::testing::Test
{
protected:
    DSIMessageSourceTest() : m_driver(m_dir.Path() + "/")
    {
        mkdir(m_dir.File("en-US").c_str(), 0755);
        // Two packages share this file and both define Plain, with the codes 12 and 13, so a
        // lookup that ignored the package ID would give the wrong text.
        m_dir.WriteFile("en-US/ODBCMessages.xml",
                        "<Messages><Package ID=\"3\" DefaultComponent=\"Support\">"
                        "<Error Key=\"Long\" NativeErrorCode=\"10\">Value %1% too long for column %2%</Error>"
                        "<Error Key=\"Swap\" NativeErrorCode=\"11\">%2% before %1%</Error>"
                        "<Error Key=\"Plain\" NativeErrorCode=\"12\">Nothing to fill</Error>"
                        "</Package><Package ID=\"1\" DefaultComponent=\"ODBC\">"
                        "<Error Key=\"Plain\" NativeErrorCode=\"13\">From the ODBC layer</Error>"
                        "</Package></Messages>");
        // Component 101 stands for a driver's own messages. Its file name is made known to the
        // source by RegisterMessages below.
        m_dir.WriteFile("en-US/POMessages.xml",
                        "<Messages><Package ID=\"101\" DefaultComponent=\"Vidovev\">"
                        "<Error Key=\"POHttpErr\" NativeErrorCode=\"101001\">HTTP status %1%</Error>"
                        "</Package></Messages>");
        m_source = new DSIMessageSource(true);
        m_source->RegisterMessages("POMessages", 101);
        m_driver.m_source = m_source;
    }

    std::string Load(const std::string& in_locale, const char* in_key, int in_component,
                     int* out_code = nullptr)
    {
        varav_wstring text;
        // Starts at 0, so an expected -1 has to come from LoadMessage.
        int code = 0;
        m_source->LoadMessage(in_locale, varav_wstring(in_key), in_component, text, code);
        if (out_code)
        {
            *out_code = code;
        }
        return text.GetAsUTF8();
    }

    // Goes straight to the placeholder replacement, with no key, locale or prefix involved.
    std::string Fill(const char* in_message, const std::vector<varav_wstring>& in_params)
    {
        return m_source->GetParameterizedMessage(varav_wstring(in_message), in_params).GetAsUTF8();
    }

    Tests::ScopedTestSettings m_settings;
    // Must stay declared before m_driver: members are initialized in declaration order, and the
    // constructor builds the driver from this directory's path.
    VaravTest::TempDirectory m_dir;
    Tests::FakeDriver m_driver;
    DSIMessageSource* m_source;
};

TEST_F(DSIMessageSourceTest, Placeholders)
{
    struct Case
    {
        const char* message;
        std::vector<varav_wstring> params;
        const char* result;
        std::vector<std::string> warnings;
    };
    // Placeholders count from 1 but the warnings from 0, so %3% is reported as index 2 and %-1% as
    // index -2. A placeholder that has no parameter stays in the text. The repeated-use warning
    // quotes the "(7)" that opens its message. Inserted values are not scanned again, so a
    // parameter "%2%" survives as it is.
    const Case cases[] = {
        {"Value %1% too long for column %2%", Params({"abc", "C1"}), "Value abc too long for column C1", {}},
        {"%2% before %1%", Params({"x", "y"}), "y before x", {}},
        {"(7) %1% and %1%",
         Params({"v"}),
         "(7) v and v",
         {"WARN  GetParameterizedMessage: The parameter with index = 0 has been used multiple times in error"
          "                             message (7)\n."}},
        {"%3%",
         Params({"v"}),
         "%3%",
         {"WARN  GetParameterizedMessage: The parameter with index = 2 is out of range in error message \n.",
          "WARN  GetParameterizedMessage: The parameter with index = 0 has not been used in error message "
          "\n."}},
        {"100% sure: %1%", Params({"v"}), "100% sure: v", {}},
        {"50%", Params({}), "50%", {}},
        {"%0%", Params({}), "%0%", {}},
        {"%1% of %-1%",
         Params({"a"}),
         "a of %-1%",
         {"WARN  GetParameterizedMessage: The parameter with index = -2 is out of range in error message "
          "\n."}},
        {"LIKE 'a%' %1%", Params({"%2%"}), "LIKE 'a%' %2%", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // The log collects across cases, so it is emptied to tie the warnings to the current
        // message.
        m_driver.m_log.m_lines.clear();
        EXPECT_EQ(c.result, Fill(c.message, c.params));
        std::vector<std::string> warnings;
        for (const std::string& line : m_driver.m_log.m_lines)
        {
            // Compares the first five characters, the width of a level tag, and so passes over
            // lines of other levels.
            if (0 == line.compare(0, 5, "WARN "))
            {
                warnings.push_back(line);
            }
        }
        EXPECT_EQ(c.warnings, warnings);
    }
}

TEST_F(DSIMessageSourceTest, LoadedMessageCarriesVendorComponentAndCode)
{
    varav_wstring text;
    int code = 0;
    // The text is put together from vendor, component, native code in parentheses and the filled
    // message.
    m_source->LoadMessage("en-US", varav_wstring("Long"), 3, Params({"abc", "C1"}), text, code);
    EXPECT_EQ("[Varav][Support] (10) Value abc too long for column C1", text.GetAsUTF8());
    EXPECT_EQ(10, code);

    // Through an exception, as the diagnostics load it.
    Support::ErrorException e(Support::DIAG_GENERAL_ERROR, 3, varav_wstring("Swap"), Params({"x", "y"}), -1,
                              -1);
    EXPECT_EQ("[Varav][Support] (11) y before x",
              e.GetMessageText(m_driver.GetMessageSource(), "en-US").GetAsUTF8());
    EXPECT_EQ(11, e.GetNativeErrorCode(m_driver.GetMessageSource(), "en-US"));

    // Components 1 and 3 share the file but not the package.
    EXPECT_EQ("[Varav][ODBC] (13) From the ODBC layer", Load("en-US", "Plain", 1));
    // The code can be asked for without the text; it must be 12 from package 3, not 13 from
    // package 1.
    EXPECT_EQ(12, m_source->GetNativeErrorCode(varav_wstring("Plain"), 3));
}

TEST_F(DSIMessageSourceTest, VendorNameAndPrefix)
{
    // Has to come before the first load, because the vendor name becomes part of the cached text.
    m_source->SetVendorName(varav_wstring("Other"));
    EXPECT_EQ("[Other][Support] (12) Nothing to fill", Load("en-US", "Plain", 3));
    // A cached message keeps the prefix it was found with.
    m_source->SetVendorStringPrefixed(false);
    EXPECT_EQ("[Other][Support] (12) Nothing to fill", Load("en-US", "Plain", 3));
    // The key is the same but component 1 has not been loaded yet, so this text is built under the
    // new setting and has no vendor.
    EXPECT_EQ("[ODBC] (13) From the ODBC layer", Load("en-US", "Plain", 1));

    // A separate source does not share the cache: the same message comes without a vendor here
    // although the first source still holds it with one.
    DSIMessageSource plain(false);
    varav_wstring text;
    plain.LoadMessage("en-US", varav_wstring("Plain"), 3, text);
    EXPECT_EQ("[Support] (12) Nothing to fill", text.GetAsUTF8());
}

TEST_F(DSIMessageSourceTest, LocaleFallBackAndMissingMessages)
{
    struct Case
    {
        const char* locale;
        const char* key;
        int component;
        std::string text;
        int code;
    };
    // A failed lookup gives a text and the code -1, not an exception. The wording tells apart an
    // unknown component (55), a message file that does not exist and a key that an existing file
    // lacks.
    const Case cases[] = {
        // Built-in components fall back to en-US.
        {"fr-FR", "Plain", 3, "[Varav][Support] (12) Nothing to fill", 12},
        // Driver components do not.
        {"fr-FR", "POHttpErr", 101,
         "[DSI] The error message POHttpErr could not be found in the fr-FR locale. Check that " +
             m_dir.Path() + "/fr-FR/POMessages.xml exists.",
         -1},
        {"en-US", "POHttpErr", 101, "[Varav][Vidovev] (101001) HTTP status %1%", 101001},
        {"en-US", "Nope", 3, "[DSI]: Error message not found: Nope", -1},
        {"en-US", "Nope", 101, "[DSI]: Error message not found: Nope", -1},
        {"en-US", "Plain", 55, "[DSI] Invalid source component ID: 55", -1},
        {"en-US", "Plain", 4,
         "[DSI] The error message Plain could not be found in the en-US locale. Check that " + m_dir.Path() +
             "/en-US/SQLEngineMessages.xml exists.",
         -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.locale) + " " + c.key + " " + std::to_string(c.component));
        int code = 0;
        EXPECT_EQ(c.text, Load(c.locale, c.key, c.component, &code));
        EXPECT_EQ(c.code, code);
    }
    EXPECT_EQ(-1, m_source->GetNativeErrorCode(varav_wstring("Nope"), 3));
}

TEST_F(DSIMessageSourceTest, FoundMessagesAreCachedMissingOnesAreNot)
{
    EXPECT_EQ("[Varav][Support] (12) Nothing to fill", Load("fr-FR", "Plain", 3));
    EXPECT_EQ("[Varav][Support] (12) Nothing to fill", Load("en-US", "Plain", 3));
    EXPECT_EQ("[DSI]: Error message not found: Nope", Load("en-US", "Nope", 3));
    // The new content no longer has Plain, so the Plain texts expected below can come only from
    // the cache. It also leaves out DefaultComponent.
    m_dir.WriteFile("en-US/ODBCMessages.xml", "<Messages><Package ID=\"3\">"
                                              "<Error Key=\"Nope\" NativeErrorCode=\"30\">Now here</Error>"
                                              "</Package></Messages>");
    // The open reader sees the new content; cached messages stay as they were found, a message
    // that was missing is looked up again (without a component name there is no blank after
    // the vendor name).
    EXPECT_EQ("[Varav][Support] (12) Nothing to fill", Load("fr-FR", "Plain", 3));
    EXPECT_EQ("[Varav][Support] (12) Nothing to fill", Load("en-US", "Plain", 3));
    EXPECT_EQ("[Varav](30) Now here", Load("en-US", "Nope", 3));
}

TEST_F(DSIMessageSourceTest, MissingDriverKeyReusesItsReader)
{
    // Loads one message first, so that the descriptor count taken next already includes whatever
    // the reader keeps open.
    EXPECT_EQ("[Varav][Vidovev] (101001) HTTP status %1%", Load("en-US", "POHttpErr", 101));
    const size_t before = OpenFileCount();
    // Twenty misses make the difference plain: a reader opened and kept for each would raise the
    // count by twenty.
    for (int i = 0; i < 20; ++i)
    {
        int code = 0;
        Load("en-US", "NotThere", 101, &code);
        EXPECT_EQ(-1, code);
    }
    EXPECT_EQ(before, OpenFileCount());
}

TEST_F(DSIMessageSourceTest, UnsafeLocaleUsesTheDriverLocale)
{
    // A message directory named like the crafted locale would resolve outside the message tree.
    Support::VaravSettingReader::SetDriverLocale("en-US");
    // Path separators, parent steps and a blank each make a locale unacceptable, and the driver
    // locale set above takes its place.
    for (const char* locale : {"../en-US", "en-US/..", "/etc", "en US", ""})
    {
        SCOPED_TRACE(locale);
        EXPECT_EQ("[Varav][Support] (12) Nothing to fill", Load(locale, "Plain", 3));
        int code = 0;
        // Driver components have no en-US fall-back of their own, so this text shows that the
        // driver locale was used. Component 3 above could reach en-US either way.
        EXPECT_EQ("[Varav][Vidovev] (101001) HTTP status %1%", Load(locale, "POHttpErr", 101, &code));
    }
    // An unsafe driver locale falls back to en-US as well.
    Support::VaravSettingReader::SetDriverLocale("../x");
    EXPECT_EQ("[Varav][Vidovev] (101001) HTTP status %1%", Load("..", "POHttpErr", 101));
    Support::VaravSettingReader::SetDriverLocale("");
}

} // namespace
} // namespace DSI
} // namespace Varav
