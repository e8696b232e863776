// The XML message file reader over any file content: a lookup of a key in a package, as the
// message manager makes when it builds the text of a diagnostic.
// Invariant: no sanitizer report, no leak, no hang; every lookup gives a text (the message, a
// "not found" report or the parse error) and a code, and an ErrorException never escapes it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "DSI/DSIXmlMessageReader.h"
#include "DSI/FakeDriver.h"
#include "DSI/TestSettings.h"
#include "FuzzInput.h"

using namespace Varav;

namespace
{

// A plain array, so the exit handler that removes the folder still finds its name.
char g_folder[] = "/tmp/varav-fuzz-xml-XXXXXX";

std::string Folder()
{
    static const bool made = []()
    {
        VaravFuzz::Require(nullptr != mkdtemp(g_folder), "cannot make a temporary folder");
        VaravFuzz::Require(0 == mkdir((std::string(g_folder) + "/en-US").c_str(), 0700), "cannot make en-US");
        std::atexit(
            []()
            {
                std::remove((std::string(g_folder) + "/en-US/F.xml").c_str());
                rmdir((std::string(g_folder) + "/en-US").c_str());
                rmdir(g_folder);
            });
        return true;
    }();
    (void)made;
    return g_folder;
}

// The settings and the driver whose folder holds the message files, for the whole run.
void SetUpOnce()
{
    static Tests::ScopedTestSettings* settings = new Tests::ScopedTestSettings();
    static Tests::FakeDriver* driver = new Tests::FakeDriver(Folder() + "/");
    (void)settings;
    (void)driver;
}

const char* const kKeys[] = {"K",       "Own",       "NoName",    "Lines", "Nested",
                             "Escaped", "OnlyInTwo", "NoDefault", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    SetUpOnce();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const char* key = kKeys[input.Pick(sizeof(kKeys) / sizeof(kKeys[0]))];
    const int component = input.Byte() % 10;
    const bool showComponent = 0 != (input.Byte() & 1);
    const std::string content = input.Rest();

    FILE* file = std::fopen((Folder() + "/en-US/F.xml").c_str(), "wb");
    VaravFuzz::Require(nullptr != file, "cannot write the message file");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);

    DSI::DSIXmlMessageReader reader("F", "en-US", showComponent);
    Support::varav_wstring text;
    int code = 0;
    const bool opened = reader.GetErrorMessage("en-US", Support::varav_wstring(key), component, text, code);
    VaravFuzz::Require(opened, "the written message file did not open");
    VaravFuzz::Require(0 < text.GetLength(), "a lookup without a text");
    // A second lookup in the same reader reads the file again from its start.
    Support::varav_wstring again;
    int againCode = 0;
    reader.GetErrorMessage("en-US", Support::varav_wstring(key), component, again, againCode);
    VaravFuzz::Require(again == text && againCode == code, "a second lookup answers differently");
    return 0;
}
