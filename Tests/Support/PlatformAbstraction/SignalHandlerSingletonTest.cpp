/*
 * Checks the registry that binds signals to action objects and runs them on a dispatch thread,
 * outside signal context. A test registers an action, raises the signal and waits on a shared
 * record for the action to report back. The registry owns every action it accepts and deletes it
 * once no signal refers to it, or when the registry is destroyed. SignalHandlerImpl is used beside
 * it to set and read the process's actual signal dispositions, which are shared state that every
 * test must put back.
 */
#include "Support/PlatformAbstraction/ISignalAction.h"
#include "Support/PlatformAbstraction/SignalHandlerImpl.h"
#include "Support/PlatformAbstraction/SignalHandlerSingleton.h"
#include "Support/PlatformAbstraction/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

using namespace Varav::Support;

namespace
{

// Long enough for a loaded machine; a wait normally ends as soon as the action reports, so only a
// failing test takes this long.
const std::chrono::seconds GENEROUS = std::chrono::seconds(60);

// What the actions of one test saw; outlives the actions, which the registry deletes.
struct ActionRecord
{
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_signals;
    std::vector<uint32_t> m_threads;
    int m_deleted = 0;

    // Returns false if the calls don't arrive in time. The predicate is checked before waiting, so
    // a call that came earlier isn't missed.
    bool WaitForCalls(size_t in_count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, GENEROUS, [&]() { return m_signals.size() >= in_count; });
    }

    int Deleted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_deleted;
    }
};

// Reports its calls, the thread they ran on and its own deletion to an ActionRecord. It holds only
// a reference, so the record must outlive it.
class RecordingAction : public ISignalAction
{
public:
    RecordingAction(ActionRecord& io_record, bool in_persistent) : m_record(io_record), m_persistent(in_persistent) {}

    ~RecordingAction() override
    {
        std::lock_guard<std::mutex> lock(m_record.m_mutex);
        // Counted under the lock because deletion may happen on the dispatch thread as well as on
        // the test's thread.
        ++m_record.m_deleted;
    }

    void DoAction(int in_signal) override
    {
        // Locking and allocating here is only sound outside signal context.
        std::lock_guard<std::mutex> lock(m_record.m_mutex);
        m_record.m_signals.push_back(in_signal);
        m_record.m_threads.push_back(Thread::GetThreadId());
        m_record.m_changed.notify_all();
    }

    // False makes the registration one-shot: after one delivery the registry drops it.
    bool IsPersistent(int) override { return m_persistent; }

private:
    ActionRecord& m_record;
    bool m_persistent;
};

// Stands for a handler installed by other code in the process; only its address matters, as no
// test raises a signal while it is set.
void ForeignHandler(int)
{
}

class SignalHandlerSingletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts both signals from the default disposition, since the registry may refuse to
        // replace a handler it finds.
        SignalHandlerImpl::UnSetSignalHandler(SIGUSR1);
        SignalHandlerImpl::UnSetSignalHandler(SIGUSR2);
        SignalHandlerSingleton::InitializeInstance();
        m_registry = SignalHandlerSingleton::GetInstance();
        ASSERT_NE(nullptr, m_registry);
    }

    void TearDown() override
    {
        // Some tests have already destroyed the registry, so a second call must do nothing.
        SignalHandlerSingleton::DestroyInstance();
        EXPECT_EQ(nullptr, SignalHandlerSingleton::GetInstance());
        SignalHandlerImpl::UnSetSignalHandler(SIGUSR1);
        SignalHandlerImpl::UnSetSignalHandler(SIGUSR2);
    }

    // Members outlive the actions that the registry deletes in TearDown.
    ActionRecord m_record;
    ActionRecord m_otherRecord;
    SignalHandlerSingleton* m_registry = nullptr;
};

} // namespace

TEST_F(SignalHandlerSingletonTest, InitializeKeepsTheExistingInstance)
{
    SignalHandlerSingleton::InitializeInstance();
    EXPECT_EQ(m_registry, SignalHandlerSingleton::GetInstance());
}

TEST_F(SignalHandlerSingletonTest, PersistentActionRunsOutsideSignalContextForEveryDelivery)
{
    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_record, true), false);
    EXPECT_TRUE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    for (size_t i = 1; i <= 3; ++i)
    {
        // Waits for each delivery before raising the next, so the expected count doesn't depend on
        // how signals in quick succession are passed on.
        ASSERT_EQ(0, raise(SIGUSR1));
        ASSERT_TRUE(m_record.WaitForCalls(i));
    }
    EXPECT_TRUE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    // The dispatch thread writes these vectors, so they are read under the record's lock.
    std::lock_guard<std::mutex> lock(m_record.m_mutex);
    EXPECT_EQ((std::vector<int>{SIGUSR1, SIGUSR1, SIGUSR1}), m_record.m_signals);
    for (uint32_t thread : m_record.m_threads)
    {
        EXPECT_NE(Thread::GetThreadId(), thread); // ran on the dispatch thread
    }
}

TEST_F(SignalHandlerSingletonTest, OneShotActionRestoresTheDefaultAndIsDeleted)
{
    // Not persistent: the first delivery uses the action up. The signal mustn't be raised a second
    // time here, because the default disposition of SIGUSR1 ends the process.
    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_record, false), true);
    ASSERT_EQ(0, raise(SIGUSR1));
    ASSERT_TRUE(m_record.WaitForCalls(1));
    // The deletion follows the action on the dispatch thread under the registry's lock; any
    // registry call waits for it.
    m_registry->UnSetSignalAction(SIGUSR2);
    EXPECT_EQ(1, m_record.Deleted());
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
}

TEST_F(SignalHandlerSingletonTest, ActionSharedByTwoSignalsLivesUntilBothAreGone)
{
    // One object under two signals must be deleted once, not twice. After the calls below, SIGUSR1
    // and SIGUSR2 each refer to it; the delivery removes SIGUSR2 and the replacement removes
    // SIGUSR1, and only then does the deletion count go from 0 to 1.
    RecordingAction* shared = new RecordingAction(m_record, false);
    m_registry->SetSignalAction(SIGUSR1, shared, true);
    m_registry->SetSignalAction(SIGUSR2, shared, true);
    m_registry->SetSignalAction(SIGUSR1, shared, true); // the same action again changes nothing

    ASSERT_EQ(0, raise(SIGUSR2)); // one-shot delivery ends one registration
    ASSERT_TRUE(m_record.WaitForCalls(1));
    // SIGUSR1 still refers to the action, so the finished one-shot delivery may not delete it.
    EXPECT_EQ(0, m_record.Deleted());

    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_otherRecord, true), true); // replaces the last one
    EXPECT_EQ(1, m_record.Deleted());
    EXPECT_EQ(0, m_otherRecord.Deleted());
}

TEST_F(SignalHandlerSingletonTest, ForeignHandlerStaysUnlessOverridingIsAllowed)
{
    SignalHandlerImpl::SetSignalHandler(SIGUSR2, &ForeignHandler);
    RecordingAction* refused = new RecordingAction(m_record, true);
    m_registry->SetSignalAction(SIGUSR2, refused, false);
    // SetSignalHandler returns the previous handler, so setting the expected one again reads the
    // disposition without changing it.
    EXPECT_EQ(&ForeignHandler, SignalHandlerImpl::SetSignalHandler(SIGUSR2, &ForeignHandler));
    EXPECT_EQ(0, m_record.Deleted());
    delete refused; // never registered, so never owned by the registry

    // With overriding allowed the foreign handler is replaced and ownership passes to the
    // registry, so there is no delete for this action.
    m_registry->SetSignalAction(SIGUSR2, new RecordingAction(m_record, true), true);
    EXPECT_EQ(&SignalHandlerSingleton::StaticHandler,
              SignalHandlerImpl::SetSignalHandler(SIGUSR2, &SignalHandlerSingleton::StaticHandler));
}

TEST_F(SignalHandlerSingletonTest, NullActionIgnoresTheSignal)
{
    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_record, true), true);
    // A null action replaces the earlier one, which is deleted at once, and sets the signal to
    // SIG_IGN, not back to the default.
    m_registry->SetSignalAction(SIGUSR1, nullptr, true);
    EXPECT_EQ(1, m_record.Deleted());
    EXPECT_EQ(SIG_IGN, SignalHandlerImpl::SetSignalHandler(SIGUSR1, SIG_IGN));
    ASSERT_EQ(0, raise(SIGUSR1)); // ignored: the process goes on
    // An ignored signal counts as having a handler: only the default disposition gives false.
    EXPECT_TRUE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
}

TEST_F(SignalHandlerSingletonTest, UnsetRestoresTheDefaultButKeepsTheAction)
{
    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_record, true), true);
    m_registry->UnSetSignalAction(SIGUSR1);
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    // Unsetting touches only the disposition. The action stays registered, and its deletion waits
    // until the registry is destroyed.
    EXPECT_EQ(0, m_record.Deleted());
    SignalHandlerSingleton::DestroyInstance(); // the registry still owns it
    EXPECT_EQ(1, m_record.Deleted());
}

TEST_F(SignalHandlerSingletonTest, DestroyRestoresDefaultsAndDeletesActions)
{
    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_record, true), true);
    m_registry->SetSignalAction(SIGUSR2, new RecordingAction(m_record, true), true);
    SignalHandlerSingleton::DestroyInstance();
    // Two signals with two separate actions give two deletions, in contrast to the shared action
    // above.
    EXPECT_EQ(2, m_record.Deleted());
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR1));
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR2));
    // A new registry works as the first did.
    SignalHandlerSingleton::InitializeInstance();
    // The old pointer dangles after the destruction, so the member must be fetched again before it
    // is used.
    m_registry = SignalHandlerSingleton::GetInstance();
    // Uses the second record because the first already counts two deletions.
    m_registry->SetSignalAction(SIGUSR1, new RecordingAction(m_otherRecord, true), true);
    ASSERT_EQ(0, raise(SIGUSR1));
    EXPECT_TRUE(m_otherRecord.WaitForCalls(1));
    SignalHandlerSingleton::DestroyInstance();
    EXPECT_EQ(1, m_otherRecord.Deleted());
}

// Needs no registry: it follows one signal from the default through SIG_IGN to a function and
// back. Each set returns what the step before installed, and the last call leaves the default for
// later tests.
TEST(SignalHandlerImplTest, DispositionsReadBack)
{
    SignalHandlerImpl::UnSetSignalHandler(SIGUSR2);
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR2));
    EXPECT_EQ(SIG_DFL, SignalHandlerImpl::SetSignalHandler(SIGUSR2, SIG_IGN));
    EXPECT_TRUE(SignalHandlerImpl::IsHandlerSet(SIGUSR2));
    EXPECT_EQ(SIG_IGN, SignalHandlerImpl::SetSignalHandler(SIGUSR2, &ForeignHandler));
    EXPECT_TRUE(SignalHandlerImpl::IsHandlerSet(SIGUSR2));
    SignalHandlerImpl::UnSetSignalHandler(SIGUSR2);
    EXPECT_FALSE(SignalHandlerImpl::IsHandlerSet(SIGUSR2));
}
