// The seeded test store opened in process, and small builders for the trees of INSERT, UPDATE,
// DELETE and CALL statements over its tables, as the statement builders would make them.
#ifndef VARAV_TESTS_SQLENGINE_AEDMLTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AEDMLTESTSUPPORT_H

#include "DSIExt/EngineTestSupport.h"

#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDmlTest
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// The store's SQL engine over a seed file, given by its path.
class DmlStore
{
public:
    explicit DmlStore(const std::string& in_seedPath,
                      const std::map<std::string, std::string>& in_settings = {})
        : m_statement(&m_connection), m_seed(TestStore::TestStoreSeedLoader::Load(in_seedPath)),
          m_engine(new TestStore::TestStoreSqlDataEngine(&m_statement, m_seed, TestStore::TestStoreSwitches(),
                                                         in_settings, false, TestStore::TestStoreTypeInfoFactory()))
    {
    }

    TestStore::TestStoreSqlDataEngine& GetEngine() { return *m_engine; }

    SQLEngine::DSIExtDataEngineContext* GetContext() { return m_engine->GetContext().Get(); }

    // A new reference to the seed's table (which must exist), under the alias when one is given.
    AutoPtr<SQLEngine::AETable> Table(const char* in_schema, const char* in_name, const char* in_alias = "")
    {
        SharedPtr<SQLEngine::DSIExtResultSet> table =
            m_engine->OpenTable(varav_wstring(), varav_wstring(in_schema), varav_wstring(in_name),
                                SQLEngine::TABLE_OPEN_READ_WRITE);
        EXPECT_FALSE(table.IsNull()) << in_schema << "." << in_name;
        AutoPtr<SQLEngine::AETable> node(new SQLEngine::AETable(table));
        node->SetCorName(varav_wstring(in_alias));
        return node;
    }

private:
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    std::shared_ptr<const TestStore::TestStoreSeed> m_seed;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
};

// A reference to the relation's column with the given name (which must exist).
inline SharedPtr<SQLEngine::AEValueExpr> ColumnOf(SQLEngine::AENamedRelationalExpr* in_relation,
                                                 const char* in_name)
{
    for (uint16_t i = 0; i < in_relation->GetColumnCount(); ++i)
    {
        if (AEAlgebraTest::NameOf(in_relation->GetColumn(i)) == in_name)
        {
            return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AEColumn(in_relation, i));
        }
    }
    ADD_FAILURE() << "no column " << in_name;
    return SharedPtr<SQLEngine::AEValueExpr>();
}

inline AutoPtr<SQLEngine::AEValueList> ValuesOf(std::vector<SharedPtr<SQLEngine::AEValueExpr>> in_values)
{
    AutoPtr<SQLEngine::AEValueList> list(new SQLEngine::AEValueList());
    for (SharedPtr<SQLEngine::AEValueExpr>& value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

} // namespace AEDmlTest
} // namespace Tests
} // namespace Varav

#endif
