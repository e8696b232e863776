/*
 * Checks connection-string handling in both directions: reading text into maps, quoting a single
 * value, and writing maps back as text. Parsing fills two maps from one input, one with the braces
 * removed and one with each value as it was written, and both are compared through Show. Malformed
 * input must end in one particular exception. A round trip ties quoting to parsing, and the last
 * tests build the plain form and the browse form, the latter from setting objects that the test
 * owns.
 */
#include "ODBC/ConnectionSettingParser.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ConnectionSetting.h"
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::DSI;
using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// Flattens a map to "KEY:value|" in the map's own order, not the input's: "DSN=a;DRIVER=b" shows
// as "DRIVER:b|DSN:a|".
std::string Show(const DSIConnSettingsMap& in_map)
{
    std::string text;
    for (const DSIConnSettingsMap::value_type& entry : in_map)
    {
        text += entry.first.GetAsUTF8() + ":" + entry.second.GetWStringValue().GetAsUTF8() + "|";
    }
    return text;
}

// Keys are upper-cased, the first occurrence of a key wins, braces escape "}" as "}}", and
// the result says whether DRIVER came before any DSN.
TEST(ConnectionSettingParserTest, ParsesPairsIntoPlainAndRawMaps)
{
    struct Case
    {
        const char* m_input;
        const char* m_settings;
        const char* m_raw;
        bool m_isDriverFirst;
    };
    // A brace quotes a value only as its first character: "K=v{a}b" keeps its braces, while in
    // "A={x}B=1" the closing brace ends the value and B starts a new pair without a semicolon.
    // Blanks around the key and before the value are dropped, but those after an unquoted value
    // stay, so " ; DSN = a b ;" gives "a b ".
    const Case cases[] = {
        {"DSN=abc", "DSN:abc|", "DSN:abc|", false},
        {"driver={X Y};dsn=z", "DRIVER:X Y|DSN:z|", "DRIVER:{X Y}|DSN:z|", true},
        {" ; DSN = a b ;", "DSN:a b |", "DSN:a b |", false},
        {"HOST={a}}b}", "HOST:a}b|", "HOST:{a}}b}|", false},
        {"HOST={a;b=c};PORT=1", "HOST:a;b=c|PORT:1|", "HOST:{a;b=c}|PORT:1|", false},
        {"UID=a;uid=b", "UID:a|", "UID:a|", false},
        {"Uid=a;UID=b;uId=c", "UID:a|", "UID:a|", false},
        {"DSN=x;   ", "DSN:x|", "DSN:x|", false},
        {"DSN=x;;", "DSN:x|", "DSN:x|", false},
        {"DSN=d;PORT=;UID={}", "DSN:d|PORT:|UID:|", "DSN:d|PORT:|UID:{}|", false},
        {"HOST=h", "HOST:h|", "HOST:h|", false},
        {"DSN=a;DRIVER=b", "DRIVER:b|DSN:a|", "DRIVER:b|DSN:a|", false},
        {"A={x}B=1", "A:x|B:1|", "A:{x}|B:1|", false},
        {"K=v{a}b", "K:v{a}b|", "K:v{a}b|", false},
        {"\xC3\xA9t\xC3\xA9=\xE2\x82\xAC", "\xC3\x89T\xC3\x89:\xE2\x82\xAC|",
         "\xC3\x89T\xC3\x89:\xE2\x82\xAC|", false},
        {"", "", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_input);
        DSIConnSettingsMap settings;
        DSIConnSettingsMap raw;
        varav_wstring input;
        // Read as UTF-8 because one row has letters outside ASCII; its key must also be
        // upper-cased, from é to É.
        input.SetFromUTF8(std::string(c.m_input));
        EXPECT_EQ(c.m_isDriverFirst, ConnectionSettingParser::ParseConnectionString(input, settings, raw));
        EXPECT_EQ(c.m_settings, Show(settings));
        EXPECT_EQ(c.m_raw, Show(raw));
    }
}

// Strings that cannot be read are refused with a general error, never read past their end.
TEST(ConnectionSettingParserTest, RefusesMalformedStrings)
{
    // Both long strings are well-formed pairs and are refused for their length alone. They are
    // named variables because the table below keeps pointers into them.
    const std::string longValue = "K=" + std::string(70000, 'v');
    const std::string longKey = std::string(70000, 'k') + "=v";
    // In "PWD={ab}}" the two braces read as one escaped "}", so the value is never closed.
    // "\xE2\x80\x83" is the Unicode space U+2003, leaving a key with no visible character. The
    // literal with \xC9 is split in two because a following D would otherwise be taken as another
    // hex digit of the escape.
    const char* const cases[] = {
        "   ",
        "DSN=x; ; ",
        "=x",
        "DSN=x;=y",
        "ABC",
        "DSN=x;ABC",
        "PWD={ab",
        "PWD={ab}}",
        "\t",
        "\xE2\x80\x83=x",
        "DSN=x;junk;HOST=h",
        "driver={}\x1f;U\xC9"
        "D=a;uid=b",
        longValue.c_str(),
        longKey.c_str(),
    };
    for (const char* input : cases)
    {
        // Cut to 20 characters so that a failure on a 70000-character input stays readable.
        SCOPED_TRACE(std::string(input).substr(0, 20));
        DSIConnSettingsMap settings;
        DSIConnSettingsMap raw;
        try
        {
            varav_wstring text;
            text.SetFromUTF8(std::string(input));
            ConnectionSettingParser::ParseConnectionString(text, settings, raw);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // inputs are still tried.
            ADD_FAILURE() << "accepted";
        }
        catch (ODBCInternalException& e)
        {
            EXPECT_EQ(varav_wstring("InvalidConnStr"), e.GetMessageKeyOrText());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        }
    }
    // The null string needs its own check, because the table holds C strings and can express an
    // empty one at most.
    DSIConnSettingsMap settings;
    DSIConnSettingsMap raw;
    EXPECT_THROW(ConnectionSettingParser::ParseConnectionString(varav_wstring(), settings, raw),
                 ODBCInternalException);
}

TEST(ConnectionSettingParserTest, FormatsValuesForConnectionStrings)
{
    struct Case
    {
        const char* m_value;
        const char* m_formatted;
    };
    // Braces are added for ";", "{", "}", "=" and "@", but not for a blank, and each "}" inside is
    // doubled. So "}" becomes "{}}}": the opening brace, the doubled one and the closing brace.
    const Case cases[] = {
        {"p}w", "{p}}w}"}, {"a;b", "{a;b}"}, {"a b", "a b"}, {"a{b", "{a{b}"}, {"plain", "plain"},
        {"", ""},          {"x=y", "{x=y}"}, {"@", "{@}"},   {"}", "{}}}"},    {"a}b", "{a}}b}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_value);
        EXPECT_EQ(c.m_formatted,
                  ConnectionSettingParser::FormatAttrValue(varav_wstring(c.m_value)).GetAsUTF8());
    }
}

// A formatted value parses back to itself.
TEST(ConnectionSettingParserTest, FormattedValuesParseBack)
{
    const char* const values[] = {"p}w", "a;b", "{x}", "}}{", "a=b;c", " lead", "tr{ail"};
    for (const char* value : values)
    {
        SCOPED_TRACE(value);
        DSIConnSettingsMap settings;
        DSIConnSettingsMap raw;
        const varav_wstring text = varav_wstring("K=") +
                                   ConnectionSettingParser::FormatAttrValue(varav_wstring(value)) +
                                   varav_wstring(";");
        ConnectionSettingParser::ParseConnectionString(text, settings, raw);
        // Fatal on failure, since begin() is dereferenced below and must not be the end of an
        // empty map.
        ASSERT_EQ(1u, settings.size());
        // A blank does not cause quoting, so " lead" is written as "K= lead;" and the parser drops
        // the blank before the value. That one value comes back as "lead"; the others come back
        // unchanged.
        const std::string expected = ((' ' == value[0]) ? std::string(value + 1) : std::string(value));
        EXPECT_EQ(expected, settings.begin()->second.GetWStringValue().GetAsUTF8());
    }
}

TEST(ConnectionSettingParserTest, BuildsPlainFormWithDsnOrDriverFirst)
{
    DSIConnSettingsMap settings;
    settings[varav_wstring("A")] = Variant(varav_wstring("1"));
    settings[varav_wstring("DSN")] = Variant(varav_wstring("d"));
    settings[varav_wstring("Z")] = Variant(varav_wstring("2"));
    // Values are written as they stand: "{X}" comes out without further quoting or doubling.
    // Whoever fills the map has to supply text that is already formatted.
    settings[varav_wstring("DRIVER")] = Variant(varav_wstring("{X}"));
    EXPECT_EQ("DSN=d;A=1;DRIVER={X};Z=2;",
              ConnectionSettingParser::BuildConnectionString(settings, false).GetAsUTF8());
    // The flag picks which of the two keys leads. The other one is not dropped but takes its usual
    // place in map order, here DSN between A and Z.
    EXPECT_EQ("DRIVER={X};A=1;DSN=d;Z=2;",
              ConnectionSettingParser::BuildConnectionString(settings, true).GetAsUTF8());
    EXPECT_EQ("", ConnectionSettingParser::BuildConnectionString(DSIConnSettingsMap(), false).GetAsUTF8());
}

// In the browse form a label follows the key after a colon, an optional setting is marked with
// "*", and several values are listed in braces.
TEST(ConnectionSettingParserTest, BuildsBrowseForm)
{
    ConnectionSetting host(CONN_SETTING_REQUIRED);
    host.SetLabel(varav_wstring("Host"));
    host.InsertValue(Variant(varav_wstring("?")));
    ConnectionSetting port(CONN_SETTING_OPTIONAL);
    port.InsertValue(Variant(varav_wstring("1")));
    port.InsertValue(Variant(varav_wstring("2")));
    ConnectionSetting none(CONN_SETTING_OPTIONAL);
    DSIConnSettingRequestMap map;
    // The map holds plain pointers to local objects, so they must outlive each call that reads it.
    map[varav_wstring("HOST")] = &host;
    map[varav_wstring("PORT")] = &port;
    EXPECT_EQ("HOST:Host=?;*PORT={1,2};", ConnectionSettingParser::BuildConnectionString(map).GetAsUTF8());
    // A setting without label or values still appears, as "*QQ={};", so the key is not lost from
    // the request.
    map[varav_wstring("QQ")] = &none;
    EXPECT_EQ("HOST:Host=?;*PORT={1,2};*QQ={};",
              ConnectionSettingParser::BuildConnectionString(map).GetAsUTF8());
    EXPECT_EQ("", ConnectionSettingParser::BuildConnectionString(DSIConnSettingRequestMap()).GetAsUTF8());
}

} // namespace
