// The rows of a query, a prepared statement or a catalog request over Avatica JSON: a
// forward-only cursor through the current frame of a parsed answer that asks the client for
// the next frame when one is used up, optionally on a second thread ahead of the reader.
#ifndef VARAV_VIDOVEV_POAVATICAJSONRESULTSET_H
#define VARAV_VIDOVEV_POAVATICAJSONRESULTSET_H

#include "DSI/Client/DSISimpleResultSet.h"
#include "DriverSupport/DoubleBufferManager.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/POAvaticaCellText.h"
#include "Vidovev/POAvaticaJSONFetchBuffer.h"

#include <rapidjson/document.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Support
{
class ErrorException;
class ILogger;
} // namespace Support

namespace Vidovev
{

class IPOClient;
class POAvaticaJSONExecutionContext;

class POAvaticaJSONResultSet : public DSI::DSISimpleResultSet
{
public:
    // Catalog form: owns the context; never double-buffers and never checks frames.
    POAvaticaJSONResultSet(const std::string& in_response,
                           std::unique_ptr<POAvaticaJSONExecutionContext> in_context, IPOClient& in_client,
                           VidovevSettings& in_settings, Support::ILogger& in_log);

    // Statement form: borrows the prepared statement's context.
    POAvaticaJSONResultSet(const std::string& in_response, POAvaticaJSONExecutionContext& in_context,
                           IPOClient& in_client, VidovevSettings& in_settings, Support::ILogger& in_log);

    virtual ~POAvaticaJSONResultSet();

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

    // Checks the current frame's values against the column types; raises on the first
    // value of a JSON kind its column does not read or a row of the wrong width. A number of
    // any form passes where its column reads numbers: the read decides whether it holds it.
    void CheckResultSet();

    POAvaticaJSONExecutionContext& GetContext() { return *m_context; }
    IPOClient& GetClient() { return m_client; }

    // The fetch thread's request for the buffer: 0 once the frames have ended, so that the
    // thread asks for nothing after the last frame.
    int32_t FillBuffer(void* io_buffer);

    // Standard base64 (RFC 4648, with or without padding) into out_bytes; false for text
    // that is not base64, leaving out_bytes unspecified.
    static bool DecodeBase64(const char* in_text, size_t in_length, std::vector<unsigned char>& out_bytes);

protected:
    void DoCloseCursor() override;
    bool MoveToNextRow() override;

private:
    void Initialize(const std::string& in_response);
    void ParseCurrentFrame();
    // The text of the current row's cell as the server wrote the number; false when the
    // answer holds no such number there.
    bool ExactNumberText(uint16_t in_column, std::string& out_text);
    // Fetches the frame that follows the rows received so far into the buffer and counts its
    // rows; run by the thread that sends the fetches.
    void FetchInto(POAvaticaJSONFetchBuffer& io_buffer);
    // Makes the next fetched frame the current one, raising the fetch's failure; false when it
    // has no rows.
    bool TakeFetchedFrame();
    void StartDoubleBuffer();
    void StopDoubleBuffer();
    [[noreturn]] void ReportResultSetDataTypeError(uint32_t in_column, int16_t in_sqlType,
                                                   uint16_t in_jsonKind);

    VidovevSettings& m_settings;
    rapidjson::Document m_document;
    uint32_t m_rowCount;
    uint32_t m_currentRow;
    int32_t m_offset;
    std::unique_ptr<POAvaticaJSONExecutionContext> m_ownedContext;
    POAvaticaJSONExecutionContext* m_context;
    IPOClient& m_client;
    DriverSupport::DBMHandle m_doubleBuffer;
    POAvaticaJSONFetchBuffer m_bufferA;
    POAvaticaJSONFetchBuffer m_bufferB;
    POAvaticaJSONFetchBuffer* m_currentBuffer;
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
    const rapidjson::Value* m_rows;
    bool m_isStarted;
    bool m_isEndReached;
    bool m_isDone;
    bool m_isCatalogResult;
    // The current frame's answer and, once a decimal needs it, the same answer read with its
    // numbers as text.
    std::string m_frameText;
    rapidjson::Document m_exactDocument;
    const rapidjson::Value* m_exactRows;
    bool m_isExactParsed;
    // The text cells being read, and the piece of a CHAR cell that the columns' values point at.
    POAvaticaCellText m_cellText;
};

} // namespace Vidovev
} // namespace Varav

#endif
