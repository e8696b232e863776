// The catalog query of a statement: which catalog kind SQLTables runs for its arguments, what
// the data engine is asked with, and the result it keeps.
#include "ODBC/CatalogQueryManager.h"

#include "FakeResult.h"

#include "DSI/Client/IQueryExecutor.h"
#include "DSI/IDataEngine.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::ODBC;
using Varav::Support::AutoPtr;
using Varav::Support::varav_wstring;
using Varav::Support::Variant;

namespace
{

// A name: nullptr stands for a null name.
Variant Name(const char* in_name)
{
    // A default-constructed string is the null one, so Name(nullptr) and Name("") stay different
    // values. The special cases depend on that difference: an empty name can select a list, a null
    // one cannot.
    return (nullptr == in_name) ? Variant(varav_wstring()) : Variant(in_name);
}

// Calls the classifier directly, without an engine. The rows that must stay CF_TABLES mostly
// differ from a matching row in one argument, so each shows one condition of the match.
TEST(CatalogQueryManagerTest, SQLTablesSpecialCases)
{
    struct Case
    {
        const char* catalog;
        const char* schema;
        const char* table;
        const char* type;
        bool metadataId;
        CatalogFunctionId expected;
    };
    // The catalog list needs catalog "%" with empty schema and table, and ignores the type: both
    // nullptr and "TABLE" give CF_TABLES_CATALOGS. The type list needs three empty names and type
    // "%"; with a null or empty type the same names are a plain table query.
    const Case kCases[] = {
        {"%", "", "", nullptr, false, CF_TABLES_CATALOGS},
        {"%", "", "", "TABLE", false, CF_TABLES_CATALOGS},
        {"", "%", "", nullptr, false, CF_TABLES_SCHEMAS},
        {"", "", "", "%", false, CF_TABLES_TABLE_TYPES},
        // The first matching row wins: all three names "%".
        {"%", "%", "", "%", false, CF_TABLES},
        {"", "", "", "", false, CF_TABLES},
        // A null name is not an empty one.
        {"%", nullptr, "", nullptr, false, CF_TABLES},
        {"%", "", nullptr, nullptr, false, CF_TABLES},
        {nullptr, "%", "", nullptr, false, CF_TABLES},
        {"", "", "", nullptr, false, CF_TABLES},
        {"%", "", "T", nullptr, false, CF_TABLES},
        {"%%", "", "", nullptr, false, CF_TABLES},
        // Identifier arguments are names, never these lists.
        {"%", "", "", nullptr, true, CF_TABLES},
        {"", "%", "", nullptr, true, CF_TABLES},
        {"", "", "", "%", true, CF_TABLES},
    };
    for (const Case& c : kCases)
    {
        // std::string cannot be built from a null pointer, so null names are replaced by "(null)"
        // before they are joined.
        SCOPED_TRACE(std::string(c.catalog ? c.catalog : "(null)") + " " + (c.schema ? c.schema : "(null)") +
                     " " + (c.table ? c.table : "(null)") + " " + (c.type ? c.type : "(null)") +
                     (c.metadataId ? " identifiers" : ""));
        // The classifier reads the arguments by position, in the order of SQLTables: catalog,
        // schema, table, type.
        const std::vector<Variant> arguments = {Name(c.catalog), Name(c.schema), Name(c.table), Name(c.type)};
        EXPECT_EQ(c.expected,
                  CatalogQueryManager::CheckForSQLTablesSpecialCases(CF_TABLES, arguments, c.metadataId));
    }
    // Only SQLTables has special cases.
    const std::vector<Variant> columns = {Name("%"), Name(""), Name(""), Name("%")};
    // Catalog "%" with empty schema and table is the catalog-list pattern, so getting CF_COLUMNS
    // back shows that the function id decides as well as the names.
    EXPECT_EQ(CF_COLUMNS, CatalogQueryManager::CheckForSQLTablesSpecialCases(CF_COLUMNS, columns, false));
}

// Records what it is asked and answers an empty result set (or fails).
class RecordingEngine : public DSI::IDataEngine
{
public:
    // Everything asked is copied into plain fields before the engine throws or answers, so a test
    // can inspect the request once Run has returned. The result is a new object that the engine
    // keeps no pointer to, so the caller has to own it.
    DSI::IResult* MakeNewMetadataResult(DSI::DSIMetadataTableID in_tableId,
                                        const std::vector<Variant>& in_arguments,
                                        const varav_wstring& in_escape, const varav_wstring& in_quote,
                                        bool in_identifiers) override
    {
        m_tableId = in_tableId;
        // Cleared so that the list holds the latest request alone if an engine is asked twice.
        m_arguments.clear();
        for (const Variant& argument : in_arguments)
        {
            // Numbers are read as text too, so int16_t(-9) is recorded as "-9". A null string gets
            // its own marker, since an empty argument is recorded as "".
            const varav_wstring text = argument.GetWStringValue();
            m_arguments.push_back(text.IsNull() ? std::string("(null)") : text.GetAsUTF8());
        }
        m_escape = in_escape.GetAsUTF8();
        m_quote = in_quote.GetAsUTF8();
        m_identifiers = in_identifiers;
        // Tested before the null answer, so a failing engine throws whatever m_answerNull says.
        if (m_fail)
        {
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 2, varav_wstring("FuncNotSupported"));
        }
        return m_answerNull ? nullptr : new Tests::FakeResult();
    }

    // Present because the interface requires it; the catalog requests in these tests are answered
    // by MakeNewMetadataResult.
    AutoPtr<DSI::IQueryExecutor> PrepareQuery(const varav_wstring&) override
    {
        return AutoPtr<DSI::IQueryExecutor>();
    }

    DSI::DSIMetadataTableID m_tableId = DSI::TYPE_INFO_METADATA;
    std::vector<std::string> m_arguments;
    std::string m_escape;
    std::string m_quote;
    bool m_identifiers = false;
    bool m_fail = false;
    bool m_answerNull = false;
};

// Follows one request through Run to the engine: the function id and arguments pick the metadata
// table, and the arguments, escape, quote and identifier flag arrive with it.
TEST(CatalogQueryManagerTest, TheEngineIsAskedForTheKindWithTheArguments)
{
    struct Case
    {
        const char* name;
        CatalogFunctionId function;
        std::vector<Variant> arguments;
        bool metadataId;
        DSI::DSIMetadataTableID table;
        // Kept apart from the arguments because Run may change them: in the schema list row the
        // empty catalog goes in and "CURRENT" reaches the engine.
        std::vector<std::string> asked;
    };
    // The rows "catalog list" and "identifiers" pass the same four names; metadataId alone turns
    // CATALOG_ONLY_METADATA into TABLES_METADATA.
    const Case kCases[] = {
        {"tables",
         CF_TABLES,
         {Name("C"), Name("S%"), Name(nullptr), Name("VIEW")},
         false,
         DSI::TABLES_METADATA,
         {"C", "S%", "(null)", "VIEW"}},
        {"catalog list",
         CF_TABLES,
         {Name("%"), Name(""), Name(""), Name(nullptr)},
         false,
         DSI::CATALOG_ONLY_METADATA,
         {"%", "", "", "(null)"}},
        // The schema list is that of the current catalog.
        {"schema list",
         CF_TABLES,
         {Name(""), Name("%"), Name(""), Name(nullptr)},
         false,
         DSI::SCHEMA_ONLY_METADATA,
         {"CURRENT", "%", "", "(null)"}},
        {"table types",
         CF_TABLES,
         {Name(""), Name(""), Name(""), Name("%")},
         false,
         DSI::TABLETYPE_ONLY_METADATA,
         {"", "", "", "%"}},
        {"identifiers",
         CF_TABLES,
         {Name("%"), Name(""), Name(""), Name(nullptr)},
         true,
         DSI::TABLES_METADATA,
         {"%", "", "", "(null)"}},
        {"columns",
         CF_COLUMNS,
         {Name(nullptr), Name("S"), Name("T"), Name("C")},
         false,
         DSI::COLUMNS_METADATA,
         {"(null)", "S", "T", "C"}},
        {"type information",
         CF_GET_TYPE_INFO,
         {Variant(int16_t(-9))},
         false,
         DSI::TYPE_INFO_METADATA,
         {"-9"}},
        {"special columns",
         CF_SPECIAL_COLUMNS,
         {Variant(uint16_t(1)), Name(nullptr), Name("S"), Name("T"), Variant(uint16_t(2)),
          Variant(uint16_t(1))},
         false,
         DSI::SPECIAL_COLUMNS_METADATA,
         {"1", "(null)", "S", "T", "2", "1"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // A new engine for each row, so nothing recorded for an earlier row can satisfy the checks
        // of a later one.
        RecordingEngine engine;
        // Filled by position: escape, quote, identifier flag, current catalog. The first three
        // must reach the engine unchanged, while the current catalog shows up in the schema list
        // row alone.
        CatalogQueryManager::Request request = {varav_wstring("\\"), varav_wstring("\""), c.metadataId,
                                                varav_wstring("CURRENT")};
        std::unique_ptr<CatalogQueryManager> manager =
            CatalogQueryManager::Run(engine, c.function, c.arguments, request);
        // Fatal on failure, because the next checks dereference the manager.
        ASSERT_NE(nullptr, manager);
        EXPECT_NE(nullptr, manager->GetCurrentResult());
        // A catalog query has exactly one result, so there is nothing to move on to, and it has no
        // parameters.
        EXPECT_FALSE(manager->MoveToNextResult());
        EXPECT_EQ(0, manager->GetNumParams());
        EXPECT_EQ(c.table, engine.m_tableId);
        EXPECT_EQ(c.asked, engine.m_arguments);
        EXPECT_EQ("\\", engine.m_escape);
        EXPECT_EQ("\"", engine.m_quote);
        EXPECT_EQ(c.metadataId, engine.m_identifiers);
    }
}

// An exception from the engine leaves Run with its own type, whereas a null result is turned into
// an ODBCInternalException, so callers can tell the two apart.
TEST(CatalogQueryManagerTest, EngineFailuresPassOnAndNoResultIsRefused)
{
    CatalogQueryManager::Request request = {varav_wstring("\\"), varav_wstring("\""), false,
                                            varav_wstring("")};
    RecordingEngine failing;
    failing.m_fail = true;
    EXPECT_THROW(
        CatalogQueryManager::Run(failing, CF_TABLES, {Name(""), Name(""), Name(""), Name("")}, request),
        Support::ErrorException);
    RecordingEngine empty;
    // The engine returns normally here but with nullptr, so the exception expected below has to
    // come from Run itself.
    empty.m_answerNull = true;
    EXPECT_THROW(
        CatalogQueryManager::Run(empty, CF_TABLES, {Name(""), Name(""), Name(""), Name("")}, request),
        ODBCInternalException);
}

} // namespace
