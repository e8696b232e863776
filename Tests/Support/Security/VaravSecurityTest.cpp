// The security object's reference count decides when the GSS-API library is unloaded.

#include "SecurityTestSupport.h"
#include "Support/Security/VaravSecurity.h"

#include <gtest/gtest.h>

using Varav::Support::AutoPtr;
using Varav::Support::GSSAPIWrapper;
using Varav::Support::ICredentialFactory;
using Varav::Support::ICredentials;
using Varav::Support::VaravSecurity;

namespace
{

class VaravSecurityTest : public ::testing::Test
{
protected:
    VaravSecurityTest()
        : m_security(AutoPtr<GSSAPIWrapper>(new GSSAPIWrapper(VaravTest::FakeGssapiLibrary::Names())))
    {
    }

    void SetUp() override { ASSERT_TRUE(m_fake.IsOpen()); }

    VaravTest::FakeGssapiLibrary m_fake;
    VaravTest::LineRecordingLogger m_log;
    VaravSecurity m_security;
};

// References only decide when to unload. Neither taking them nor dropping the last one may load
// the library.
TEST_F(VaravSecurityTest, CountingReferencesNeverLoads)
{
    m_security.AddRefAPI();
    m_security.AddRefAPI();
    m_security.ReleaseRefAPI();
    m_security.ReleaseRefAPI();
    EXPECT_FALSE(m_security.GetGSSAPIWrapper()->IsLoaded());
}

TEST_F(VaravSecurityTest, LastReleaseUnloadsTheLibrary)
{
    m_security.AddRefAPI();
    m_security.AddRefAPI();
    // Loading is done by this call, not by AddRefAPI(), so there is now something for the last
    // release to unload.
    m_security.GetGSSAPIWrapper()->CheckDelayLoad();
    m_security.ReleaseRefAPI();
    // Two references were taken and one is left, so the library must stay loaded for its holder.
    EXPECT_TRUE(m_security.GetGSSAPIWrapper()->IsLoaded());
    m_security.ReleaseRefAPI();
    EXPECT_FALSE(m_security.GetGSSAPIWrapper()->IsLoaded());

    // A later environment and call load it again.
    m_security.AddRefAPI();
    m_security.GetGSSAPIWrapper()->CheckDelayLoad();
    EXPECT_TRUE(m_security.GetGSSAPIWrapper()->IsLoaded());
    m_security.ReleaseRefAPI();
    EXPECT_FALSE(m_security.GetGSSAPIWrapper()->IsLoaded());
}

// No wrapper is passed to the factory. That the object's own wrapper is loaded after GetName()
// proves that the factory's credentials work through it.
TEST_F(VaravSecurityTest, FactoryWorksThroughTheObjectsWrapper)
{
    AutoPtr<ICredentialFactory> factory = m_security.CreateCredentialFactory(&m_log);
    ASSERT_FALSE(factory.IsNull());
    AutoPtr<ICredentials> credentials = factory->GetLocalCredentials();
    EXPECT_EQ("user@VARAV.TEST", credentials->GetName().GetAsUTF8());
    EXPECT_TRUE(m_security.GetGSSAPIWrapper()->IsLoaded());
}

// The default constructor picks the library itself. A reference alone leaves it unloaded, the
// first call loads it, and the single release brings the count to zero and unloads it.
TEST(VaravSecurityDefaultTest, UsesTheMitLibraryOnlyWhenCalled)
{
    VaravTest::PinMitLibrary();
    VaravSecurity security;
    security.AddRefAPI();
    EXPECT_FALSE(security.GetGSSAPIWrapper()->IsLoaded());
    security.GetGSSAPIWrapper()->CheckDelayLoad();
    EXPECT_TRUE(security.GetGSSAPIWrapper()->IsLoaded());
    security.ReleaseRefAPI();
    EXPECT_FALSE(security.GetGSSAPIWrapper()->IsLoaded());
}

} // namespace
