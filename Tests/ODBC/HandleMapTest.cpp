#include "ODBC/AppDescriptorHandleMap.h"
#include "ODBC/ConnectionHandleMap.h"
#include "ODBC/EnvironmentHandleMap.h"
#include "ODBC/ImplDescriptorHandleMap.h"
#include "ODBC/StatementHandleMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Varav::ODBC;

namespace
{

class HandleMapTest : public ::testing::Test
{
protected:
    HandleMapTest()
        : m_environments(m_generator), m_connections(m_generator), m_statements(m_generator),
          m_appDescriptors(m_generator), m_implDescriptors(m_generator)
    {
    }

    HandleGenerator m_generator;
    EnvironmentHandleMap m_environments;
    ConnectionHandleMap m_connections;
    StatementHandleMap m_statements;
    AppDescriptorHandleMap m_appDescriptors;
    ImplDescriptorHandleMap m_implDescriptors;
    // The maps never look inside their objects: distinct addresses stand for them.
    template <class T> T* Object(int in_index) { return reinterpret_cast<T*>(&m_storage[in_index]); }

    long m_storage[8] = {0};
    Environment* const m_environment = Object<Environment>(0);
    Connection* const m_connection = Object<Connection>(1);
    Statement* const m_statement = Object<Statement>(2);
    AppDescriptor* const m_appDescriptor = Object<AppDescriptor>(3);
    Descriptor* const m_implDescriptor = Object<Descriptor>(4);
    Connection* const m_otherConnection = Object<Connection>(5);
};

// One generator for all kinds: values from 1 whatever the kind, and a value of one kind is
// found in no other map.
TEST_F(HandleMapTest, KindsShareValuesButNotLookups)
{
    const SQLHANDLE env = m_environments.AddEnvironment(m_environment);
    const SQLHANDLE dbc = m_connections.AddConnection(m_connection);
    const SQLHANDLE stmt = m_statements.GenerateStatementHandle();
    // Issued but not yet added: nothing is found.
    EXPECT_EQ(nullptr, m_statements.MapStatementHandle(stmt));
    m_statements.AddStatement(stmt, m_statement);
    const SQLHANDLE appDesc = m_appDescriptors.GenerateDescriptorHandle();
    m_appDescriptors.AddDescriptor(appDesc, m_appDescriptor);
    const SQLHANDLE implDesc = m_implDescriptors.GenerateDescriptorHandle();
    m_implDescriptors.AddDescriptor(implDesc, m_implDescriptor);

    EXPECT_EQ(1u, HandleGenerator::ToKey(env));
    EXPECT_EQ(2u, HandleGenerator::ToKey(dbc));
    EXPECT_EQ(3u, HandleGenerator::ToKey(stmt));
    EXPECT_EQ(4u, HandleGenerator::ToKey(appDesc));
    EXPECT_EQ(5u, HandleGenerator::ToKey(implDesc));

    struct Case
    {
        const char* m_name;
        SQLHANDLE m_handle;
        bool m_isEnvironment;
        bool m_isConnection;
        bool m_isStatement;
        bool m_isAppDescriptor;
        bool m_isImplDescriptor;
    };
    const Case cases[] = {
        {"environment", env, true, false, false, false, false},
        {"connection", dbc, false, true, false, false, false},
        {"statement", stmt, false, false, true, false, false},
        {"explicit descriptor", appDesc, false, false, false, true, false},
        {"implicit descriptor", implDesc, false, false, false, false, true},
        {"null handle", nullptr, false, false, false, false, false},
        {"never issued", HandleGenerator::ToHandle(99), false, false, false, false, false},
        {"an address", reinterpret_cast<SQLHANDLE>(m_statement), false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_isEnvironment ? m_environment : nullptr, m_environments.MapEnvironmentHandle(c.m_handle));
        EXPECT_EQ(c.m_isConnection ? m_connection : nullptr, m_connections.MapConnectionHandle(c.m_handle));
        EXPECT_EQ(c.m_isStatement ? m_statement : nullptr, m_statements.MapStatementHandle(c.m_handle));
        EXPECT_EQ(c.m_isAppDescriptor ? m_appDescriptor : nullptr, m_appDescriptors.MapDescriptorHandle(c.m_handle));
        EXPECT_EQ(c.m_isImplDescriptor ? m_implDescriptor : nullptr,
                  m_implDescriptors.MapDescriptorHandle(c.m_handle));
    }
}

TEST_F(HandleMapTest, RemovedValueIsNotFoundAndIsReusedOldestFirst)
{
    std::vector<SQLHANDLE> handles;
    for (int i = 0; i < 5; ++i)
    {
        handles.push_back(m_connections.AddConnection(m_connection));
    }
    // Fill the cache with the value, then remove it: the cache must not answer.
    EXPECT_EQ(m_connection, m_connections.MapConnectionHandle(handles[4]));
    m_connections.RemoveConnection(handles[4]);
    EXPECT_EQ(nullptr, m_connections.MapConnectionHandle(handles[4]));
    m_connections.RemoveConnection(handles[2]);

    EXPECT_EQ(handles[4], m_connections.AddConnection(m_otherConnection));
    EXPECT_EQ(handles[2], m_statements.GenerateStatementHandle());
    EXPECT_EQ(6u, HandleGenerator::ToKey(m_environments.AddEnvironment(m_environment)));
    EXPECT_EQ(m_otherConnection, m_connections.MapConnectionHandle(handles[4]));
    EXPECT_EQ(4u, m_connections.GetCount());
}

// Freeing twice, or through the wrong map, gives nothing back: the value cannot be issued to a
// second object while the first still holds it.
TEST_F(HandleMapTest, RemoveOfAValueTheMapDoesNotHoldIsIgnored)
{
    const SQLHANDLE stmt = m_statements.GenerateStatementHandle();
    m_statements.AddStatement(stmt, m_statement);
    const SQLHANDLE dbc = m_connections.AddConnection(m_connection);

    m_statements.RemoveStatement(stmt);
    m_statements.RemoveStatement(stmt);
    m_statements.RemoveStatement(dbc);
    EXPECT_EQ(stmt, m_connections.AddConnection(m_connection));
    EXPECT_EQ(3u, HandleGenerator::ToKey(m_connections.AddConnection(m_connection)));
    EXPECT_EQ(m_connection, m_connections.MapConnectionHandle(dbc));

    // A generated value whose object never came is given back explicitly.
    const SQLHANDLE unused = m_implDescriptors.GenerateDescriptorHandle();
    m_implDescriptors.ReturnUnusedHandle(unused);
    EXPECT_EQ(unused, m_implDescriptors.GenerateDescriptorHandle());
}

// Application threads and workers add, look up and remove at once; each sees its own object.
TEST_F(HandleMapTest, ConcurrentUse)
{
    std::atomic<int> mismatches(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [this, &mismatches]()
            {
                long slot = 0;
                Statement* const mine = reinterpret_cast<Statement*>(&slot);
                for (int i = 0; i < 500; ++i)
                {
                    const SQLHANDLE handle = m_statements.GenerateStatementHandle();
                    m_statements.AddStatement(handle, mine);
                    if (m_statements.MapStatementHandle(handle) != mine)
                    {
                        ++mismatches;
                    }
                    m_statements.RemoveStatement(handle);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, mismatches.load());
    EXPECT_EQ(0u, m_statements.GetCount());
    // The values stayed small: freed values were reused.
    EXPECT_GE(4u, HandleGenerator::ToKey(m_statements.GenerateStatementHandle()));
}

// The calls inside an object: counted from Enter to Leave; a retired object is found by no call
// and no lookup until it is live again; a Leave of an earlier registration of the value never
// counts against a later one.
TEST_F(HandleMapTest, CallsEnterAndLeaveLiveObjectsOnly)
{
    const SQLHANDLE stmt = m_statements.GenerateStatementHandle();
    m_statements.AddStatement(stmt, m_statement);
    uint64_t first = 0;
    uint64_t second = 0;
    EXPECT_EQ(m_statement, m_statements.Enter(stmt, first));
    EXPECT_EQ(m_statement, m_statements.Enter(stmt, second));
    EXPECT_EQ(2u, m_statements.GetCalls(stmt));
    m_statements.Leave(stmt, second);
    EXPECT_EQ(1u, m_statements.GetCalls(stmt));

    m_statements.SetRetired(stmt, true);
    uint64_t refused = 0;
    EXPECT_EQ(nullptr, m_statements.Enter(stmt, refused));
    EXPECT_EQ(nullptr, m_statements.MapStatementHandle(stmt));
    EXPECT_EQ(1u, m_statements.GetCalls(stmt));
    m_statements.SetRetired(stmt, false);
    EXPECT_EQ(m_statement, m_statements.MapStatementHandle(stmt));

    // Freed with a call still inside (the freeing call's own), then the value is issued again.
    m_statements.RemoveStatement(stmt);
    EXPECT_EQ(0u, m_statements.GetCalls(stmt));
    const SQLHANDLE again = m_statements.GenerateStatementHandle();
    ASSERT_EQ(stmt, again);
    m_statements.AddStatement(again, m_statement);
    uint64_t later = 0;
    EXPECT_EQ(m_statement, m_statements.Enter(again, later));
    m_statements.Leave(stmt, first);
    EXPECT_EQ(1u, m_statements.GetCalls(again));
    m_statements.Leave(again, later);
    EXPECT_EQ(0u, m_statements.GetCalls(again));
    // More leaves than enters change nothing.
    m_statements.Leave(again, later);
    EXPECT_EQ(0u, m_statements.GetCalls(again));
    m_statements.RemoveStatement(again);
}

// A call has been alone in an object while no other call was inside when it entered and none
// has entered since, even one that has left again; a call of an earlier registration of the
// value never counts as alone in a later one.
TEST_F(HandleMapTest, CallsAloneSinceTheyEntered)
{
    const SQLHANDLE stmt = m_statements.GenerateStatementHandle();
    m_statements.AddStatement(stmt, m_statement);
    uint64_t serial = 0;
    uint64_t alone = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, serial, &alone));
    EXPECT_NE(0u, alone);
    EXPECT_TRUE(m_statements.HasBeenAlone(stmt, serial, alone));

    // Another call comes and goes: the first one has met it.
    uint64_t otherSerial = 0;
    uint64_t otherAlone = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, otherSerial, &otherAlone));
    EXPECT_EQ(0u, otherAlone);
    EXPECT_FALSE(m_statements.HasBeenAlone(stmt, otherSerial, otherAlone));
    m_statements.Leave(stmt, otherSerial);
    EXPECT_FALSE(m_statements.HasBeenAlone(stmt, serial, alone));
    m_statements.Leave(stmt, serial);

    // Alone again once the others have gone; a later call ends that.
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, serial, &alone));
    EXPECT_TRUE(m_statements.HasBeenAlone(stmt, serial, alone));
    uint64_t later = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, later));
    EXPECT_FALSE(m_statements.HasBeenAlone(stmt, serial, alone));
    m_statements.Leave(stmt, later);
    m_statements.Leave(stmt, serial);

    // The value freed and issued again: the earlier registration's call is not alone in it.
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, serial, &alone));
    m_statements.RemoveStatement(stmt);
    const SQLHANDLE again = m_statements.GenerateStatementHandle();
    ASSERT_EQ(stmt, again);
    m_statements.AddStatement(again, m_statement);
    EXPECT_FALSE(m_statements.HasBeenAlone(again, serial, alone));
    uint64_t fresh = 0;
    uint64_t freshAlone = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(again, fresh, &freshAlone));
    EXPECT_TRUE(m_statements.HasBeenAlone(again, fresh, freshAlone));
    m_statements.Leave(again, fresh);
    m_statements.RemoveStatement(again);
}

// Each call learns its number among the calls that entered the registration, growing in the order
// they entered whether or not others are inside, and numbered afresh in a later registration.
TEST_F(HandleMapTest, CallsNumberedInTheOrderTheyEntered)
{
    const SQLHANDLE stmt = m_statements.GenerateStatementHandle();
    m_statements.AddStatement(stmt, m_statement);
    uint64_t serial = 0;
    uint64_t alone = 0;
    uint64_t first = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, serial, &alone, &first));
    EXPECT_EQ(alone, first);
    uint64_t otherSerial = 0;
    uint64_t otherAlone = 0;
    uint64_t second = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, otherSerial, &otherAlone, &second));
    EXPECT_EQ(0u, otherAlone);
    EXPECT_LT(first, second);
    m_statements.Leave(stmt, serial);
    m_statements.Leave(stmt, otherSerial);
    uint64_t third = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(stmt, serial, nullptr, &third));
    EXPECT_LT(second, third);
    m_statements.Leave(stmt, serial);

    m_statements.RemoveStatement(stmt);
    const SQLHANDLE again = m_statements.GenerateStatementHandle();
    ASSERT_EQ(stmt, again);
    m_statements.AddStatement(again, m_statement);
    uint64_t fresh = 0;
    ASSERT_EQ(m_statement, m_statements.Enter(again, serial, nullptr, &fresh));
    EXPECT_EQ(first, fresh);
    m_statements.Leave(again, serial);
    m_statements.RemoveStatement(again);
}

} // namespace
