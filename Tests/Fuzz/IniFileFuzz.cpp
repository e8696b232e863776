// The settings file reader over any file content.
// Invariant: no sanitizer report, no leak, no hang; loading either gives the sections or
// throws an ErrorException ("IniParseError") naming the file and line, and a second load of
// the same content gives the same answer.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "FuzzInput.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"

using namespace Varav::Support;

namespace {

// One folder for the process (a plain array, so it outlives the exit handler that removes
// it); the file in it is rewritten for every input.
char g_folder[] = "/tmp/varav-fuzz-ini-XXXXXX";

std::string Folder()
{
    static const bool made = []() {
        VaravFuzz::Require(nullptr != mkdtemp(g_folder), "cannot make a temporary folder");
        std::atexit([]() {
            std::remove((std::string(g_folder) + "/f.ini").c_str());
            rmdir(g_folder);
        });
        return true;
    }();
    (void)made;
    return g_folder;
}

void WriteContent(const std::string& in_content)
{
    FILE* file = std::fopen((Folder() + "/f.ini").c_str(), "wb");
    VaravFuzz::Require(nullptr != file, "cannot write the ini file");
    std::fwrite(in_content.data(), 1, in_content.size(), file);
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::FuzzInput input(in_data, in_size);
    uint8_t options = input.Byte();
    std::string content = input.Rest();
    WriteContent(content);

    IniFileConfigurationReader reader(0 != (options & 1));
    varav_wstring folder(Folder());
    varav_wstring fileName("f.ini");
    varav_wstring section((options & 2) ? "Driver" : "ODBC");

    IniSectionsMap all;
    bool allLoaded = VaravFuzz::ValueOrDiagnostic([&]() {
        VaravFuzz::Require(reader.LoadConfiguration(all, folder, fileName, (options & 4) ? &section : nullptr),
                           "the written file was not found");
    });

    IniSectionMap one;
    bool oneLoaded = VaravFuzz::ValueOrDiagnostic([&]() {
        VaravFuzz::Require(reader.LoadConfiguration(one, folder, fileName, &section, false),
                           "the written file was not found");
    });
    VaravFuzz::Require(allLoaded == oneLoaded, "the two loads disagree on whether the file parses");
    return 0;
}
