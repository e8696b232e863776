// A table of a connection that defines tables: the store's table over the description the
// connection sees now, whose indexes DDL may create and drop. Index changes go to the
// connection's definitions, so tables opened later see them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECHANGEABLETABLE_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECHANGEABLETABLE_H

#include "TestStoreDefinedTables.h"
#include "TestStoreTable.h"

#include <memory>

namespace Varav
{
namespace TestStore
{

class TestStoreChangeableTable : public TestStoreTable
{
public:
    // in_found comes from in_definitions (which the table keeps); its indexes replace the
    // description's.
    TestStoreChangeableTable(const TestStoreDefinedTables::Found& in_found,
                             std::shared_ptr<TestStoreDefinedTables> in_definitions,
                             TestStoreSwitches in_switches, bool in_isODBC3);

    // A column that is not one of the table's is refused (InvalidArgument); an index name in use
    // raises IndexAlreadyExists (42S11); a unique index over rows that repeat its key 23000.
    void CreateIndex(const Support::varav_wstring& in_name,
                     const std::vector<SQLEngine::DSIExtIndexColumn*>& in_columns, bool in_isUnique) override;

    // A missing index raises IndexNotFound (42S12).
    void DropIndex(SQLEngine::IIndexMetadata* in_index) override;

private:
    std::shared_ptr<TestStoreDefinedTables> m_definitions;
};

} // namespace TestStore
} // namespace Varav

#endif
