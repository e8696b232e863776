/*
 * Checks how the driver manager loaded in a process is recognised and which installer library and
 * string encoding follow from it. The tests enter at successive depths: a ready DMInfo given to
 * the constructor, a library opened by path, a code address resolved to its library, and detection
 * over the whole process. The probes yield a DMInfo or null, and DMCharacteristics turns the name
 * in it into the remaining answers. Real managers are loaded by their system names, while rarer
 * ones are played by stub libraries built for the tests.
 */
#include "Support/PlatformAbstraction/DMCharacteristics.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace Varav::Support;

namespace {

// Builds the full path of a stub, so that StubPath("StubVaravDM") ends in "/libStubVaravDM.so" and
// the loader does no search of its own.
std::string StubPath(const char* in_name)
{
    return std::string(VARAV_DM_STUB_DIR) + "/lib" + in_name + ".so";
}

TEST(DMCharacteristicsTest, MappingOfProbeResults)
{
    struct Case
    {
        const char* name;
        const char* version;
        const char* installer;
        int encoding;
    };
    // The name alone selects installer and encoding; the version is handed through unchanged, as
    // "x" and "y" show. A name outside the known four gives an empty installer and
    // ENC_UNSPECIFIED.
    const Case kCases[] = {
        {"iODBC", "3.52.9", "libiodbcinst.so", ENC_UTF32_LE},
        {"unixODBC", "2.2.14 or 2.3.x branch", "libodbcinst.so", ENC_UTF16_LE},
        {"VaravDM", "Unknown", "libodbcinst.so", ENC_UTF8},
        {"DataDirect Driver Manager", "07.16", "libodbcinst.so", ENC_UTF8},
        // Names are compared exactly.
        {"unixodbc", "x", "", ENC_UNSPECIFIED},
        {"Other", "y", "", ENC_UNSPECIFIED},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        DMInfo info(c.name, c.version);
        DMCharacteristics dm(&info);
        EXPECT_EQ(c.name, dm.GetName());
        EXPECT_EQ(c.version, dm.GetVersion());
        EXPECT_EQ(c.installer, dm.GetODBCInstLib());
        EXPECT_EQ(c.encoding, dm.GetEncoding());
    }
    // A null DMInfo differs from an unrecognised name: both texts read "Unknown", yet installer
    // and encoding fall back to the iODBC values instead of staying empty and unspecified.
    DMCharacteristics none(nullptr);
    EXPECT_EQ("Unknown", none.GetName());
    EXPECT_EQ("Unknown", none.GetVersion());
    EXPECT_EQ("libiodbcinst.so", none.GetODBCInstLib());
    EXPECT_EQ(ENC_UTF32_LE, none.GetEncoding());
}

TEST(DMCharacteristicsTest, ProcessWithoutManagerIsUnknown)
{
    // The unit-test program is linked with no driver manager.
    EXPECT_TRUE(DMCharacteristics::DetectDriverManager().IsNull());
    DMCharacteristics dm;
    EXPECT_EQ(DRIVERMANAGER_UNKNOWN, dm.GetName());
    EXPECT_EQ(ENC_UTF32_LE, dm.GetEncoding());
}

TEST(DMCharacteristicsTest, ProbesOfLibraries)
{
    struct Case
    {
        std::string path;
        const char* name;
        const char* version; // null: any text
    };
    // The bare names go through the loader's search path, so both managers must be installed on
    // the test machine. The iODBC version depends on that installation and is only required to be
    // non-empty.
    const Case kCases[] = {
        {"libodbc.so.2", "unixODBC", "2.2.14 or 2.3.x branch"},
        {"libiodbc.so.2", "iODBC", nullptr},
        {StubPath("StubDataDirect"), "DataDirect Driver Manager", "07.16.0389 (B0562, U0408)"},
        {StubPath("StubVaravDM"), "VaravDM", "Unknown"},
        {StubPath("StubIodbcSymtab"), "iODBC", "Unknown"},
        {StubPath("StubUnixOdbcOld"), "unixODBC", "2.2.12 or earlier"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.path);
        AutoPtr<DMInfo> info = DMCharacteristics::CheckLibrary(c.path.c_str(), RTLD_LAZY);
        ASSERT_FALSE(info.IsNull());
        EXPECT_EQ(c.name, info->m_name);
        if (nullptr != c.version)
        {
            EXPECT_EQ(c.version, info->m_version);
        }
        else
        {
            EXPECT_FALSE(info->m_version.empty());
        }
    }
    // Failure is reported as a null result, not an exception: for a library that loads but is no
    // manager, for a path that can't be opened, and for a null handle.
    EXPECT_TRUE(DMCharacteristics::CheckLibrary("libodbcinst.so.2", RTLD_LAZY).IsNull());
    EXPECT_TRUE(DMCharacteristics::CheckLibrary("/nonexistent/libodbc.so.2", RTLD_LAZY).IsNull());
    EXPECT_TRUE(DMCharacteristics::CheckHandle(nullptr).IsNull());
}

// A stack frame inside a library: only paths naming an ODBC library are probed.
TEST(DMCharacteristicsTest, StackFramesInsideManagers)
{
    struct Case
    {
        const char* library;
        const char* symbol;
        const char* detected; // null: not probed
    };
    const Case kCases[] = {
        {"libodbc.so.2", "SQLAllocHandle", "unixODBC"},
        {"libiodbc.so.2", "SQLAllocHandle", "iODBC"},
        {"libodbcinst.so.2", "SQLGetPrivateProfileString", nullptr},
        {"libiodbcinst.so.2", "SQLGetPrivateProfileString", nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.library);
        void* handle = dlopen(c.library, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, handle) << dlerror();
        void* address = dlsym(handle, c.symbol);
        ASSERT_NE(nullptr, address);
        // A fresh state for each case, so that a library recorded by the previous one can't
        // satisfy or spoil the checks.
        DMCharacteristics::ProbeState state;
        bool found = DMCharacteristics::CheckAddress(reinterpret_cast<uintptr_t>(address), 0, &state);
        if (nullptr == c.detected)
        {
            EXPECT_FALSE(found);
            // An empty m_lastLibrary shows that the installer library was turned down by its path,
            // before it was recorded as probed.
            EXPECT_TRUE(state.m_lastLibrary.empty());
        }
        else
        {
            EXPECT_TRUE(found);
            ASSERT_FALSE(state.m_info.IsNull());
            EXPECT_EQ(c.detected, state.m_info->m_name);
            EXPECT_NE(std::string::npos, state.m_lastLibrary.find(c.library));
        }
        // Closed only after the checks, because the address is sure to be mapped only while the
        // handle is held.
        dlclose(handle);
    }
    // An address outside every loaded object.
    DMCharacteristics::ProbeState state;
    EXPECT_FALSE(DMCharacteristics::CheckAddress(1, 0, &state));
}

} // namespace
