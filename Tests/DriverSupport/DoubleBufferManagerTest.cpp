/*
 * Drives the buffer manager through the ways a run can end and checks that the reader is woken
 * each time instead of waiting forever. A test hands empty buffers to the manager, sets a fill
 * callback and user data, and calls DBMBegin; the callback fills buffers, the test reads them with
 * DBMGetNextBuffer and gives them back for refilling. Null from DBMGetNextBuffer means the end,
 * and DBMGetError then tells whether a failure caused it. Buffers and producers live on the test's
 * stack, so the manager must be joined or destroyed before they go out of scope. A last test
 * covers the timed wait of SynchronousQueue.
 */
#include "DriverSupport/DoubleBufferManager.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/SynchronousQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace Varav::DriverSupport;
using Varav::Support::ErrorException;

namespace
{

struct Buffer
{
    int frame = -1;
    std::string error;
};

// A producer that fills frames 0, 1, ... and then ends, throws, or blocks, as the case says.
struct Producer
{
    int lastFrame = 1000000; // frames after this are "no more"
    int throwAtFrame = -1;   // this frame throws
    bool throwOther = false; // throw something that is no ErrorException
    // Atomic because the tests poll it while the callback runs on another thread. It counts calls
    // begun, including one that throws or reports the end.
    std::atomic<int> calls{0};
    // Touched by Fill alone, so it needs no synchronization.
    int next = 0;

    static int32_t Fill(void*, void* in_user, void* in_buffer)
    {
        Producer* self = static_cast<Producer*>(in_user);
        ++self->calls;
        const int frame = self->next++;
        // Checked before the buffer is written, so a failing call leaves the old frame number in
        // it.
        if (frame == self->throwAtFrame)
        {
            if (self->throwOther)
            {
                throw 42;
            }
            throw ErrorException(Varav::Support::DIAG_GENERAL_ERROR, 101,
                                 Varav::Support::varav_wstring("POAvaticaFetchError"));
        }
        if (frame > self->lastFrame)
        {
            // 0 tells the manager that there are no more frames, 1 that the buffer was filled.
            // With lastFrame -1 the very first call, for frame 0, ends the run.
            return 0;
        }
        static_cast<Buffer*>(in_buffer)->frame = frame;
        return 1;
    }

    static void Record(void*, void*, void* in_buffer, const ErrorException& in_error)
    {
        // Once recorded, the failure reaches the reader as a buffer with a text in error, not as a
        // null buffer.
        static_cast<Buffer*>(in_buffer)->error = in_error.GetMessageKeyOrText().GetAsUTF8();
    }
};

enum class Ending
{
    Normal,
    ConsumerStops,
    ProducerThrows,
    ProducerThrowsRecorded,
    ProducerThrowsOther,
    StopWhileFull,
    StopWhileEmpty
};

struct Case
{
    const char* name;
    Ending ending;
    int lastFrame;
    int throwAtFrame;
    int framesRead; // frames the reader sees before null
};

// With lastFrame 4 the reader sees frames 0 to 4, five in all; a throw at frame 2 leaves it frames
// 0 and 1. For the early stop, framesRead is also the point where the reader quits. The two stop
// rows do not use it.
const Case kCases[] = {
    {"normal end", Ending::Normal, 4, -1, 5},
    {"no rows", Ending::Normal, -1, -1, 0},
    {"consumer stops early", Ending::ConsumerStops, 1000000, -1, 3},
    {"producer throws", Ending::ProducerThrows, 1000000, 2, 2},
    {"producer throws at once", Ending::ProducerThrows, 1000000, 0, 0},
    {"producer failure recorded in the buffer", Ending::ProducerThrowsRecorded, 1000000, 3, 3},
    {"producer throws something unexpected", Ending::ProducerThrowsOther, 1000000, 1, 1},
    {"stop while the filled queue is full", Ending::StopWhileFull, 1000000, -1, 0},
    {"stop while the reader waits on an empty queue", Ending::StopWhileEmpty, 1000000, -1, 0},
};

// Blocks in the callback until released, so the reader waits on an empty queue.
std::atomic<bool> s_release{false};
int32_t BlockingFill(void*, void*, void*)
{
    while (!s_release)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 1;
}

void RunCase(const Case& in_case)
{
    Buffer buffers[2];
    Producer producer;
    producer.lastFrame = in_case.lastFrame;
    producer.throwAtFrame = in_case.throwAtFrame;
    producer.throwOther = (Ending::ProducerThrowsOther == in_case.ending);
    DBMHandle dbm = DBMCreate();
    DBMAllowBufferToBePopulated(dbm, &buffers[0]);
    DBMAllowBufferToBePopulated(dbm, &buffers[1]);
    if (Ending::StopWhileEmpty == in_case.ending)
    {
        // An earlier run leaves the flag true, which would let the callback return at once, so it
        // is reset before the thread starts.
        s_release = false;
        DBMSetRequestBufferCallback(dbm, BlockingFill);
    }
    else
    {
        DBMSetRequestBufferCallback(dbm, Producer::Fill);
    }
    if (Ending::ProducerThrowsRecorded == in_case.ending)
    {
        DBMSetRecordFailureCallback(dbm, Producer::Record);
    }
    DBMSetUserData(dbm, &producer);
    DBMBegin(dbm);

    int read = 0;
    if (Ending::StopWhileFull == in_case.ending)
    {
        // Waits until the second fill has begun, which uses up both buffers as the reader takes
        // none.
        while (producer.calls < 2)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        DBMStop(dbm);
        // Buffers already filled are not handed out after a stop.
        EXPECT_EQ(nullptr, DBMGetNextBuffer(dbm));
    }
    else if (Ending::StopWhileEmpty == in_case.ending)
    {
        std::thread stopper(
            [dbm]
            {
                // Gives the reader below time to block on the empty queue before the stop arrives.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                DBMStop(dbm);
                // Set only after DBMStop returns, so DBMStop must not wait for the callback; the
                // two would otherwise wait for each other.
                s_release = true;
            });
        EXPECT_EQ(nullptr, DBMGetNextBuffer(dbm));
        stopper.join();
    }
    else
    {
        while (Buffer* buffer = static_cast<Buffer*>(DBMGetNextBuffer(dbm)))
        {
            // Looked at before the frame number, which a failed fill has not updated.
            if (!buffer->error.empty())
            {
                EXPECT_EQ("POAvaticaFetchError", buffer->error);
                break;
            }
            EXPECT_EQ(read, buffer->frame);
            ++read;
            if ((Ending::ConsumerStops == in_case.ending) && (read == in_case.framesRead))
            {
                break;
            }
            // Without this the producer would run out of buffers after two frames.
            DBMAllowBufferToBePopulated(dbm, buffer);
        }
        EXPECT_EQ(in_case.framesRead, read);
    }
    if ((Ending::ProducerThrows == in_case.ending) || (Ending::ProducerThrowsOther == in_case.ending))
    {
        // Asking again after the end must give null again, not block. An exception that is no
        // ErrorException is reported under a general key of the manager.
        EXPECT_EQ(nullptr, DBMGetNextBuffer(dbm));
        ASSERT_NE(nullptr, DBMGetError(dbm));
        EXPECT_EQ(producer.throwOther ? "DSFetchThreadFailed" : "POAvaticaFetchError",
                  DBMGetError(dbm)->GetMessageKeyOrText().GetAsUTF8());
    }
    if (DBMIsStillRunning(dbm))
    {
        DBMStop(dbm);
    }
    // Ends the use of buffers and producer, which are locals of this function.
    DBMJoin(dbm);
    EXPECT_FALSE(DBMIsStillRunning(dbm));
    DBMDestroy(dbm);
}

TEST(DoubleBufferManagerTest, EveryEndingWakesTheReader)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        RunCase(c);
    }
}

TEST(DoubleBufferManagerTest, EveryEndingWakesTheReaderManyTimes)
{
    // Repeats the seven cases without deliberate waits, 210 runs in all, to meet different timings
    // between producer and reader.
    for (int i = 0; i < 30; ++i)
    {
        for (const Case& c : kCases)
        {
            if ((Ending::StopWhileEmpty == c.ending) || (Ending::StopWhileFull == c.ending))
            {
                continue; // these wait on purpose; once above is enough
            }
            SCOPED_TRACE(c.name);
            RunCase(c);
        }
    }
}

TEST(DoubleBufferManagerTest, WorksAheadByTheNumberOfBuffers)
{
    Buffer buffers[2];
    Producer producer;
    DBMHandle dbm = DBMCreate();
    DBMAllowBufferToBePopulated(dbm, &buffers[0]);
    DBMAllowBufferToBePopulated(dbm, &buffers[1]);
    DBMSetRequestBufferCallback(dbm, Producer::Fill);
    DBMSetUserData(dbm, &producer);
    DBMBegin(dbm);
    // Polls for up to 5 seconds, so a slow machine does not fail the test; the fixed wait further
    // down then gives an unwanted third fill time to show.
    for (int i = 0; (i < 1000) && (producer.calls < 2); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both buffers filled, and no third fill while the reader holds none back.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(2, producer.calls);
    void* first = DBMGetNextBuffer(dbm);
    // Giving one buffer back makes room for exactly one more fill.
    DBMAllowBufferToBePopulated(dbm, first);
    for (int i = 0; (i < 200) && (producer.calls < 3); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(3, producer.calls);
    DBMStop(dbm);
    EXPECT_EQ(nullptr, DBMGetNextBuffer(dbm));
    DBMJoin(dbm);
    DBMDestroy(dbm);
}

TEST(DoubleBufferManagerTest, StopWithoutBeginAndDestroyWhileRunning)
{
    DBMHandle idle = DBMCreate();
    DBMStop(idle);
    // Even with no thread ever started, a stopped manager answers null instead of waiting.
    EXPECT_EQ(nullptr, DBMGetNextBuffer(idle));
    DBMDestroy(idle);

    Buffer buffers[2];
    Producer producer;
    DBMHandle dbm = DBMCreate();
    DBMAllowBufferToBePopulated(dbm, &buffers[0]);
    DBMAllowBufferToBePopulated(dbm, &buffers[1]);
    DBMSetRequestBufferCallback(dbm, Producer::Fill);
    DBMSetUserData(dbm, &producer);
    DBMBegin(dbm);
    // Destroyed while the thread waits for a place in the full queue.
    DBMDestroy(dbm);
}

TEST(SynchronousQueueTest, TimedDequeue)
{
    Varav::Support::SynchronousQueue<void*> queue;
    void* item = nullptr;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.Dequeue(item, 50));
    // Slightly below the 50 ms asked for, to allow for timer granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    int value = 0;
    std::thread producer(
        [&queue, &value]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            queue.Enqueue(&value);
        });
    // A timeout of 0 waits for an item instead of returning at once: the value arrives only after
    // about 20 ms.
    EXPECT_TRUE(queue.Dequeue(item, 0));
    EXPECT_EQ(&value, item);
    producer.join();
}

} // namespace
