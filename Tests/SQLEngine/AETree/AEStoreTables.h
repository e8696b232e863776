// Tables of the seeded test store opened in-process through its SQL engine, and compact texts of
// algebra trees (an outline, one node per line, four spaces per level, as the tree log writes it)
// and of their output columns (name, type, size, sign and nullability), so that a case built by
// hand here can be compared with the same statement built from its SQL text.
#ifndef VARAV_TESTS_SQLENGINE_AESTORETABLES_H
#define VARAV_TESTS_SQLENGINE_AESTORETABLES_H

#include "DSIExt/EngineTestSupport.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <map>
#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEStoreTest
{

// The store's SQL engine over a seed file. Tests pass the seed the SQL corpus runs against,
// Tests/SQLEngine/Corpus/Seeds/Store.seed below AETestSourceDir().

class StoreEngine
{
public:
    // in_settings: the engine's settings, as a connection string gives them ("engine.11" and the like).
    explicit StoreEngine(const std::string& in_seedPath, const std::map<std::string, std::string>& in_settings = {})
        : m_statement(&m_connection), m_seed(TestStore::TestStoreSeedLoader::Load(in_seedPath)),
          m_engine(new TestStore::TestStoreSqlDataEngine(&m_statement, m_seed, TestStore::TestStoreSwitches(),
                                                         in_settings, false, TestStore::TestStoreTypeInfoFactory()))
    {
    }

    // The store's table schema.name, opened in the mode given; fails the test when the store has
    // no such table.
    Support::SharedPtr<SQLEngine::DSIExtResultSet>
    OpenResultSet(const char* in_schema, const char* in_table,
                  SQLEngine::DSIExtTableOpenType in_mode = SQLEngine::TABLE_OPEN_READ_ONLY)
    {
        Support::SharedPtr<SQLEngine::DSIExtResultSet> table = m_engine->OpenTable(
            Support::varav_wstring(), Support::varav_wstring(in_schema), Support::varav_wstring(in_table), in_mode);
        EXPECT_FALSE(table.IsNull()) << in_schema << "." << in_table;
        return table;
    }

    // The table of the store as a node of its own (the caller owns it); fails the test when the
    // store has no such table.
    Support::AutoPtr<SQLEngine::AETable> Open(const char* in_schema, const char* in_table)
    {
        return Support::AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(OpenResultSet(in_schema, in_table)));
    }

    // The store's procedure schema.name; fails the test when there is none.
    Support::SharedPtr<SQLEngine::DSIExtProcedure> OpenProcedure(const char* in_schema, const char* in_name)
    {
        Support::SharedPtr<SQLEngine::DSIExtProcedure> procedure = m_engine->OpenProcedure(
            Support::varav_wstring(), Support::varav_wstring(in_schema), Support::varav_wstring(in_name));
        EXPECT_FALSE(procedure.IsNull()) << in_schema << "." << in_name;
        return procedure;
    }

    FakeEngineStatement& Statement() { return m_statement; }

    TestStore::TestStoreSqlDataEngine& Engine() { return *m_engine; }

    // The data engine's coercion handler, which comes with the engine's context on the first
    // statement prepared.
    SQLEngine::ICoercionHandler* CoercionHandler()
    {
        try
        {
            m_engine->PrepareQuery(Support::varav_wstring("SELECT ID FROM STORE.PEOPLE"));
        }
        catch (const Support::ErrorException&)
        {
            // Only the context is wanted here.
        }
        return m_engine->GetContext()->GetCustomBehaviorProvider()->GetCoercionHandler();
    }

private:
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    std::shared_ptr<const TestStore::TestStoreSeed> m_seed;
    Support::AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
};

// The subtree below and including the root, one log text per line, four spaces per level.
inline std::string StoreOutline(SQLEngine::AENode* in_root)
{
    std::string text;
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        text += std::string(4 * walker.GetNextLevel(), ' ');
        text += walker.GetNext()->GetLogString().GetAsUTF8();
        text += "\n";
    }
    return text;
}

// One column: "NAME TYPE(size)", " UNSIGNED" for an unsigned integer, " NOT NULL" when it has no nulls;
// an unnamed column shows "-" for its name.
inline std::string StoreColumnText(DSI::IColumn* in_column)
{
    Support::varav_wstring name;
    in_column->GetName(name);
    std::string text = in_column->IsUnnamed() ? std::string("-") : name.GetAsUTF8();
    Support::SqlTypeMetadata* type = in_column->GetMetadata();
    text += " " + type->GetTypeName().GetAsUTF8() + "(" + std::to_string(in_column->GetColumnSize()) + ")";
    const int16_t sqlType = type->GetSqlType();
    const bool isInteger = (SQL_TINYINT == sqlType) || (SQL_SMALLINT == sqlType) ||
                           (SQL_INTEGER == sqlType) || (SQL_BIGINT == sqlType);
    if (isInteger && type->IsUnsigned())
    {
        text += " UNSIGNED";
    }
    if (SQL_NO_NULLS == in_column->IsNullable())
    {
        text += " NOT NULL";
    }
    return text;
}

// The output columns of a relational node, "; " between them.
inline std::string StoreColumnsText(SQLEngine::AEQueryOperation* in_node)
{
    std::string text;
    for (uint16_t i = 0; i < in_node->GetColumnCount(); ++i)
    {
        text += (0 == i) ? "" : "; ";
        text += StoreColumnText(in_node->GetColumn(i));
    }
    return text;
}

} // namespace AEStoreTest
} // namespace Tests
} // namespace Varav

#endif
