/*
 * Checks how the reader turns a key and a component number into a message text and a code, using
 * XML files written to a temporary directory. The fixture's fake driver gives that directory as
 * its location, and the reader looks below it by locale and base name. Tests either go through
 * Lookup, which builds a new reader for each call, or keep one reader where repeated use matters.
 * Failed lookups are compared in detail too, because they must still set a text and a code.
 */
#include "DSI/DSIXmlMessageReader.h"

#include "Common/TempDirectory.h"
#include "FakeDriver.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace Varav
{
namespace DSI
{
namespace
{

using Support::varav_wstring;

// Package 3 stands before package 2, so a lookup has to go by ID and not by position. Package 7
// has no DefaultComponent, which leaves its messages without a bracketed prefix.
const char* const TEST_FILE = R"(<?xml version="1.0" encoding="UTF-8"?>
<Messages>
  <Package ID="3" DefaultComponent="ODBC">
    <Error Key="K" NativeErrorCode="10" Params="0">Boom</Error>
    <Error Key="NoName" Component="" NativeErrorCode="11">Quiet</Error>
    <Error Key="Own" Component="Mine" NativeErrorCode="12">Owned</Error>
    <Error Key="Lines" NativeErrorCode="13">first
      second</Error>
    <Error Key="Nested" NativeErrorCode="14">before<b>bold</b> after</Error>
    <Error Key="Escaped" NativeErrorCode="15">a &lt; b &amp; 50%</Error>
    <Error NativeErrorCode="16">no key</Error>
  </Package>
  <Package ID="2" DefaultComponent="DSI">
    <Error Key="OnlyInTwo" NativeErrorCode="20">Two</Error>
  </Package>
  <Package ID="7">
    <Error Key="NoDefault" NativeErrorCode="70">Plain</Error>
  </Package>
</Messages>
)";

// The member order matters: m_driver is built from the path of m_dir, so m_dir has to be declared
// first.
class DSIXmlMessageReaderTest : public ::testing::Test
{
protected:
    DSIXmlMessageReaderTest() : m_driver(m_dir.Path() + "/")
    {
        mkdir(m_dir.File("en-US").c_str(), 0755);
        // The path has the form directory/locale/base.xml, which is the first one the reader
        // tries. "Test" is therefore the base name that the lookups pass.
        m_dir.WriteFile("en-US/Test.xml", TEST_FILE);
    }

    // The text and code of one lookup in a fresh reader.
    std::pair<std::string, int> Lookup(const std::string& in_base, const std::string& in_locale,
                                       const char* in_key, int in_component, bool* out_opened = nullptr)
    {
        DSIXmlMessageReader reader(in_base, in_locale, true);
        varav_wstring text;
        // Starts at 0, which no test expects, so a code that the reader fails to set shows up as a
        // mismatch.
        int code = 0;
        const bool opened =
            reader.GetErrorMessage(in_locale, varav_wstring(in_key), in_component, text, code);
        // The return value is handed out only on request; text and code are compared whether or
        // not the call succeeded.
        if (out_opened)
        {
            *out_opened = opened;
        }
        return std::make_pair(text.GetAsUTF8(), code);
    }

    Tests::ScopedTestSettings m_settings;
    VaravTest::TempDirectory m_dir;
    Tests::FakeDriver m_driver;
};

TEST_F(DSIXmlMessageReaderTest, LooksUpByKeyAndComponent)
{
    struct Case
    {
        const char* key;
        int component;
        const char* text;
        int code;
    };
    // A found message reads "[component] (code) text". K has no Component, so package 3 supplies
    // ODBC; Own overrides it with Mine; an empty Component, as in NoName, drops the bracket
    // altogether. Nested shows that the text ends at the first closing tag: "bold" is kept and "
    // after" is not. Line breaks and indentation stay as written, and "k" is not found because
    // keys are compared with case.
    const Case cases[] = {
        {"K", 3, "[ODBC] (10) Boom", 10},
        {"K", 2, "[DSI]: Error message not found: K", -1},
        {"NoName", 3, "(11) Quiet", 11},
        {"Own", 3, "[Mine] (12) Owned", 12},
        {"Lines", 3, "[ODBC] (13) first\n      second", 13},
        {"Nested", 3, "[ODBC] (14) beforebold", 14},
        {"Escaped", 3, "[ODBC] (15) a < b & 50%", 15},
        {"OnlyInTwo", 2, "[DSI] (20) Two", 20},
        {"NoDefault", 7, "(70) Plain", 70},
        {"k", 3, "[DSI]: Error message not found: k", -1},
        {"Missing", 3, "[DSI]: Error message not found: Missing", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        const auto result = Lookup("Test", "en-US", c.key, c.component);
        EXPECT_EQ(c.text, result.first);
        EXPECT_EQ(c.code, result.second);
    }
}

// An Error element without text would give a diagnostic of nothing but its prefix: it counts as
// missing, and a later element with the key still counts.
TEST_F(DSIXmlMessageReaderTest, ErrorWithoutTextIsTakenAsMissing)
{
    // Blank holds only spaces and a line break, and Inner only a child element; both count as
    // having no text. Package 4 repeats the key Empty with a text, so a search that ran on past
    // package 3 would wrongly find "other".
    m_dir.WriteFile("en-US/Empty.xml",
                    "<M><Package ID=\"3\" DefaultComponent=\"ODBC\">"
                    "<Error Key=\"Empty\" NativeErrorCode=\"5\"></Error>"
                    "<Error Key=\"SelfClosed\" NativeErrorCode=\"6\"/>"
                    "<Error Key=\"Blank\" NativeErrorCode=\"7\">  \n  </Error>"
                    "<Error Key=\"Inner\" NativeErrorCode=\"8\"><b/></Error>"
                    "<Error Key=\"Twice\" NativeErrorCode=\"9\"/>"
                    "<Error Key=\"Twice\" NativeErrorCode=\"10\">second</Error>"
                    "<Error Key=\"After\" NativeErrorCode=\"11\">after</Error>"
                    "</Package>"
                    "<Package ID=\"4\"><Error Key=\"Empty\" NativeErrorCode=\"12\">other</Error></Package></M>");
    struct Case
    {
        const char* key;
        const char* text;
        int code;
    };
    // Twice must come back with code 10: the 9 of the skipped first element may not stick. After
    // shows that skipped elements do not end the search.
    const Case kCases[] = {
        {"Empty", "[DSI]: Error message not found: Empty", -1},
        {"SelfClosed", "[DSI]: Error message not found: SelfClosed", -1},
        {"Blank", "[DSI]: Error message not found: Blank", -1},
        {"Inner", "[DSI]: Error message not found: Inner", -1},
        {"Twice", "[ODBC] (10) second", 10},
        {"After", "[ODBC] (11) after", 11},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.key);
        const auto result = Lookup("Empty", "en-US", c.key, 3);
        EXPECT_EQ(c.text, result.first);
        EXPECT_EQ(c.code, result.second);
    }
}

TEST_F(DSIXmlMessageReaderTest, ErrorOfALaterPackageIsNotTaken)
{
    // "OnlyInTwo" stands after package 3 has ended; it belongs to component 2 only.
    const auto result = Lookup("Test", "en-US", "OnlyInTwo", 3);
    EXPECT_EQ("[DSI]: Error message not found: OnlyInTwo", result.first);
    EXPECT_EQ(-1, result.second);
}

TEST_F(DSIXmlMessageReaderTest, APackageWithTheSameIdLaterStillCounts)
{
    // Key B comes first in package 4 with code 2 and then in the second package 3 with code 3. The
    // search has to pass over the first and go on after the first package 3 has ended. There is no
    // default component, hence "(3) b" without a bracket.
    m_dir.WriteFile("en-US/Split.xml",
                    "<M><Package ID=\"3\"><Error Key=\"A\" NativeErrorCode=\"1\">a</Error></Package>"
                    "<Package ID=\"4\"><Error Key=\"B\" NativeErrorCode=\"2\">wrong</Error></Package>"
                    "<Package ID=\"3\"><Error Key=\"B\" NativeErrorCode=\"3\">b</Error></Package></M>");
    const auto result = Lookup("Split", "en-US", "B", 3);
    EXPECT_EQ("(3) b", result.first);
    EXPECT_EQ(3, result.second);
}

TEST_F(DSIXmlMessageReaderTest, MissingFileNamesTheFirstPathAndIsTriedAgain)
{
    // One reader serves both lookups, so the second shows that a failed open is not remembered.
    DSIXmlMessageReader reader("Later", "en-US", true);
    varav_wstring text;
    int code = 0;
    // The call returns false, yet it still fills in the text and the code; the text carries the
    // path, so the user can see where the file was expected.
    EXPECT_FALSE(reader.GetErrorMessage("en-US", varav_wstring("K"), 3, text, code));
    EXPECT_EQ(-1, code);
    EXPECT_EQ("[DSI] The error message K could not be found in the en-US locale. Check that " + m_dir.Path() +
                  "/en-US/Later.xml exists.",
              text.GetAsUTF8());
    EXPECT_EQ(m_dir.Path() + "/en-US/Later.xml", reader.GetFilePath());

    // The second file name form: <base>_<locale>.xml in the directory itself.
    m_dir.WriteFile("Later_en-US.xml", TEST_FILE);
    EXPECT_TRUE(reader.GetErrorMessage("en-US", varav_wstring("K"), 3, text, code));
    EXPECT_EQ("[ODBC] (10) Boom", text.GetAsUTF8());
}

TEST_F(DSIXmlMessageReaderTest, MessagesPathSettingReplacesTheDriverDirectory)
{
    // The parent directory is made first, because mkdir creates one level only.
    mkdir(m_dir.File("msgs").c_str(), 0755);
    mkdir(m_dir.File("msgs/fr-FR").c_str(), 0755);
    m_dir.WriteFile("msgs/fr-FR/Test.xml",
                    "<M><Package ID=\"3\"><Error Key=\"K\" NativeErrorCode=\"1\">Boum</Error>"
                    "</Package></M>");
    // The path is relative and the file lies below the driver's directory. It is set before
    // Lookup, which builds the reader.
    Support::VaravSettingReader::SetErrorMessagesPath("msgs");
    const auto result = Lookup("Test", "fr-FR", "K", 3);
    Support::VaravSettingReader::SetErrorMessagesPath("");
    EXPECT_EQ("(1) Boum", result.first);
}

TEST_F(DSIXmlMessageReaderTest, LocalesThatCouldLeaveTheDirectoryAreRefused)
{
    // A file that a crafted locale would reach from the message directory.
    m_dir.WriteFile("Test.xml", TEST_FILE);
    mkdir(m_dir.File("x").c_str(), 0755);
    // With the base name Test, "x/.." and "en-US/../" both lead back to the Test.xml written
    // above, which is why the directory x is made. A refusal there cannot be explained by a
    // missing file.
    for (const char* locale : {"..", "x/..", "en-US/../", "en US", "", "en-US\n"})
    {
        SCOPED_TRACE(locale);
        // Starts as true, so the check below passes only when the lookup has reported false.
        bool opened = true;
        const auto result = Lookup("Test", locale, "K", 3, &opened);
        EXPECT_FALSE(opened);
        EXPECT_EQ(-1, result.second);
    }
    // Hyphen, underscore and a bare language are all accepted forms.
    for (const char* locale : {"en-US", "fr_FR", "de"})
    {
        EXPECT_TRUE(DSIXmlMessageReader::IsSafeLocale(locale)) << locale;
    }
}

TEST_F(DSIXmlMessageReaderTest, MalformedFile)
{
    // Broken before the message: reported as not found.
    m_dir.WriteFile("en-US/Broken.xml", "<M><Package ID=\"3\"><Oops></Package>"
                                        "<Error Key=\"K\" NativeErrorCode=\"1\">x</Error></M>");
    // The end tag of Package does not match the open Oops, so parsing stops before K is reached,
    // and the parse error itself does not appear in the text.
    auto result = Lookup("Broken", "en-US", "K", 3);
    EXPECT_EQ("[DSI]: Error message not found: K", result.first);
    EXPECT_EQ(-1, result.second);

    // Broken inside the message: the parse error is reported with the message's code.
    m_dir.WriteFile("en-US/Cut.xml",
                    "<M>\n<Package ID=\"3\">\n<Error Key=\"K\" NativeErrorCode=\"5\">text &bad;");
    result = Lookup("Cut", "en-US", "K", 3);
    // Position 0 means that the text starts this way; what follows the colon is the parser's own
    // wording and is left open.
    EXPECT_EQ(0u, result.first.find("[DSI] Parsing error occurred at line 3 of file '" + m_dir.Path() +
                                    "/Cut' while looking for message with ID 'K': "))
        << result.first;
    EXPECT_EQ(5, result.second);
}

TEST_F(DSIXmlMessageReaderTest, FileOfExactlyOneBlock)
{
    std::string content =
        "<M><Package ID=\"3\"><Error Key=\"K\" NativeErrorCode=\"1\">x</Error></Package></M>";
    // The spaces go in front of the closing tag of M, four characters long, so the file stays well
    // formed while growing to exactly 8192 bytes. The last block read is then full, and the end
    // shows only on the next read.
    content.insert(content.size() - 4, std::string(8192 - content.size(), ' '));
    ASSERT_EQ(8192u, content.size());
    m_dir.WriteFile("en-US/Block.xml", content);
    EXPECT_EQ("(1) x", Lookup("Block", "en-US", "K", 3).first);

    // A message beyond the first block is found as well, and a reader answers repeatedly.
    std::string big = "<M><Package ID=\"3\">" + std::string(20000, ' ') +
                      "<Error Key=\"Far\" NativeErrorCode=\"2\">far</Error></Package></M>";
    m_dir.WriteFile("en-US/Big.xml", big);
    DSIXmlMessageReader reader("Big", "en-US", true);
    // The same reader is asked twice, so the second lookup must find the message again although
    // the first has already read past the 20000 spaces.
    for (int i = 0; i < 2; ++i)
    {
        varav_wstring text;
        int code = 0;
        EXPECT_TRUE(reader.GetErrorMessage("en-US", varav_wstring("Far"), 3, text, code));
        EXPECT_EQ("(2) far", text.GetAsUTF8());
    }
}

} // namespace
} // namespace DSI
} // namespace Varav
