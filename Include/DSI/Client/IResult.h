// One result of a statement, a result set or a row count, as the ODBC layer and the engine
// read it: cursor movement, the columns wanted and their values.
#ifndef VARAV_DSI_CLIENT_IRESULT_H
#define VARAV_DSI_CLIENT_IRESULT_H

#include "DSI/Client/DSICursorType.h"
#include "DSI/Client/DSIDirection.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace DSI
{

class IBulkProcessor;
class IColumns;

enum DSIResultType
{
    DSI_ROW_COUNT = 0,
    DSI_RESULT_SET = 1
};

class IResult
{
public:
    virtual ~IResult() {}

    // Fetches a rowset and hands each bound column's values to its processor; only called
    // when IsBulkFetchSupported said yes. The number of rows fetched.
    virtual uint32_t BulkFetch(uint32_t in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) = 0;

    virtual void CloseCursor() = 0;
    virtual void SetDataNeeded(uint16_t in_column, bool in_needed) = 0;
    virtual bool GetDataNeeded(uint16_t in_column) = 0;

    // Fills io_data with the current row's value of the 0-based column from in_offset, at
    // most in_maxSize bytes (-1 for all), or marks it NULL; true when more of the value
    // remains.
    virtual bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                              int32_t in_maxSize) = 0;

    // True when the current row's values are whole in memory, so that what remains of a value
    // read in pieces is measured without reading more from the data store; a result that
    // streams its values answers false and SQLGetData reports SQL_NO_TOTAL.
    virtual bool HasWholeValues() { return false; }

    virtual void MarkCell(uint16_t in_column) = 0;
    virtual DSIResultType GetResultType() = 0;
    virtual bool HasRowCount() = 0;
    // The whole count, all bits set when unknown; the ODBC layer narrows it to SQLLEN.
    virtual uint64_t GetRowCount() = 0;
    // Null for a row count; owned by the result.
    virtual IColumns* GetSelectColumns() = 0;
    virtual bool IsBulkFetchSupported(std::set<uint32_t>& io_columns) = 0;
    virtual void SetCursorType(DSICursorType in_cursorType) = 0;
    virtual void SetFetchRowsetSize(uint32_t in_rowsetSize) = 0;
    // True when positioned on a row.
    virtual bool Move(DSIDirection in_direction, int32_t in_offset) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
