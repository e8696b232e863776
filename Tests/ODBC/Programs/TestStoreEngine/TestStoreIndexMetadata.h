// The description of an index of the store's tables that the engine may seek on: its name,
// kind, columns (the table columns it covers), primary-key and unique flags, and the answers the
// engine asks before a seek. Every index takes a range or an IN set on the column after its
// equality columns, partial keys, NULL seeks and table lookups; only a primary key is preferred.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREINDEXMETADATA_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREINDEXMETADATA_H

#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/varav_wstring.h"

#include <map>
#include <set>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace TestStore
{

struct TestStoreSeedIndex;

class TestStoreIndexMetadata : public SQLEngine::IUseableIndexMetadata
{
public:
    // Takes the columns over (leaving io_columns empty); in_tableColumns gives the table column
    // number of each, in the same order. in_isBookmarkOrdered tells whether the index's seeks
    // yield their rows in bookmark order (TestStoreIndex keeps to it).
    TestStoreIndexMetadata(const Support::varav_wstring& in_name, SQLEngine::DSIExtIndexType in_type,
                           Support::AutoVector<SQLEngine::DSIExtIndexColumn>& io_columns,
                           const std::vector<uint16_t>& in_tableColumns, bool in_isPrimaryKey,
                           bool in_isUnique, bool in_isBookmarkOrdered);

    const IUseableIndexMetadata* GetAsUseableIndexMetadata() const override { return this; }
    const std::vector<SQLEngine::DSIExtIndexColumn*>& GetIndexColumns() const override { return m_columns; }
    const Support::varav_wstring& GetName() const override { return m_name; }
    SQLEngine::DSIExtIndexType GetType() const override { return m_type; }
    bool IsPrimaryKey() const override { return m_isPrimaryKey; }
    bool IsUnique() const override { return m_isUnique; }
    bool IsUseable() const override { return true; }

    bool SupportsNullSeek(uint16_t in_indexColumn) const override;
    bool SupportsTableLookup() const override { return true; }
    const std::set<uint16_t>& GetCoveredColumns() const override { return m_covered; }
    // A range (2) or an IN set (4) on any index column.
    bool SupportsColumnCondition(SQLEngine::DSIExtColumnConditionType in_type,
                                 uint16_t in_indexColumn) const override;
    bool IsPreferredIndex() const override { return m_isPrimaryKey; }
    bool SupportsPartialKeySeek() const override { return true; }
    // Rows are located through the index's positions (bit 2).
    uint32_t GetUpdateSupport() const override { return 2U; }
    uint32_t GetDeleteSupport() const override { return 2U; }
    const std::map<uint16_t, uint16_t>& GetColumnMap() const override { return m_columnMap; }
    bool IsBookmarkOrdered() const override { return m_isBookmarkOrdered; }
    void SetBookmarkOrdered(bool in_isBookmarkOrdered) { m_isBookmarkOrdered = in_isBookmarkOrdered; }

    // The description of a seed index over the columns (the table's select columns).
    static Support::AutoPtr<TestStoreIndexMetadata>
    Make(const TestStoreSeedIndex& in_index, DSI::IColumns& in_columns, bool in_isBookmarkOrdered);

    // The table column of each index column, in index order.
    const std::vector<uint16_t>& GetTableColumns() const { return m_tableColumns; }

private:
    Support::varav_wstring m_name;
    SQLEngine::DSIExtIndexType m_type;
    Support::AutoVector<SQLEngine::DSIExtIndexColumn> m_columns;
    std::vector<uint16_t> m_tableColumns;
    std::map<uint16_t, uint16_t> m_columnMap;
    std::set<uint16_t> m_covered;
    bool m_isPrimaryKey;
    bool m_isUnique;
    bool m_isBookmarkOrdered;
};

} // namespace TestStore
} // namespace Varav

#endif
