/*
 * Checks how the process-wide services of the driver are started and shut down through a counted
 * Initialize and Uninitialize. Each test writes a settings file, may install its own driver
 * factory in StartupRecord, starts the manager and then looks at the static instances, the
 * counters and the recorded steps. The first start builds everything, later ones just count, and
 * the last shut-down takes the services apart. Failed starts, unusable settings and concurrent
 * callers are covered too. Because all this state is static, the fixture has to bring the count
 * back to zero and restore the encodings after each test.
 */
#include "DSI/SharedSingletonManager.h"

#include "DSI/DSIDriverSingleton.h"
#include "Support/AttributeData.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "TestDSIObjects.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::StartupRecord;
using Varav::Tests::TestDSIDriver;

namespace
{

// Does nothing when called; the first test needs its address to recognise the handler handed to
// the pool.
void NoteEvent(ThreadEventID, void*) {}

// Points the settings reader at a settings file of the test's own and puts the process-wide
// encodings back afterwards.
class SharedSingletonManagerTest : public ::testing::Test
{
protected:
    // The settings variable is set and both encodings are saved before a test can start the
    // manager. The empty settings file makes the start run on defaults unless the test writes its
    // own.
    SharedSingletonManagerTest()
        : m_iniPath(m_directory.File("varav.ini")), m_iniVariable("KOLVOINI", m_iniPath.c_str()),
          m_appEncoding(varav_wstring::s_appCharEncoding),
          m_managerEncoding(varav_wstring::s_driverManagerEncoding)
    {
        WriteSettings("");
        StartupRecord::Reset();
    }

    void TearDown() override
    {
        // Starts are counted, so a test that ends early or starts more than once needs one
        // shut-down for each start still open.
        while (0 < SharedSingletonManager::s_initCount)
        {
            SharedSingletonManager::Uninitialize();
        }
        // The tracing switch outlives a failed start, so shutting down is not enough to put it
        // back.
        Platform::SetLogToStdErr(false);
        // Reset comes after the loop because destroying a driver there still adds to the counters.
        StartupRecord::Reset();
        varav_wstring::InitializeAppCharEncoding(m_appEncoding);
        varav_wstring::SetDriverManagerEncoding(m_managerEncoding);
    }

    // The lines go under the [Driver] section. Call this before Initialize, since the settings
    // take effect during the start.
    void WriteSettings(const std::string& in_lines)
    {
        m_directory.WriteFile(m_iniPath, "[Driver]\n" + in_lines);
    }

    // The directory is declared first: the path is made from it, the variable is set from the
    // path, and the directory is destroyed after both.
    VaravTest::TempDirectory m_directory;
    std::string m_iniPath;
    VaravTest::ScopedEnvironmentVariable m_iniVariable;
    EncodingType m_appEncoding;
    EncodingType m_managerEncoding;
};

} // namespace

TEST_F(SharedSingletonManagerTest, CountedStartKeepsServicesUntilTheLastShutDown)
{
    StartupRecord::s_makeDriver = [](uint32_t& out_id) -> IDriver*
    {
        // The number written here becomes the driver's instance ID, checked below.
        out_id = 11;
        return new TestDSIDriver(&NoteEvent);
    };
    SharedSingletonManager::Initialize(false);
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(11u, driver->GetInstanceID());
    // The static pointer is read directly so that the test can also see it null, before a start or
    // after a shut-down.
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(&NoteEvent, pool->GetThreadEventHandler());

    SharedSingletonManager::Initialize(false); // only counts
    EXPECT_EQ(1, StartupRecord::s_driversMade);
    EXPECT_EQ(pool, SingletonWrapperT<ThreadPool>::s_instance);
    // The count goes from 2 to 1, so pool and driver must stay the same objects.
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(pool, SingletonWrapperT<ThreadPool>::s_instance);
    EXPECT_EQ(driver, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(0, StartupRecord::s_driversDestroyed);

    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(nullptr, SingletonWrapperT<ThreadPool>::s_instance);
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(1, StartupRecord::s_driversDestroyed);
    EXPECT_EQ(nullptr, SingletonWrapperT<DMCharacteristics>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<SqlConverterFactory>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<SqlDataFactory>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<SqlDataTypeUtilities>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<SqlTypeMetadataFactory>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<SqlCDataTypeUtilities>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<SqlCTypeMetadataFactory>::s_instance);
    EXPECT_EQ(nullptr, VaravSettingReader::s_instance);

    // The count stays at 0 instead of going to -1, which would make the next start look like a
    // later one.
    SharedSingletonManager::Uninitialize(); // after the tear-down: nothing to do
    EXPECT_EQ(0, SharedSingletonManager::s_initCount);
    EXPECT_EQ(1, StartupRecord::s_driversDestroyed);

    SharedSingletonManager::Initialize(false); // a new start after a complete shut-down
    EXPECT_NE(nullptr, SingletonWrapperT<ThreadPool>::s_instance);
    EXPECT_EQ(2, StartupRecord::s_driversMade);
}

TEST_F(SharedSingletonManagerTest, ServicesStartInTheirFixedOrderWithTheEncodingsLast)
{
    WriteSettings("DRIVERMANAGERENCODING=UTF-16\nANSIENCODING=UTF-8\n");
    // Set to something other than the setting, so the test can tell when the setting is applied.
    // The factory still sees UTF-32, and UTF-16 is in force only once the start is over.
    varav_wstring::SetDriverManagerEncoding(ENC_UTF32_LE);
    EncodingType managerEncodingSeenByFactory = ENC_UNSPECIFIED;
    // The lambda writes to a local variable of this test, so it must not be called after the test
    // body has returned.
    StartupRecord::s_makeDriver = [&](uint32_t& out_id) -> IDriver*
    {
        managerEncodingSeenByFactory = varav_wstring::s_driverManagerEncoding;
        out_id = 3;
        return new TestDSIDriver();
    };

    SharedSingletonManager::Initialize(false);

    // Each entry names a step and the services that existed at that moment. The driver factory
    // runs with just the driver manager's characteristics in place; the pool and the security
    // object must exist before the driver is asked for its utility factory.
    const std::vector<std::string> expected = {
        "DSIDriverFactory: dm",
        "CreateUtilityFactory: dm pool security",
        "SqlConverterFactory: dm pool security",
        "SqlDataFactory: dm pool security",
        "SqlDataTypeUtilities: dm pool security",
        "SqlTypeMetadataFactory: dm pool security",
        "SqlCDataTypeUtilities: dm pool security",
        "SqlCTypeMetadataFactory: dm pool security",
    };
    EXPECT_EQ(expected, StartupRecord::s_steps);
    EXPECT_EQ(ENC_UTF32_LE, managerEncodingSeenByFactory);
    EXPECT_EQ(ENC_UTF16_LE, varav_wstring::s_driverManagerEncoding);
    EXPECT_EQ(ENC_UTF8, varav_wstring::s_appCharEncoding);
    EXPECT_NE(nullptr, SingletonWrapperT<SqlConverterFactory>::s_instance);
    EXPECT_NE(nullptr, SingletonWrapperT<SqlCTypeMetadataFactory>::s_instance);
    EXPECT_EQ(SingletonWrapperT<SqlDataFactory>::s_instance, &SqlDataFactory::GetInstance());
}

TEST_F(SharedSingletonManagerTest, ShutDownMarksTheDriverUnloadingBeforeDeletingIt)
{
    bool unloadingAtDestruction = false;
    // Records in its destructor whether the driver was already marked as unloading. The flag is a
    // reference to the test's variable, because the object is gone by the time of the check, and a
    // local class cannot use the enclosing function's variables directly.
    class WatchedDriver : public TestDSIDriver
    {
    public:
        explicit WatchedDriver(bool& out_flag) : m_flag(out_flag) {}
        ~WatchedDriver() override { m_flag = IsDriverUnloading(); }
        bool& m_flag;
    };
    StartupRecord::s_makeDriver = [&](uint32_t&) -> IDriver*
    { return new WatchedDriver(unloadingAtDestruction); };
    SharedSingletonManager::Initialize(false);
    SharedSingletonManager::Uninitialize();
    EXPECT_TRUE(unloadingAtDestruction);
}

// Three different sizes are used so that a mix-up between the holder's fields would show. They are
// set before the factory returns, because the start copies them from the driver.
TEST_F(SharedSingletonManagerTest, DriverHolderCopiesTheChunkSizes)
{
    StartupRecord::s_makeDriver = [](uint32_t&) -> IDriver*
    {
        TestDSIDriver* driver = new TestDSIDriver();
        driver->SetProperty(DSI_MAX_RETRIEVE_DATA_CHUNK_SIZE, AttributeData::MakeNewInt32AttributeData(100));
        driver->SetProperty(DSI_MAX_PUSH_PARAM_DATA_CHUNK_SIZE,
                            AttributeData::MakeNewInt32AttributeData(200));
        driver->SetProperty(DSI_MAX_EXTRA_RETRIEVE_DATA_CHUNK_SIZE,
                            AttributeData::MakeNewInt32AttributeData(300));
        return driver;
    };
    SharedSingletonManager::Initialize(false);
    EXPECT_EQ(100, DSIDriverSingleton::m_maxRetrieveDataChunkSize);
    EXPECT_EQ(200, DSIDriverSingleton::m_maxPushParamDataChunkSize);
    EXPECT_EQ(300, DSIDriverSingleton::m_maxExtraRetrieveDataChunkSize);
}

TEST_F(SharedSingletonManagerTest, ServerModeSeeksNoDriverManager)
{
    m_directory.WriteFile(m_directory.File("kolvoserver.ini"), "[Server]\n");
    // Overrides the fixture's variable for the length of this test body; the fixture's value is
    // back before TearDown runs.
    VaravTest::ScopedEnvironmentVariable serverIni("KOLVOINI", m_directory.File("kolvoserver.ini").c_str());
    SharedSingletonManager::Initialize(true);
    EXPECT_TRUE(SharedSingletonManager::s_isServer);
    EXPECT_EQ(nullptr, SingletonWrapperT<DMCharacteristics>::s_instance);
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(varav_wstring("03.80"), driver->GetProperty(DSI_DRIVER_ODBC_VER)->GetWStringValue());
    ASSERT_FALSE(StartupRecord::s_steps.empty());
    // No service is listed after the colon, whereas a start with a driver manager records "dm"
    // here.
    EXPECT_EQ("DSIDriverFactory:", StartupRecord::s_steps[0]);
}

TEST_F(SharedSingletonManagerTest, FailingDriverFactoryRollsTheStartBackSoTheNextStartRunsAfresh)
{
    int attempts = 0;
    StartupRecord::s_makeDriver = [&attempts](uint32_t& out_id) -> IDriver*
    {
        // The counter is raised before the comparison, so the first call throws and later ones
        // return a driver.
        if (1 == ++attempts)
        {
            throw std::runtime_error("no driver");
        }
        out_id = 5;
        return new TestDSIDriver();
    };
    // The factory's own exception type must reach the caller, and whatever was built before the
    // failure must be gone. Had the count stayed at 1, the next start would only count and leave
    // the process without a driver.
    EXPECT_THROW(SharedSingletonManager::Initialize(false), std::runtime_error);
    EXPECT_EQ(0, SharedSingletonManager::s_initCount);
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(nullptr, SingletonWrapperT<ThreadPool>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<DMCharacteristics>::s_instance);
    EXPECT_EQ(nullptr, SingletonWrapperT<VaravSecurity>::s_instance);
    EXPECT_EQ(nullptr, VaravSettingReader::s_instance);

    // The cause is gone: the next start builds everything.
    SharedSingletonManager::Initialize(false);
    EXPECT_EQ(1, SharedSingletonManager::s_initCount);
    ASSERT_NE(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(5u, DSIDriverSingleton::GetDSIDriver()->GetInstanceID());
    EXPECT_NE(nullptr, SingletonWrapperT<ThreadPool>::s_instance);
    EXPECT_NE(nullptr, SingletonWrapperT<SqlConverterFactory>::s_instance);
}

TEST_F(SharedSingletonManagerTest, StartFailingLateFailsAgainTheSameWayAndKeepsTracingSwitch)
{
    // The utility factory is asked for after tracing was switched on.
    class DriverWithoutFactories : public TestDSIDriver
    {
    public:
        // Fails after the driver has been made, so the roll-back has to destroy a driver too. That
        // is why both counters reach 2 after two attempts.
        AutoPtr<UtilityFactory> CreateUtilityFactory() override { throw std::runtime_error("no factories"); }
    };
    StartupRecord::s_makeDriver = [](uint32_t&) -> IDriver* { return new DriverWithoutFactories(); };
    WriteSettings("TRACETOSTDERR=1\n");
    // The second round shows that the first left nothing behind that would change the outcome.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        EXPECT_ANY_THROW(SharedSingletonManager::Initialize(false));
        EXPECT_EQ(0, SharedSingletonManager::s_initCount);
        EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
        EXPECT_EQ(nullptr, SingletonWrapperT<SqlConverterFactory>::s_instance);
        EXPECT_TRUE(Platform::s_traceToStdErr.load());
    }
    EXPECT_EQ(2, StartupRecord::s_driversMade);
    EXPECT_EQ(2, StartupRecord::s_driversDestroyed);
}

// An encoding setting that names nothing usable is replaced by its default: the start is
// complete and counted, and the exception that follows names the setting.
TEST_F(SharedSingletonManagerTest, UnusableEncodingSettingCompletesTheStartWithItsDefault)
{
    struct Case
    {
        const char* settings;
        const char* key;
        EncodingType manager; // ENC_UNSPECIFIED: the detected manager's
        EncodingType application;
    };
    // The names are matched by case: "UTF-16" is accepted, "utf-16" is not. When both settings are
    // unusable, as in the third case, the one exception names the driver manager's.
    const Case kCases[] = {
        {"DRIVERMANAGERENCODING=UTF-16\nANSIENCODING=NOT-AN-ENCODING\n",
         "ANSIEncoding setting is not a legal encoding.", ENC_UTF16_LE, ENC_UNSPECIFIED},
        {"DRIVERMANAGERENCODING=utf-16\nANSIENCODING=UTF-8\n",
         "DriverManagerEncoding setting is not a legal encoding.", ENC_UNSPECIFIED, ENC_UTF8},
        {"DRIVERMANAGERENCODING=UCS-2\nANSIENCODING=NOT-AN-ENCODING\n",
         "DriverManagerEncoding setting is not a legal encoding.", ENC_UNSPECIFIED, ENC_UNSPECIFIED},
    };
    // What the process uses when no application encoding is set.
    varav_wstring::InitializeAppCharEncoding(ENC_UNSPECIFIED);
    // Setting ENC_UNSPECIFIED picks a concrete default, which is read back here for the cases that
    // expect it.
    const EncodingType applicationDefault = varav_wstring::s_appCharEncoding;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.settings);
        WriteSettings(c.settings);
        // Both encodings start away from the default expected, so a start that left them untouched
        // would fail the checks. If the default is Latin-1 itself, UTF-8 is used instead.
        varav_wstring::SetDriverManagerEncoding(ENC_UTF8);
        varav_wstring::InitializeAppCharEncoding((ENC_LATIN1 == applicationDefault) ? ENC_UTF8 : ENC_LATIN1);
        try
        {
            SharedSingletonManager::Initialize(false);
            ADD_FAILURE() << "no warning";
        }
        catch (const StartupInitException& e)
        {
            EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8());
        }
        // The start counts although it threw, so a caller that catches this exception still owes
        // an Uninitialize.
        EXPECT_EQ(1, SharedSingletonManager::s_initCount);
        EXPECT_NE(nullptr, DSIDriverSingleton::GetDSIDriver());
        EXPECT_NE(nullptr, SingletonWrapperT<SqlConverterFactory>::s_instance);
        const DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
        ASSERT_NE(nullptr, manager);
        EXPECT_EQ((ENC_UNSPECIFIED == c.manager) ? manager->GetEncoding() : c.manager,
                  varav_wstring::s_driverManagerEncoding);
        EXPECT_EQ((ENC_UNSPECIFIED == c.application) ? applicationDefault : c.application,
                  varav_wstring::s_appCharEncoding);

        // The second start must not throw, since the settings are not judged again while the
        // services run.
        SharedSingletonManager::Initialize(false); // started: only counts
        EXPECT_EQ(2, SharedSingletonManager::s_initCount);
        // Two shut-downs match the count of 2, so the next case begins with a full start.
        SharedSingletonManager::Uninitialize();
        SharedSingletonManager::Uninitialize();
        EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    }
}

TEST_F(SharedSingletonManagerTest, ConcurrentStartsMakeOneDriverAndTheLastStopTearsDown)
{
    const int THREADS = 8;
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
    {
        threads.emplace_back([] { SharedSingletonManager::Initialize(false); });
    }
    // Every thread is joined before the static state is read, so the checks see the final count.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(THREADS, SharedSingletonManager::s_initCount);
    EXPECT_EQ(1, StartupRecord::s_driversMade);
    ASSERT_NE(nullptr, DSIDriverSingleton::GetDSIDriver());

    // The threads are joined by now, so they can be destroyed; destroying a joinable std::thread
    // would end the process.
    threads.clear();
    for (int i = 0; i < THREADS; ++i)
    {
        threads.emplace_back([] { SharedSingletonManager::Uninitialize(); });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // The order of the eight shut-downs is open, but only the one that brings the count to 0 may
    // destroy the driver.
    EXPECT_EQ(0, SharedSingletonManager::s_initCount);
    EXPECT_EQ(1, StartupRecord::s_driversDestroyed);
    EXPECT_EQ(nullptr, DSIDriverSingleton::GetDSIDriver());
    EXPECT_EQ(nullptr, SingletonWrapperT<VaravSecurity>::s_instance);
}

TEST_F(SharedSingletonManagerTest, SecurityObjectLivesFromStartToShutDownWithoutLoadingTheLibrary)
{
    SharedSingletonManager::Initialize(false);
    VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
    ASSERT_NE(nullptr, security);
    EXPECT_FALSE(security->GetGSSAPIWrapper()->IsLoaded());
    // Taking and dropping a reference must not load the library by itself.
    security->AddRefAPI();
    security->ReleaseRefAPI();
    EXPECT_FALSE(security->GetGSSAPIWrapper()->IsLoaded());

    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(nullptr, SingletonWrapperT<VaravSecurity>::s_instance);
}

// Shows the exception to the tear-down: a pool that was started and not stopped stays in place,
// unlike the idle pool of the first test, which is removed. Ownership then falls to the test.
TEST_F(SharedSingletonManagerTest, RunningPoolIsLeftInPlace)
{
    SharedSingletonManager::Initialize(false);
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(nullptr, pool->GetThreadEventHandler()); // the base driver has no handler
    pool->Start();
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(pool, SingletonWrapperT<ThreadPool>::s_instance);
    // The pool is stopped before it is deleted, and the static pointer is cleared so that a later
    // start does not find a pool that is gone.
    pool->Stop();
    SingletonWrapperT<ThreadPool>::s_instance = nullptr;
    delete pool;
}

TEST_F(SharedSingletonManagerTest, TracingFollowsTheSetting)
{
    WriteSettings("TRACETOSTDERR=1\n");
    SharedSingletonManager::Initialize(false);
    EXPECT_TRUE(Platform::s_traceToStdErr);
}

// The buffer pool differs from the other services, as it survives the last shut-down and is reused
// by the next start. It may already exist from an earlier test in the same process, so the checks
// compare addresses and do not expect it to be new.
TEST_F(SharedSingletonManagerTest, StartMakesTheBufferPoolOnceAndKeepsItPastShutDown)
{
    SharedSingletonManager::Initialize(false);
    SqlCDataPool* pool = SqlCDataPool::s_poolInstance;
    ASSERT_NE(nullptr, pool);
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(pool, SqlCDataPool::s_poolInstance);
    SharedSingletonManager::Initialize(false);
    EXPECT_EQ(pool, SqlCDataPool::s_poolInstance);
}
