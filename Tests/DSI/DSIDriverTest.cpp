/*
 * Checks how a driver fills, looks up and replaces its properties, and which environments, logs
 * and factories it hands out. Most tests build a TestDSIDriver on the stack and read it through
 * GetProperty; PlainDriver stands in where the base class's own log and utility factory are
 * wanted. Configuration goes through static state such as VaravSettingReader and the
 * DMCharacteristics singleton, so a test has to set it before it constructs the driver that should
 * see it. The fixture and the tests put that state back afterwards, which keeps the result of one
 * test independent of the others.
 */
#include "DSI/DSIDriver.h"

#include "DSI/DSIDriverProperties.h"
#include "DSI/IEnvironment.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/SingletonWrapperT.h"
#include "Support/varav_wstring.h"

#include "DSI/UtilityFactory.h"
#include "Support/ILogger.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "CaughtError.h"
#include "Common/TempDirectory.h"
#include "TestDSIObjects.h"
#include "TestSettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::TestDSIDriver;

namespace
{

// Saves the static application encoding on construction and restores it on destruction, so a test
// may change it freely. The destructor body runs before m_settings is destroyed, so the memory
// settings are cleared while the scoped test settings are still in force.
class DSIDriverTest : public ::testing::Test
{
protected:
    DSIDriverTest() : m_appEncoding(varav_wstring::s_appCharEncoding) { ClearMemorySettings(); }

    ~DSIDriverTest() override
    {
        ClearMemorySettings();
        varav_wstring::InitializeAppCharEncoding(m_appEncoding);
    }

    // Called on both sides of a test, because the settings are static and would otherwise reach
    // the next driver built in the same process. A new memory setting used in these tests has to
    // be added here too.
    static void ClearMemorySettings()
    {
        VaravSettingReader::SetSetting("MemoryManagerStrategy", "");
        VaravSettingReader::SetSetting("MemoryManagerMemoryLimit", "");
        VaravSettingReader::SetSetting("MemoryManagerThresholdPercent", "");
    }

    Varav::Tests::ScopedTestSettings m_settings;
    EncodingType m_appEncoding;
};

// One expected numeric default. The value is held as uint32_t whatever the attribute's real type,
// and m_type is compared separately, so a right number stored under the wrong type still fails.
struct NumericDefault
{
    DSIDriverPropertyKey m_key;
    AttributeType m_type;
    uint32_t m_value;
};

// These 24 rows and the six properties checked by hand in the first test make 30 in all. The
// memory limit is in bytes: 1073741824 is 1024 * 1048576, that is 1024 MB.
const NumericDefault kNumericDefaults[] = {
    {DSI_ACTIVE_ENVIRONMENTS, ATTR_UINT16, 0},
    {DSI_ASYNC_MODE, ATTR_UINT32, 2},
    {DSI_FILE_USAGE, ATTR_UINT16, 0},
    {DSI_MAX_EXTRA_RETRIEVE_DATA_CHUNK_SIZE, ATTR_INT32, 65532},
    {DSI_MAX_PUSH_PARAM_DATA_CHUNK_SIZE, ATTR_INT32, 65532},
    {DSI_MAX_RETRIEVE_DATA_CHUNK_SIZE, ATTR_INT32, 65532},
    {DSI_NATIVE_SQL_ON_PREPARE, ATTR_INT32, 0},
    {DSI_ODBC_INTERFACE_CONFORMANCE, ATTR_UINT32, 1},
    {DSI_GETDATA_ANY_ORDER, ATTR_INT16, 0},
    {DSI_STANDARD_CLI_CONFORMANCE, ATTR_UINT32, 2},
    {DSI_DATABASE_WCHAR_ENCODING, ATTR_INT16, 3},
    {DSI_KEEP_NUMSTRING_LEADING_ZERO, ATTR_UINT32, 0},
    {DSI_MEM_MANAGER_STRATEGY, ATTR_UINT16, 2},
    {DSI_MEM_MANAGER_MEMORY_LIMIT, ATTR_UINT32, 1073741824},
    {DSI_CONNECT_WITH_CREDENTIALS, ATTR_UINT32, 0},
    {DSI_PAD_INTERVAL_LEADING_FIELD, ATTR_UINT32, 0},
    {DSI_PERFORM_FILTERING, ATTR_UINT32, 1},
    {DSI_MEM_MANAGER_THRESHOLD_PERCENT, ATTR_UINT16, 80},
    {DSI_KEEP_ZERO_TIMESTAMP_FRACTION, ATTR_UINT32, 0},
    {DSI_KEEP_ZERO_TIME_FRACTION, ATTR_UINT32, 0},
    {DSI_NUMSTRING_TRUNCATE_ZERO, ATTR_UINT32, 1},
    {DSI_ASYNC_DBC_FUNCTIONS, ATTR_UINT32, 1},
    {DSI_ALLOW_INCREASED_STMT_CONCURRENCY, ATTR_UINT32, 1},
    {DSI_COLUMN_SIZE_BINARY_PRECISION_FOR_APPROX_NUM, ATTR_UINT32, 1},
};

// Widens an attribute to uint32_t so that one comparison serves each row type. A negative signed
// value would wrap, for example -1 to 4294967295, so such a default would need its row written in
// that form. Types without a case are read as UInt32, so a row of another type needs its own case
// first.
uint32_t NumberOf(const AttributeData& in_value)
{
    switch (in_value.GetType())
    {
    case ATTR_UINT16:
        return in_value.GetUInt16Value();
    case ATTR_INT16:
        return static_cast<uint32_t>(in_value.GetInt16Value());
    case ATTR_INT32:
        return static_cast<uint32_t>(in_value.GetInt32Value());
    default:
        return in_value.GetUInt32Value();
    }
}

} // namespace

TEST_F(DSIDriverTest, EveryPropertyHasItsDefault)
{
    TestDSIDriver driver;
    for (const NumericDefault& row : kNumericDefaults)
    {
        SCOPED_TRACE(row.m_key);
        AttributeData* value = driver.GetProperty(row.m_key);
        // An ASSERT leaves the test at once, which keeps the lines below from dereferencing a null
        // pointer.
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(row.m_type, value->GetType());
        EXPECT_EQ(row.m_value, NumberOf(*value));
    }
    EXPECT_EQ(varav_wstring(""), driver.GetProperty(DSI_DRIVER_NAME)->GetWStringValue());
    EXPECT_EQ(varav_wstring("09.05.1011"), driver.GetProperty(DSI_DRIVER_VER)->GetWStringValue());
    EXPECT_EQ(varav_wstring("1995"), driver.GetProperty(DSI_XOPEN_CLI_YEAR)->GetWStringValue());
    EXPECT_EQ(varav_wstring("03.80"), driver.GetProperty(DSI_DRIVER_ODBC_VER)->GetWStringValue());
    EXPECT_TRUE(driver.GetProperty(DSI_DRIVER_UNUSED_24)->GetWStringValue().IsNull());
    // Compared with the current static encoding and not with a fixed number, since this default
    // follows whatever the process has set.
    EXPECT_EQ(static_cast<int16_t>(varav_wstring::s_appCharEncoding),
              driver.GetProperty(DSI_DATABASE_CHAR_ENCODING)->GetInt16Value());
    EXPECT_EQ(0u, driver.GetInstanceID());
    EXPECT_FALSE(driver.IsDriverUnloading());
}

// Covers both edges, 0 and 31, and then a valid key once the table has been emptied. In each case
// the lookup raises an error that carries the key's number as its parameter instead of returning
// null.
TEST_F(DSIDriverTest, KeysOutsideTheTableAreRefusedWithTheirNumber)
{
    TestDSIDriver driver;
    EXPECT_DSI_ERROR(driver.GetProperty(static_cast<DSIDriverPropertyKey>(0)), "DSIDriverPropNotFound", "0");
    EXPECT_DSI_ERROR(driver.GetProperty(static_cast<DSIDriverPropertyKey>(31)), "DSIDriverPropNotFound",
                     "31");
    // After this even a known key is refused, here DSI_DRIVER_VER, whose number is 5.
    driver.ClearPropertyValues();
    EXPECT_DSI_ERROR(driver.GetProperty(DSI_DRIVER_VER), "DSIDriverPropNotFound", "5");
}

TEST_F(DSIDriverTest, DataDirectManagerGetsTheOlderOdbcVersion)
{
    DMInfo info(DDDM_NAME, "1.0");
    // Installed before the driver is built, so that its defaults are chosen with this driver
    // manager in view: 03.52 here against 03.80 in the defaults test. The object is given a
    // pointer to info, which lives on the stack until after the delete below.
    SingletonWrapperT<DMCharacteristics>::s_instance = new DMCharacteristics(&info);
    {
        // The inner scope destroys the driver before the characteristics it may have consulted are
        // deleted.
        TestDSIDriver driver;
        EXPECT_EQ(varav_wstring("03.52"), driver.GetProperty(DSI_DRIVER_ODBC_VER)->GetWStringValue());
    }
    delete SingletonWrapperT<DMCharacteristics>::s_instance;
    // Resetting the pointer matters as much as the delete, since later tests in the process would
    // otherwise find a dangling instance.
    SingletonWrapperT<DMCharacteristics>::s_instance = nullptr;
}

TEST_F(DSIDriverTest, SetPropertyReplacesAndVersionShowsNoPatchNumber)
{
    TestDSIDriver driver;
    driver.SetProperty(DSI_DRIVER_NAME,
                       AttributeData::MakeNewWStringAttributeData(varav_wstring("Test driver")));
    EXPECT_EQ(varav_wstring("Test driver"), driver.GetProperty(DSI_DRIVER_NAME)->GetWStringValue());
    // The third number, 99, is left out of the text: 1, 2 and 3 are padded to two, two and four
    // digits, giving 01.02.0003.
    driver.SetDefaultDriverVersion(1, 2, 99, 3);
    EXPECT_EQ(varav_wstring("01.02.0003"), driver.GetProperty(DSI_DRIVER_VER)->GetWStringValue());
    driver.SetInstanceID(42);
    EXPECT_EQ(42u, driver.GetInstanceID());
    driver.SetDriverUnloadingFlag();
    EXPECT_TRUE(driver.IsDriverUnloading());
}

// Each row sets one setting as text and builds a new driver to read it. Strategy accepts 1 and 3
// but falls back to 2 for 0, 4, text or a number too large for 16 bits. The threshold accepts both
// ends, 0 and 100, and falls back to 80 beyond them. The limit is given in megabytes and stored in
// bytes, so 512 becomes 512 * 1048576 = 536870912.
TEST_F(DSIDriverTest, MemoryManagerSettingsFallBackToTheirDefaults)
{
    struct Case
    {
        const char* m_setting;
        const char* m_text;
        DSIDriverPropertyKey m_key;
        uint32_t m_expected;
    };
    const Case kCases[] = {
        {"MemoryManagerStrategy", "3", DSI_MEM_MANAGER_STRATEGY, 3},
        {"MemoryManagerStrategy", "1", DSI_MEM_MANAGER_STRATEGY, 1},
        {"MemoryManagerStrategy", "4", DSI_MEM_MANAGER_STRATEGY, 2},
        {"MemoryManagerStrategy", "0", DSI_MEM_MANAGER_STRATEGY, 2},
        {"MemoryManagerStrategy", "abc", DSI_MEM_MANAGER_STRATEGY, 2},
        {"MemoryManagerStrategy", "70000", DSI_MEM_MANAGER_STRATEGY, 2},
        {"MemoryManagerMemoryLimit", "512", DSI_MEM_MANAGER_MEMORY_LIMIT, 536870912},
        {"MemoryManagerMemoryLimit", "0", DSI_MEM_MANAGER_MEMORY_LIMIT, 1073741824},
        {"MemoryManagerMemoryLimit", "-5", DSI_MEM_MANAGER_MEMORY_LIMIT, 1073741824},
        {"MemoryManagerMemoryLimit", "12x", DSI_MEM_MANAGER_MEMORY_LIMIT, 1073741824},
        {"MemoryManagerMemoryLimit", "4095", DSI_MEM_MANAGER_MEMORY_LIMIT, 4293918720u},
        // No longer fits once in bytes: capped rather than wrapped round to a tiny limit.
        {"MemoryManagerMemoryLimit", "4096", DSI_MEM_MANAGER_MEMORY_LIMIT, 4294967295u},
        {"MemoryManagerMemoryLimit", "5000", DSI_MEM_MANAGER_MEMORY_LIMIT, 4294967295u},
        {"MemoryManagerThresholdPercent", "100", DSI_MEM_MANAGER_THRESHOLD_PERCENT, 100},
        {"MemoryManagerThresholdPercent", "0", DSI_MEM_MANAGER_THRESHOLD_PERCENT, 0},
        {"MemoryManagerThresholdPercent", "101", DSI_MEM_MANAGER_THRESHOLD_PERCENT, 80},
        {"MemoryManagerThresholdPercent", "x", DSI_MEM_MANAGER_THRESHOLD_PERCENT, 80},
    };
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(std::string(row.m_setting) + "=" + row.m_text);
        // Clears what the previous row set, so that only this row's setting is in effect when the
        // driver is built.
        ClearMemorySettings();
        VaravSettingReader::SetSetting(row.m_setting, row.m_text);
        TestDSIDriver driver;
        EXPECT_EQ(row.m_expected, NumberOf(*driver.GetProperty(row.m_key)));
    }
}

TEST_F(DSIDriverTest, InfoTypesMapToTheirDriverProperties)
{
    struct Case
    {
        int32_t m_infoType;
        bool m_mapped;
        // Only compared when m_mapped is true; the unmapped rows carry a filler.
        DSIDriverPropertyKey m_key;
    };
    const Case kCases[] = {
        {116, true, DSI_ACTIVE_ENVIRONMENTS},
        {10021, true, DSI_ASYNC_MODE},
        {6, true, DSI_DRIVER_NAME},
        {77, true, DSI_DRIVER_ODBC_VER},
        {7, true, DSI_DRIVER_VER},
        {84, true, DSI_FILE_USAGE},
        {152, true, DSI_ODBC_INTERFACE_CONFORMANCE},
        {166, true, DSI_STANDARD_CLI_CONFORMANCE},
        {10000, true, DSI_XOPEN_CLI_YEAR},
        {10023, true, DSI_ASYNC_DBC_FUNCTIONS},
        {0, false, DSI_ACTIVE_ENVIRONMENTS},
        {81, false, DSI_ACTIVE_ENVIRONMENTS},
    };
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.m_infoType);
        // Starts at -1, a value no row expects, so the last check can show that a failed lookup
        // leaves the output key untouched.
        DSIDriverPropertyKey key = static_cast<DSIDriverPropertyKey>(-1);
        EXPECT_EQ(row.m_mapped,
                  DSIDriverProperties::GetInstance().MapDriverInfoKeyToDSIDriverPropKey(row.m_infoType, key));
        EXPECT_EQ(row.m_mapped ? row.m_key : static_cast<DSIDriverPropertyKey>(-1), key);
    }
}

TEST_F(DSIDriverTest, EnvironmentsComeFromTheDriverAndShareItsLogAndMessages)
{
    TestDSIDriver driver;
    AutoPtr<IEnvironment> environment = driver.CreateEnvironment();
    ASSERT_FALSE(environment.IsNull());
    EXPECT_EQ(&driver, environment->GetParentDriver());
    EXPECT_EQ(driver.GetDriverLog(), environment->GetLog());
    // Compares the addresses held by the two pointers, so an equal but separate message source
    // would fail.
    EXPECT_EQ(driver.GetMessageSource().Get(), environment->GetMessageSource().Get());
    EXPECT_TRUE(driver.CreateCredentialFactory().IsNull()); // no security object outside the start
}

namespace
{

// A driver that keeps the base's own log and factories.
class PlainDriver : public DSIDriver
{
public:
    AutoPtr<IEnvironment> CreateEnvironment() override { return AutoPtr<IEnvironment>(); }
};

} // namespace

TEST_F(DSIDriverTest, BaseLogIsMadeOnceInTheLogDirectory)
{
    VaravTest::TempDirectory directory;
    // Set before the first GetDriverLog call, which is when the log is asked for. The second call
    // must return the same pointer. The driver's scope ends before the path is reset and the
    // temporary directory goes away.
    VaravSettingReader::SetLogPath(directory.Path());
    {
        PlainDriver driver;
        ILogger* log = driver.GetDriverLog();
        ASSERT_NE(nullptr, log);
        EXPECT_EQ(log, driver.GetDriverLog());
        EXPECT_EQ(nullptr, driver.GetEventHandler());
    }
    VaravSettingReader::SetLogPath("");
}

// The factory itself is asserted first because the remaining checks call through it.
TEST_F(DSIDriverTest, BaseUtilityFactoryMakesEachFactory)
{
    PlainDriver driver;
    AutoPtr<UtilityFactory> factory = driver.CreateUtilityFactory();
    ASSERT_FALSE(factory.IsNull());
    EXPECT_FALSE(factory->CreateSqlConverterFactory().IsNull());
    EXPECT_FALSE(factory->CreateSqlDataFactory().IsNull());
    EXPECT_FALSE(factory->CreateSqlDataTypeUtilities().IsNull());
    EXPECT_FALSE(factory->CreateSqlTypeMetadataFactory().IsNull());
    EXPECT_FALSE(factory->CreateSqlCDataTypeUtilities().IsNull());
    EXPECT_FALSE(factory->CreateSqlCTypeMetadataFactory().IsNull());
}
