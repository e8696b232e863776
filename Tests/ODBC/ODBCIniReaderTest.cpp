#include "ODBC/ODBCIniReader.h"

#include "Support/Variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace Varav::DSI;
using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// An installer function over one section given as text: the key list, and each key's value.
std::string g_keys;
std::string g_longValue;
int g_calls = 0;

int FakeInstaller(const char*, const char* in_key, const char*, char* out_buffer, int in_size, const char*)
{
    ++g_calls;
    std::string text =
        (nullptr == in_key) ? g_keys : ((0 == std::strcmp(in_key, "LONG")) ? g_longValue : "v");
    // Like the real ones: as much as fits, terminated, and the length written.
    const size_t n = std::min(text.size(), static_cast<size_t>(in_size - 1));
    std::memcpy(out_buffer, text.data(), n);
    out_buffer[n] = '\0';
    return static_cast<int>(n);
}

class ODBCIniReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ODBCIniReader::UseFunction(&FakeInstaller);
        g_calls = 0;
    }
    void TearDown() override { ODBCIniReader::UnloadODBCInstLib(); }
};

// Key lists and values longer than the first buffer are read whole up to the largest buffer,
// and cut there, never past it; key names lose their trailing blanks.
TEST_F(ODBCIniReaderTest, GrowsBuffersUpToTheLimit)
{
    struct Case
    {
        const char* name;
        size_t keyCount;
        size_t valueLength;
        size_t expectedKeys;
        size_t expectedValueLength;
    };
    const Case kCases[] = {
        {"small", 3, 10, 4, 10},
        {"key list over 4096 bytes", 800, 10, 801, 10},
        {"value over 4096 bytes", 3, 5000, 4, 5000},
        {"value over 16384 bytes is cut", 3, 20000, 4, 16383},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        g_keys.clear();
        for (size_t i = 0; i < c.keyCount; ++i)
        {
            g_keys += "KEY" + std::to_string(i) + "  " + std::string(1, '\0');
        }
        g_keys += "LONG" + std::string(1, '\0') + std::string(1, '\0');
        g_longValue = std::string(c.valueLength, 'x');
        DSIConnSettingsMap section;
        ODBCIniReader::GetKeyValuePairs(true, varav_wstring("dsn"), section);
        EXPECT_EQ(c.expectedKeys, section.size());
        ASSERT_NE(section.end(), section.find(varav_wstring("LONG")));
        EXPECT_EQ(static_cast<int>(c.expectedValueLength),
                  section.find(varav_wstring("LONG"))->second.GetWStringValue().GetLength());
        EXPECT_NE(section.end(), section.find(varav_wstring("KEY0")));
    }
}

TEST_F(ODBCIniReaderTest, EmptySectionGivesNoEntries)
{
    g_keys.clear();
    DSIConnSettingsMap section;
    ODBCIniReader::GetKeyValuePairs(true, varav_wstring("missing"), section);
    EXPECT_TRUE(section.empty());
    EXPECT_EQ(1, g_calls);
}

} // namespace
