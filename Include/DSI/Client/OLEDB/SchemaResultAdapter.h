// The base of the results that present a catalog result in the OLE DB forms: it owns the wrapped
// result, forwards the cursor to it, and gives the adapters their shared value rules.
#ifndef VARAV_DSI_CLIENT_OLEDB_SCHEMARESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_SCHEMARESULTADAPTER_H

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResult.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace DSI
{

class SchemaResultAdapter : public IResult
{
public:
    SchemaResultAdapter() {}

    ~SchemaResultAdapter() override {}

    // Throws InvalidOperation: adapters fetch row by row.
    uint32_t BulkFetch(uint32_t in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    void SetDataNeeded(uint16_t in_column, bool in_needed) override = 0;
    bool GetDataNeeded(uint16_t in_column) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override = 0;
    void MarkCell(uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool HasRowCount() override;
    uint64_t GetRowCount() override;
    IColumns* GetSelectColumns() override = 0;
    bool IsBulkFetchSupported(std::set<uint32_t>& io_columns) override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(uint32_t in_rowsetSize) override;
    bool Move(DSIDirection in_direction, int32_t in_offset) override;

    // Takes ownership of the result to adapt; called once, before anything else.
    virtual void TakeResult(Support::AutoPtr<IResult> in_result) = 0;

    // A replacement column: the SQL type with its sign, named and nullable (0 or 1) as given.
    static Support::AutoPtr<IColumn> CreateColumn(const char* in_name, int16_t in_sqlType, bool in_isUnsigned,
                                                  int32_t in_nullable);

protected:
    typedef Support::AutoValueMap<uint16_t, Support::SqlData> ValueBuffers;

    // Holds the result, deleting a different one held before.
    void SetResult(Support::AutoPtr<IResult>& io_result);

    IResult& GetResult() { return *m_result; }

    // A buffer for the wrapped result's column, replacing an earlier one in the map.
    void CreateBuffer(ValueBuffers& io_buffers, uint16_t in_column);

    // Reads the wrapped result's whole value into the buffer; a NULL value sets the output NULL
    // and gives false, otherwise the output's NULL flag is cleared.
    bool ReadSource(uint16_t in_column, Support::SqlData& io_buffer, Support::SqlData* io_data);

    // One byte: 1 when the buffer's text is exactly "YES".
    static void TextToBoolean(Support::SqlData& in_buffer, Support::SqlData* io_data);

    // The value of an integer column converted to the integer type the output describes, so
    // that a wider replacement column never shows bytes that were not written. NULL stays NULL.
    // Any other value is forwarded with the caller's offset and size.
    bool ForwardConverted(ValueBuffers& io_buffers, uint16_t in_column, Support::SqlData* io_data,
                          int32_t in_offset, int32_t in_maxSize);

private:
    Support::AutoPtr<IResult> m_result;
};

} // namespace DSI
} // namespace Varav

#endif
