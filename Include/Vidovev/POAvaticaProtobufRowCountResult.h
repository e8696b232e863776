// The result of a statement that changes data: only the number of rows it touched.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFROWCOUNTRESULT_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFROWCOUNTRESULT_H

#include "DSI/Client/IResult.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class POAvaticaProtobufRowCountResult : public DSI::IResult
{
public:
    // in_changesRows: whether the statement changes rows (POAvaticaClient::ChangesRows); the
    // count of any other statement is no row count.
    POAvaticaProtobufRowCountResult(uint64_t in_rowCount, bool in_changesRows, Support::ILogger& in_log);

    uint32_t BulkFetch(uint32_t in_rowsetSize,
                       const std::vector<DSI::IBulkProcessor*>& in_processors) override;
    void CloseCursor() override {}
    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return false; }
    bool RetrieveData(uint16_t, Support::SqlData*, int32_t, int32_t) override { return false; }
    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return DSI::DSI_ROW_COUNT; }
    bool HasRowCount() override;

    // The whole count as the server sent it.
    uint64_t GetRowCount() override;
    uint64_t GetRowCount64() const { return m_rowCount; }

    DSI::IColumns* GetSelectColumns() override { return nullptr; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetCursorType(DSI::DSICursorType) override {}
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSI::DSIDirection, int32_t) override { return false; }

private:
    uint64_t m_rowCount;
    bool m_changesRows;
    Support::ILogger& m_log;
};

} // namespace Vidovev
} // namespace Varav

#endif
