// Base of the results of statements that change rows: a number of rows, no cursor and no
// data, so every cursor and data operation is refused.
#ifndef VARAV_DSI_CLIENT_DSIROWCOUNTRESULT_H
#define VARAV_DSI_CLIENT_DSIROWCOUNTRESULT_H

#include "DSI/Client/IResult.h"

namespace Varav
{
namespace DSI
{

class DSIRowCountResult : public IResult
{
public:
    DSIRowCountResult() {}

    virtual ~DSIRowCountResult() {}

    uint32_t BulkFetch(uint32_t in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(uint16_t in_column) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    void MarkCell(uint16_t in_column) override;
    DSIResultType GetResultType() override;
    IColumns* GetSelectColumns() override;
    bool IsBulkFetchSupported(std::set<uint32_t>& io_columns) override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(uint32_t in_rowsetSize) override;
    bool Move(DSIDirection in_direction, int32_t in_offset) override;
};

} // namespace DSI
} // namespace Varav

#endif
