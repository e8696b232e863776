// A data engine's table as the SQL engine sees it: a result that can be addressed by
// bookmarks and shared by reference count, with its names, its indexes, row changes and the
// notifications that bracket them. The optional operations refuse by default.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTRESULTSET_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTRESULTSET_H

#include "DSI/Client/IResult.h"
#include "DSI/IBookmarkable.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "Support/SharedPtr.h"
#include "Support/UnsafeSharedObject.h"

#include <vector>

namespace Varav
{
namespace Support
{
class varav_wstring;
}

namespace SQLEngine
{

class DSIExtBookmarkSource;
class DSIExtIndex;
class IIndexMetadata;
class IIndexMetadataList;
class IUseableIndexMetadata;

class DSIExtResultSet : public DSI::IResult, public DSI::IBookmarkable, public Support::UnsafeSharedObject
{
public:
    enum DMLType
    {
        DML_INSERT = 0,
        DML_UPDATE = 1,
        DML_DELETE = 2
    };

    // The row count an UPDATE or DELETE announces: not known in advance.
    static const uint32_t UNKNOWN_DML_ROW_COUNT = 4294967295U;

    ~DSIExtResultSet() override {}

    uint32_t BulkFetch(uint32_t in_rowsetSize,
                       const std::vector<DSI::IBulkProcessor*>& in_processors) override;
    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return DSI::DSI_RESULT_SET; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetFetchRowsetSize(uint32_t) override {}

    // Row changes, refused unless the table supports them.
    virtual void AppendRow();
    virtual void CreateIndex(const Support::varav_wstring& in_name,
                             const std::vector<DSIExtIndexColumn*>& in_columns, bool in_isUnique);
    virtual void DeleteRow();
    virtual void DropIndex(IIndexMetadata* in_index);

    // Bookmarks: none by default (size 0); going to one is refused.
    uint32_t GetBookmarkSize() override { return 0; }
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    virtual void GetCatalogName(Support::varav_wstring& out_name) = 0;
    virtual IIndexMetadataList* GetIndexes() = 0;
    virtual void GetSchemaName(Support::varav_wstring& out_name) = 0;
    virtual void GetTableName(Support::varav_wstring& out_name) = 0;

    virtual bool IsOffsetSupported() { return false; }

    // Notifications around data changes; an UPDATE or DELETE announces UNKNOWN_DML_ROW_COUNT.
    virtual void OnFinishDMLBatch() {}
    virtual void OnFinishRowUpdate() {}
    virtual void OnStartDMLBatch(DMLType, uint32_t) {}
    virtual void OnStartRowUpdate() {}

    // A new index cursor owned by the caller.
    virtual DSIExtIndex* OpenIndex(const IUseableIndexMetadata* in_index, bool in_isPreferred,
                                   bool in_flag) = 0;

    // Back before the first row.
    virtual void Reset() = 0;

    // Refused by default.
    virtual bool ResolveColumn(Support::SharedPtr<DSIExtResultSet>& io_table, uint16_t& io_column);

    // A null source returns the table to its own row order.
    virtual void SetBookmarkSource(DSIExtBookmarkSource* in_source) = 0;

    // Writes a value of the current row from the offset; true when the value did not fit.
    virtual bool WriteData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset,
                           bool in_isDefault);
};

} // namespace SQLEngine
} // namespace Varav

#endif
