// The connection-sync thread: it synchronises at its interval, survives failures, and a close
// wakes and joins it at once.
#include "Vidovev/POAvaticaConnectionSyncClient.h"

#include "CollectingLogger.h"
#include "ScriptedProtobufClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Varav::Vidovev;
using VaravTest::Answer;
using VaravTest::ScriptedProtobufClient;

namespace
{

// The script gives two attempts that fail and one that succeeds, so reaching three attempts shows
// that neither failure ended the thread.
TEST(POAvaticaConnectionSyncTest, FailuresAreLoggedAndTheThreadGoesOn)
{
    VidovevSettings settings;
    settings.m_connectionSyncInterval = 1;
    VaravTest::CollectingLogger log(Varav::Support::LOG_WARNING);
    // The wrapper is handed this client and the test does not delete it; the raw pointer is used
    // only while the wrapper exists.
    ScriptedProtobufClient* client = new ScriptedProtobufClient(settings, log);
    client->PretendConnected();
    client->Then("", true);
    client->Then(VaravTest::ErrorAnswer("unknown connection", ""));
    client->Then(Answer(Varav::Vidovev::Protobuf::ConnectionSyncResponse(), "ConnectionSyncResponse"));
    POAvaticaConnectionSyncClient wrapper(settings, log, client);
    // The deadline bounds the wait: a thread that stopped after a failure makes the check below
    // fail instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((wrapper.GetSyncThread().GetAttempts() < 3) && (std::chrono::steady_clock::now() < deadline))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(wrapper.GetSyncThread().GetAttempts(), 3u);
    EXPECT_GE(log.Warnings().size(), 2u);
    // Answers the close that ends the test, queued after the attempts were counted.
    client->Then(Answer(Varav::Vidovev::Protobuf::CloseConnectionResponse(), "CloseConnectionResponse"));
}

TEST(POAvaticaConnectionSyncTest, CloseWakesTheThreadAtOnce)
{
    VidovevSettings settings;
    // The interval is far longer than the 2 seconds allowed below, so a close that waited for the
    // thread's next turn would fail the test.
    settings.m_connectionSyncInterval = 300;
    VaravTest::CollectingLogger log(Varav::Support::LOG_WARNING);
    ScriptedProtobufClient* client = new ScriptedProtobufClient(settings, log);
    client->PretendConnected();
    client->Then(Answer(Varav::Vidovev::Protobuf::CloseConnectionResponse(), "CloseConnectionResponse"));
    POAvaticaConnectionSyncClient wrapper(settings, log, client);
    const auto start = std::chrono::steady_clock::now();
    wrapper.CloseConnection();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The close is the sole request: waking the thread must not make it synchronise once more.
    EXPECT_EQ((std::vector<std::string>{"CloseConnectionRequest"}), client->RequestNames());
    EXPECT_EQ(0u, wrapper.GetSyncThread().GetAttempts());
}

} // namespace
