// A fetch answer indexed where it lies: its rows and last-frame flag, the answers that are not
// fetch answers, and a frame released once.
#include "Vidovev/POAvaticaProtobufFetchBuffer.h"

#include "ScriptedProtobufClient.h"
#include "Vidovev/POAvaticaProtobufRowReader.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Vidovev::POAvaticaProtobufFetchBuffer;
namespace Protobuf = Varav::Vidovev::Protobuf;

namespace
{

// Row i carries the number 100 + i, so three rows hold 100, 101 and 102. A reader can then check
// by its value alone that row i of the buffer points at the bytes of that row and not at a
// neighbour's.
std::string FetchBufferAnswerOf(int in_rows, bool in_done)
{
    Protobuf::FetchResponse answer;
    answer.mutable_frame()->set_done(in_done);
    // The offset is not zero, yet the buffer still counts rows from the start of this frame: row 0
    // is the one that holds 100.
    answer.mutable_frame()->set_offset(40);
    for (int i = 0; i < in_rows; ++i)
    {
        answer.mutable_frame()->add_rows()->add_value()->mutable_scalar_value()->set_number_value(100 + i);
    }
    answer.set_missing_statement(false);
    return VaravTest::Answer(answer, "FetchResponse");
}

// A fetch answer whose wrapped message is the bytes as they are.
std::string WrappedFetchAnswer(const std::string& in_wrapped)
{
    // The envelope is filled by hand because the wrapped bytes must arrive just as given. A
    // message object holds one value for a singular field, so serialising one could not give the
    // same field twice.
    Protobuf::WireMessage wire;
    wire.set_name(std::string(Varav::Vidovev::POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) +
                  "FetchResponse");
    wire.set_wrapped_message(in_wrapped);
    return wire.SerializeAsString();
}

// Each answer goes through a new buffer. An indexed answer must give its row count, its done flag
// and rows that can be read in place; a refused one must give an error key instead.
TEST(POAvaticaProtobufFetchBufferTest, IndexesTheFrameOrRecordsWhatTheAnswerIs)
{
    // The flags and the rows are set independently, so a lost statement can still arrive with a
    // filled frame. The flag must win: two rows sent with it are counted as none.
    const auto lost = [](bool in_statement, bool in_results, int in_rows)
    {
        Protobuf::FetchResponse answer;
        answer.set_missing_statement(in_statement);
        answer.set_missing_results(in_results);
        for (int i = 0; i < in_rows; ++i)
        {
            Protobuf::Row* row = answer.mutable_frame()->add_rows();
            row->add_value()->mutable_scalar_value()->set_number_value(100 + i);
        }
        return VaravTest::Answer(answer, "FetchResponse");
    };
    Protobuf::FetchResponse metadataOnly;
    metadataOnly.mutable_metadata()->set_server_address("there");
    // This answer is used twice, whole and with its last three bytes cut off. The cut one must
    // fail as a whole, with no rows counted from the part that is still readable.
    const std::string three = FetchBufferAnswerOf(3, false);
    struct Case
    {
        const char* what;
        std::string answer;
        const char* errorKey; // null: indexed
        uint32_t rows;
        // A refused answer counts as done with no rows, just like a real end. Whoever uses the
        // buffer has to look at GetError() before trusting IsDone().
        bool done;
    };
    const Case kCases[] = {
        {"three rows, more to come", three, nullptr, 3, false},
        {"the last frame", FetchBufferAnswerOf(2, true), nullptr, 2, true},
        {"an empty frame", FetchBufferAnswerOf(0, false), nullptr, 0, false},
        // Only a frame marked done ends the result.
        {"no fields at all", VaravTest::Answer(Protobuf::FetchResponse(), "FetchResponse"), nullptr, 0,
         false},
        {"no frame", VaravTest::Answer(metadataOnly, "FetchResponse"), nullptr, 0, false},
        {"the result lost", lost(false, true, 0), "POResultLost", 0, true},
        {"the statement lost", lost(true, false, 0), "POStatementLost", 0, true},
        {"the statement lost, with rows", lost(true, false, 2), "POStatementLost", 0, true},
        // missing_results true, then false: the later field replaces the earlier.
        {"lost, then not", WrappedFetchAnswer(std::string("\x18\x01\x18\x00", 4)), nullptr, 0, false},
        {"an empty answer", "", "POAvaticaProtobufResponseError", 0, true},
        {"the server's error", VaravTest::ErrorAnswer("statement gone", "HY010"), "POAvaticaAPIErr", 0, true},
        {"another answer", VaravTest::Answer(Protobuf::CloseStatementResponse(), "CloseStatementResponse"),
         "POAvaticaProtobufResponseError", 0, true},
        {"cut short", three.substr(0, three.size() - 3), "POAvaticaProtobufResponseError", 0, true},
        {"garbage", "\xff\xfe<html>", "POAvaticaProtobufResponseError", 0, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        POAvaticaProtobufFetchBuffer buffer;
        // The buffer works on its own m_response, so the answer must be stored there before
        // Index() is called.
        buffer.m_response = c.answer;
        buffer.Index();
        if (nullptr == c.errorKey)
        {
            // The assertion stops the test here if there is an error, since the row checks below
            // mean nothing without an index.
            ASSERT_EQ(nullptr, buffer.GetError());
        }
        else
        {
            ASSERT_NE(nullptr, buffer.GetError());
            EXPECT_EQ(c.errorKey, buffer.GetError()->GetMessageKeyOrText().GetAsUTF8());
        }
        EXPECT_EQ(c.rows, buffer.GetRowCount());
        EXPECT_EQ(c.done, buffer.IsDone());
        // For a refused answer the count is zero and the loop does not run.
        for (uint32_t row = 0; row < buffer.GetRowCount(); ++row)
        {
            Varav::Vidovev::POAvaticaProtobufRowReader reader;
            // The row reader gets the position and length of one row inside m_response. The buffer
            // must therefore stay alive and unchanged while the row is read.
            ASSERT_TRUE(reader.Load(buffer.GetRowData(row), buffer.GetRowLength(row)));
            Varav::Vidovev::POAvaticaProtobufRowReader::Cell cell;
            ASSERT_TRUE(reader.ReadCell(0, cell));
            EXPECT_EQ(100 + static_cast<int64_t>(row), cell.numberValue);
        }
    }
}

// The server's SQLSTATE survives, as the client's own unwrapping keeps it.
TEST(POAvaticaProtobufFetchBufferTest, TheServersErrorKeepsItsState)
{
    POAvaticaProtobufFetchBuffer buffer;
    buffer.m_response = VaravTest::ErrorAnswer("statement gone", "HY010");
    buffer.Index();
    ASSERT_NE(nullptr, buffer.GetError());
    ASSERT_TRUE(buffer.GetError()->HasCustomState());
    EXPECT_STREQ("HY010", buffer.GetError()->GetCustomState().c_str());
}

TEST(POAvaticaProtobufFetchBufferTest, AFrameIsReleasedOnceAndTheStorageKept)
{
    POAvaticaProtobufFetchBuffer buffer;
    // The count is shared by all buffers of the process, so the test compares differences from
    // this starting value and not absolute numbers.
    const uint64_t before = POAvaticaProtobufFetchBuffer::GetReleasedFrameCount();
    // Nothing has been indexed yet, so this release must not count a frame.
    buffer.Release();
    EXPECT_EQ(before, POAvaticaProtobufFetchBuffer::GetReleasedFrameCount());
    buffer.m_response = FetchBufferAnswerOf(50, false);
    buffer.Index();
    ASSERT_EQ(50u, buffer.GetRowCount());
    // The capacity is taken after indexing and compared after the release: the string is emptied
    // but keeps its memory for the next answer.
    const size_t capacity = buffer.m_response.capacity();
    buffer.Release();
    // The second release finds no frame left, so the count rises by one for the two calls.
    buffer.Release();
    EXPECT_EQ(before + 1, POAvaticaProtobufFetchBuffer::GetReleasedFrameCount());
    EXPECT_EQ(0u, buffer.GetRowCount());
    EXPECT_TRUE(buffer.m_response.empty());
    EXPECT_EQ(capacity, buffer.m_response.capacity());
    // A failed answer holds no frame.
    buffer.m_response = "garbage";
    buffer.Index();
    buffer.Release();
    EXPECT_EQ(before + 1, POAvaticaProtobufFetchBuffer::GetReleasedFrameCount());
    // Releasing also clears the error, so a buffer that held a failed answer can be used again.
    EXPECT_EQ(nullptr, buffer.GetError());
}

} // namespace
