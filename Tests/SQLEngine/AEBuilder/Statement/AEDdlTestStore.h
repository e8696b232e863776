// The seeded store on a connection that reports DDL support, with type information, so that
// CREATE TABLE finds its types: statements are prepared in process and described as the data
// engine receives them. Shared by the DDL builder's tests and the store's definition tests.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_STATEMENT_AEDDLTESTSTORE_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_STATEMENT_AEDDLTESTSTORE_H

#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/DDL/PrimaryKeyConstraint.h"
#include "SQLEngine/DDL/TableSpecification.h"
#include "SQLEngine/DDL/UniqueConstraint.h"
#include "SQLEngine/DSIExt/DSIExtTypeInfoMetadataSource.h"

#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEDdlTest
{

using AEBuildTest::AEBuildConnection;
using AEBuildTest::AEBuildErrorOf;
using AEBuildTest::AEBuildOptions;
using AEBuildTest::AEBuildStatement;
using Support::AutoPtr;
using Support::varav_wstring;

// What the connection reports about definitions.
struct DdlSupport
{
    // A mask of ODBC bits. Without SQL_CT_CREATE_TABLE every CREATE TABLE is refused; without
    // SQL_CT_TABLE_CONSTRAINT only one that writes a table constraint is.
    uint32_t m_createTable = SQL_CT_CREATE_TABLE | SQL_CT_TABLE_CONSTRAINT | SQL_CT_COLUMN_CONSTRAINT;
    uint32_t m_dropTable = SQL_DT_DROP_TABLE;
    // Two independent bits: clearing one refuses that index statement even while the other stays
    // set.
    uint32_t m_ddlIndex = SQL_DI_CREATE_INDEX | SQL_DI_DROP_INDEX;
    // Goes to the connection and to the engine alike, so that both compare names by the same rule.
    // With SQL_IC_MIXED, age finds the column AGE.
    uint16_t m_identifierCase = SQL_IC_MIXED;
    // Handed to the connection as the text "Y" or "N", not as a number.
    bool m_readOnly = false;
};

// Keeps a null name apart from an empty one: null prints as <null>, empty as nothing. The '' in a
// description therefore stands for a name that is present but empty.
inline std::string DdlNameText(const varav_wstring& in_name)
{
    return in_name.IsNull() ? std::string("<null>") : in_name.GetAsUTF8();
}

// Gives, for example, "A INTEGER(10) null 0". The number in parentheses is the column size and the
// last one is the nullability: 0 for NOT NULL, 1 for nullable, 2 for unknown. The scale is left
// out, so two DECIMAL columns that differ only in scale give the same text.
inline std::string DdlColumnText(DSI::IColumn* in_column)
{
    varav_wstring name;
    in_column->GetName(name);
    return DdlNameText(name) + " " + in_column->GetMetadata()->GetTypeName().GetAsUTF8() + "(" +
           std::to_string(in_column->GetColumnSize()) + ") null " + std::to_string(in_column->IsNullable());
}

// Keeps the order of the input, which matters because the order of a key's columns is part of what
// is tested: 2 and 0 become "(2, 0)". An empty list gives "()".
inline std::string DdlNumbersText(const std::vector<uint16_t>& in_numbers)
{
    std::string text;
    for (uint16_t number : in_numbers)
    {
        // The text is empty only before the first number, since each number adds at least one
        // digit, so the comma goes between numbers and never in front.
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    }
    return "(" + text + ")";
}

// One line per statement: its kind, the names handed to the data engine ('catalog'.'schema'.'table'),
// then the parts the data engine gets.
inline std::string DdlStatementText(SQLEngine::AEStatement* in_statement)
{
    // The statement's kind is found by trying one class after another. A null pointer fails all
    // the casts and ends as "other statement", like a kind not listed here.
    if (SQLEngine::AECreateTable* create = dynamic_cast<SQLEngine::AECreateTable*>(in_statement))
    {
        SQLEngine::TableSpecification* spec = create->GetTableSpecification().Get();
        std::string text = "CREATE TABLE '" + DdlNameText(spec->GetCatalog()) + "'.'" +
                           DdlNameText(spec->GetSchema()) + "'.'" + DdlNameText(spec->GetName()) + "':";
        DSI::IColumns* columns = spec->GetColumns();
        for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
        {
            // The first column follows the colon after a space and later ones follow a semicolon,
            // as in "'T9': A INTEGER(10) null 2; B CHAR(5) null 2".
            text += (0 == i ? " " : "; ") + DdlColumnText(columns->GetColumn(i));
        }
        // Constraints come after all the columns, in the order the specification lists them and
        // each behind " | ". A table without constraints ends after its last column.
        for (SQLEngine::TableConstraint* constraint : spec->GetConstraints())
        {
            // Whatever is not a primary key is read as a unique constraint, so another kind of
            // constraint would need a branch of its own before this text could describe it.
            if (SQLEngine::CONSTRAINT_PRIMARY_KEY == constraint->GetConstraintType())
            {
                text += " | PRIMARY KEY " +
                        DdlNumbersText(constraint->GetAsPrimaryKeyConstraint()->GetPrimaryKeyColumns());
            }
            else
            {
                text +=
                    " | UNIQUE " + DdlNumbersText(constraint->GetAsUniqueConstraint()->GetUniqueColumns());
            }
        }
        return text;
    }
    if (SQLEngine::AEDropTable* drop = dynamic_cast<SQLEngine::AEDropTable*>(in_statement))
    {
        return "DROP TABLE '" + DdlNameText(drop->GetCatalog()) + "'.'" + DdlNameText(drop->GetSchema()) +
               "'.'" + DdlNameText(drop->GetTable()) + "'";
    }
    if (SQLEngine::AECreateIndex* index = dynamic_cast<SQLEngine::AECreateIndex*>(in_statement))
    {
        varav_wstring table;
        index->GetTable()->GetTableName(table);
        // The index type is printed even when none was written, as type ''. That keeps CREATE
        // INDEX apart from CREATE hashed INDEX.
        std::string text = std::string("CREATE ") + (index->IsUnique() ? "UNIQUE " : "") + "INDEX '" +
                           DdlNameText(index->GetName()) + "' type '" + DdlNameText(index->GetType()) +
                           "' ON " + table.GetAsUTF8() + ":";
        for (SQLEngine::DSIExtIndexColumn column : index->GetColumns())
        {
            varav_wstring name;
            column.GetName(name);
            // The sort order is printed as its number: 0 for ASC, 1 for DESC, 2 when the statement
            // gives neither.
            text += " " + name.GetAsUTF8() + " " + std::to_string(static_cast<int>(column.GetSortOrder()));
        }
        return text;
    }
    if (SQLEngine::AEDropIndex* dropIndex = dynamic_cast<SQLEngine::AEDropIndex*>(in_statement))
    {
        varav_wstring table;
        dropIndex->GetTable()->GetTableName(table);
        // Shows the index name as the statement carries it. It need not belong to an index of the
        // table, because preparing does not check that.
        return "DROP INDEX '" + DdlNameText(dropIndex->GetName()) + "' ON " + table.GetAsUTF8();
    }
    return "other statement";
}

// Every type of the engine's standard list under its standard name, so that column definitions
// find their types.
class DdlTypeInfoSource : public SQLEngine::DSIExtTypeInfoMetadataSource
{
public:
    DdlTypeInfoSource(DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3)
        : SQLEngine::DSIExtTypeInfoMetadataSource(in_restrictions, in_isODBC3)
    {
    }

    // Answers 1 for whatever type is asked about and leaves its description unchanged, so no type
    // is filtered out or altered.
    int32_t PrepareType(SQLEngine::SqlTypeInfo&) override { return 1; }
};

// The store's engine with type information, keeping the statements it built.
class DdlEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    // Passes a factory to the base class, which is how the engine gets type information without a
    // change to the store's own code.
    DdlEngine(DSI::IStatement* in_statement, std::shared_ptr<const TestStore::TestStoreSeed> in_seed,
              const AEBuildOptions& in_options)
        : TestStore::TestStoreSqlDataEngine(in_statement, std::move(in_seed), TestStore::TestStoreSwitches(),
                                            in_options.m_engineSettings, in_options.m_catalogs,
                                            [](DSI::DSIMetadataRestrictions& in_restrictions, bool in_isODBC3)
                                            {
                                                // Each call makes a new source for the restrictions
                                                // it is given. The cast fixes the lambda's return
                                                // type as the base class pointer.
                                                return static_cast<DSI::DSIMetadataSource*>(
                                                    new DdlTypeInfoSource(in_restrictions, in_isODBC3));
                                            })
    {
    }

    // The point where preparing would turn into execution. The statements are kept and an empty
    // pointer is returned in place of an executor, so nothing prepared through this engine changes
    // the store.
    AutoPtr<DSI::IQueryExecutor> CreateQueryExecutor(AutoPtr<SQLEngine::AEStatements> in_statements) override
    {
        m_statements = std::move(in_statements);
        return AutoPtr<DSI::IQueryExecutor>();
    }

    // Gives up ownership, so a statement built for one text is not handed out again for the next.
    AutoPtr<SQLEngine::AEStatements> TakeStatements() { return std::move(m_statements); }

private:
    AutoPtr<SQLEngine::AEStatements> m_statements;
};

// The seeded store on a connection reporting the given definition support.
class DdlStore
{
public:
    // The identifier case in in_support replaces the one in in_options, for the connection and the
    // engine both. The definition properties are put on the connection before the engine is
    // created on its statement.
    explicit DdlStore(const DdlSupport& in_support = DdlSupport(), const AEBuildOptions& in_options = {})
        : m_connection(WithCase(in_options, in_support.m_identifierCase)), m_statement(&m_connection)
    {
        m_connection.SetUInt32(DSI::DSI_CONN_CREATE_TABLE, in_support.m_createTable);
        m_connection.SetUInt32(DSI::DSI_CONN_DROP_TABLE, in_support.m_dropTable);
        m_connection.SetUInt32(DSI::DSI_CONN_DDL_INDEX, in_support.m_ddlIndex);
        // The framework's default is a read-only data source; the store's connection says "N".
        m_connection.SetText(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, in_support.m_readOnly ? "Y" : "N");
        m_engine.Attach(
            new DdlEngine(&m_statement,
                          TestStore::TestStoreSeedLoader::Load(std::string(AETestSourceDir()) +
                                                               "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
                          WithCase(in_options, in_support.m_identifierCase)));
    }

    // The statements built for the text; what was thrown passes on.
    AutoPtr<SQLEngine::AEStatements> Build(const std::string& in_sql)
    {
        varav_wstring text;
        // SQL text in the tests is UTF-8, so names with letters such as ü or Ä arrive intact.
        text.SetFromUTF8(in_sql);
        m_engine->PrepareQuery(text);
        // Reached only if preparing did not throw. The caller then owns the statements.
        return m_engine->TakeStatements();
    }

    // The statement's description, or "error KEY STATE: params".
    std::string Prepare(const std::string& in_sql)
    {
        try
        {
            AutoPtr<SQLEngine::AEStatements> statements = Build(in_sql);
            // Guards the access to statement 0 below, and turns an engine that built nothing, or
            // more than one statement, into a readable mismatch.
            if (statements.IsNull() || (1 != statements->GetCount()))
            {
                return "not one statement";
            }
            // The text is complete before the statements are released at the end of this block, so
            // nothing in it points back to them.
            return DdlStatementText(statements->GetStatement(0));
        }
        catch (const Support::ErrorException& e)
        {
            // Only the engine's own exception type becomes text. Any other exception leaves
            // Prepare and fails the test that called it.
            return "error " + AEBuildErrorOf(e).Text();
        }
    }

    // For tests that give the engine to a builder themselves. The reference is good only as long
    // as this store lives.
    DdlEngine& Engine() { return *m_engine; }

private:
    // Works on a copy, so the caller's options stay as they were.
    static AEBuildOptions WithCase(AEBuildOptions in_options, uint16_t in_identifierCase)
    {
        in_options.m_identifierCase = in_identifierCase;
        return in_options;
    }

    // The order of these three members matters. The statement is built on the connection's address
    // and the engine on the statement's, and members are destroyed in reverse, so the engine goes
    // first and the connection last.
    AEBuildConnection m_connection;
    AEBuildStatement m_statement;
    AutoPtr<DdlEngine> m_engine;
};

} // namespace AEDdlTest
} // namespace Tests
} // namespace Varav

#endif
