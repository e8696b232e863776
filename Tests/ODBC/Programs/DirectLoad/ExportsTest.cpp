// The driver library exports exactly the ODBC entry points of its list: every single-form
// function, both forms of every ANSI/wide pair, and nothing else.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace VaravDirectLoad
{
namespace
{

std::set<std::string> ExpectedNames()
{
    std::set<std::string> names;
    for (const ExportRow& row : kExportRows)
    {
        names.insert(row.name);
        if (row.hasWideForm)
        {
            names.insert(std::string(row.name) + "W");
        }
    }
    return names;
}

class ExportsTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ExportsTest, ExactlyTheListedFunctions)
{
    const std::set<std::string> exported = DefinedDynamicSymbols(GetParam());
    ASSERT_FALSE(exported.empty()) << GetParam();
    const std::set<std::string> expected = ExpectedNames();
    for (const ExportRow& row : kExportRows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(1u, exported.count(row.name));
        EXPECT_EQ(row.hasWideForm ? 1u : 0u, exported.count(std::string(row.name) + "W"));
    }
    for (const std::string& name : exported)
    {
        EXPECT_EQ(1u, expected.count(name)) << "exported but not an entry point of the list: " << name;
    }
}

TEST_P(ExportsTest, EveryListedFunctionResolvesInTheLibrary)
{
    // Stays loaded, as a driver manager keeps a driver: unloading it would drop what its static
    // objects hold while other cases still use the library.
    void* library = ::dlopen(GetParam().c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << ::dlerror();
    for (const std::string& name : ExpectedNames())
    {
        void* symbol = ::dlsym(library, name.c_str());
        Dl_info info = {};
        ASSERT_NE(nullptr, symbol) << name;
        ASSERT_NE(0, ::dladdr(symbol, &info)) << name;
        // Found in the driver itself, not in some other library of the process.
        EXPECT_EQ(GetParam(), std::string(info.dli_fname)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Libraries, ExportsTest, ::testing::Values(TestLibraryPath(), ProductionLibraryPath()),
                         [](const ::testing::TestParamInfo<std::string>& in_info) {
                             return (0 == in_info.index) ? std::string("TestBuild") : std::string("Production");
                         });

} // namespace
} // namespace VaravDirectLoad
