// The result of a statement that changes data, as a JSON client received it: the number of
// rows it touched, read from the execute answer.
#ifndef VARAV_VIDOVEV_POAVATICAJSONROWCOUNTRESULT_H
#define VARAV_VIDOVEV_POAVATICAJSONROWCOUNTRESULT_H

#include "DSI/Client/IResult.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class POAvaticaJSONRowCountResult : public DSI::IResult
{
public:
    // Raises "RapidJSONParseError" or "POAvaticaResponseError" for an answer it cannot read.
    // in_changesRows: whether the statement changes rows (POAvaticaClient::ChangesRows); the
    // count of any other statement is no row count.
    POAvaticaJSONRowCountResult(const std::string& in_response, bool in_changesRows, Support::ILogger& in_log);

    uint32_t BulkFetch(uint32_t, const std::vector<DSI::IBulkProcessor*>&) override { return 0; }
    void CloseCursor() override {}
    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return false; }
    bool RetrieveData(uint16_t, Support::SqlData*, int32_t, int32_t) override { return false; }
    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return DSI::DSI_ROW_COUNT; }
    // Whether the statement changes rows and the server gave a count.
    bool HasRowCount() override;

    // The whole count; all bits set when the server gave no count.
    uint64_t GetRowCount() override;

    // The whole count as the server sent it, -1 when unknown.
    int64_t GetRowCount64();

    DSI::IColumns* GetSelectColumns() override { return nullptr; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetCursorType(DSI::DSICursorType) override {}
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSI::DSIDirection, int32_t) override { return false; }

private:
    rapidjson::Document m_document;
    const rapidjson::Value* m_result;
    bool m_changesRows;
    Support::ILogger& m_log;
};

} // namespace Vidovev
} // namespace Varav

#endif
