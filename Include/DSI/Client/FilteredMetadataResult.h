// A catalog result over a metadata source: it owns the source, the output columns, the source's
// custom columns and the filters, skips the rows a filter rejects and serves each column from
// the source by tag or as a derived column.
#ifndef VARAV_DSI_CLIENT_FILTEREDMETADATARESULT_H
#define VARAV_DSI_CLIENT_FILTEREDMETADATARESULT_H

#include "DSI/Client/DSIMetadataColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"

#include <vector>

namespace Varav
{
namespace Support
{
class ILogger;
}

namespace DSI
{

class DSICustomMetadataColumn;
class DSIMetadataFilter;
class DSIMetadataSource;
class DSIOutputMetadataColumn;

class FilteredMetadataResult : public IResult
{
public:
    // Takes over the source and the contents of both vectors (which end empty). A null source
    // throws "MetadataSourceNotFound" and takes nothing over.
    FilteredMetadataResult(DSIMetadataSource* in_source, std::vector<DSIOutputMetadataColumn*>& io_columns,
                           std::vector<DSIMetadataFilter*>& io_filters, Support::ILogger* in_log,
                           bool in_filter);

    ~FilteredMetadataResult() override;

    uint32_t BulkFetch(uint32_t in_rowsetSize, const std::vector<IBulkProcessor*>& in_processors) override;
    void CloseCursor() override;
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(uint16_t in_column) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    void MarkCell(uint16_t in_column) override;
    DSIResultType GetResultType() override { return DSI_RESULT_SET; }
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return static_cast<uint64_t>(m_rowCount); }
    IColumns* GetSelectColumns() override { return m_selectColumns.Get(); }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetCursorType(DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSIDirection in_direction, int32_t in_offset) override;

    // The value of a derived column: 201 is NULL; any other id throws "InvalidDerivedColumnID".
    virtual bool GetDerivedMetadata(DSIDerivedMetadataColumnID in_id, Support::SqlData* io_data,
                                    int32_t in_offset, int32_t in_maxSize);

    // With true, column 9 (the sort order of SQLStatistics) reads NULL.
    void SetIsSqlStatistics(bool in_isSqlStatistics) { m_isSqlStatistics = in_isSqlStatistics; }

private:
    bool CheckRow();

    DSIMetadataSource* m_source;
    std::vector<DSIOutputMetadataColumn*> m_columns;
    std::vector<DSICustomMetadataColumn*> m_customColumns;
    std::vector<DSIMetadataFilter*> m_filters;
    // The data engine's logger, held as handed over; the result itself writes nothing to it.
    [[maybe_unused]] Support::ILogger* m_log;
    std::vector<bool> m_dataNeeded;
    Support::AutoPtr<DSIMetadataColumns> m_selectColumns;
    int64_t m_rowCount;
    bool m_isSqlStatistics;
    bool m_filter;
};

} // namespace DSI
} // namespace Varav

#endif
