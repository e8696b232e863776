// Value trees built by hand over the test store's seeded tables, for the tests of CASE typing
// and parameter inference: the store's data engine and a statement context over it, columns of
// its tables, literals and parameter markers, and a compact text of a value's type that a test
// table can hold per case.
#ifndef VARAV_TESTS_SQLENGINE_AETREE_VALUE_AEINFERENCETESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_AETREE_VALUE_AEINFERENCETESTSUPPORT_H

#include "DSIExt/EngineTestSupport.h"

#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEInferenceTest
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// The store's engine (its seed found below in_sourceDir, the source tree) with the given settings
// ("engine.11" = "N" turns widening off, "engine.overridecoercion" = "Y" installs the store's coercion
// handler), a connection whose literal limits are 4000 characters and 8000 bytes, and a statement context
// over both.
class InferenceStore
{
public:
    explicit InferenceStore(const char* in_sourceDir,
                            const std::map<std::string, std::string>& in_settings = {})
        : m_statement(&m_connection),
          m_seed(TestStore::TestStoreSeedLoader::Load(std::string(in_sourceDir) +
                                                      "/Tests/SQLEngine/Corpus/Seeds/Store.seed"))
    {
        m_connection.SetUInt32(DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN, 4000);
        m_connection.SetUInt32(DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN, 8000);
        m_engine.Attach(new TestStore::TestStoreSqlDataEngine(&m_statement, m_seed,
                                                              TestStore::TestStoreSwitches(), in_settings,
                                                              false, TestStore::TestStoreTypeInfoFactory()));
        m_context.Attach(new SQLEngine::DSIExtDataEngineContext(&m_statement, m_engine.Get()));
    }

    ~InferenceStore()
    {
        // Tables last: the trees of a test refer to them.
        while (!m_tables.empty())
        {
            m_tables.pop_back();
        }
    }

    SQLEngine::DSIExtDataEngineContext* Context() { return m_context.Get(); }

    // The data engine's coercion handler, null when it has none.
    SQLEngine::ICoercionHandler* Handler()
    {
        SQLEngine::DSIExtCustomBehaviorProvider* provider = m_context->GetCustomBehaviorProvider();
        return (nullptr == provider) ? nullptr : provider->GetCoercionHandler();
    }

    // The seeded table STORE.<name>, opened once.
    SQLEngine::AETable* Table(const char* in_name)
    {
        std::map<std::string, SQLEngine::AETable*>::const_iterator found = m_byName.find(in_name);
        if (m_byName.end() != found)
        {
            return found->second;
        }
        SharedPtr<SQLEngine::DSIExtResultSet> opened =
            m_engine->OpenTable(varav_wstring(""), varav_wstring("STORE"), varav_wstring(in_name),
                                SQLEngine::TABLE_OPEN_READ_ONLY);
        EXPECT_FALSE(opened.IsNull()) << in_name;
        m_tables.emplace_back(new SQLEngine::AETable(opened));
        m_byName[in_name] = m_tables.back().get();
        return m_tables.back().get();
    }

    // A table node of its own over the seeded table STORE.<name>, for a tree to own.
    AutoPtr<SQLEngine::AETable> NewTable(const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtResultSet> opened =
            m_engine->OpenTable(varav_wstring(""), varav_wstring("STORE"), varav_wstring(in_name),
                                SQLEngine::TABLE_OPEN_READ_ONLY);
        EXPECT_FALSE(opened.IsNull()) << in_name;
        return AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(opened));
    }

    // The named column of the table node.
    static SharedPtr<SQLEngine::AEColumn> ColumnOf(SQLEngine::AETable* in_table, const char* in_name)
    {
        uint16_t column = 0;
        EXPECT_TRUE(in_table->FindColumn(varav_wstring(in_name), column, true)) << in_name;
        return SharedPtr<SQLEngine::AEColumn>(new SQLEngine::AEColumn(in_table, column));
    }

    // "TABLE.COLUMN" of the store.
    SharedPtr<SQLEngine::AEValueExpr> Col(const std::string& in_qualified)
    {
        const size_t dot = in_qualified.find('.');
        SQLEngine::AETable* table = Table(in_qualified.substr(0, dot).c_str());
        return SharedPtr<SQLEngine::AEValueExpr>(ColumnOf(table, in_qualified.substr(dot + 1).c_str()).Get());
    }

    // The seeded procedure STORE.<name>.
    SharedPtr<SQLEngine::DSIExtProcedure> Procedure(const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtProcedure> procedure =
            m_engine->OpenProcedure(varav_wstring(""), varav_wstring("STORE"), varav_wstring(in_name));
        EXPECT_FALSE(procedure.IsNull()) << in_name;
        return procedure;
    }

    // A marker of the statement, registered with its context.
    SharedPtr<SQLEngine::AEValueExpr> Param(uint16_t in_index)
    {
        SQLEngine::AEParameter* parameter = new SQLEngine::AEParameter(in_index, false, m_context.Get());
        m_context->AddParameter(parameter);
        return SharedPtr<SQLEngine::AEValueExpr>(parameter);
    }

    // A literal as the parser reads it: a number without sign, or a character string.
    static SharedPtr<SQLEngine::AEValueExpr> Num(const char* in_text)
    {
        const std::string text(in_text);
        const SQLEngine::PSLiteralType kind =
            (std::string::npos != text.find_first_of("eE"))
                ? SQLEngine::PS_LT_APPROX_NUM
                : ((std::string::npos != text.find('.')) ? SQLEngine::PS_LT_DECIMAL : SQLEngine::PS_LT_USINT);
        return SharedPtr<SQLEngine::AEValueExpr>(
            new SQLEngine::AELiteral(kind, varav_wstring(in_text), false, true));
    }

    static SharedPtr<SQLEngine::AEValueExpr> Str(const char* in_text)
    {
        return SharedPtr<SQLEngine::AEValueExpr>(
            new SQLEngine::AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring(in_text), false, false));
    }

    static SharedPtr<SQLEngine::AEValueExpr> Null()
    {
        return SharedPtr<SQLEngine::AEValueExpr>(new SQLEngine::AENull());
    }

    static AutoPtr<SQLEngine::AEValueList>
    List(const std::vector<SharedPtr<SQLEngine::AEValueExpr>>& in_values)
    {
        AutoPtr<SQLEngine::AEValueList> list(new SQLEngine::AEValueList());
        for (const SharedPtr<SQLEngine::AEValueExpr>& value : in_values)
        {
            list->AddNode(SharedPtr<SQLEngine::AEValueExpr>(value));
        }
        return list;
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;

private:
    std::shared_ptr<const TestStore::TestStoreSeed> m_seed;
    AutoPtr<TestStore::TestStoreSqlDataEngine> m_engine;
    AutoPtr<SQLEngine::DSIExtDataEngineContext> m_context;
    std::vector<std::unique_ptr<SQLEngine::AETable>> m_tables;
    std::map<std::string, SQLEngine::AETable*> m_byName;
};

// The type as one line: the SQL type's name, UNSIGNED for an unsigned integer, (precision,scale)
// for exact numerics, (length) and the octet length for character and binary types.
inline std::string TypeText(const Support::SqlTypeMetadata* in_type)
{
    if (nullptr == in_type)
    {
        return "none";
    }
    std::string text =
        Support::SqlDataTypeUtilities::GetInstance().GetStringForSqlType(in_type->GetSqlType()).GetAsUTF8();
    if (in_type->IsExactNumericType() && !in_type->IsIntegerType())
    {
        text +=
            "(" + std::to_string(in_type->GetPrecision()) + "," + std::to_string(in_type->GetScale()) + ")";
    }
    if (in_type->IsAnyCharacterType() || in_type->IsBinaryType())
    {
        text += "(" + std::to_string(in_type->GetLengthOrIntervalPrecision()) + ") octets " +
                std::to_string(in_type->GetOctetLength());
    }
    if (in_type->IsIntegerType() && in_type->IsUnsigned())
    {
        text += " UNSIGNED";
    }
    if (in_type->IsApproximateNumericType() && in_type->IsUnsigned())
    {
        text += " UNSIGNED";
    }
    return text;
}

} // namespace AEInferenceTest
} // namespace Tests
} // namespace Varav

#endif
