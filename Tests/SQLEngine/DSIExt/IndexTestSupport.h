// Table columns and indexes for tests of index descriptions and seek conditions.
#ifndef VARAV_TESTS_SQLENGINE_DSIEXT_INDEXTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_DSIEXT_INDEXTESTSUPPORT_H

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadata.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "Support/AutoVector.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace Tests
{

// Owned columns of the given SQL types, named c0, c1, ...
inline Support::AutoPtr<DSI::DSIResultSetColumns> MakeColumns(const std::vector<int16_t>& in_types)
{
    Support::AutoPtr<DSI::DSIResultSetColumns> columns(new DSI::DSIResultSetColumns(true));
    for (size_t i = 0; i < in_types.size(); ++i)
    {
        // The AutoPtr holds the new type until Detach() hands it to the column below; without that
        // call the type would be deleted at the end of the iteration.
        Support::AutoPtr<Support::SqlTypeMetadata> type =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_types[i]);
        DSI::DSIColumnMetadata* columnMetadata = new DSI::DSIColumnMetadata();
        columnMetadata->m_name = Support::varav_wstring("c" + std::to_string(i));
        columnMetadata->m_nullable = 1;
        // The length has to be read while the AutoPtr still holds the type, so this comes before
        // the Detach() on the next line.
        columnMetadata->m_columnLength = type->GetLengthOrIntervalPrecision();
        columns->AddColumn(new DSI::DSIResultSetColumn(type.Detach(), columnMetadata));
    }
    return columns;
}

// An index over the first columns of a column list that the engine may seek on, with its
// answers as fields.
class TestUseableIndex : public SQLEngine::IUseableIndexMetadata
{
public:
    // Index column i is column i of in_columns, sorted ascending: an in_count of 2 over c0, c1, c2
    // gives an index on c0, c1. The loop does not check in_count against the list, so it must not
    // exceed the number of columns; 0 gives an index without columns.
    TestUseableIndex(DSI::IColumns& in_columns, uint16_t in_count) : m_name(L"idx")
    {
        for (uint16_t i = 0; i < in_count; ++i)
        {
            m_columns.push_back(
                new SQLEngine::DSIExtIndexColumn(in_columns.GetColumn(i), SQLEngine::SORT_ASCENDING));
        }
    }

    const std::vector<SQLEngine::DSIExtIndexColumn*>& GetIndexColumns() const override { return m_columns; }
    const Support::varav_wstring& GetName() const override { return m_name; }
    SQLEngine::DSIExtIndexType GetType() const override { return SQLEngine::DSIEXT_INDEX_OTHER; }
    bool IsPrimaryKey() const override { return false; }
    bool IsUnique() const override { return false; }
    bool IsUseable() const override { return true; }
    const SQLEngine::IUseableIndexMetadata* GetAsUseableIndexMetadata() const override { return this; }

    bool SupportsNullSeek(uint16_t) const override { return false; }
    bool SupportsTableLookup() const override { return true; }
    // No method fills m_covered, so the answer is an empty set.
    const std::set<uint16_t>& GetCoveredColumns() const override { return m_covered; }
    // A condition is supported when a test has put its type and column number into m_conditions; a
    // new index supports none.
    bool SupportsColumnCondition(SQLEngine::DSIExtColumnConditionType in_type,
                                 uint16_t in_column) const override
    {
        // The key holds the condition type as an int, so an entry matches when both that number
        // and in_column are equal.
        return 0 != m_conditions.count(std::make_pair(static_cast<int>(in_type), in_column));
    }
    bool IsPreferredIndex() const override { return false; }
    bool SupportsPartialKeySeek() const override { return m_partialSeeks; }
    uint32_t GetUpdateSupport() const override { return 0; }
    uint32_t GetDeleteSupport() const override { return 0; }
    // Empty as well, since no method adds to m_columnMap.
    const std::map<uint16_t, uint16_t>& GetColumnMap() const override { return m_columnMap; }
    bool IsBookmarkOrdered() const override { return false; }

    // Public so that a test can turn partial key seeks on after construction, without a subclass.
    bool m_partialSeeks = false;
    // Pairs of condition type and column number, filled by the test and read by
    // SupportsColumnCondition().
    std::set<std::pair<int, uint16_t>> m_conditions;

private:
    Support::varav_wstring m_name;
    Support::AutoVector<SQLEngine::DSIExtIndexColumn> m_columns;
    std::set<uint16_t> m_covered;
    std::map<uint16_t, uint16_t> m_columnMap;
};

} // namespace Tests
} // namespace Varav

#endif
