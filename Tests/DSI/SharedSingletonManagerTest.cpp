#include "DSI/SharedSingletonManager.h"

#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"

#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "Common/TestDriver.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

void NoteEvent(ThreadEventID, void*)
{
}

// Points the settings reader at a settings file of the test's own.
class SharedSingletonManagerTest : public ::testing::Test
{
protected:
    SharedSingletonManagerTest()
        : m_iniPath(m_directory.File("varav.ini")), m_iniVariable("KOLVOINI", m_iniPath.c_str())
    {
        WriteSettings("");
    }

    void TearDown() override
    {
        while (0 < SharedSingletonManager::s_initCount)
        {
            SharedSingletonManager::Uninitialize();
        }
        Platform::SetLogToStdErr(false);
    }

    void WriteSettings(const std::string& in_lines) { m_directory.WriteFile(m_iniPath, "[Driver]\n" + in_lines); }

    VaravTest::TempDirectory m_directory;
    std::string m_iniPath;
    VaravTest::ScopedEnvironmentVariable m_iniVariable;
};

} // namespace

TEST_F(SharedSingletonManagerTest, CountedStartKeepsServicesUntilTheLastShutDown)
{
    VaravTest::TestDriver driver(&NoteEvent);
    SharedSingletonManager::Initialize(false);
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(&NoteEvent, pool->GetThreadEventHandler());

    SharedSingletonManager::Initialize(false); // only counts
    EXPECT_EQ(pool, SingletonWrapperT<ThreadPool>::s_instance);
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(pool, SingletonWrapperT<ThreadPool>::s_instance);
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(nullptr, SingletonWrapperT<ThreadPool>::s_instance);
    SharedSingletonManager::Uninitialize(); // after the tear-down: nothing to do
    EXPECT_EQ(0, SharedSingletonManager::s_initCount);

    SharedSingletonManager::Initialize(false); // a new start after a complete shut-down
    EXPECT_NE(nullptr, SingletonWrapperT<ThreadPool>::s_instance);
}

TEST_F(SharedSingletonManagerTest, SecurityObjectLivesFromStartToShutDownWithoutLoadingTheLibrary)
{
    SharedSingletonManager::Initialize(false);
    VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
    ASSERT_NE(nullptr, security);
    EXPECT_FALSE(security->GetGSSAPIWrapper()->IsLoaded());
    security->AddRefAPI();
    security->ReleaseRefAPI();
    EXPECT_FALSE(security->GetGSSAPIWrapper()->IsLoaded());

    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(nullptr, SingletonWrapperT<VaravSecurity>::s_instance);
}

TEST_F(SharedSingletonManagerTest, RunningPoolIsLeftInPlace)
{
    SharedSingletonManager::Initialize(false);
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(nullptr, pool->GetThreadEventHandler()); // no driver registered
    pool->Start();
    SharedSingletonManager::Uninitialize();
    EXPECT_EQ(pool, SingletonWrapperT<ThreadPool>::s_instance);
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
