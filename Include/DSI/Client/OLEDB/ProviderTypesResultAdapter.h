// Type information in the OLE DB form: every row of the wrapped result is read once, converted,
// ranked for the best match of its OLE DB type indicator and served from an ordered store,
// restricted by type indicator and best match.
#ifndef VARAV_DSI_CLIENT_OLEDB_PROVIDERTYPESRESULTADAPTER_H
#define VARAV_DSI_CLIENT_OLEDB_PROVIDERTYPESRESULTADAPTER_H

#include "DSI/Client/OLEDB/ColumnsMetadataAdapter.h"
#include "DSI/Client/OLEDB/SchemaResultAdapter.h"

#include <map>
#include <utility>
#include <vector>

namespace Varav
{
namespace DSI
{

class ProviderTypesResultAdapter : public SchemaResultAdapter
{
public:
    ProviderTypesResultAdapter(bool in_hasDataType, uint16_t in_dataType, bool in_hasBestMatch,
                               bool in_bestMatch);

    ~ProviderTypesResultAdapter() override {}

    void CloseCursor() override;
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(uint16_t in_column) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    void MarkCell(uint16_t in_column) override;
    DSIResultType GetResultType() override;
    bool HasRowCount() override;
    uint64_t GetRowCount() override;
    IColumns* GetSelectColumns() override;
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(uint32_t in_rowsetSize) override;
    bool Move(DSIDirection in_direction, int32_t in_offset) override;
    void TakeResult(Support::AutoPtr<IResult> in_result) override;

private:
    // A cell's bytes; a NULL cell has none and is flagged.
    struct Cell
    {
        bool m_isNull = true;
        std::vector<unsigned char> m_bytes;
    };
    typedef std::vector<Cell> Row;
    // (type indicator, not the best match): the best row of a code comes first.
    typedef std::pair<uint16_t, bool> Key;
    typedef std::multimap<Key, Row> Store;

    void InitializeColumnsAdapter();
    void LoadResultData();
    void ReadRows(ValueBuffers& io_buffers, uint16_t in_count);
    void RankAndStore(Row& io_row, int16_t in_sqlType, uint16_t in_dbType, bool in_candidate);
    void SetRange();

    Store m_store;
    Store::iterator m_rangeStart;
    Store::iterator m_rangeEnd;
    Store::iterator m_current;
    std::vector<bool> m_dataNeeded;
    Support::AutoPtr<ColumnsMetadataAdapter> m_columns;
    bool m_started;
    bool m_hasDataType;
    uint16_t m_dataType;
    bool m_hasBestMatch;
    bool m_bestMatch;
    // The type of each family's best row so far (0: none yet).
    int16_t m_preferredChar;
    int16_t m_preferredWChar;
    int16_t m_preferredBinary;
    bool m_hasPreferredChar;
    bool m_hasPreferredWChar;
    bool m_hasPreferredBinary;
};

} // namespace DSI
} // namespace Varav

#endif
