// Connection strings, browse-connect rounds and data-source sections, through the connection
// string grammar and the settings merge.
// Invariants: no sanitizer report, no leak, no hang; a string either parses or throws an
// ErrorException naming a message; a parsed string written back from its raw map parses to
// the same settings; no completed or browse output string holds a password; a section read
// through any installer answer gives keys without trailing blanks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DSI/DSIConnection.h"
#include "DSI/IStatement.h"
#include "FuzzInput.h"
#include "ODBC/ConnectionSettingParser.h"
#include "ODBC/ConnectionSettings.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCIniReader.h"
#include "Support/ConnectionSetting.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Variant.h"

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// What the installer function answers: a key list and values the input chose, with lengths
// the input chose too (a real installer may claim more than it wrote).
std::string g_keyList;
std::string g_value;
int g_claimedExtra = 0;

int FakeGetPrivateProfileString(const char*, const char* in_key, const char*, char* out_buffer, int in_size,
                                const char*)
{
    const std::string& text = (nullptr == in_key) ? g_keyList : g_value;
    if (in_size <= 0)
    {
        return 0;
    }
    const size_t n = std::min(text.size(), static_cast<size_t>(in_size - 1));
    std::memcpy(out_buffer, text.data(), n);
    out_buffer[n] = '\0';
    return static_cast<int>(n) + g_claimedExtra;
}

// Asks for HOST, UID and PWD until given, offers MODE, and settles SERVER from HOST.
class FuzzConnection : public DSIConnection
{
public:
    FuzzConnection() : DSIConnection(nullptr, false) {}
    void Connect(const DSIConnSettingsMap&) override {}
    AutoPtr<IStatement> CreateStatement() override { return AutoPtr<IStatement>(); }
    void Disconnect() override {}
    bool PromptDialog(DSIConnSettingRequestMap&, DSIConnSettingsMap&, void*, PromptType) override
    {
        return false;
    }

    void UpdateConnectionSettings(const DSIConnSettingsMap& in_settings,
                                  DSIConnSettingRequestMap& out_needed) override
    {
        const char* const required[] = {"HOST", "UID", "PWD"};
        for (const char* key : required)
        {
            if (in_settings.end() == in_settings.find(varav_wstring(key)))
            {
                ConnectionSetting* setting = new ConnectionSetting(CONN_SETTING_REQUIRED);
                setting->InsertValue(Variant(varav_wstring("?")));
                out_needed[varav_wstring(key)] = setting;
            }
        }
        if (in_settings.end() == in_settings.find(varav_wstring("MODE")))
        {
            ConnectionSetting* setting = new ConnectionSetting(CONN_SETTING_OPTIONAL);
            setting->InsertValue(Variant(varav_wstring("a")));
            setting->InsertValue(Variant(varav_wstring("b")));
            out_needed[varav_wstring("MODE")] = setting;
        }
        DSIConnSettingsMap::const_iterator host = in_settings.find(varav_wstring("HOST"));
        if (in_settings.end() != host)
        {
            ConnectionSetting* setting = new ConnectionSetting(CONN_SETTING_PROCESSED);
            setting->InsertValue(host->second);
            out_needed[varav_wstring("SERVER")] = setting;
        }
    }
};

varav_wstring FromUTF8(const std::string& in_text)
{
    varav_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

void RequireNoSecret(const varav_wstring& in_output)
{
    DSIConnSettingsMap settings;
    DSIConnSettingsMap raw;
    const bool isParsed = VaravFuzz::ValueOrDiagnostic(
        [&]() { ConnectionSettingParser::ParseConnectionString(in_output, settings, raw); });
    if (isParsed)
    {
        for (const DSIConnSettingsMap::value_type& entry : settings)
        {
            VaravFuzz::Require(!ConnectionSettings::IsSecretKey(entry.first),
                               "a password in an output string");
        }
    }
}

void ParseAndWriteBack(const std::string& in_text)
{
    DSIConnSettingsMap settings;
    DSIConnSettingsMap raw;
    bool isDriverFirst = false;
    if (!VaravFuzz::ValueOrDiagnostic(
            [&]() {
                isDriverFirst =
                    ConnectionSettingParser::ParseConnectionString(FromUTF8(in_text), settings, raw);
            }))
    {
        return;
    }
    VaravFuzz::Require(settings.size() == raw.size(), "the maps disagree");
    const varav_wstring written = ConnectionSettingParser::BuildConnectionString(raw, isDriverFirst);
    DSIConnSettingsMap again;
    DSIConnSettingsMap againRaw;
    bool isAgainDriverFirst = false;
    VaravFuzz::Require(VaravFuzz::ValueOrDiagnostic(
                           [&]() {
                               isAgainDriverFirst =
                                   ConnectionSettingParser::ParseConnectionString(written, again, againRaw);
                           }),
                       "a written string does not parse");
    VaravFuzz::Require(isDriverFirst == isAgainDriverFirst, "the DRIVER-first answer changed");
    VaravFuzz::Require(settings.size() == again.size(), "a written string lost pairs");
    for (const DSIConnSettingsMap::value_type& entry : settings)
    {
        DSIConnSettingsMap::const_iterator found = again.find(entry.first);
        VaravFuzz::Require((again.end() != found) &&
                               (found->second.GetWStringValue() == entry.second.GetWStringValue()),
                           "a written string changed a value");
        ConnectionSettingParser::FormatAttrValue(entry.second.GetWStringValue());
    }
}

void BrowseRounds(VaravFuzz::FuzzInput& io_input)
{
    FuzzConnection store;
    DiagManager diagnostics{SharedPtr<IMessageSource>()};
    std::vector<std::string> rounds;
    std::string rest = io_input.Rest();
    size_t start = 0;
    while (start <= rest.size())
    {
        const size_t end = rest.find('\n', start);
        rounds.push_back(rest.substr(start, (std::string::npos == end) ? std::string::npos : end - start));
        if (std::string::npos == end)
        {
            break;
        }
        start = end + 1;
    }
    ConnectionSettings settings;
    if (!VaravFuzz::ValueOrDiagnostic([&]() { settings.LoadSettings(FromUTF8(rounds[0])); }))
    {
        return;
    }
    for (size_t i = 0; i < rounds.size(); ++i)
    {
        const bool isAdded =
            (0 == i) || VaravFuzz::ValueOrDiagnostic(
                            [&]() { settings.AddAdditionalSettings(diagnostics, FromUTF8(rounds[i])); });
        if (isAdded)
        {
            VaravFuzz::ValueOrDiagnostic([&]() { settings.UpdateSettings(store); });
        }
        // A browse answer names the password it still needs, but never holds one.
        varav_wstring output;
        if (settings.GetResultConnectionString(output))
        {
            RequireNoSecret(output);
        }
        RequireNoSecret(settings.RetrieveWholeConnectionString());
    }
}

void ReadSection(VaravFuzz::FuzzInput& io_input)
{
    g_claimedExtra = io_input.Byte() % 4;
    const size_t keyLength = io_input.Uint16();
    g_keyList = io_input.Bytes(keyLength);
    g_value = io_input.Rest();
    DSIConnSettingsMap section;
    ODBCIniReader::GetKeyValuePairs(true, varav_wstring("fuzz"), section);
    for (const DSIConnSettingsMap::value_type& entry : section)
    {
        const int length = entry.first.GetLength();
        VaravFuzz::Require(0 < length, "an empty key");
        VaravFuzz::Require(' ' != entry.first.CodeUnitAt(length - 1), "a key kept its trailing blank");
    }
    // The section under a connection string: the string's pairs stay first.
    ConnectionSettings settings;
    VaravFuzz::ValueOrDiagnostic([&]() { settings.LoadSettings(varav_wstring("DSN=fuzz;PWD=p")); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    static const bool ready = []()
    {
        ODBCIniReader::UseFunction(&FakeGetPrivateProfileString);
        // A settings reader that reads no settings file, for the data-store connection.
        setenv("VARAV_FUZZ_INI", "", 1);
        VaravSettingReader::InitializeInstance(varav_wstring("varav.ini"), varav_wstring("VARAV_FUZZ_INI"),
                                               varav_wstring("Driver"));
        VaravSettingReader::ReadSetting("LogLevel");
        return true;
    }();
    (void)ready;
    g_keyList.clear();
    g_value.clear();
    g_claimedExtra = 0;
    VaravFuzz::FuzzInput input(in_data, in_size);
    switch (input.Byte() % 3)
    {
    case 0:
        ParseAndWriteBack(input.Rest());
        break;
    case 1:
        BrowseRounds(input);
        break;
    default:
        ReadSection(input);
        break;
    }
    return 0;
}
