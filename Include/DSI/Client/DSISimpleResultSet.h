// Base of forward-only result sets: counts the rows, keeps which columns are needed and
// refuses every movement but "next". A derived result set moves to its next row, retrieves
// values, gives its columns and row count and closes its own cursor.
#ifndef VARAV_DSI_CLIENT_DSISIMPLERESULTSET_H
#define VARAV_DSI_CLIENT_DSISIMPLERESULTSET_H

#include "DSI/Client/IResult.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class DSISimpleResultSet : public IResult
{
public:
    DSISimpleResultSet();

    virtual ~DSISimpleResultSet();

    uint32_t BulkFetch(uint32_t in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    // A column at or beyond the result's column count is refused with "InvalidColumnNum".
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(uint16_t in_column) override;
    void MarkCell(uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool IsBulkFetchSupported(std::set<uint32_t>& io_columns) override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(uint32_t in_rowsetSize) override;
    bool Move(DSIDirection in_direction, int32_t in_offset) override;

    DSISimpleResultSet(const DSISimpleResultSet&) = delete;
    DSISimpleResultSet& operator=(const DSISimpleResultSet&) = delete;

protected:
    virtual void DoCloseCursor() = 0;

    // A result set that fetches in bulk overrides this together with IsBulkFetchSupported.
    virtual uint32_t DoBulkFetch(uint32_t in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors);

    // False when there is no next row.
    virtual bool MoveToNextRow() = 0;

    // The 0-based row the cursor is on.
    uint32_t m_currentRow;

private:
    bool m_hasStartedFetch;
    std::vector<uint8_t> m_dataNeeded;
};

} // namespace DSI
} // namespace Varav

#endif
