/*
 * Extends a seed-based table so that its indexes can be created and dropped and its row changes
 * recorded. The constructor takes rows and indexes from a found definition and hooks a listener to
 * the rows that reports each change to the shared definitions. CreateIndex and DropIndex change
 * those definitions first and this object's own index descriptions after, so an exception from the
 * definitions leaves the descriptions as they were.
 */
#include "TestStoreChangeableTable.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/DSIExtIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/AutoVector.h"

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

namespace
{

// Shares the seed-or-copy lifetime of the found description with the table's seed pointer.
std::shared_ptr<const TestStoreSeed> ChangeableKeepAlive(const TestStoreDefinedTables::Found& in_found)
{
    // This pointer shares ownership with m_keepAlive but its get() is null, so it serves lifetime
    // only and must not be dereferenced.
    return std::shared_ptr<const TestStoreSeed>(in_found.m_keepAlive, nullptr);
}

} // namespace

TestStoreChangeableTable::TestStoreChangeableTable(const TestStoreDefinedTables::Found& in_found,
                                                   std::shared_ptr<TestStoreDefinedTables> in_definitions,
                                                   TestStoreSwitches in_switches, bool in_isODBC3)
    : TestStoreTable(ChangeableKeepAlive(in_found), *in_found.m_table, std::move(in_switches), in_isODBC3,
                     in_found.m_rows),
      m_definitions(std::move(in_definitions))
{
    // The member is tested because the parameter has already been moved from.
    if (!m_definitions)
    {
        SETHROW_INVALID_ARG();
    }
    // Descriptions set up by the base are dropped first, so that only the indexes of the found
    // definition remain.
    ClearIndexDescriptions();
    for (const TestStoreSeedIndex& index : in_found.m_indexes)
    {
        AddIndexDescription(index);
    }
    // Changes of rows are kept for the connection's open transaction.
    std::shared_ptr<TestStoreDefinedTables> definitions = m_definitions;
    std::shared_ptr<TestStoreTableRows> rows = GetRows();
    // The listener captures the two shared pointers by value and not this object, so it keeps both
    // alive itself.
    SetRowChangeListener([definitions, rows](uint64_t in_slot, uint64_t in_before)
                         { definitions->RecordChange(rows, in_slot, in_before); });
}

// Resolves each column name to its position among the table's columns and collects the result in a
// local index. A null or unknown column therefore throws before the definitions are touched.
void TestStoreChangeableTable::CreateIndex(const varav_wstring& in_name,
                                           const std::vector<DSIExtIndexColumn*>& in_columns,
                                           bool in_isUnique)
{
    Switch("CreateIndex");
    DSI::IColumns* columns = GetSelectColumns();
    TestStoreSeedIndex index;
    index.name = in_name;
    index.isUnique = in_isUnique;
    for (DSIExtIndexColumn* column : in_columns)
    {
        if (nullptr == column)
        {
            SETHROW_INVALID_ARG();
        }
        varav_wstring name;
        column->GetName(name);
        uint16_t number = 0;
        for (; number < columns->GetColumnCount(); ++number)
        {
            varav_wstring candidate;
            columns->GetColumn(number)->GetName(candidate);
            if (0 == candidate.Compare(name))
            {
                break;
            }
        }
        // The search ended without a match. With columns A, B and C, a search for C stops at 2,
        // while an unknown name runs on to 3 and is refused.
        if (number >= columns->GetColumnCount())
        {
            SETHROW_INVALID_ARG();
        }
        TestStoreSeedIndexColumn entry;
        entry.column = number;
        // The store keeps ascending or descending; an unspecified order is ascending.
        entry.sortOrder = (SORT_DESCENDING == column->GetSortOrder()) ? 1 : 0;
        index.columns.push_back(entry);
    }
    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    GetCatalogName(catalog);
    GetSchemaName(schema);
    GetTableName(table);
    // A unique index over rows that repeat its key is refused before anything changes.
    if (in_isUnique && GetRows()->HasRepeatedKey(GetRows()->AddIndex(index.columns)))
    {
        ThrowIntegrityError("TestStoreKeyRepeated", in_name);
    }
    m_definitions->CreateIndex(catalog, schema, table, index);
    AddIndexDescription(index);
}

void TestStoreChangeableTable::DropIndex(IIndexMetadata* in_index)
{
    Switch("DropIndex");
    if (nullptr == in_index)
    {
        SETHROW_INVALID_ARG();
    }
    // The name is copied out first, so the calls below do not depend on in_index staying valid.
    const varav_wstring name = in_index->GetName();
    varav_wstring catalog;
    varav_wstring schema;
    varav_wstring table;
    GetCatalogName(catalog);
    GetSchemaName(schema);
    GetTableName(table);
    m_definitions->DropIndex(catalog, schema, table, name);
    RemoveIndexDescription(name);
}

} // namespace TestStore
} // namespace Varav
