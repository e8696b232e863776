/*
 * Checks that a step message goes out through the record the calling thread keeps under a pthread
 * key, and that nothing is sent when there is no key. The second test plays the harness: it
 * accepts the connection, acknowledges each message and points s_stepKey at its own key.
 */
#include "Support/PlatformAbstraction/SocketUtils.h"
#include "Support/PlatformAbstraction/StepChannel.h"
#include "Support/PlatformAbstraction/StepUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

using namespace Varav::Support;
using namespace Shared;

namespace
{

// Restores the process's step key after a test that plays the harness.
class StepUtilitiesTest : public ::testing::Test
{
protected:
    void TearDown() override { StepUtilities::s_stepKey = nullptr; }
};

} // namespace

TEST_F(StepUtilitiesTest, WithoutTheHarnessSymbolStepsAreNotSent)
{
    // No harness symbol exists in this process, so the lookup leaves the key null and sending must
    // cope with that.
    StepUtilities::GetStepKey();
    EXPECT_EQ(nullptr, StepUtilities::s_stepKey.load());
    StepUtilities::SendStepMessage("GetConnectionLock_SQLExecDirect");
}

// The harness's part: a key whose per-thread value is the thread's step record.
TEST_F(StepUtilitiesTest, StepsGoThroughTheCallingThreadsChannel)
{
    int listener = sock_bind(nullptr, 0);
    ASSERT_NE(-1, listener);
    unsigned short port = 0;
    ASSERT_EQ(0, sock_addr(listener, nullptr, &port, nullptr, 0));
    std::string received;
    std::thread harness([&]() {
        int peer = sock_accept(listener);
        char byte;
        // Ends when step_destroy closes the other end, so the record must be destroyed before
        // harness is joined.
        while (1 == sock_recv(peer, &byte, 1))
        {
            received.push_back(byte);
            if ('\0' == byte)
            {
                char ack = 0;
                sock_send(peer, &ack, 1);
            }
        }
        sock_close(peer);
    });

    setenv("STEP", ("T1:127.0.0.1:" + std::to_string(port)).c_str(), 1);
    step_record* record = step_create(nullptr);
    unsetenv("STEP");
    ASSERT_NE(nullptr, record);

    // Static because s_stepKey still points to it after the test body has returned, until TearDown
    // clears the pointer.
    static pthread_key_t key;
    ASSERT_EQ(0, pthread_key_create(&key, nullptr));
    ASSERT_EQ(0, pthread_setspecific(key, record));
    StepUtilities::s_stepKey = &key;

    StepUtilities::SendStepMessage("GetConnectionLock_SQLPrepare");
    // Values under a pthread key belong to one thread, so this new thread finds null there and its
    // step must not reach the listener.
    std::thread([]() { StepUtilities::SendStepMessage("FromAThreadWithoutChannel"); }).join();
    StepUtilities::SendStepMessage("FreeConnectionLock_SQLPrepare");

    // Clears the slot first, so that it never holds a pointer to a destroyed record.
    pthread_setspecific(key, nullptr);
    step_destroy(record);
    harness.join();
    sock_close(listener);
    pthread_key_delete(key);

    EXPECT_EQ(std::string("@T1:GetConnectionLock_SQLPrepare") + '\0' + "@T1:FreeConnectionLock_SQLPrepare" + '\0',
              received);
}
