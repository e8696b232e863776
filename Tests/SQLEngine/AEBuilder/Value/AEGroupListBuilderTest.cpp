// The GROUP BY list of a query built into its grouping columns: each grouping expression is
// registered with the query scope and listed as the scope's proxy column for it; an ordinal
// stands for the select item at that position, built afresh, and is recorded in the ordinal map.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefListBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEGroupListBuilder.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <map>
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
using Support::varav_wstring;

// A query "SELECT ... FROM ... GROUP BY ..." taken apart: its FROM list built in an outermost
// scope (building GROUP BY), its select list and grouping list as parsed.
class GroupListQuery
{
public:
    GroupListQuery(const std::string& in_sql, const char* in_coalesce)
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed",
                    GroupListOptions(in_coalesce)),
          m_connection(AEBuildOptions())
    {
        // A prepare gives the engine the context that names are resolved with.
        m_harness.Prepare("SELECT 1");
        m_root = SQLEngine::PSParser::Parse(&m_connection, varav_wstring(in_sql), false);
        SQLEngine::PSParseNode* select = m_root->GetRootNode();
        m_selectList = select->GetChild(2)->GetAsNonTerminalParseNode();
        m_groupList = select->GetChild(5)->GetChild(0);
        m_scope = new SQLEngine::AEQueryScope(&m_harness.Engine());
        SQLEngine::AETableRefListBuilder fromBuilder(m_scope.Get());
        m_from = fromBuilder.Build(select->GetChild(3));
        m_scope->SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
    }

    SQLEngine::AEQueryScope* Scope() { return m_scope.Get(); }
    SQLEngine::PSNonTerminalParseNode* SelectList() { return m_selectList; }
    SQLEngine::PSParseNode* GroupList() { return m_groupList; }

private:
    static AEBuildOptions GroupListOptions(const char* in_coalesce)
    {
        AEBuildOptions options;
        options.m_engineSettings["engine.5"] = in_coalesce;
        return options;
    }

    AEBuildHarness m_harness;
    AEBuildConnection m_connection;
    AutoPtr<SQLEngine::PSRootParseNode> m_root;
    SQLEngine::PSNonTerminalParseNode* m_selectList = nullptr;
    SQLEngine::PSParseNode* m_groupList = nullptr;
    // The scope goes after the nodes that point at it.
    AutoPtr<SQLEngine::AEQueryScope> m_scope;
    AutoPtr<SQLEngine::AERelationalExpr> m_from;
};

// Each grouping column: the position it reads in the scope's list and the expression listed
// there, "; " between them.
std::string GroupListProxiesText(SQLEngine::AEValueList* in_list)
{
    std::string text;
    for (uint32_t i = 0; i < in_list->GetChildCount(); ++i)
    {
        SQLEngine::AEProxyColumn* proxy = in_list->GetElement(i)->GetAsProxyColumn();
        text += (text.empty() ? "#" : "; #") + std::to_string(proxy->GetColumnNumber()) + " " +
                proxy->GetRefVal()->GetLogString().GetAsUTF8();
    }
    return text;
}

std::string GroupListOrdinalText(const std::map<unsigned int, unsigned int>& in_map)
{
    std::string text;
    for (const auto& entry : in_map)
    {
        text += (text.empty() ? "" : " ") + std::to_string(entry.first) + ">" + std::to_string(entry.second);
    }
    return text;
}

TEST(AEGroupListBuilderTest, GroupingColumnsAreTheScopesProxies)
{
    struct Case
    {
        const char* m_coalesce;
        const char* m_sql;
        const char* m_list;
        const char* m_ordinals;
        // The grouping expressions the scope listed: "AEValueList" and one line each.
        const char* m_registered;
    };
    const Case cases[] = {
        {"Y", "SELECT NAME, CITY FROM PEOPLE GROUP BY 2", "#0 AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"", "0>1",
         "AEValueList\n    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"},
        {"Y", "SELECT NAME FROM PEOPLE GROUP BY NAME, 1", "#0 AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"", "",
         "AEValueList\n    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"},
        {"N", "SELECT NAME FROM PEOPLE GROUP BY NAME, 1",
         "#0 AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"; #1 AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"", "1>0",
         "AEValueList\n    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n    AEColumn: "
         "\"STORE\".\"PEOPLE\".\"NAME\"\n"},
        // The ordinal's select item is built again: the alias plays no part.
        {"Y", "SELECT AGE + 1 AS X FROM PEOPLE GROUP BY 1", "#0 AEAdd", "0>0",
         "AEValueList\n    AEAdd\n        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
         "        AELiteral: 1; Unsigned Integer Literal\n"},
        // Expressions and ordinals mixed: only the ordinals are in the map.
        {"Y", "SELECT CITY, NAME FROM PEOPLE GROUP BY DEPT_ID, 2, 1",
         "#0 AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"; #1 AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"; "
         "#2 AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"",
         "1>1 2>0",
         "AEValueList\n    AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n    AEColumn: "
         "\"STORE\".\"PEOPLE\".\"NAME\"\n"
         "    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_coalesce) + " " + c.m_sql);
        GroupListQuery query(c.m_sql, c.m_coalesce);
        SQLEngine::AEGroupListBuilder builder(query.Scope(), query.SelectList());
        AutoPtr<SQLEngine::AEValueList> list = builder.Build(query.GroupList());
        EXPECT_EQ(c.m_list, GroupListProxiesText(list.Get()));
        EXPECT_EQ(c.m_ordinals, GroupListOrdinalText(builder.GetGroupingListOrdinalReferenceMap()));
        EXPECT_EQ(c.m_registered, AEBuildTreeDump(query.Scope()->GetAggrList()));
    }
}

// A second run starts from an empty list and an empty map.
TEST(AEGroupListBuilderTest, ASecondRunStartsAfresh)
{
    GroupListQuery query("SELECT NAME, CITY FROM PEOPLE GROUP BY 2", "N");
    SQLEngine::AEGroupListBuilder builder(query.Scope(), query.SelectList());
    AutoPtr<SQLEngine::AEValueList> first = builder.Build(query.GroupList());
    AutoPtr<SQLEngine::AEValueList> second = builder.Build(query.GroupList());
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(1u, second->GetChildCount());
    EXPECT_EQ("0>1", GroupListOrdinalText(builder.GetGroupingListOrdinalReferenceMap()));
}

TEST(AEGroupListBuilderTest, ANullSelectListIsRefused)
{
    GroupListQuery query("SELECT NAME FROM PEOPLE GROUP BY NAME", "Y");
    EXPECT_THROW(SQLEngine::AEGroupListBuilder(query.Scope(), nullptr),
                 SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
