// What the value-builder tests share: finding a non-terminal in a parsed statement, and the
// seeded store opened with the engine's context made by a first statement, as a prepare has it.
#ifndef VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AEVALUEBUILDERFIXTURE_H
#define VARAV_TESTS_SQLENGINE_AEBUILDER_VALUE_AEVALUEBUILDERFIXTURE_H

#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{

// The first non-terminal of the kind in pre-order, or null.
inline SQLEngine::PSParseNode* FindValueBuilderTestNode(SQLEngine::PSParseNode* in_node,
                                                        SQLEngine::PSNonTerminalType in_type)
{
    if ((nullptr == in_node) || (SQLEngine::PS_DT_NONTERMINAL != in_node->GetDataType()))
    {
        return nullptr;
    }
    if (in_type == in_node->GetNonTerminalType())
    {
        return in_node;
    }
    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        SQLEngine::PSParseNode* found = FindValueBuilderTestNode(in_node->GetChild(i), in_type);
        if (nullptr != found)
        {
            return found;
        }
    }
    return nullptr;
}

// The seeded store with the connection's identifier case and, where given, its catalog name and
// schema term set before a first statement makes the engine's context.
class AEValueBuilderStore
{
public:
    explicit AEValueBuilderStore(uint16_t in_identifierCase, const char* in_catalogName = nullptr,
                                 const char* in_schemaTerm = nullptr)
        : m_store(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
        FakeEngineConnection* connection =
            static_cast<FakeEngineConnection*>(m_store.Statement().GetParentConnection());
        connection->SetUInt16(DSI::DSI_CONN_IDENTIFIER_CASE, in_identifierCase);
        if (nullptr != in_catalogName)
        {
            connection->SetText(DSI::DSI_CONN_CATALOG_NAME, in_catalogName);
        }
        if (nullptr != in_schemaTerm)
        {
            connection->SetText(DSI::DSI_CONN_SCHEMA_TERM, in_schemaTerm);
        }
        try
        {
            m_store.Engine().PrepareQuery(Support::varav_wstring("SELECT 1"));
        }
        catch (const Support::ErrorException&)
        {
            // Only the context is wanted.
        }
    }

    AEStoreTest::StoreEngine& Store() { return m_store; }

    // The statement parsed with the store's connection.
    std::unique_ptr<SQLEngine::PSRootParseNode> Parse(const std::string& in_sql)
    {
        return std::unique_ptr<SQLEngine::PSRootParseNode>(SQLEngine::PSParser::Parse(
            m_store.Statement().GetParentConnection(), Support::varav_wstring(in_sql.c_str()), false));
    }

protected:
    AEStoreTest::StoreEngine m_store;
};

} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav

#endif
