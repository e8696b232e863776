// The rows of a query, a prepared statement or a catalog request over protocol buffers: a
// forward-only cursor through the current Avatica frame that asks the client for the next
// frame when one is used up, optionally on a second thread ahead of the reader. Fetched frames
// stay as the server sent them, in two buffers used in turn, and each cell is read where its
// bytes lie: memory is bounded by the frames in flight, and reading allocates nothing.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFRESULTSET_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFRESULTSET_H

#include "DSI/Client/DSISimpleResultSet.h"
#include "DriverSupport/DoubleBufferManager.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/POAvaticaCellText.h"
#include "Vidovev/POAvaticaProtobufFetchBuffer.h"
#include "Vidovev/POAvaticaProtobufRowReader.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Varav
{
namespace Support
{
class ErrorException;
class ILogger;
} // namespace Support

namespace Vidovev
{
namespace Protobuf
{
class Frame;
} // namespace Protobuf

class POAvaticaProtobufClient;
class POAvaticaProtobufExecutionContext;

class POAvaticaProtobufResultSet : public DSI::DSISimpleResultSet
{
public:
    // Catalog form: owns the first frame (the answer it came in, its rows found) and the
    // context; fetches on the reader's thread.
    POAvaticaProtobufResultSet(std::unique_ptr<POAvaticaProtobufFetchBuffer> in_firstFrame,
                               std::unique_ptr<POAvaticaProtobufExecutionContext> in_context,
                               POAvaticaProtobufClient& in_client, VidovevSettings& in_settings,
                               Support::ILogger& in_log);

    // Statement form: owns the first frame, borrows the prepared statement's context.
    POAvaticaProtobufResultSet(std::unique_ptr<POAvaticaProtobufFetchBuffer> in_firstFrame,
                               POAvaticaProtobufExecutionContext& in_context,
                               POAvaticaProtobufClient& in_client, VidovevSettings& in_settings,
                               Support::ILogger& in_log);

    // The same over a decoded frame (none: a last frame without rows), encoded again to be
    // read as the others are.
    POAvaticaProtobufResultSet(std::unique_ptr<Protobuf::Frame> in_firstFrame,
                               std::unique_ptr<POAvaticaProtobufExecutionContext> in_context,
                               POAvaticaProtobufClient& in_client, VidovevSettings& in_settings,
                               Support::ILogger& in_log);
    POAvaticaProtobufResultSet(std::unique_ptr<Protobuf::Frame> in_firstFrame,
                               POAvaticaProtobufExecutionContext& in_context,
                               POAvaticaProtobufClient& in_client, VidovevSettings& in_settings,
                               Support::ILogger& in_log);

    virtual ~POAvaticaProtobufResultSet();

    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    // Every value of a frame's row arrives whole.
    bool HasWholeValues() override { return true; }
    bool HasRowCount() override;
    uint64_t GetRowCount() override;
    DSI::IColumns* GetSelectColumns() override;

    uint16_t GetColumnIndex(const std::string& in_name) const;

    // The bytes held for CHAR cells read: one piece at most, however many cells were read.
    size_t GetHeldTextBytes() const { return m_cellText.GetHeldBytes(); }

    // The fetch thread's request: fetches one frame into the buffer and finds its rows; 0 once
    // the result has no more frames (after the last frame or a failure), so the thread never
    // asks past the end.
    int32_t FillBuffer(void* io_buffer);

protected:
    void DoCloseCursor() override;
    bool MoveToNextRow() override;

private:
    // Fetches the next frame into the buffer, from the position after the rows received so
    // far, on the thread that calls it.
    void FetchInto(POAvaticaProtobufFetchBuffer& io_buffer);

    void StartDoubleBuffer();
    void StopDoubleBuffer();

    // Makes the fetched frame the current one, raising the fetch's failure; false when it has
    // no rows.
    bool TakeFetchedFrame(POAvaticaProtobufFetchBuffer& io_buffer);

    // Ends the result: no current frame, no more frames.
    void EndFrames();

    // The first frame's rows become current.
    void StartWithFirstFrame();

    // The decoded frame, encoded again in a buffer of its own.
    static std::unique_ptr<POAvaticaProtobufFetchBuffer> Encode(std::unique_ptr<Protobuf::Frame> in_frame);

    // The current row's cell, read where it lies.
    void ReadCell(uint16_t in_column, POAvaticaProtobufRowReader::Cell& out_cell);

    VidovevSettings& m_settings;
    uint32_t m_currentRowInFrame;
    std::unique_ptr<POAvaticaProtobufExecutionContext> m_ownedContext;
    POAvaticaProtobufExecutionContext* m_context;
    POAvaticaProtobufClient& m_client;
    DriverSupport::DBMHandle m_doubleBuffer;
    POAvaticaProtobufFetchBuffer m_bufferA;
    POAvaticaProtobufFetchBuffer m_bufferB;
    // The buffer of the current frame: the first frame's while it is current.
    POAvaticaProtobufFetchBuffer* m_currentBuffer;
    // The position of the next frame's first row in the whole result: the rows received so
    // far. Kept by the thread that sends the fetches (the fetch thread while it runs).
    uint64_t m_nextFetchOffset;
    // The fetch answers in a row that held no rows and did not end the result; kept by the
    // same thread.
    uint32_t m_emptyFetchRun;
    // The failure that ended the result before its last frame: every later move raises it
    // again, so that rows lost never look like the end of the result.
    std::unique_ptr<Support::ErrorException> m_failure;
    std::atomic<bool> m_fetchThreadAtEnd;
    Support::ILogger& m_log;
    // The frame that came with the execute or catalog answer, dropped once a fetched one
    // follows.
    std::unique_ptr<POAvaticaProtobufFetchBuffer> m_firstFrame;
    uint32_t m_frameRowCount;
    bool m_isFrameDone;
    POAvaticaProtobufRowReader m_rowReader;
    bool m_isRowLoaded;
    bool m_isStarted;
    bool m_isCatalogResult;
    // The text cells being read, and the piece of a CHAR cell that the columns' values point at.
    POAvaticaCellText m_cellText;
};

} // namespace Vidovev
} // namespace Varav

#endif
