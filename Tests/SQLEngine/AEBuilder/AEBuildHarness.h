// Prepares SQL text in process against the seeded test store's SQL engine, as a connection of the
// store would (parse with the parser's limits, build the algebra tree), and gives either the tree
// as a compact typed dump or the refusal (SQLSTATE, message key, parameters). Used by the tree and
// error tables of the algebra builders and by the SqlPrepare fuzz target.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_AEBUILDHARNESS_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_AEBUILDHARNESS_H

#include "../AETree/AETestPaths.h"
#include "SQLEngine/Parser/FakeParserConnection.h"
#include "TestStoreSeedLoader.h"
#include "TestStoreSqlDataEngine.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIPropertyDefault.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AESetOperation.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{

// What a seeded store's connection says about names, as its connection keys set it.
struct AEBuildOptions
{
    // SQL_IDENTIFIER_CASE: SQL_IC_SENSITIVE (3) or SQL_IC_MIXED (4, the store's default).
    uint16_t m_identifierCase = SQL_IC_MIXED;
    // Catalogs in names (off in the store by default) and schemas (on).
    bool m_catalogs = false;
    bool m_schemas = true;
    // SQL_CATALOG_NAME_SEPARATOR.
    const char* m_separator = ".";
    // The engine's own settings ("engine.5" = "Y" and the like).
    std::map<std::string, std::string> m_engineSettings;
};

// A logger that drops everything.
class AEBuildQuietLog : public Support::ILogger
{
public:
    std::string& GetLocale() override { return m_locale; }
    Support::LogLevel GetLogLevel() override { return Support::LOG_OFF; }
    void LogDebug(const char*, const char*, const char*, const char*, ...) override {}
    void LogError(const char*, const char*, const char*, const Support::ErrorException&) override {}
    void LogError(const char*, const char*, const char*, const char*, ...) override {}
    void LogFatal(const char*, const char*, const char*, const char*, ...) override {}
    void LogFunctionEntrance(const char*, const char*, const char*) override {}
    void LogInfo(const char*, const char*, const char*, const char*, ...) override {}
    void LogTrace(const char*, const char*, const char*, const char*, ...) override {}
    void LogWarning(const char*, const char*, const char*, const char*, ...) override {}
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Support::LogLevel) override {}

private:
    std::string m_locale;
};

// A connection answering every property with the framework's default, then with what the seeded
// store's connection sets for the options.
class AEBuildConnection : public FakeParserConnection
{
public:
    explicit AEBuildConnection(const AEBuildOptions& in_options)
    {
        size_t count = 0;
        const DSI::DSIPropertyDefault* defaults = DSI::DSIConnProperties::GetDefaultValues(count);
        for (size_t i = 0; i < count; ++i)
        {
            SetProperty(static_cast<DSI::DSIConnPropertyKey>(defaults[i].m_key), defaults[i].MakeValue());
        }
        SetText(DSI::DSI_CONN_KEYWORDS, "");
        // The store takes changes unless it is made read-only.
        SetText(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, "N");
        SetText(DSI::DSI_CONN_CATALOG_NAME, in_options.m_catalogs ? "Y" : "N");
        SetText(DSI::DSI_CONN_CATALOG_TERM, in_options.m_catalogs ? "catalog" : "");
        SetUInt32(DSI::DSI_CONN_CATALOG_USAGE,
                  in_options.m_catalogs
                      ? (SQL_CU_DML_STATEMENTS | SQL_CU_PROCEDURE_INVOCATION | SQL_CU_TABLE_DEFINITION |
                         SQL_CU_INDEX_DEFINITION | SQL_CU_PRIVILEGE_DEFINITION)
                      : 0);
        SetText(DSI::DSI_CONN_SCHEMA_TERM, in_options.m_schemas ? "schema" : "");
        SetUInt32(DSI::DSI_CONN_SCHEMA_USAGE,
                  in_options.m_schemas
                      ? (SQL_SU_DML_STATEMENTS | SQL_SU_PROCEDURE_INVOCATION | SQL_SU_TABLE_DEFINITION |
                         SQL_SU_INDEX_DEFINITION | SQL_SU_PRIVILEGE_DEFINITION)
                      : 0);
        SetText(DSI::DSI_CONN_PROCEDURES, "Y");
        SetText(DSI::DSI_CONN_PROCEDURE_TERM, "procedure");
        SetText(DSI::DSI_CONN_CATALOG_NAME_SEPARATOR, in_options.m_separator);
        SetUInt16(DSI::DSI_CONN_IDENTIFIER_CASE, in_options.m_identifierCase);
        SetUInt32(DSI::DSI_CONN_MAX_CHAR_LITERAL_LEN, UINT32_MAX);
        SetUInt32(DSI::DSI_CONN_MAX_BINARY_LITERAL_LEN, UINT32_MAX);
    }
};

// A statement with the framework's default properties.
class AEBuildStatement : public DSI::IStatement
{
public:
    explicit AEBuildStatement(DSI::IConnection* in_connection) : m_connection(in_connection) {}

    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override
    {
        return Support::SharedPtr<Support::IMessageSource>();
    }
    Support::IWarningListener* GetWarningListener() override { return m_listener; }
    void RegisterWarningListener(Support::IWarningListener* in_listener) override
    {
        m_listener = in_listener;
    }
    void ClonePropertyMap(DSI::DSIStmtPropertyKeyValueMap&) override {}
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override
    {
        return Support::AutoPtr<DSI::IDataEngine>();
    }
    Support::AttributeData* GetCustomProperty(int32_t) override { return nullptr; }
    Support::AttributeType GetCustomPropertyType(int32_t) override { return Support::AttributeType(); }
    Support::ILogger* GetLog() override { return &m_log; }
    Support::AttributeData* GetNewSimilarValue(DSI::DSIStmtPropertyKey,
                                               const Support::AttributeData*) override
    {
        return nullptr;
    }
    DSI::IConnection* GetParentConnection() override { return m_connection; }
    Support::AttributeData* GetProperty(DSI::DSIStmtPropertyKey in_key) override
    {
        std::map<DSI::DSIStmtPropertyKey, std::unique_ptr<Support::AttributeData>>::iterator found =
            m_properties.find(in_key);
        if (m_properties.end() == found)
        {
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 0,
                                          Support::varav_wstring("NoSuchProperty"));
        }
        return found->second.get();
    }
    bool IsCustomProperty(int32_t) override { return false; }
    bool IsValueSupported(DSI::DSIStmtPropertyKey, const Support::AttributeData*) override { return true; }
    void NotifyCursorNameChange(const Support::varav_wstring&) override {}
    void SetCustomProperty(int32_t, Support::AttributeData* in_value) override { delete in_value; }
    void SetProperty(DSI::DSIStmtPropertyKey in_key, Support::AttributeData* in_value) override
    {
        m_properties[in_key].reset(in_value);
    }
    void OnCancel() override {}
    void ClearCancel() override {}

private:
    DSI::IConnection* m_connection;
    Support::IWarningListener* m_listener = nullptr;
    AEBuildQuietLog m_log;
    std::map<DSI::DSIStmtPropertyKey, std::unique_ptr<Support::AttributeData>> m_properties;
};

// The store's engine, keeping the statements it built instead of making an executor for them.
class AEBuildEngine : public TestStore::TestStoreSqlDataEngine
{
public:
    AEBuildEngine(DSI::IStatement* in_statement, std::shared_ptr<const TestStore::TestStoreSeed> in_seed,
                  const AEBuildOptions& in_options)
        : TestStore::TestStoreSqlDataEngine(in_statement, std::move(in_seed), TestStore::TestStoreSwitches(),
                                            in_options.m_engineSettings, in_options.m_catalogs,
                                            TestStore::TestStoreTypeInfoFactory())
    {
    }

    Support::AutoPtr<DSI::IQueryExecutor>
    CreateQueryExecutor(Support::AutoPtr<SQLEngine::AEStatements> in_statements) override
    {
        m_statements = std::move(in_statements);
        return Support::AutoPtr<DSI::IQueryExecutor>();
    }

    // The statements of the last prepare, handed over.
    Support::AutoPtr<SQLEngine::AEStatements> TakeStatements() { return std::move(m_statements); }

private:
    Support::AutoPtr<SQLEngine::AEStatements> m_statements;
};

// A refusal: "KEY STATE: param, param".
struct AEBuildError
{
    std::string m_state;
    std::string m_key;
    std::vector<std::string> m_params;

    std::string Text() const
    {
        std::string text = m_key + " " + m_state + ":";
        const char* separator = " ";
        for (const std::string& param : m_params)
        {
            text += separator + param;
            separator = ", ";
        }
        return text;
    }
};

inline AEBuildError AEBuildErrorOf(const Support::ErrorException& in_error)
{
    AEBuildError error;
    error.m_state = in_error.HasCustomState() ? in_error.GetCustomState().c_str()
                                              : Support::SQLState(in_error.GetStateKey()).c_str();
    error.m_key = in_error.GetMessageKeyOrText().GetAsUTF8();
    for (const Support::varav_wstring& param : in_error.GetMessageParams())
    {
        error.m_params.push_back(param.GetAsUTF8());
    }
    return error;
}

// One output column: "NAME TYPE(size)", " UNSIGNED" for an unsigned integer, " NOT NULL" when it
// has no nulls; an unnamed column shows "-".
inline std::string AEBuildColumnText(DSI::IColumn* in_column)
{
    Support::varav_wstring name;
    in_column->GetName(name);
    std::string text = in_column->IsUnnamed() ? std::string("-") : name.GetAsUTF8();
    Support::SqlTypeMetadata* type = in_column->GetMetadata();
    text += " " + type->GetTypeName().GetAsUTF8() + "(" + std::to_string(in_column->GetColumnSize()) + ")";
    const int16_t sqlType = type->GetSqlType();
    const bool isInteger = (SQL_TINYINT == sqlType) || (SQL_SMALLINT == sqlType) ||
                           (SQL_INTEGER == sqlType) || (SQL_BIGINT == sqlType) || (SQL_BIT == sqlType);
    if (isInteger && type->IsUnsigned() && (SQL_BIT != sqlType))
    {
        text += " UNSIGNED";
    }
    if (SQL_NO_NULLS == in_column->IsNullable())
    {
        text += " NOT NULL";
    }
    return text;
}

// What a node's log text leaves out and the tables need: in braces after it, "all" for a set
// operation with ALL; the sort keys ("0 asc, 1 desc") and the number of columns passed on for a
// sort; the correlation name and "correlated" for a sub-query; "correlated" for a sub-query value;
// "outer" for a column of an enclosing query.
inline std::string AEBuildNodeDetails(SQLEngine::AENode* in_node)
{
    std::vector<std::string> details;
    if (const SQLEngine::AESetOperation* operation = dynamic_cast<const SQLEngine::AESetOperation*>(in_node))
    {
        if (operation->IsAllOptPresent())
        {
            details.push_back("all");
        }
    }
    else if (const SQLEngine::AESort* sort = dynamic_cast<const SQLEngine::AESort*>(in_node))
    {
        std::string keys;
        for (const SQLEngine::SESortSpec& spec : sort->GetSortSpecs())
        {
            keys += (keys.empty() ? "" : ", ") + std::to_string(spec.m_column) +
                    (spec.m_isAscending ? " asc" : " desc");
        }
        details.push_back(keys);
        details.push_back(std::to_string(sort->GetPassedOnColumnCount()) + " shown");
    }
    else if (const SQLEngine::AESubQuery* subQuery = dynamic_cast<const SQLEngine::AESubQuery*>(in_node))
    {
        if (0 != subQuery->GetCorName().GetLength())
        {
            details.push_back(subQuery->GetCorName().GetAsUTF8());
        }
        if (subQuery->IsCorrelated())
        {
            details.push_back("correlated");
        }
    }
    else if (const SQLEngine::AEValueSubQuery* value =
                 dynamic_cast<const SQLEngine::AEValueSubQuery*>(in_node))
    {
        if (value->IsCorrelated())
        {
            details.push_back("correlated");
        }
    }
    else if (const SQLEngine::AEColumn* column = dynamic_cast<const SQLEngine::AEColumn*>(in_node))
    {
        if (column->IsOuterRef())
        {
            details.push_back("outer");
        }
    }
    std::string text;
    for (const std::string& detail : details)
    {
        text += (text.empty() ? " {" : "; ") + detail;
    }
    return text.empty() ? text : text + "}";
}

// The tree's dump: one node log text per line, four spaces per level, as the tree log writes it,
// with the node's details; for a query, a last line "=> " with its output columns, "; " between
// them.
inline std::string AEBuildTreeDump(SQLEngine::AENode* in_root)
{
    std::string text;
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        text += std::string(4 * walker.GetNextLevel(), ' ');
        SQLEngine::AENode* node = walker.GetNext();
        text += node->GetLogString().GetAsUTF8() + AEBuildNodeDetails(node);
        text += "\n";
    }
    if (SQLEngine::AE_NT_QUERY == in_root->GetNodeType())
    {
        SQLEngine::AEQueryOperation* operation = static_cast<SQLEngine::AEQuery*>(in_root)->GetOperand();
        text += "=>";
        for (uint16_t i = 0; i < operation->GetColumnCount(); ++i)
        {
            text += (0 == i) ? " " : "; ";
            text += AEBuildColumnText(operation->GetColumn(i));
        }
        text += "\n";
    }
    return text;
}

// The seed of the store the builder tests prepare against (Tests/SQLEngine/Corpus/Seeds/Store.seed).
inline std::string AEBuildStoreSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// The default options with one engine setting written "KEY=VALUE" ("engine.readonly=Y"); nullptr:
// none.
inline AEBuildOptions AEBuildOptionsWith(const char* in_setting)
{
    AEBuildOptions options;
    if (nullptr != in_setting)
    {
        const std::string setting(in_setting);
        const std::string::size_type equals = setting.find('=');
        options.m_engineSettings[setting.substr(0, equals)] = setting.substr(equals + 1);
    }
    return options;
}

// The first built-in call of the tree, in the order the tree log writes it (the outermost);
// nullptr when there is none.
inline SQLEngine::AEScalarFn* AEBuildFirstScalarFn(SQLEngine::AENode* in_root)
{
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        SQLEngine::AENode* node = walker.GetNext();
        if (SQLEngine::AE_NT_SCALAR_FN == node->GetNodeType())
        {
            return static_cast<SQLEngine::AEScalarFn*>(node);
        }
    }
    return nullptr;
}

// A seeded store's engine with one statement and connection of its own.
class AEBuildHarness
{
public:
    AEBuildHarness(std::shared_ptr<const TestStore::TestStoreSeed> in_seed,
                   const AEBuildOptions& in_options = {})
        : m_connection(in_options), m_statement(&m_connection),
          m_engine(new AEBuildEngine(&m_statement, std::move(in_seed), in_options))
    {
    }

    explicit AEBuildHarness(const std::string& in_seedPath, const AEBuildOptions& in_options = {})
        : AEBuildHarness(TestStore::TestStoreSeedLoader::Load(in_seedPath), in_options)
    {
    }

    // Prepares the UTF-8 text: the list with the one statement built, or what was thrown.
    Support::AutoPtr<SQLEngine::AEStatements> Build(const std::string& in_sql)
    {
        Support::varav_wstring text;
        text.SetFromUTF8(in_sql);
        m_engine->PrepareQuery(text);
        Support::AutoPtr<SQLEngine::AEStatements> statements = m_engine->TakeStatements();
        if (statements.IsNull() || (1 != statements->GetCount()))
        {
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 0,
                                          Support::varav_wstring("NotOneStatement"));
        }
        return statements;
    }

    // The dump of the built tree, or "error KEY STATE: params".
    std::string Prepare(const std::string& in_sql)
    {
        try
        {
            Support::AutoPtr<SQLEngine::AEStatements> statements = Build(in_sql);
            return AEBuildTreeDump(statements->GetStatement(0));
        }
        catch (const Support::ErrorException& e)
        {
            return "error " + AEBuildErrorOf(e).Text();
        }
    }

    AEBuildEngine& Engine() { return *m_engine; }

private:
    AEBuildConnection m_connection;
    AEBuildStatement m_statement;
    Support::AutoPtr<AEBuildEngine> m_engine;
};

} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav

#endif
