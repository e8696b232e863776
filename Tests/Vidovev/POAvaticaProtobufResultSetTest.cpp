// The protobuf result set over scripted frames: moving through frames with and without the
// fetch thread, the end of the result, fetch failures and cell conversion.
#include "Vidovev/POAvaticaProtobufResultSet.h"

#include "CollectingLogger.h"
#include "HeldBytes.h"
#include "Common/MockWarningListener.h"
#include "Common/NumericStructTestUtils.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "IntegerCellText.h"
#include "ScriptedProtobufClient.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POAvaticaProtobufFetchBuffer.h"
#include "Vidovev/POAvaticaProtobufResultSetUtils.h"
#include "VidovevAvaticaRequests.pb.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

using namespace Varav::Vidovev;
using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using VaravTest::Answer;
using VaravTest::ScriptedProtobufClient;

namespace
{

// Builds a frame of one-column rows, one for each value in the given order. The caller owns the
// frame and can hand it to a result set as its first frame or pack it into a fetch answer.
std::unique_ptr<Protobuf::Frame> FrameOf(std::initializer_list<int64_t> in_values, bool in_done)
{
    std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
    frame->set_done(in_done);
    for (int64_t value : in_values)
    {
        frame->add_rows()->add_value()->mutable_scalar_value()->set_number_value(value);
    }
    return frame;
}

// The bytes of a whole fetch answer, ready for the client's script. The message takes over the
// frame through set_allocated_frame(), so the unique_ptr has to let go of it with release();
// otherwise both would delete it.
std::string FetchAnswer(std::initializer_list<int64_t> in_values, bool in_done)
{
    Protobuf::FetchResponse answer;
    answer.set_allocated_frame(FrameOf(in_values, in_done).release());
    return Answer(answer, "FetchResponse");
}

// A fetch answer of the rows first, first + 1, ... (count of them).
std::string FetchAnswerOfRows(int64_t in_first, int64_t in_count, bool in_done)
{
    Protobuf::FetchResponse answer;
    answer.mutable_frame()->set_done(in_done);
    for (int64_t i = 0; i < in_count; ++i)
    {
        // The number is set without a representation, so the column has to read it from the field
        // that is filled. For first 4 and count 2 the rows hold 4 and 5.
        Protobuf::TypedValue* value = answer.mutable_frame()->add_rows()->add_value()->mutable_scalar_value();
        value->set_number_value(in_first + i);
    }
    return Answer(answer, "FetchResponse");
}

// Gives the tests a client that answers from a script and helpers to build contexts, results and
// fetch answers. A test queues the answers in the order the requests will come, then drives a
// result set and compares what it read or what the client recorded.
class POAvaticaProtobufResultSetTest : public ::testing::Test
{
protected:
    // PretendConnected() comes first, so the tests can send requests through the client without
    // opening a connection.
    POAvaticaProtobufResultSetTest() : m_client(m_settings, m_log) { m_client.PretendConnected(); }

    // A destructor's body runs before the members are destroyed, so this answer joins the script
    // while m_client still exists.
    ~POAvaticaProtobufResultSetTest() override
    {
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }

    // A prepared statement's context with the columns of the given Vidovev types.
    std::unique_ptr<POAvaticaProtobufExecutionContext> Prepared(const std::vector<std::string>& in_types,
                                                                uint32_t in_displaySize = 10)
    {
        std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
        // The id marks the handle as that of a real statement. Destroying such a context sends a
        // close-statement request, which is why tests queue an answer for it before the context
        // goes.
        handle->set_id(3);
        for (const std::string& type : in_types)
        {
            Protobuf::ColumnMetaData* column = handle->mutable_signature()->add_columns();
            column->mutable_type()->set_name(type);
            // All columns get the same display size. It matters for CHAR, whose values are padded
            // to it; the other types in these tests take the default of 10 without further
            // thought.
            column->set_display_size(in_displaySize);
        }
        std::unique_ptr<POAvaticaProtobufExecutionContext> context(
            new POAvaticaProtobufExecutionContext(m_settings, m_log, m_client));
        // The handle is moved in, so the signature belongs to the context from here on and the
        // caller keeps no pointer to it.
        context->InitializeMetadata(std::move(handle));
        return context;
    }

    // Returns the values only if the whole result could be read. When Move() throws, the values
    // read so far are lost with the local vector; a test that wants them calls ReadInto() with a
    // vector of its own.
    std::vector<int64_t> ReadAll(POAvaticaProtobufResultSet& in_result)
    {
        std::vector<int64_t> values;
        ReadInto(in_result, values);
        return values;
    }

    // The first column's values up to the end, or up to a failure, which passes on.
    void ReadInto(POAvaticaProtobufResultSet& in_result, std::vector<int64_t>& io_values)
    {
        Varav::DSI::IColumn* column = in_result.GetSelectColumns()->GetColumn(0);
        // One value object serves all rows. Each RetrieveData() overwrites it, so the number is
        // copied out before the next Move().
        AutoPtr<SqlData> data =
            Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column->GetMetadata());
        while (in_result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            in_result.RetrieveData(0, data.Get(), 0, -1);
            // The buffer is read as a 64-bit integer, so the first column has to be a BIGINT. A
            // narrower column would have a smaller buffer behind the same pointer.
            io_values.push_back(*static_cast<int64_t*>(data->GetBuffer()));
        }
    }

    // A result of one row whose one cell the setter fills, moved to that row: the row in the
    // first frame (decoded with the execute answer) or in a fetched frame (read where its bytes
    // lie).
    std::unique_ptr<POAvaticaProtobufResultSet>
    OneCellResult(POAvaticaProtobufExecutionContext& in_context,
                  const std::function<void(Protobuf::ColumnValue&)>& in_cell, bool in_isFetched)
    {
        std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
        // The frame with the cell is the last one in both variants, so the result consists of one
        // row wherever that row comes from.
        frame->set_done(true);
        in_cell(*frame->add_rows()->add_value());
        if (in_isFetched)
        {
            // For the fetched variant the row goes into a scripted answer and the first frame is
            // replaced below by an empty one that is not done. The first Move() then has to fetch,
            // and the cell is read by the code for fetched frames.
            Protobuf::FetchResponse answer;
            *answer.mutable_frame() = *frame;
            // The answer is queued before the result set is built, so it is there whenever the
            // fetch happens, on the reader's thread or on the fetch thread.
            m_client.Then(Answer(answer, "FetchResponse"));
            frame.reset(new Protobuf::Frame());
        }
        std::unique_ptr<POAvaticaProtobufResultSet> result(
            new POAvaticaProtobufResultSet(std::move(frame), in_context, m_client, m_settings, m_log));
        // An EXPECT is used because gtest's ASSERT macros return without a value and cannot stand
        // in a function that returns one. A failed move is reported and the result still goes back
        // to the caller.
        EXPECT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        return result;
    }

    // A client of its own (pretending to be connected) whose fetches get the answers in order.
    std::unique_ptr<ScriptedProtobufClient> ClientAnswering(const std::vector<std::string>& in_fetches)
    {
        // A separate client starts with an empty list of requests, so a case can compare all
        // recorded fetches without those of the cases before it.
        std::unique_ptr<ScriptedProtobufClient> client(new ScriptedProtobufClient(m_settings, m_log));
        client->PretendConnected();
        for (const std::string& answer : in_fetches)
        {
            client->Then(answer);
        }
        return client;
    }

    // A statement's context over the client with one BIGINT column.
    std::unique_ptr<POAvaticaProtobufExecutionContext> BigintContext(ScriptedProtobufClient& in_client)
    {
        // The context refers to the client it is given, so the client must outlive it. The tests
        // keep the client in an outer scope and the context in an inner one.
        std::unique_ptr<POAvaticaProtobufExecutionContext> context(
            new POAvaticaProtobufExecutionContext(m_settings, m_log, in_client));
        std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
        handle->mutable_signature()->add_columns()->mutable_type()->set_name("BIGINT");
        context->InitializeMetadata(std::move(handle));
        return context;
    }

    // The offset of each request the client received, every one a fetch.
    static std::vector<uint64_t> FetchOffsets(ScriptedProtobufClient& in_client)
    {
        // Works only while fetches are all the client has seen. It must be called before the
        // context is destroyed, because the close-statement request would fail the name check
        // below.
        std::vector<uint64_t> offsets;
        for (const VaravTest::RecordedRequest& request : in_client.Requests())
        {
            EXPECT_EQ("FetchRequest", request.name);
            Protobuf::FetchRequest fetch;
            // The recorded bytes are parsed back into a request, so the test sees the offset that
            // was really sent and not one the result set reports about itself.
            EXPECT_TRUE(fetch.ParseFromString(request.wrapped));
            offsets.push_back(fetch.offset());
        }
        return offsets;
    }

    // Tests change these settings between cases, always before the context and the result set of
    // the next case are built.
    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_INFO};
    // Declared after the settings and the log because its constructor takes both, and members are
    // initialised in the order of their declaration.
    ScriptedProtobufClient m_client;
};

// Runs results of one to three frames through both ways of fetching. The values must come in order
// and without a gap, and the requests must carry the expected offsets.
TEST_F(POAvaticaProtobufResultSetTest, MovesThroughFramesWithAndWithoutTheFetchThread)
{
    struct Case
    {
        const char* what;
        // True lets a thread of its own fetch ahead of the reader; false fetches on the reader's
        // thread when a frame is used up.
        bool doubleBuffer;
        // When the first frame is already the last, no answer is scripted and no fetch may be
        // sent.
        bool firstDone;
        std::vector<std::string> fetches;
        std::vector<int64_t> expected;
        // The offsets expected in the fetch requests. With a first frame of three rows the first
        // fetch asks for 3; after a frame of two more rows the next asks for 5.
        std::vector<uint64_t> offsets;
    };
    // In the case with the empty frame both fetches ask for offset 3, because a frame without rows
    // does not move the position on. The value 4 must still be read after it.
    const Case kCases[] = {
        {"done first frame, buffer on", true, true, {}, {1, 2, 3}, {}},
        {"done first frame, buffer off", false, true, {}, {1, 2, 3}, {}},
        {"two more frames, buffer off",
         false,
         false,
         {FetchAnswer({4, 5}, false), FetchAnswer({6}, true)},
         {1, 2, 3, 4, 5, 6},
         {3, 5}},
        {"two more frames, buffer on",
         true,
         false,
         {FetchAnswer({4, 5}, false), FetchAnswer({6}, true)},
         {1, 2, 3, 4, 5, 6},
         {3, 5}},
        {"an empty fetched frame that is not the last is fetched past",
         false,
         false,
         {FetchAnswer({}, false), FetchAnswer({4}, true)},
         {1, 2, 3, 4},
         {3, 3}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Set before the result set is built, so that the whole case runs in one of the two ways.
        m_settings.m_enableDoubleBuffer = c.doubleBuffer;
        std::unique_ptr<ScriptedProtobufClient> client = ClientAnswering(c.fetches);
        {
            // The block ends the context before the client goes. The context is also declared
            // before the result set, so the result set, which uses it, is destroyed first.
            std::unique_ptr<POAvaticaProtobufExecutionContext> context = BigintContext(*client);
            POAvaticaProtobufResultSet result(FrameOf({1, 2, 3}, c.firstDone), *context, *client, m_settings,
                                              m_log);
            EXPECT_EQ(c.expected, ReadAll(result));
            // Moving once more after the end must again say that there is no row, and must not
            // send another fetch; the offsets checked below would show one.
            EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
            result.CloseCursor();
            EXPECT_EQ(c.offsets, FetchOffsets(*client));
            // Queued after the offsets were compared and before the block ends, where the context
            // closes its statement and needs this answer.
            client->Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
    }
}

// The offset of each fetch is the position of the frame's first row in the whole result (the
// rows received before it), whichever thread sends it; no fetch follows the last frame.
TEST_F(POAvaticaProtobufResultSetTest, FetchOffsetsCountTheRowsReceivedBefore)
{
    // Each case gives just the sizes of the frames; the values are the row numbers from 0 on. A
    // wrong offset, a lost row or a row read twice then shows in the values or in the requests.
    struct Case
    {
        const char* what;
        int64_t firstFrameRows;
        std::vector<int64_t> fetchedFrameRows; // the last one is marked done
        // Each offset is the sum of the rows before that frame. First frame 0 and fetched frames
        // 4, 4, 4, 2 give 0, 4, 8, 12; first frame 4 and fetched 4, 0, 2 give 4, 8, 8.
        std::vector<uint64_t> offsets;
    };
    const Case kCases[] = {
        {"empty first frame, a short last frame", 0, {4, 4, 4, 2}, {0, 4, 8, 12}},
        {"full first frame, a short last frame", 4, {4, 4, 1}, {4, 8, 12}},
        {"full last frame marked done", 4, {4, 4}, {4, 8}},
        {"the end told by an empty last frame", 4, {4, 0}, {4, 8}},
        {"an empty frame on the way", 4, {4, 0, 2}, {4, 8, 8}},
        {"one fetched frame", 3, {1}, {3}},
    };
    for (const Case& c : kCases)
    for (const bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(std::string(c.what) + (doubleBuffer ? ", fetch thread" : ", reader's thread"));
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        ScriptedProtobufClient client(m_settings, m_log);
        client.PretendConnected();
        // The value of the next row to build. It runs on through the first frame and all fetched
        // ones, so at the end it is also the number of rows in the result.
        int64_t next = 0;
        // The first frame is left unmarked, so even an empty one leads to a fetch.
        std::unique_ptr<Protobuf::Frame> first(new Protobuf::Frame());
        for (; next < c.firstFrameRows; ++next)
        {
            first->add_rows()->add_value()->mutable_scalar_value()->set_number_value(next);
        }
        for (size_t i = 0; i < c.fetchedFrameRows.size(); ++i)
        {
            // Only the last scripted frame is marked done. If it is empty, the end is still
            // learned from it and not from the lack of rows.
            const bool last = (i + 1 == c.fetchedFrameRows.size());
            client.Then(FetchAnswerOfRows(next, c.fetchedFrameRows[i], last));
            next += c.fetchedFrameRows[i];
        }
        {
            POAvaticaProtobufExecutionContext context(m_settings, m_log, client);
            std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
            handle->mutable_signature()->add_columns()->mutable_type()->set_name("BIGINT");
            context.InitializeMetadata(std::move(handle));
            POAvaticaProtobufResultSet result(std::move(first), context, client, m_settings, m_log);
            std::vector<int64_t> expected;
            // The expected values are 0 up to next - 1: for the first case 0 + 4 + 4 + 4 + 2 = 14
            // rows, so 0 to 13.
            for (int64_t i = 0; i < next; ++i)
            {
                expected.push_back(i);
            }
            EXPECT_EQ(expected, ReadAll(result));
            EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
            result.CloseCursor();
            // Compared after the extra Move() and the closing of the cursor, so a fetch sent too
            // many by either would be in the list.
            EXPECT_EQ(c.offsets, FetchOffsets(client));
            client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
    }
}

// Every frame a fetch brought is released once: when the reader has read it, or when the
// cursor closes with it unread (also on the fetch thread's side).
TEST_F(POAvaticaProtobufResultSetTest, EachFetchedFrameIsReleasedOnce)
{
    // The cases differ in how the reading stops: at the end, in the middle of a frame, before the
    // first fetched frame, or by a failed fetch. In all of them the released frames must equal the
    // frames received.
    struct Case
    {
        const char* what;
        bool doubleBuffer;
        int64_t rowsToRead; // -1: all
        size_t frames;      // fetched frames of two rows; the last is marked done
        // With this set, no frame is marked done and the answer after the last frame is an error,
        // so reading to the end runs into the failure.
        bool failsAfter;    // one more fetch fails
    };
    const Case kCases[] = {
        {"read to the end, reader's thread", false, -1, 4, false},
        {"read to the end, fetch thread", true, -1, 4, false},
        {"closed in the first fetched frame, reader's thread", false, 3, 4, false},
        {"closed in the first fetched frame, fetch thread", true, 3, 4, false},
        {"closed before any fetch, fetch thread", true, 1, 4, false},
        {"a failed fetch, reader's thread", false, -1, 2, true},
        {"a failed fetch, fetch thread", true, -1, 2, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        m_settings.m_enableDoubleBuffer = c.doubleBuffer;
        ScriptedProtobufClient client(m_settings, m_log);
        client.PretendConnected();
        for (size_t i = 0; i < c.frames; ++i)
        {
            // Frame i holds the values 2(i + 1) and the one after it. The first fetched frame has
            // 2 and 3, which follow the 0 and 1 of the first frame.
            client.Then(FetchAnswerOfRows(static_cast<int64_t>(2 * (i + 1)), 2,
                                          !c.failsAfter && (i + 1 == c.frames)));
        }
        if (c.failsAfter)
        {
            client.Then(VaravTest::ErrorAnswer("fetch refused", "HY000"), true);
        }
        // The counter is shared by the whole process and other cases have raised it, so only the
        // growth from here on is compared.
        const uint64_t before = POAvaticaProtobufFetchBuffer::GetReleasedFrameCount();
        {
            POAvaticaProtobufExecutionContext context(m_settings, m_log, client);
            std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
            handle->mutable_signature()->add_columns()->mutable_type()->set_name("BIGINT");
            context.InitializeMetadata(std::move(handle));
            {
                // The result set has a block of its own, so it is closed and destroyed before the
                // released frames are counted. Frames that were fetched but not read have been
                // given up by then.
                POAvaticaProtobufResultSet result(FrameOf({0, 1}, false), context, client, m_settings, m_log);
                try
                {
                    // A negative rowsToRead reads until Move() returns false. With 3, the loop
                    // takes the two rows of the first frame and one row of the first fetched
                    // frame, which is left with an unread row.
                    for (int64_t i = 0; (c.rowsToRead < 0) || (i < c.rowsToRead); ++i)
                    {
                        if (!result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
                        {
                            break;
                        }
                    }
                    // Reached when no fetch failed. If a case with a failing fetch gets here, the
                    // failure was swallowed.
                    EXPECT_FALSE(c.failsAfter);
                }
                catch (const ErrorException&)
                {
                    EXPECT_TRUE(c.failsAfter);
                }
                // The cursor is closed after a failure too, as a frame may still be held then.
                result.CloseCursor();
            }
            // The frames the fetches brought: every fetch that did not fail.
            size_t frames = 0;
            // The number of frames is counted from the requests because it is not fixed: the fetch
            // thread may have fetched further than the reader has read when the cursor closes.
            for (const VaravTest::RecordedRequest& request : client.Requests())
            {
                frames += ("FetchRequest" == request.name) ? 1 : 0;
            }
            // The failed fetch brought no frame and is taken off. The check against zero keeps the
            // unsigned count from wrapping round.
            if (c.failsAfter && (0 != frames))
            {
                --frames;
            }
            // Fewer releases than frames would mean a frame that was kept, more would mean one
            // released twice.
            EXPECT_EQ(frames, POAvaticaProtobufFetchBuffer::GetReleasedFrameCount() - before);
            client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
    }
}

// A refused fetch must throw from the reader's Move(), with the same key and the server's own
// SQLSTATE, whether the reader or the fetch thread sent the request.
TEST_F(POAvaticaProtobufResultSetTest, FetchFailuresReachTheReaderWithTheirOwnState)
{
    for (bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(doubleBuffer);
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({"BIGINT"});
        // The error is the first answer in the script, so the one fetch of this result gets it.
        m_client.Then(VaravTest::ErrorAnswer("fetch refused", "HY010"), true);
        POAvaticaProtobufResultSet result(FrameOf({1}, false), *context, m_client, m_settings, m_log);
        // The row of the first frame must still be delivered. The fetch thread may already have
        // met the failure by now, but it belongs to the move past this row.
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        try
        {
            result.Move(Varav::DSI::DSI_DIR_NEXT, 0);
            // Reached if Move() returns, with either result: a false here would present the
            // failure as the end of the data.
            ADD_FAILURE() << "moved";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("POAvaticaAPIErr", e.GetMessageKeyOrText().GetAsUTF8());
            // Asserted before the state is read, since the next line has something to compare only
            // if the error carries a custom state.
            ASSERT_TRUE(e.HasCustomState());
            EXPECT_STREQ("HY010", e.GetCustomState().c_str());
        }
        result.CloseCursor();
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

// A result ends only at a frame marked done: a fetch answer without a frame, or with an empty
// frame that is not the last, is fetched past (the fourth of them in a row fails, 08S01), and
// a server that lost the statement or its result is heard as an error, never as the end.
TEST_F(POAvaticaProtobufResultSetTest, AResultEndsOnlyAtAFrameMarkedDone)
{
    // Builds an answer that reports a loss. Rows given with it come in a frame marked done, which
    // would end the result normally, so the case shows that the loss is looked at first.
    const auto lost = [](bool in_statement, bool in_results, std::initializer_list<int64_t> in_values)
    {
        Protobuf::FetchResponse answer;
        answer.set_missing_statement(in_statement);
        answer.set_missing_results(in_results);
        if (0 != in_values.size())
        {
            answer.set_allocated_frame(FrameOf(in_values, true).release());
        }
        return Answer(answer, "FetchResponse");
    };
    const std::string noFrame = Answer(Protobuf::FetchResponse(), "FetchResponse");
    const std::string empty = FetchAnswer({}, false);
    // The last two rows, marked done. Placed after a number of empty answers, it shows whether the
    // result goes on fetching or gives up before it.
    const std::string rest = FetchAnswer({3, 4}, true);
    struct Case
    {
        const char* what;
        std::vector<std::string> fetches;
        // The values that must have been read before the end or the failure. Rows received before
        // a loss still count: one fetched row gives 1, 2, 3 and then the error.
        std::vector<int64_t> expected;
        const char* key; // "": the end
        // The SQLSTATE of the failure, or an empty text when the result ends normally.
        const char* state;
        std::vector<uint64_t> offsets;
    };
    // Four empty answers in a row stop the result, so the fifth scripted answer is not asked for
    // and four offsets are listed. In the case with empty answers apart there are six, but a frame
    // with a row comes after the third and the count starts again.
    const Case kCases[] = {
        {"an answer without a frame", {noFrame, rest}, {1, 2, 3, 4}, "", "", {2, 2}},
        {"an empty frame", {empty, rest}, {1, 2, 3, 4}, "", "", {2, 2}},
        {"three empty answers", {empty, noFrame, empty, rest}, {1, 2, 3, 4}, "", "", {2, 2, 2, 2}},
        {"four empty answers", {empty, noFrame, empty, empty, rest}, {1, 2}, "POFetchNoProgress", "08S01",
         {2, 2, 2, 2}},
        {"empty answers apart",
         {empty, empty, empty, FetchAnswer({3}, false), empty, empty, empty, FetchAnswer({4}, true)},
         {1, 2, 3, 4},
         "",
         "",
         {2, 2, 2, 2, 3, 3, 3, 3}},
        {"an empty last frame", {FetchAnswer({}, true)}, {1, 2}, "", "", {2}},
        {"the statement lost", {lost(true, false, {})}, {1, 2}, "POStatementLost", "HY000", {2}},
        {"the result lost", {lost(false, true, {})}, {1, 2}, "POResultLost", "HY000", {2}},
        {"the result lost, with rows", {lost(false, true, {3, 4})}, {1, 2}, "POResultLost", "HY000", {2}},
        {"the result lost after a frame", {FetchAnswer({3}, false), empty, lost(false, true, {})}, {1, 2, 3},
         "POResultLost", "HY000", {2, 3, 3}},
    };
    for (const Case& c : kCases)
    for (const bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(std::string(c.what) + (doubleBuffer ? ", fetch thread" : ", reader's thread"));
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        std::unique_ptr<ScriptedProtobufClient> client = ClientAnswering(c.fetches);
        {
            std::unique_ptr<POAvaticaProtobufExecutionContext> context = BigintContext(*client);
            POAvaticaProtobufResultSet result(FrameOf({1, 2}, false), *context, *client, m_settings, m_log);
            // Declared outside the try block, so the values read before a failure can still be
            // compared after it.
            std::vector<int64_t> values;
            std::string key;
            std::string state;
            try
            {
                ReadInto(result, values);
            }
            catch (const ErrorException& e)
            {
                key = e.GetMessageKeyOrText().GetAsUTF8();
                // An error has either a state of its own, such as one sent by a server, or a key
                // that stands for a state. Both are brought to the same five characters for the
                // comparison.
                state = e.HasCustomState() ? e.GetCustomState().c_str()
                                           : Varav::Support::SQLState(e.GetStateKey()).c_str();
            }
            EXPECT_EQ(c.expected, values);
            EXPECT_EQ(c.key, key);
            EXPECT_EQ(c.state, state);
            // A server that answers without end and without rows cannot be trusted any more.
            EXPECT_EQ(std::string("08S01") == c.state, client->IsConnectionLost());
            // The end, or the failure, stays: moving again raises the failure again (rows lost
            // never look like the end), and nothing more is read or asked.
            for (int again = 0; again < 2; ++again)
            {
                // Stays empty when Move() returns false, which matches the empty key of the cases
                // that end normally. One comparison thus covers both a lasting end and a lasting
                // failure.
                std::string nextKey;
                try
                {
                    EXPECT_FALSE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
                }
                catch (const ErrorException& e)
                {
                    nextKey = e.GetMessageKeyOrText().GetAsUTF8();
                }
                EXPECT_EQ(c.key, nextKey);
            }
            result.CloseCursor();
            // The two extra moves are included in this check: the list of offsets must not have
            // grown through them.
            EXPECT_EQ(c.offsets, FetchOffsets(*client));
            client->Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
    }
}

// The fetch thread is switched on, but the result belongs to a catalog call and has no statement.
// Its rows must still arrive in order, and with no statement there is nothing to close at the end.
TEST_F(POAvaticaProtobufResultSetTest, CatalogResultFetchesOnTheReadersThread)
{
    m_settings.m_enableDoubleBuffer = true;
    Protobuf::ResultSetResponse answer;
    answer.mutable_signature()->add_columns()->mutable_type()->set_name("BIGINT");
    // A context made from a result set answer has its columns from the start, so no
    // InitializeMetadata() call follows.
    std::unique_ptr<POAvaticaProtobufExecutionContext> context(m_client.CreateExecutionContext(answer));
    // This id marks a context without a statement on the server.
    EXPECT_EQ(POAvaticaProtobufExecutionContext::NO_STATEMENT_ID, context->GetStatementId());
    m_client.Then(FetchAnswer({2}, true));
    // Here the result set takes over the context, unlike in the other tests, where the test keeps
    // it and the result set just refers to it.
    POAvaticaProtobufResultSet result(FrameOf({1}, false), std::move(context), m_client, m_settings, m_log);
    EXPECT_EQ((std::vector<int64_t>{1, 2}), ReadAll(result));
    // No close-statement request for a catalog context.
    EXPECT_EQ((std::vector<std::string>{"FetchRequest"}), m_client.RequestNames());
}

// Reads single cells of several types, whole or as a piece from an offset. It checks the bytes,
// the null flag and whether RetrieveData() says that more is left.
TEST_F(POAvaticaProtobufResultSetTest, CellValues)
{
    struct Case
    {
        const char* what;
        const char* type;
        std::function<void(Protobuf::ColumnValue&)> cell;
        // The position in bytes where the piece starts. A caller reading in pieces passes the
        // number of bytes it already has.
        int32_t offset;
        // The most bytes to return; -1 asks for the whole value.
        int32_t maxSize;
        bool isNull;
        std::string bytes; // the value's bytes; for numbers their text
        // True if bytes are left after this piece. It must be false for the piece that ends the
        // value, or a caller would ask once more for nothing.
        bool more;
    };
    // The ten bytes of text in pieces of four give 0123 at 0, 4567 at 4 and 89 at 8, where nothing
    // is left. The five binary bytes in pieces of two end the same way at offset 4. The timestamp
    // counts milliseconds: 1005 is one second and five thousandths.
    const Case kCases[] = {
        {"varchar piece 1", "VARCHAR",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_string_value("0123456789"); }, 0, 4,
         false, "0123", true},
        {"varchar piece 2", "VARCHAR",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_string_value("0123456789"); }, 4, 4,
         false, "4567", true},
        {"varchar piece 3", "VARCHAR",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_string_value("0123456789"); }, 8, 4,
         false, "89", false},
        {"char padded", "CHAR",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_string_value("ab"); }, 0, -1, false,
         "ab   ", false},
        {"char longer than the column is kept whole", "CHAR",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_string_value("abcdefg"); }, 0, -1,
         false, "abcdefg", false},
        {"decimal from double", "DECIMAL",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_double_value(1.5); }, 0, -1, false,
         "1.5", false},
        {"decimal from text", "DECIMAL",
         [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_string_value("12345678901234567.891"); },
         0, -1, false, "12345678901234567.891", false},
        {"null flag", "INTEGER", [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_null(true); },
         0, -1, true, "", false},
        {"null type", "VARCHAR",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_type(Protobuf::NULL_); }, 0, -1, true,
         "", false},
        {"no value at all", "VARCHAR", [](Protobuf::ColumnValue&) {}, 0, -1, true, "", false},
        {"value list", "VARCHAR", [](Protobuf::ColumnValue& c) { c.add_value()->set_string_value("v"); }, 0,
         -1, false, "v", false},
        {"binary", "VARBINARY",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_bytes_values(std::string("\0\1", 2)); },
         0, -1, false, std::string("\0\1", 2), false},
        {"binary part 1", "VARBINARY",
         [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_bytes_values(std::string("\0\1\2\3\4", 5)); },
         0, 2, false, std::string("\0\1", 2), true},
        {"binary part 2", "VARBINARY",
         [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_bytes_values(std::string("\0\1\2\3\4", 5)); },
         2, 2, false, "\2\3", true},
        {"binary part 3", "VARBINARY",
         [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_bytes_values(std::string("\0\1\2\3\4", 5)); },
         4, 2, false, "\4", false},
        {"timestamp", "TIMESTAMP",
         [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_number_value(1005); }, 0, -1, false,
         "1970-01-01 00:00:01.005", false},
    };
    // Each cell read from the first frame, decoded with the execute answer, and from a fetched
    // frame, read where its bytes lie.
    for (const Case& c : kCases)
    for (const bool fetched : {false, true})
    {
        SCOPED_TRACE(std::string(c.what) + (fetched ? ", fetched" : ", first frame"));
        // The size 5 is what the CHAR cases are padded to: ab gets three blanks, while abcdefg,
        // already longer, loses nothing.
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({c.type}, 5);
        std::unique_ptr<POAvaticaProtobufResultSet> result = OneCellResult(*context, c.cell, fetched);
        Varav::DSI::IColumn* column = result->GetSelectColumns()->GetColumn(0);
        AutoPtr<SqlData> data =
            Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column->GetMetadata());
        // The return value is compared for null cells as well: a null has nothing left to read.
        EXPECT_EQ(c.more, result->RetrieveData(0, data.Get(), c.offset, c.maxSize));
        EXPECT_EQ(c.isNull, data->IsNull());
        if (c.isNull)
        {
            // A null value has no bytes to compare, so the buffer is not looked at.
            continue;
        }
        const int16_t sqlType = column->GetMetadata()->GetSqlType();
        std::string bytes;
        if (SQL_DECIMAL == sqlType)
        {
            // A decimal is held as a number and not as characters, so it is turned into text
            // before it is compared.
            bytes = static_cast<Varav::Support::ZOVExactNumericType*>(data->GetBuffer())->ToString(true);
        }
        else if (SQL_TIMESTAMP == sqlType)
        {
            // Three digits of the second's fraction are written, which is what a count of
            // milliseconds can hold.
            bytes = static_cast<Varav::Support::ZOVTimestamp*>(data->GetBuffer())->ToString(3);
        }
        else
        {
            // The length is passed on its own because binary values contain zero bytes, which
            // would end a plain C string: the value of the bytes 0 and 1 would read as empty.
            bytes.assign(static_cast<const char*>(data->GetBuffer()), data->GetLength());
        }
        EXPECT_EQ(c.bytes, bytes);
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

namespace
{

// Fills the scalar of one cell. A case carries such a function instead of a finished message, so
// the same cell can be built anew for the first frame and for a fetched one.
typedef std::function<void(Protobuf::TypedValue&)> Setter;

// The function that is returned copies its arguments, since it is called long after this one has
// ended. The representation is set along with the number, and a case can name another one to see
// how the column treats it.
Setter Number(int64_t in_value, Protobuf::Rep in_rep = Protobuf::INTEGER)
{
    return [=](Protobuf::TypedValue& v)
    {
        v.set_type(in_rep);
        v.set_number_value(in_value);
    };
}

// Sets the double field whatever the representation says, so that a float representation is tested
// with its value in the same field.
Setter Floating(double in_value, Protobuf::Rep in_rep = Protobuf::DOUBLE)
{
    return [=](Protobuf::TypedValue& v)
    {
        v.set_type(in_rep);
        v.set_double_value(in_value);
    };
}

// Copies the pointer and not the text, so the text must live as long as the function does. String
// literals do.
Setter String(const char* in_text, Protobuf::Rep in_rep = Protobuf::STRING)
{
    return [=](Protobuf::TypedValue& v)
    {
        v.set_type(in_rep);
        v.set_string_value(in_text);
    };
}

} // namespace

// A number cell is read from where its representation puts it, and holds the server's number
// or fails: a value the column's type cannot hold is never cut to another (22003), and a
// value of a kind the column cannot be read from is refused (HY000), never read as zero.
TEST_F(POAvaticaProtobufResultSetTest, NumbersAreTheServersOrRefused)
{
    // Chosen so that a careless cut gives a believable number: 2^40 is a multiple of 2^32, so the
    // low 32 bits hold exactly 70000. A reader that cut the value would return 70000 for an
    // INTEGER column instead of failing.
    const int64_t BEYOND_32_BITS = (int64_t(1) << 40) + 70000;
    // The SQLSTATE for a number outside the range of the column's type.
    const char* const RANGE = "22003";
    // The SQLSTATE for a cell of a kind that the column cannot be read from.
    const char* const KIND = "HY000";
    struct Case
    {
        const char* what;
        const char* type;
        Setter cell;
        std::string expected; // the value as text, or the state of the refusal
    };
    // The values sit on both sides of a limit: -2147483648 fits an INTEGER and -2147483649 does
    // not. A double is accepted for an integer column if it is a whole number in range, so 7.0
    // reads as 7 while 7.5 is refused. Protobuf leaves a zero off the wire, so that cell is known
    // by its representation.
    const Case kCases[] = {
        {"integer 2^40 + 70000", "INTEGER", Number(BEYOND_32_BITS), RANGE},
        {"integer 2^40 + 70000 without a representation", "INTEGER",
         [&](Protobuf::TypedValue& v) { v.set_number_value(BEYOND_32_BITS); }, RANGE},
        {"integer -(2^31 + 1)", "INTEGER", Number(-2147483649LL, Protobuf::PRIMITIVE_INT), RANGE},
        {"integer min", "INTEGER", Number(-2147483648LL), "-2147483648"},
        {"integer 0, absent on the wire", "INTEGER", Number(0), "0"},
        {"tinyint 128", "TINYINT", Number(128, Protobuf::REP_BYTE), RANGE},
        {"tinyint -128", "TINYINT", Number(-128, Protobuf::PRIMITIVE_BYTE), "-128"},
        {"smallint 70000", "SMALLINT", Number(70000, Protobuf::REP_SHORT), RANGE},
        {"unsigned tinyint 255", "UNSIGNED_TINYINT", Number(255), "255"},
        {"unsigned smallint 65536", "UNSIGNED_SMALLINT", Number(65536), RANGE},
        {"unsigned int max", "UNSIGNED_INT", Number(4294967295LL), "4294967295"},
        {"unsigned int -1", "UNSIGNED_INT", Number(-1), RANGE},
        {"unsigned long -1", "UNSIGNED_LONG", Number(-1, Protobuf::REP_LONG), RANGE},
        {"bigint min", "BIGINT", Number(INT64_MIN, Protobuf::REP_LONG), "-9223372036854775808"},
        {"integer from a double", "INTEGER", Floating(7.0), "7"},
        {"integer from a float", "INTEGER", Floating(-3.0, Protobuf::PRIMITIVE_FLOAT), "-3"},
        {"integer from a double with a fraction", "INTEGER", Floating(7.5), RANGE},
        {"integer from a double past it", "INTEGER", Floating(4294967296.0), RANGE},
        {"integer from NaN", "BIGINT", Floating(std::numeric_limits<double>::quiet_NaN()), RANGE},
        {"integer from a double without a representation", "INTEGER",
         [](Protobuf::TypedValue& v) { v.set_double_value(3.0); }, "3"},
        {"integer from decimal text", "BIGINT", String("1E+3", Protobuf::BIG_DECIMAL), "1000"},
        {"integer from decimal text past it", "SMALLINT", String("70000", Protobuf::BIG_DECIMAL), RANGE},
        {"integer from text", "INTEGER", String("12"), "12"},
        {"integer from text that is no number", "INTEGER", String("abc"), KIND},
        {"integer from a boolean", "INTEGER",
         [](Protobuf::TypedValue& v)
         {
             v.set_type(Protobuf::REP_BOOLEAN);
             v.set_bool_value(true);
         },
         KIND},
        {"integer from bytes", "INTEGER",
         [](Protobuf::TypedValue& v)
         {
             v.set_type(Protobuf::BYTE_STRING);
             v.set_bytes_values("\x01");
         },
         KIND},
        {"integer from a number and a double without a representation", "INTEGER",
         [](Protobuf::TypedValue& v)
         {
             // Two fields are filled and no representation says which one counts. The cell is
             // refused, since either choice could be the wrong number.
             v.set_number_value(5);
             v.set_double_value(6.0);
         },
         KIND},
        {"integer from an array representation", "INTEGER", Number(5, Protobuf::ARRAY), KIND},
        {"double from a long", "DOUBLE", Number(5, Protobuf::REP_LONG), "5"},
        {"double from a long without a representation", "DOUBLE",
         [](Protobuf::TypedValue& v) { v.set_number_value(-2); }, "-2"},
        {"double NaN", "DOUBLE", Floating(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"float from a float", "FLOAT", Floating(0.5, Protobuf::PRIMITIVE_FLOAT), "0.5"},
        {"double from text", "DOUBLE", String("1.5"), KIND},
        {"decimal from a long", "DECIMAL", Number(12345678901234567LL, Protobuf::REP_LONG),
         "12345678901234567"},
        {"decimal from a number without a representation", "DECIMAL",
         [](Protobuf::TypedValue& v) { v.set_number_value(-42); }, "-42"},
        {"decimal from decimal text", "DECIMAL", String("1.25", Protobuf::BIG_DECIMAL), "1.25"},
        {"decimal from a double", "DECIMAL", Floating(0.5), "0.5"},
        {"decimal from a boolean", "DECIMAL",
         [](Protobuf::TypedValue& v)
         {
             v.set_type(Protobuf::PRIMITIVE_BOOLEAN);
             v.set_bool_value(true);
         },
         KIND},
    };
    for (const Case& c : kCases)
    for (const bool fetched : {false, true})
    {
        SCOPED_TRACE(std::string(c.what) + (fetched ? ", fetched" : ", first frame"));
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({c.type});
        // OneCellResult() works on the whole cell, while the setters of the cases fill the scalar
        // inside it. This function joins the two.
        auto scalar = [&](Protobuf::ColumnValue& io_cell) { c.cell(*io_cell.mutable_scalar_value()); };
        std::unique_ptr<POAvaticaProtobufResultSet> result = OneCellResult(*context, scalar, fetched);
        Varav::DSI::IColumn* column = result->GetSelectColumns()->GetColumn(0);
        AutoPtr<SqlData> data =
            Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column->GetMetadata());
        // Holds either the value as text or the state of the refusal, so a case needs one
        // comparison for both outcomes.
        std::string actual;
        try
        {
            result->RetrieveData(0, data.Get(), 0, -1);
            const int16_t sqlType = column->GetMetadata()->GetSqlType();
            if (SQL_DECIMAL == sqlType)
            {
                actual = static_cast<Varav::Support::ZOVExactNumericType*>(data->GetBuffer())->ToString(true);
            }
            else if ((SQL_DOUBLE == sqlType) || (SQL_FLOAT == sqlType))
            {
                // FLOAT and DOUBLE columns both keep a 64-bit value, so one branch reads them.
                const double value = *static_cast<double*>(data->GetBuffer());
                std::ostringstream text;
                text << value;
                // NaN is written out here because the text a stream gives for it differs between
                // platforms.
                actual = std::isnan(value) ? "NaN" : text.str();
            }
            else
            {
                // The integer types differ in width and sign, so the helper turns the buffer into
                // text by the type of the value.
                actual = VaravTest::IntegerCellText(*data);
            }
        }
        catch (const ErrorException& e)
        {
            actual = Varav::Support::SQLState(e.GetStateKey()).c_str();
            // The message is checked with the state: a value out of range and a value of the wrong
            // kind are two different errors, and only the first has the state 22003.
            EXPECT_EQ((RANGE == c.expected) ? "POCellValueOutOfRange" : "POWrongStmtResultError",
                      e.GetMessageKeyOrText().GetAsUTF8());
        }
        EXPECT_EQ(c.expected, actual);
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

namespace
{

// Takes a std::string and copies it into the function that is returned, so the cell keeps its
// bytes with their length after the caller's argument is gone.
Setter Bytes(const std::string& in_bytes, Protobuf::Rep in_rep = Protobuf::BYTE_STRING)
{
    return [=](Protobuf::TypedValue& v)
    {
        v.set_type(in_rep);
        v.set_bytes_values(in_bytes);
    };
}

// With false, the field has its default value and is not sent. Only the representation then tells
// the cell apart from one in which nothing was set.
Setter Boolean(bool in_value, Protobuf::Rep in_rep = Protobuf::REP_BOOLEAN)
{
    return [=](Protobuf::TypedValue& v)
    {
        v.set_type(in_rep);
        v.set_bool_value(in_value);
    };
}

// A value read from a cell, as text: text and bytes as they are, a boolean 0 or 1, a date or
// time as its text.
std::string ValueText(SqlData& in_data)
{
    // The branch is chosen by the SQL type of the value's metadata, since the buffer is an untyped
    // pointer and each type lays it out differently.
    switch (in_data.GetMetadata()->GetSqlType())
    {
    case SQL_BIT:
        // The byte is converted to a number first; written as a character it would be an
        // unprintable one and not 0 or 1.
        return std::to_string(*static_cast<uint8_t*>(in_data.GetBuffer()));
    case SQL_DATE:
    // ODBC 2 and ODBC 3 use different codes for dates, times and timestamps, so each branch takes
    // both.
    case SQL_TYPE_DATE:
        return static_cast<Varav::Support::ZOVDate*>(in_data.GetBuffer())->ToString();
    case SQL_TIME:
    case SQL_TYPE_TIME:
        return static_cast<Varav::Support::ZOVTime*>(in_data.GetBuffer())->ToString(3);
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return static_cast<Varav::Support::ZOVTimestamp*>(in_data.GetBuffer())->ToString(3);
    case SQL_INTEGER:
        return VaravTest::IntegerCellText(in_data);
    default:
        // Text and binary values are taken with their length, so an empty value gives an empty
        // string and zero bytes are kept.
        return std::string(static_cast<const char*>(in_data.GetBuffer()), in_data.GetLength());
    }
}

} // namespace

// A cell holds its value in the field of its kind; one of a kind its column cannot hold (a
// number in a text column, text in a binary one, ...) fails with HY000 naming the column's SQL
// type and the cell's representation, as a JSON answer's cell names its type and JSON kind,
// never read from the empty field its column reads. The kinds a column holds read on: text of
// any representation of it, bytes with or without one, booleans, dates and times from any
// integer, and a cell that sets no field, every field's default, as the column's empty value.
TEST_F(POAvaticaProtobufResultSetTest, CellsOfAnotherKindThanTheirColumnFail)
{
    // Sets nothing at all. The cell is there but has no field and no representation, and it must
    // read as the empty value of its column: an empty text, a 0 or the first moment of 1970.
    const auto blank = [](Protobuf::TypedValue&) {};
    struct Case
    {
        const char* type;
        Setter cell;
        // The value read, or "HY000: " and the message's parameters: the column's SQL type and
        // the cell's representation.
        std::string expected;
    };
    // In the refusals the first number is the ODBC code of the column's type and the second the
    // representation. An INTEGER cell in a VARCHAR column gives 12, 12; the same column given text
    // in an INTEGER one shows 4, 21. Number(0) in a VARCHAR fails as well, although its zero is
    // not sent, because its representation is.
    const Case kCases[] = {
        // A column of a kept statement whose table was made again with its columns swapped.
        {"VARCHAR", Number(11), "HY000: 12, 12"},
        {"INTEGER", String("bee"), "HY000: 4, 21"},
        {"VARCHAR", Number(11, Protobuf::REP_LONG), "HY000: 12, 13"},
        {"VARCHAR", Bytes("\x01\x02"), "HY000: 12, 20"},
        {"VARCHAR", Bytes("\x01\x02", Protobuf::PRIMITIVE_BOOLEAN), "HY000: 12, 0"},
        {"VARCHAR", Floating(1.5), "HY000: 12, 15"},
        {"VARCHAR", Boolean(true), "HY000: 12, 8"},
        {"VARCHAR", Number(0), "HY000: 12, 12"},
        {"CHAR", Number(7), "HY000: 1, 12"},
        {"VARBINARY", String("bee"), "HY000: -3, 21"},
        {"VARBINARY", String("AQI="), "HY000: -3, 21"},
        {"BINARY", Number(1), "HY000: -2, 12"},
        {"VARBINARY", Boolean(false), "HY000: -3, 8"},
        {"BOOLEAN", Number(1), "HY000: -7, 12"},
        {"BOOLEAN", String("true"), "HY000: -7, 21"},
        {"BOOLEAN", Bytes("\x01"), "HY000: -7, 20"},
        {"DATE", String("2024-01-02", Protobuf::BIG_DECIMAL), "HY000: 9, 26"},
        {"TIMESTAMP", Number(5, Protobuf::OBJECT), "HY000: 11, 23"},
        {"TIME", Floating(1000.0), "HY000: 10, 15"},
        {"TIMESTAMP", Bytes("\x01"), "HY000: 11, 20"},
        {"TIMESTAMP", Boolean(true), "HY000: 11, 8"},
        {"VARCHAR", Number(5, Protobuf::OBJECT), "HY000: 12, 23"},
        {"VARCHAR",
         [](Protobuf::TypedValue& v)
         {
             // Text and a number are both set without a representation, so the text is not taken
             // on trust. The message gives 0 for the representation, the same number as for
             // PRIMITIVE_BOOLEAN, which is the default of that field.
             v.set_string_value("a");
             v.set_number_value(1);
         },
         "HY000: 12, 0"},
        // What each column holds reads on.
        {"VARCHAR", String("bee"), "bee"},
        {"VARCHAR", String(""), ""},
        {"VARCHAR", String("x", Protobuf::CHARACTER), "x"},
        {"VARCHAR", String("y", Protobuf::PRIMITIVE_CHAR), "y"},
        {"VARCHAR", [](Protobuf::TypedValue& v) { v.set_string_value("z"); }, "z"},
        {"VARCHAR", blank, ""},
        {"VARBINARY", Bytes("\x01\x02"), "\x01\x02"},
        {"VARBINARY", Bytes(""), ""},
        {"VARBINARY", Bytes("\x03", Protobuf::PRIMITIVE_BOOLEAN), "\x03"},
        {"VARBINARY", blank, ""},
        {"BOOLEAN", Boolean(true), "1"},
        {"BOOLEAN", Boolean(false), "0"},
        {"BOOLEAN", Boolean(true, Protobuf::PRIMITIVE_BOOLEAN), "1"},
        {"BOOLEAN", blank, "0"},
        {"DATE", Number(1, Protobuf::JAVA_SQL_DATE), "1970-01-02"},
        {"DATE", Number(2), "1970-01-03"},
        {"TIME", Number(1000, Protobuf::JAVA_SQL_TIME), "00:00:01"},
        {"TIMESTAMP", Number(1005, Protobuf::REP_LONG), "1970-01-01 00:00:01.005"},
        {"TIMESTAMP", blank, "1970-01-01 00:00:00"},
        // Text, where a server writes a value it does not count, as written.
        {"DATE", String("2024-01-02"), "2024-01-02"},
        {"TIME", String("13:45:30.5+02:00"), "13:45:30.500"},
        {"TIMESTAMP", String("2024-02-29T13:45:30.123+02:00"), "2024-02-29 13:45:30.123"},
        {"TIMESTAMP", [](Protobuf::TypedValue& v) { v.set_string_value("2024-02-29 13:45:30"); },
         "2024-02-29 13:45:30"},
        {"INTEGER", blank, "0"},
    };
    for (const Case& c : kCases)
    for (const bool fetched : {false, true})
    {
        // The type alone would not tell the cases apart, as many share it, so the expected text is
        // part of the trace.
        SCOPED_TRACE(std::string(c.type) + " reading " + c.expected +
                     (fetched ? ", fetched" : ", first frame"));
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({c.type});
        // Puts the case's scalar into the cell that OneCellResult() hands over.
        auto row = [&](Protobuf::ColumnValue& io_cell) { c.cell(*io_cell.mutable_scalar_value()); };
        std::unique_ptr<POAvaticaProtobufResultSet> result = OneCellResult(*context, row, fetched);
        Varav::DSI::IColumn* column = result->GetSelectColumns()->GetColumn(0);
        AutoPtr<SqlData> data =
            Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column->GetMetadata());
        std::string actual;
        try
        {
            result->RetrieveData(0, data.Get(), 0, -1);
            // A cell without a value of its own must read as empty here and not as null.
            EXPECT_FALSE(data->IsNull());
            actual = ValueText(*data);
        }
        catch (const ErrorException& e)
        {
            // The state comes first and the parameters of the message follow, so the comparison
            // covers what the user is told about the column and the cell, and not just that
            // reading failed.
            actual = std::string(Varav::Support::SQLState(e.GetStateKey()).c_str()) + ": ";
            EXPECT_EQ("POWrongStmtResultError", e.GetMessageKeyOrText().GetAsUTF8());
            const auto& params = e.GetMessageParams();
            for (size_t i = 0; i < params.size(); ++i)
            {
                // Joins the parameters with a comma and a blank: 12 and 20 become 12, 20.
                actual += ((0 == i) ? "" : ", ") + params[i].GetAsUTF8();
            }
        }
        EXPECT_EQ(c.expected, actual);
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

// The signature has two columns, but the row brings a single cell, and that cell is an array.
TEST_F(POAvaticaProtobufResultSetTest, ArrayCellsAndRowsShorterThanTheSignature)
{
    std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({"INTEGER", "INTEGER"});
    std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
    frame->set_done(true);
    frame->add_rows()->add_value()->set_has_array_value(true);
    POAvaticaProtobufResultSet result(std::move(frame), *context, m_client, m_settings, m_log);
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    // An INTEGER column cannot show an array, so reading it fails instead of giving some number.
    EXPECT_THROW(result.RetrieveData(0, data.Get(), 0, -1), ErrorException);
    // The row has no second cell. The column then reads as null with nothing left, and the row's
    // missing cell is not looked up.
    EXPECT_FALSE(result.RetrieveData(1, data.Get(), 0, -1));
    EXPECT_TRUE(data->IsNull());
}

// Turns the names a server uses for representations into enum values. A big decimal is treated as
// a double here. Names are compared as they are, so long in lower case is refused.
TEST_F(POAvaticaProtobufResultSetTest, RepresentationNames)
{
    EXPECT_EQ(Protobuf::DOUBLE,
              POAvaticaProtobufResultSetUtils::GetEnumFromAvaticaRepresentation("BIG_DECIMAL"));
    EXPECT_EQ(Protobuf::NULL_, POAvaticaProtobufResultSetUtils::GetEnumFromAvaticaRepresentation("NULL"));
    EXPECT_THROW(POAvaticaProtobufResultSetUtils::GetEnumFromAvaticaRepresentation("long"), ErrorException);
}

// DECIMAL columns and parameters take the signature's precision and scale when they describe
// a DECIMAL (1 to 32,767 digits, as many as SQL_DESC_PRECISION holds, 0 to all of them after
// the point; more than 38 too, which no SQL_NUMERIC_STRUCT holds); otherwise a column takes
// the undeclared digits and a parameter the configured ones.
TEST_F(POAvaticaProtobufResultSetTest, DecimalDigitsFromTheSignature)
{
    // The first two numbers are what the server sends, for a column and a parameter alike. The
    // other four are what the driver must make of them.
    struct Case
    {
        // As wide as on the wire, so a case can hold numbers that do not fit the 16 bits of the
        // described precision.
        int32_t precision;
        int32_t scale;
        // the column's and the parameter's precision and scale
        int16_t columnPrecision;
        int16_t columnScale;
        int16_t parameterPrecision;
        int16_t parameterScale;
    };
    // The refused values include ones that would look right after being cut to 16 bits: 65538
    // would become 2, which with scale 2 is a valid description. A scale above the precision, as
    // in 5 and 6, or below zero is refused too.
    const Case kCases[] = {
        {7, 2, 7, 2, 7, 2},
        {5, 2, 5, 2, 5, 2},
        {38, 38, 38, 38, 38, 38},
        {1, 0, 1, 0, 1, 0},
        {39, 2, 39, 2, 39, 2},
        {50, 10, 50, 10, 50, 10},
        {2048, 2047, 2048, 2047, 2048, 2047},
        {32767, 32767, 32767, 32767, 32767, 32767},
        // No digits: the column has the most a precision holds, with a scale past what an
        // SQL_NUMERIC_STRUCT states, so that no read by its description cuts a value (38,0
        // read 12.5 as 12); the parameter the configured ones.
        {0, 0, 32767, 16383, 38, 15},
        {32768, 2, 32767, 16383, 38, 15},
        {65538, 2, 32767, 16383, 38, 15},
        {5, 6, 32767, 16383, 38, 15},
        {5, -1, 32767, 16383, 38, 15},
        {-7, 2, 32767, 16383, 38, 15},
        {0, -3, 32767, 16383, 38, 15},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.precision) + "," + std::to_string(c.scale));
        std::unique_ptr<Protobuf::Signature> signature(new Protobuf::Signature());
        Protobuf::ColumnMetaData* column = signature->add_columns();
        column->mutable_type()->set_name("DECIMAL");
        column->set_precision(c.precision);
        column->set_scale(c.scale);
        // The server's display size goes with its own precision. Where that precision is refused,
        // the size must not be taken from here: for 0 digits 2 is sent, but the column needs 32767
        // + 2.
        column->set_display_size(c.precision + 2);
        // An INTEGER column with the same precision and scale, to show that these are taken over
        // for DECIMAL alone.
        Protobuf::ColumnMetaData* integer = signature->add_columns();
        integer->mutable_type()->set_name("INTEGER");
        integer->set_precision(c.precision);
        integer->set_scale(c.scale);
        Protobuf::AvaticaParameter* parameter = signature->add_parameters();
        parameter->set_type_name("DECIMAL");
        parameter->set_precision(c.precision);
        parameter->set_scale(c.scale);
        POAvaticaProtobufExecutionContext context(m_settings, m_log, m_client);
        // A bare signature is given here, without a statement handle.
        context.InitializeMetadata(std::move(signature));
        const Varav::Support::SqlTypeMetadata* type = context.GetColumnMetadata()->GetColumn(0)->GetMetadata();
        EXPECT_EQ(SQL_DECIMAL, type->GetSqlType());
        EXPECT_EQ(c.columnPrecision, type->GetPrecision());
        EXPECT_EQ(c.columnScale, type->GetScale());
        // Display size and octet length follow: the digits, a sign and a point.
        EXPECT_EQ(static_cast<uint32_t>(c.columnPrecision + 2), type->GetDisplaySize(0));
        EXPECT_EQ(static_cast<uint32_t>(c.columnPrecision + 2), type->GetOctetLength());
        // Other types keep their own digits.
        const Varav::Support::SqlTypeMetadata* other = context.GetColumnMetadata()->GetColumn(1)->GetMetadata();
        // An INTEGER has ten decimal digits and no scale, whatever the server sends for it.
        EXPECT_EQ(10, other->GetPrecision());
        EXPECT_EQ(0, other->GetScale());
        // Parameters are counted from 1, while the columns above are counted from 0.
        const POParameterDescription described = context.DescribeParameter(1);
        EXPECT_EQ(c.parameterPrecision, described.m_precision);
        EXPECT_EQ(c.parameterScale, described.m_scale);
    }
}

// One prepared statement with four columns and four parameters shows what the context makes of a
// signature, and that the statement is closed when the context goes.
TEST_F(POAvaticaProtobufResultSetTest, ContextColumnsAndParameters)
{
    std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
    handle->set_id(11);
    struct Column
    {
        const char* type;
        // Sent as 0, 1, 2 or, in the last column, 7. A number with no meaning in ODBC is described
        // as 2, nullability unknown, and not passed on.
        uint32_t nullable;
        uint32_t displaySize;
        int32_t expectedNullable;
        // The timestamp has three digits of a second's fraction. The other columns are not checked
        // for it.
        int16_t expectedPrecision; // -1: not checked
    };
    const Column kColumns[] = {
        {"TIMESTAMP", 0, 23, 0, 3},
        {"VARCHAR", 1, 40, 1, -1},
        {"INTEGER", 2, 11, 2, -1},
        {"UNSIGNED_INT", 7, 10, 2, -1},
    };
    for (const Column& c : kColumns)
    {
        Protobuf::ColumnMetaData* column = handle->mutable_signature()->add_columns();
        column->mutable_type()->set_name(c.type);
        column->set_nullable(c.nullable);
        column->set_display_size(c.displaySize);
    }
    // All four parameters get precision 5 and no scale. Just the DECIMAL takes it over; the two
    // variable-length ones still get the length 1024, and the timestamp keeps its scale of 3.
    for (const char* type : {"DECIMAL", "VARCHAR", "VARBINARY", "TIMESTAMP"})
    {
        Protobuf::AvaticaParameter* parameter = handle->mutable_signature()->add_parameters();
        parameter->set_type_name(type);
        parameter->set_precision(5);
    }
    {
        // The block ends the life of the context before the recorded requests are read below.
        POAvaticaProtobufExecutionContext context(m_settings, m_log, m_client);
        context.InitializeMetadata(std::move(handle));
        // The id comes from the handle and is the one the close-statement request must name later.
        EXPECT_EQ(11u, context.GetStatementId());
        EXPECT_EQ(4u, context.GetNumParams());
        for (uint16_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(kColumns[i].type);
            Varav::DSI::IColumn* column = context.GetColumnMetadata()->GetColumn(i);
            EXPECT_EQ(kColumns[i].expectedNullable, column->IsNullable());
            // The display size sent by the server is used as the column's length.
            EXPECT_EQ(kColumns[i].displaySize, column->GetMetadata()->GetLengthOrIntervalPrecision());
            if (kColumns[i].expectedPrecision >= 0)
            {
                EXPECT_EQ(kColumns[i].expectedPrecision, column->GetMetadata()->GetPrecision());
            }
        }
        EXPECT_TRUE(context.GetColumnMetadata()->GetColumn(3)->GetMetadata()->IsUnsigned());
        // The server's precision 5 and scale 0 describe a DECIMAL: they replace the configured ones.
        const POParameterDescription decimal = context.DescribeParameter(1);
        EXPECT_EQ(SQL_DECIMAL, decimal.m_sqlType);
        EXPECT_EQ(5, decimal.m_precision);
        EXPECT_EQ(0, decimal.m_scale);
        EXPECT_EQ(1024u, context.DescribeParameter(2).m_length);
        EXPECT_EQ(1024u, context.DescribeParameter(3).m_length);
        EXPECT_EQ(3, context.DescribeParameter(4).m_scale);
        // Must be queued inside the block: the request that takes it is sent when the context is
        // destroyed at its end.
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
    // Destroying the prepared context closed its statement, once.
    const std::vector<VaravTest::RecordedRequest> requests = m_client.Requests();
    // Asserted, because the next lines read the first request and need it to exist. Exactly one
    // also shows that nothing else was sent to describe columns or parameters.
    ASSERT_EQ(1u, requests.size());
    Protobuf::CloseStatementRequest close;
    ASSERT_TRUE(close.ParseFromString(requests[0].wrapped));
    EXPECT_EQ(11u, close.statement_id());
}

// A column whose type is missing cannot be described, so initialising the context fails instead of
// guessing a type.
TEST_F(POAvaticaProtobufResultSetTest, ContextRefusesAColumnWithoutType)
{
    std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
    handle->mutable_signature()->add_columns();
    POAvaticaProtobufExecutionContext context(m_settings, m_log, m_client);
    try
    {
        context.InitializeMetadata(std::move(handle));
        // Reached if the context accepted the column.
        ADD_FAILURE() << "initialised";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("POUnknownType", e.GetMessageKeyOrText().GetAsUTF8());
    }
    // The context itself still exists after the failure and is destroyed at the end of the test,
    // so an answer is ready for a request it may send then.
    m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
}

} // namespace

namespace
{

// The size is a number the server sent and need not be sensible. Padding two letters to four
// billion blanks would use up the memory, so such a column gives its value as it came.
TEST_F(POAvaticaProtobufResultSetTest, ACharColumnOfAnAbsurdSizeIsNotPadded)
{
    // 4000000000 fits the unsigned field of the message but lies above 2147483647, the largest
    // signed 32-bit number.
    std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({"CHAR"}, 4000000000u);
    std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
    frame->set_done(true);
    frame->add_rows()->add_value()->mutable_scalar_value()->set_string_value("ab");
    POAvaticaProtobufResultSet result(std::move(frame), *context, m_client, m_settings, m_log);
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    result.RetrieveData(0, data.Get(), 0, -1);
    EXPECT_EQ("ab", std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength()));
    m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
}

// Dates count days and timestamps milliseconds from the start of 1970. The cases stand right at
// both ends of the accepted range, along with the extreme 64-bit numbers, which must fail without
// overflowing on the way.
TEST_F(POAvaticaProtobufResultSetTest, DateTimeValuesBeyondTheYears1To9999Fail)
{
    struct Case
    {
        const char* type;
        int64_t value;
        bool accepted;
    };
    // Day -719162 is 1 January of year 1 in the Gregorian calendar and -719164 the same date in
    // the Julian one; -719165 is before both. Day 2932896 is 31 December 9999. The timestamp
    // -62135769600000 is day -719164 times 86400000, and one millisecond less is refused.
    const Case kCases[] = {
        {"DATE", -719162, true},
        {"DATE", -719164, true},
        {"DATE", -719165, false},
        {"TIMESTAMP", -62135769600000LL, true},
        {"TIMESTAMP", -62135769600001LL, false},
        {"DATE", 2932896, true},
        {"DATE", 2932897, false},
        {"DATE", INT64_MIN, false},
        {"TIMESTAMP", -62135596800000LL, true},
        {"TIMESTAMP", 253402300799999LL, true},
        {"TIMESTAMP", 253402300800000LL, false},
        {"TIMESTAMP", INT64_MIN, false},
        {"TIME", INT64_MAX, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.value));
        std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({c.type});
        std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
        frame->set_done(true);
        frame->add_rows()->add_value()->mutable_scalar_value()->set_number_value(c.value);
        POAvaticaProtobufResultSet result(std::move(frame), *context, m_client, m_settings, m_log);
        ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
        AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
            result.GetSelectColumns()->GetColumn(0)->GetMetadata());
        try
        {
            result.RetrieveData(0, data.Get(), 0, -1);
            // Reached if the value could be read, so a case that should be refused fails here; the
            // handler below checks the reverse.
            EXPECT_TRUE(c.accepted);
        }
        catch (const ErrorException& e)
        {
            EXPECT_FALSE(c.accepted);
            // 22008 is the SQLSTATE for a date or time outside its range, unlike the 22003 of
            // plain numbers.
            EXPECT_STREQ("22008", Varav::Support::SQLState(e.GetStateKey()).c_str());
        }
        m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
    }
}

} // namespace

namespace
{

// U+1F600, beyond the basic plane: four bytes of UTF-8, two UTF-16 code units.
const std::string FACE = "\xF0\x9F\x98\x80";

// A cell's text (the first cell's by default) read in pieces of at most in_maxSize bytes (-1:
// whole) and joined, as UTF-8 whatever the column's width.
std::string TextInPieces(POAvaticaProtobufResultSet& in_result, SqlData& io_data, int32_t in_maxSize,
                         uint16_t in_column = 0)
{
    // The bytes collected so far. Their number is also the offset of the next piece, so a piece
    // that is too short or too long shifts everything after it and shows in the joined text.
    std::string joined;
    bool more = true;
    // The limit on calls ends the loop if a reader returns no bytes and still says that more is
    // left. The longest use, 131070 bytes in pieces of 8000, takes 17 calls.
    for (int call = 0; more && (call < 64); ++call)
    {
        more = in_result.RetrieveData(in_column, &io_data, static_cast<int32_t>(joined.size()), in_maxSize);
        joined.append(static_cast<const char*>(io_data.GetBuffer()), io_data.GetLength());
    }
    // Fails if the loop ended at the limit and not at the end of the value.
    EXPECT_FALSE(more) << "still cut";
    const Varav::Support::SqlTypeMetadata* type = io_data.GetMetadata();
    // A narrow column already gives UTF-8, so the joined bytes are the text.
    if (!type->IsWideCharacterType())
    {
        return joined;
    }
    // Converted after all pieces are joined. A piece may end between the two code units of one
    // character, and converting it alone would spoil that character.
    return Varav::Support::varav_wstring(reinterpret_cast<const unsigned char*>(joined.data()),
                                         static_cast<int>(joined.size()), type->GetEncoding())
        .GetAsUTF8();
}

// A CHAR column's size counts UTF-16 code units, as the server counts it and pads its values:
// a value the server padded reads as it was sent, a shorter one is padded with blanks to the
// size in code units (in characters for text of the basic plane), a longer one is kept whole;
// narrow and wide, whole and in pieces, from the first frame and from a fetched one.
TEST_F(POAvaticaProtobufResultSetTest, CharCellsArePaddedToTheirSizeInUtf16CodeUnits)
{
    // The expected text ends in as many blanks as code units are missing. Counting bytes or
    // characters instead would pad the texts with a character beyond the basic plane wrongly.
    struct Case
    {
        const char* what;
        uint32_t size;
        std::string sent;
        std::string expected;
    };
    // The letter a and the face take 1 + 2 = 3 code units, so a size of 6 adds three blanks. The
    // face alone in a CHAR(3) gets one. The five bytes of the basic plane text are two code units,
    // so a size of 5 adds three blanks and not none.
    const Case kCases[] = {
        {"a literal the server typed CHAR(4)", 4, "a" + FACE + "b", "a" + FACE + "b"},
        {"one character beyond the plane as CHAR(2)", 2, FACE, FACE},
        {"padded by the server to CHAR(3)", 3, FACE + " ", FACE + " "},
        {"two characters beyond the plane as CHAR(4)", 4, FACE + FACE, FACE + FACE},
        {"sent unpadded as CHAR(3)", 3, FACE, FACE + " "},
        {"sent unpadded as CHAR(6)", 6, "a" + FACE, "a" + FACE + "   "},
        {"text of the basic plane", 5, "\xC3\xA9\xE6\x97\xA5", "\xC3\xA9\xE6\x97\xA5   "},
        {"shorter than the column", 4, "a", "a   "},
        {"empty", 3, "", "   "},
        {"as long as the column", 4, "abcd", "abcd"},
        {"longer than the column in code units", 4, "ab" + FACE + "c", "ab" + FACE + "c"},
    };
    for (const bool isWide : {false, true})
    {
        // Decides whether the driver describes its text columns as wide. It is set before the
        // context is built, which is when the column gets its type.
        m_settings.m_useUnicodeSqlCharacterTypes = isWide;
        for (const Case& c : kCases)
            for (const bool fetched : {false, true})
                for (const int32_t maxSize : {-1, 1, 3, 4})
                {
                    SCOPED_TRACE(std::string(c.what) + (isWide ? ", wide" : ", narrow") +
                                 (fetched ? ", fetched" : ", first frame") + ", pieces of " +
                                 std::to_string(maxSize));
                    // The size of the case is the display size of the column, and so the length
                    // the value is padded to.
                    std::unique_ptr<POAvaticaProtobufExecutionContext> context = Prepared({"CHAR"}, c.size);
                    const std::string sent = c.sent;
                    std::unique_ptr<POAvaticaProtobufResultSet> result = OneCellResult(
                        *context,
                        [&](Protobuf::ColumnValue& v) { v.mutable_scalar_value()->set_string_value(sent); },
                        fetched);
                    Varav::DSI::IColumn* column = result->GetSelectColumns()->GetColumn(0);
                    // Makes sure that the run really reads the width it is meant to test.
                    EXPECT_EQ(isWide ? SQL_WCHAR : SQL_CHAR, column->GetMetadata()->GetSqlType());
                    AutoPtr<SqlData> data =
                        Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(column->GetMetadata());
                    // A wide piece holds whole code units: one byte would never move on.
                    EXPECT_EQ(c.expected,
                              TextInPieces(*result, *data, (isWide && (1 == maxSize)) ? 2 : maxSize));
                    m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
                }
    }
    m_settings.m_useUnicodeSqlCharacterTypes = false;
}

// A server's short text in a wide CHAR column reads as thousands of blanks, but a row holds
// one padded value at most, however many of its cells were read: the values of its columns
// (one kept for each, as the ODBC layer keeps them) point at the piece the result set pads as
// each is read. Narrow and wide, whole and in pieces, from the first frame and a fetched one.
TEST_F(POAvaticaProtobufResultSetTest, ARowHoldsOnePaddedValueHoweverManyCharCellsAreRead)
{
    // Large enough that a padded copy for each cell would stand out against the limit checked at
    // the end.
    const uint32_t SIZE = 65535;
    const uint16_t COLUMNS = 24;
    // One letter and 65534 blanks: the server sends a single byte and the padding makes up the
    // rest.
    const std::string expected = "a" + std::string(SIZE - 1, ' ');
    for (const bool isWide : {false, true})
        for (const bool fetched : {false, true})
            for (const int32_t maxSize : {-1, 8000})
            {
                SCOPED_TRACE(std::string(isWide ? "wide" : "narrow") +
                             (fetched ? ", fetched" : ", first frame") + ", pieces of " +
                             std::to_string(maxSize));
                m_settings.m_useUnicodeSqlCharacterTypes = isWide;
                std::unique_ptr<POAvaticaProtobufExecutionContext> context =
                    Prepared(std::vector<std::string>(COLUMNS, "CHAR"), SIZE);
                std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
                frame->set_done(true);
                Protobuf::Row* row = frame->add_rows();
                for (uint16_t column = 0; column < COLUMNS; ++column)
                {
                    row->add_value()->mutable_scalar_value()->set_string_value("a");
                }
                // As in OneCellResult(), the fetched variant moves the row into a scripted answer
                // and starts from an empty frame. The row is built here because that helper makes
                // rows of one cell.
                if (fetched)
                {
                    Protobuf::FetchResponse answer;
                    *answer.mutable_frame() = *frame;
                    m_client.Then(Answer(answer, "FetchResponse"));
                    frame.reset(new Protobuf::Frame());
                }
                POAvaticaProtobufResultSet result(std::move(frame), *context, m_client, m_settings, m_log);
                ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
                // Keeps the values of all columns alive until the end of the row. If each were
                // dropped after reading, memory held by it would not be counted.
                std::vector<AutoPtr<SqlData>> values;
                size_t held = 0;
                for (uint16_t column = 0; column < COLUMNS; ++column)
                {
                    values.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                        result.GetSelectColumns()->GetColumn(column)->GetMetadata()));
                    EXPECT_EQ(expected, TextInPieces(result, *values.back(), maxSize, column));
                    // Asked after each column and kept as the largest number, so padded text that
                    // is held for a while and then given up is noticed as well.
                    held = std::max(held, result.GetHeldTextBytes());
                }
                for (AutoPtr<SqlData>& value : values)
                {
                    // Adds what the values hold themselves to what the result set holds. Counting
                    // one side alone would miss a copy that had merely moved to the other.
                    held += VaravTest::HeldBy(*value);
                }
                // One padded value (its array rounded up to a power of two), not one for each cell.
                EXPECT_LE(held, size_t(2) * SIZE);
                m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
            }
    m_settings.m_useUnicodeSqlCharacterTypes = false;
}

} // namespace

namespace
{

// Decimal text as the driver's exact value writes it, read as an application reads a cell: as
// text, narrow and wide, as a double and as a SQL_NUMERIC_STRUCT of its own scale.
void CheckDecimalInCTypes(SqlData& in_data, const std::string& in_expected, double in_expectedDouble)
{
    ::testing::NiceMock<Varav::Tests::MockWarningListener> listener;
    // The same value is read as narrow and as wide text; both must give the same digits, and just
    // the encoding of the buffer differs.
    for (const int16_t cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE((SQL_C_CHAR == cType) ? "SQL_C_CHAR" : "SQL_C_WCHAR");
        Varav::Support::SqlCData target(cType);
        // Filled with a byte other than zero, so that a part the conversion did not write cannot
        // pass for an end of the text. The size leaves room for the longest value here, 326
        // characters, in wide form too.
        std::vector<unsigned char> buffer(2048, 0x5A);
        // Tells the conversion how large the buffer is; a pointer alone does not say that.
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(buffer.size()));
        target.SetDataPointer(buffer.data());
        target.Convert(in_data, listener);
        const size_t length = static_cast<size_t>(target.GetConvertedLength());
        // The converted length can be larger than the buffer if the text was cut. Stopping here
        // keeps the next lines from reading past its end.
        ASSERT_LT(length, buffer.size());
        const std::string text = (SQL_C_CHAR == cType)
                                     ? std::string(reinterpret_cast<const char*>(buffer.data()), length)
                                     : Varav::Support::varav_wstring(buffer.data(), static_cast<int>(length),
                                                                     target.GetMetadata()->GetEncoding())
                                           .GetAsUTF8();
        EXPECT_EQ(in_expected, text);
    }
    {
        SCOPED_TRACE("SQL_C_DOUBLE");
        Varav::Support::SqlCData target(SQL_C_DOUBLE);
        // Starts with a value that no case expects, so a conversion that writes nothing is
        // noticed.
        double value = -1;
        target.SetDataPointer(&value);
        target.Convert(in_data, listener);
        // Compared exactly and not within a tolerance, since the decimal must lead back to the
        // very same double.
        EXPECT_EQ(in_expectedDouble, value);
    }
    // The digits, the scale and the sign of a structure of the value's own scale.
    const bool isNegative = ('-' == in_expected[0]);
    const std::string magnitude = in_expected.substr(isNegative ? 1 : 0);
    const size_t point = magnitude.find('.');
    // The number of characters after the point, or 0 if there is none.
    const size_t scale = (std::string::npos == point) ? 0 : magnitude.size() - point - 1;
    std::string digits = magnitude;
    if (std::string::npos != point)
    {
        digits.erase(point, 1);
    }
    // Takes off the leading zeros but leaves one digit. For 0.00 the digits are 000 and no other
    // digit is found, so the smaller number, size - 1 = 2, is taken and a single 0 stays.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (scale > 38)
    {
        // Finer than any structure.
        return;
    }
    SCOPED_TRACE("SQL_C_NUMERIC");
    Varav::Support::SqlCData target(SQL_C_NUMERIC);
    SQL_NUMERIC_STRUCT number;
    // Filled with a pattern, so fields that the conversion leaves alone do not look like correct
    // zeros.
    std::memset(&number, 0x5A, sizeof(number));
    // 38 digits is the most the structure can hold. With its scale set to the value's own, the
    // conversion has no reason to round.
    target.GetMetadata()->SetPrecision(38);
    target.GetMetadata()->SetScale(static_cast<int16_t>(scale));
    target.SetDataPointer(&number);
    // The digits before the point. For a value below 1 there may be fewer digits than the scale,
    // and the check keeps the unsigned subtraction from wrapping round.
    const size_t wholeDigits = (digits.size() > scale) ? digits.size() - scale : 0;
    // 0.5 with 38 places has no whole digits and 38 after the point, so it just fits. The largest
    // double has 309 whole digits and must be refused.
    if (wholeDigits + scale > 38)
    {
        // More digits than the structure holds.
        try
        {
            target.Convert(in_data, listener);
            ADD_FAILURE() << "converted";
        }
        catch (const ErrorException& e)
        {
            EXPECT_STREQ("22003", Varav::Support::SQLState(e.GetStateKey()).c_str());
        }
        return;
    }
    target.Convert(in_data, listener);
    EXPECT_EQ(digits, Varav::Tests::MagnitudeDigits(number));
    EXPECT_EQ(static_cast<SQLSCHAR>(scale), number.scale);
    // In this structure 1 means positive and 0 negative. Zero counts as positive, even when the
    // double was a negative zero.
    EXPECT_EQ((isNegative ? 0 : 1), number.sign);
}

} // namespace

// A DECIMAL cell the server sends as a double, whatever its representation says (DOUBLE,
// FLOAT, their primitive forms, none), holds that double's value: its shortest digits that read
// back as the same double, rounded to the column's scale where the signature declares one of at
// most 38 digits; a
// value the column's type cannot hold (NaN, the infinities, more digits before the point than
// the declared type has) is refused with 22003, never read as another number.
TEST_F(POAvaticaProtobufResultSetTest, DecimalCellsSentAsDoublesHoldTheDoublesValue)
{
    const char* const RANGE = "22003";
    // The 17 shortest digits of the largest double followed by 292 zeros, 309 digits in all. The
    // decimal does not spell out the exact binary value, which has other digits in place of the
    // zeros.
    const std::string LARGEST = "17976931348623157" + std::string(292, '0');
    // 5 times ten to the power of -324: one digit is enough to read back as the smallest double.
    const std::string SMALLEST = "0." + std::string(323, '0') + "5";
    // Sets the double without a representation, so the column has to go by the field that is
    // filled.
    const auto untyped = [](double in_value)
    { return [=](Protobuf::TypedValue& v) { v.set_double_value(in_value); }; };
    struct Case
    {
        const char* what;
        Setter cell;
        int32_t precision; // with the scale, 0 and 0: no digits declared
        int32_t scale;
        std::string expected; // the value's text, or the state of the refusal
    };
    // The rounding starts from the shortest digits and not from the binary value: the double for
    // 1.005 is slightly smaller than that, yet gives 1.01. The value 999.995 rounds to 1000.00,
    // which has four digits before the point where DECIMAL(5,2) has three, so it is refused after
    // rounding although it fitted before.
    const Case kCases[] = {
        {"2^64", Floating(18446744073709551616.0), 0, 0, "18446744073709552000"},
        {"2^53 as a primitive double", Floating(9007199254740992.0, Protobuf::PRIMITIVE_DOUBLE), 0, 0,
         "9007199254740992"},
        {"pi as a float", Floating(3.141592653589793, Protobuf::FLOAT), 0, 0, "3.141592653589793"},
        {"0.1 + 0.2 without a representation", untyped(0.30000000000000004), 0, 0, "0.30000000000000004"},
        {"a float's widened value", Floating(static_cast<double>(0.1f), Protobuf::PRIMITIVE_FLOAT), 0, 0,
         "0.10000000149011612"},
        {"the largest double", Floating(std::numeric_limits<double>::max()), 0, 0, LARGEST},
        {"the largest double, negative", Floating(-std::numeric_limits<double>::max()), 0, 0, "-" + LARGEST},
        {"the smallest double", Floating(std::numeric_limits<double>::denorm_min()), 0, 0, SMALLEST},
        {"-1.5", Floating(-1.5), 0, 0, "-1.5"},
        {"negative zero", Floating(-0.0), 0, 0, "0"},
        {"negative zero without a representation", untyped(-0.0), 0, 0, "0"},
        {"NaN", Floating(std::numeric_limits<double>::quiet_NaN()), 0, 0, RANGE},
        {"infinity", Floating(std::numeric_limits<double>::infinity(), Protobuf::PRIMITIVE_DOUBLE), 0, 0,
         RANGE},
        {"negative infinity as DECIMAL(10,2)", untyped(-std::numeric_limits<double>::infinity()), 10, 2,
         RANGE},
        // The declared scale: rounded half away from zero, and every digit of it given.
        {"pi as DECIMAL(10,2)", Floating(3.141592653589793), 10, 2, "3.14"},
        {"0.1 + 0.2 as DECIMAL(10,2)", Floating(0.30000000000000004), 10, 2, "0.30"},
        {"1.5 as DECIMAL(10,2)", Floating(1.5, Protobuf::PRIMITIVE_FLOAT), 10, 2, "1.50"},
        {"0.125 as DECIMAL(10,2)", untyped(0.125), 10, 2, "0.13"},
        {"-0.125 as DECIMAL(10,2)", Floating(-0.125), 10, 2, "-0.13"},
        {"2.5 as DECIMAL(10,0)", Floating(2.5), 10, 0, "3"},
        {"the shortest digits 1.005 as DECIMAL(10,2)", Floating(1.005), 10, 2, "1.01"},
        {"-0.004 as DECIMAL(10,2)", Floating(-0.004), 10, 2, "0.00"},
        {"negative zero as DECIMAL(10,2)", Floating(-0.0), 10, 2, "0.00"},
        {"the smallest double as DECIMAL(38,38)", Floating(std::numeric_limits<double>::denorm_min()), 38, 38,
         "0." + std::string(38, '0')},
        {"0.5 as DECIMAL(38,38)", Floating(0.5), 38, 38, "0.5" + std::string(37, '0')},
        {"999.994 as DECIMAL(5,2)", Floating(999.994), 5, 2, "999.99"},
        {"999.995 as DECIMAL(5,2), rounded past it", Floating(999.995), 5, 2, RANGE},
        {"-1000 as DECIMAL(5,2)", Floating(-1000.0), 5, 2, RANGE},
        {"1 as DECIMAL(38,38)", Floating(1.0), 38, 38, RANGE},
        {"2^64 as DECIMAL(20,0)", Floating(18446744073709551616.0), 20, 0, "18446744073709552000"},
        {"2^64 as DECIMAL(19,0)", Floating(18446744073709551616.0), 19, 0, RANGE},
        {"the largest double as DECIMAL(38,0)", Floating(std::numeric_limits<double>::max()), 38, 0, RANGE},
        // Digits of more than 38 describe the column but round no double (a server may give a
        // DECIMAL of doubles a double's precision, 64, and scale 0).
        {"pi as DECIMAL(64,0)", Floating(3.141592653589793), 64, 0, "3.141592653589793"},
        {"0.1 + 0.2 as DECIMAL(50,10)", Floating(0.30000000000000004), 50, 10, "0.30000000000000004"},
        {"-0.125 as DECIMAL(39,2)", Floating(-0.125), 39, 2, "-0.125"},
        {"0.5 as DECIMAL(2048,2047)", Floating(0.5), 2048, 2047, "0.5"},
        {"the largest double as DECIMAL(64,0)", Floating(std::numeric_limits<double>::max()), 64, 0, LARGEST},
    };
    // These two switches are shared by the whole process and decide how numbers are written as
    // text. They are saved here and put back at the end, so that other tests see what they expect.
    const bool keepsLeadingZero = Varav::Support::ConversionUtilities::s_keepNumstringLeadingZero;
    const bool truncatesZero = Varav::Support::ConversionUtilities::s_numstringTruncateZero;
    // The expected texts have a zero before the point, as in 0.5, and keep the zeros that fill the
    // scale, as in 1.50, so both switches are set to match.
    Varav::Support::ConversionUtilities::s_keepNumstringLeadingZero = true;
    Varav::Support::ConversionUtilities::s_numstringTruncateZero = false;
    for (const Case& c : kCases)
        for (const bool fetched : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (fetched ? ", fetched" : ", first frame"));
            // The context is not built with Prepared() because that helper does not set a
            // precision and a scale.
            std::unique_ptr<Protobuf::StatementHandle> handle(new Protobuf::StatementHandle());
            handle->set_id(3);
            Protobuf::ColumnMetaData* described = handle->mutable_signature()->add_columns();
            described->mutable_type()->set_name("DECIMAL");
            described->set_precision(c.precision);
            described->set_scale(c.scale);
            POAvaticaProtobufExecutionContext context(m_settings, m_log, m_client);
            context.InitializeMetadata(std::move(handle));
            {
                auto scalar = [&](Protobuf::ColumnValue& io_cell)
                { c.cell(*io_cell.mutable_scalar_value()); };
                std::unique_ptr<POAvaticaProtobufResultSet> result = OneCellResult(context, scalar, fetched);
                AutoPtr<SqlData> data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
                    result->GetSelectColumns()->GetColumn(0)->GetMetadata());
                try
                {
                    // The whole decimal is read in one call, so nothing may be left over.
                    EXPECT_FALSE(result->RetrieveData(0, data.Get(), 0, -1));
                    const std::string read =
                        static_cast<Varav::Support::ZOVExactNumericType*>(data->GetBuffer())->ToString(true);
                    EXPECT_EQ(c.expected, read);
                    // The setter is run once more on a message of the test's own to get back the
                    // double that was sent, which the case does not hold in any other form.
                    Protobuf::TypedValue sent;
                    c.cell(sent);
                    // Undeclared digits keep the double itself; declared ones the double nearest the
                    // rounded value.
                    const double expectedDouble =
                        (0 == c.precision) ? sent.double_value() : std::strtod(c.expected.c_str(), nullptr);
                    CheckDecimalInCTypes(*data, c.expected, expectedDouble);
                }
                catch (const ErrorException& e)
                {
                    // A refused value lands here and is compared by its state. For a case that
                    // expects a number this comparison fails and shows the state in its place.
                    EXPECT_EQ(c.expected, Varav::Support::SQLState(e.GetStateKey()).c_str());
                    EXPECT_EQ("POCellValueOutOfRange", e.GetMessageKeyOrText().GetAsUTF8());
                }
            }
            // The result set is gone by now but the context is not; it takes this answer when it
            // closes its statement at the end of the pass.
            m_client.Then(Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"));
        }
    Varav::Support::ConversionUtilities::s_keepNumstringLeadingZero = keepsLeadingZero;
    Varav::Support::ConversionUtilities::s_numstringTruncateZero = truncatesZero;
}
