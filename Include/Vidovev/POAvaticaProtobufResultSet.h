// The rows of a query, a prepared statement or a catalog request over protocol buffers: a
// forward-only cursor through the current Avatica frame that asks the client for the next
// frame when one is used up, optionally on a second thread ahead of the reader.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFRESULTSET_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFRESULTSET_H

#include "DSI/Client/DSISimpleResultSet.h"
#include "DriverSupport/DoubleBufferManager.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/_POAvaticaBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Varav
{
namespace Support
{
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
    // Catalog form: owns the frame and the context; fetches on the reader's thread.
    POAvaticaProtobufResultSet(std::unique_ptr<Protobuf::Frame> in_firstFrame,
                               std::unique_ptr<POAvaticaProtobufExecutionContext> in_context,
                               POAvaticaProtobufClient& in_client, VidovevSettings& in_settings,
                               Support::ILogger& in_log);

    // Statement form: owns the frame, borrows the prepared statement's context.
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

    // The row offset sent with the next fetch.
    uint32_t GetOffset() const { return m_currentRowInFrame.load(); }

    // The fetch thread's request: fetches and decodes one frame into the buffer; 0 once the
    // result has no more frames, so the thread never asks past the end.
    int32_t FillBuffer(void* io_buffer);

protected:
    void DoCloseCursor() override;
    bool MoveToNextRow() override;

private:
    // A fetch answer decoded where it was received, or the failure met.
    struct FetchBuffer : public _POAvaticaBuffer
    {
        std::unique_ptr<Protobuf::Frame> m_frame;
    };

    // Decodes the buffer's answer into its frame, or records why it cannot; never throws.
    void Decode(FetchBuffer& io_buffer);

    void StartDoubleBuffer();
    void StopDoubleBuffer();

    // Takes the frame of a fetch answer; false when it has no rows.
    bool TakeFetchedFrame(FetchBuffer& io_buffer);

    VidovevSettings& m_settings;
    std::atomic<uint32_t> m_currentRowInFrame;
    std::unique_ptr<POAvaticaProtobufExecutionContext> m_ownedContext;
    POAvaticaProtobufExecutionContext* m_context;
    POAvaticaProtobufClient& m_client;
    DriverSupport::DBMHandle m_doubleBuffer;
    FetchBuffer m_bufferA;
    FetchBuffer m_bufferB;
    FetchBuffer* m_currentBuffer;
    std::atomic<bool> m_fetchThreadAtEnd;
    Support::ILogger& m_log;
    std::unique_ptr<Protobuf::Frame> m_frame;
    bool m_isStarted;
    bool m_isCatalogResult;
};

} // namespace Vidovev
} // namespace Varav

#endif
