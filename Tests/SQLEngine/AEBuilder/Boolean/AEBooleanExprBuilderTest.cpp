// Conditions built from SQL text against the seeded store: the WHERE clause of a parsed SELECT is
// handed to the condition builders over a scope that holds STORE.PEOPLE (and STORE.DEPTS as D),
// and the built condition is compared with its outline, or the refusal with its text.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEWhereSearchCondBuilder.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

using Support::AutoPtr;
using Support::SharedPtr;
using Support::varav_wstring;

// The first non-terminal of the type in pre-order, or null.
SQLEngine::PSParseNode* FindBoolBuildParseNode(SQLEngine::PSParseNode* in_root, SQLEngine::PSNonTerminalType in_type)
{
    if ((nullptr == in_root) || (SQLEngine::PS_DT_NONTERMINAL != in_root->GetDataType()))
    {
        return nullptr;
    }
    if (in_type == in_root->GetNonTerminalType())
    {
        return in_root;
    }
    for (uint32_t i = 0; i < in_root->GetChildCount(); ++i)
    {
        SQLEngine::PSParseNode* found = FindBoolBuildParseNode(in_root->GetChild(i), in_type);
        if (nullptr != found)
        {
            return found;
        }
    }
    return nullptr;
}

// The seeded store with a WHERE scope over STORE.PEOPLE and STORE.DEPTS named D.
class AEBooleanExprBuilderTest : public ::testing::Test
{
protected:
    AEBooleanExprBuilderTest()
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
          m_connection(AEBuildOptions())
    {
        // The first prepare gives the engine the context that the nodes are typed in.
        m_harness.Prepare("SELECT 1 FROM STORE.PEOPLE");
    }

    // The scope of a query over the store's tables, building its WHERE clause.
    std::unique_ptr<SQLEngine::AEQueryScope> MakeScope()
    {
        std::unique_ptr<SQLEngine::AEQueryScope> scope(new SQLEngine::AEQueryScope(&m_harness.Engine()));
        m_people = OpenTable("PEOPLE");
        m_depts = OpenTable("DEPTS");
        m_depts->SetCorName(varav_wstring("D"));
        scope->AddTableSymbol(m_people.Get());
        scope->AddTableSymbol(m_depts.Get());
        scope->SetCurrentClause(SQLEngine::AE_QS_CLAUSE_WHERE);
        return scope;
    }

    AutoPtr<SQLEngine::AETable> OpenTable(const char* in_name)
    {
        SharedPtr<SQLEngine::DSIExtResultSet> table = m_harness.Engine().OpenTable(
            varav_wstring(), varav_wstring("STORE"), varav_wstring(in_name), SQLEngine::TABLE_OPEN_READ_ONLY);
        EXPECT_FALSE(table.IsNull()) << in_name;
        return AutoPtr<SQLEngine::AETable>(new SQLEngine::AETable(table));
    }

    // The parse tree of the SELECT with the condition as its WHERE clause.
    AutoPtr<SQLEngine::PSRootParseNode> Parse(const std::string& in_condition)
    {
        return AutoPtr<SQLEngine::PSRootParseNode>(SQLEngine::PSParser::Parse(
            &m_connection, varav_wstring("SELECT * FROM STORE.PEOPLE WHERE " + in_condition), false));
    }

    // The outline of the condition built through the WHERE builder, or the refusal's text.
    std::string BuildCondition(const std::string& in_condition)
    {
        try
        {
            AutoPtr<SQLEngine::PSRootParseNode> root = Parse(in_condition);
            std::unique_ptr<SQLEngine::AEQueryScope> scope = MakeScope();
            SQLEngine::AEWhereSearchCondBuilder builder(scope.get());
            AutoPtr<SQLEngine::AEBooleanExpr> condition =
                builder.Build(FindBoolBuildParseNode(root->GetRootNode(), SQLEngine::PS_NT_WHERE_CLAUSE));
            return AEStoreTest::StoreOutline(condition.Get());
        }
        catch (const Support::ErrorException& e)
        {
            return AEAlgebraTest::AlgebraErrorText(e);
        }
    }

    AEBuildHarness m_harness;
    AEBuildConnection m_connection;
    AutoPtr<SQLEngine::AETable> m_people;
    AutoPtr<SQLEngine::AETable> m_depts;
};

struct BoolBuildCase
{
    const char* m_condition;
    const char* m_outline;
};

// The connectives and their order: a conjunction written on the left ends up on the right.
const BoolBuildCase kConnectiveCases[] = {
    {"ID = 1 AND AGE = 2",
     "AEAnd\n"
     "    AEComparison: =\n"
     "        AEValueList\n"
     "            AEColumn: STORE.PEOPLE.ID\n"
     "        AEValueList\n"
     "            AELiteral: 1 (USINT)\n"
     "    AEComparison: =\n"
     "        AEValueList\n"
     "            AEColumn: STORE.PEOPLE.AGE\n"
     "        AEValueList\n"
     "            AELiteral: 2 (USINT)\n"},
};

TEST_F(AEBooleanExprBuilderTest, ConnectivesAndTheirOrder)
{
    for (const BoolBuildCase& c : kConnectiveCases)
    {
        SCOPED_TRACE(c.m_condition);
        EXPECT_EQ(c.m_outline, BuildCondition(c.m_condition));
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
