// The ORDER BY list of a query built against its select list: one sort key and one sort
// specification per item, in order; a position or a select-item name gives the column at once
// (with a placeholder key for a name), any other expression is left for the query specification
// to resolve.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/AESortSpecListBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefListBuilder.h"
#include "SQLEngine/AEBuilder/Value/AESelectListBuilder.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A query "SELECT ... FROM ... ORDER BY ..." taken apart: its FROM list and select list built in
// an outermost scope, and its ORDER BY list at hand.
class SortSpecListQuery
{
public:
    explicit SortSpecListQuery(const std::string& in_sql)
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
          m_connection(AEBuildOptions())
    {
        // A prepare gives the engine the context that names are resolved with.
        m_harness.Prepare("SELECT 1");
        m_root = SQLEngine::PSParser::Parse(&m_connection, varav_wstring(in_sql), false);
        SQLEngine::PSParseNode* top = m_root->GetRootNode();
        SQLEngine::PSParseNode* select = top->GetChild(0);
        m_sortList = top->GetChild(1)->GetChild(0);
        m_scope = new SQLEngine::AEQueryScope(&m_harness.Engine());
        SQLEngine::AETableRefListBuilder fromBuilder(m_scope.Get());
        m_from = fromBuilder.Build(select->GetChild(3));
        m_scope->SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST);
        SQLEngine::AESelectListBuilder selectListBuilder(m_scope.Get());
        m_selectList = selectListBuilder.Build(select->GetChild(2));
        m_scope->SetCurrentClause(SQLEngine::AE_QS_ORDER_BY);
    }

    SQLEngine::AEQueryScope* Scope() { return m_scope.Get(); }
    SQLEngine::AEValueList* SelectList() { return m_selectList.Get(); }
    SQLEngine::PSParseNode* SortList() { return m_sortList; }

private:
    AEBuildHarness m_harness;
    AEBuildConnection m_connection;
    AutoPtr<SQLEngine::PSRootParseNode> m_root;
    SQLEngine::PSParseNode* m_sortList = nullptr;
    // The scope goes after the nodes that point at it.
    AutoPtr<SQLEngine::AEQueryScope> m_scope;
    AutoPtr<SQLEngine::AERelationalExpr> m_from;
    AutoPtr<SQLEngine::AEValueList> m_selectList;
};

std::string SortSpecListText(const std::vector<SQLEngine::SESortSpec>& in_specs)
{
    std::string text;
    for (const SQLEngine::SESortSpec& spec : in_specs)
    {
        text += (text.empty() ? "" : " ");
        text += (SQLEngine::SE_INVALID_COLUMN_NUMBER == spec.m_column) ? std::string("?")
                                                                       : std::to_string(spec.m_column);
        text += spec.m_isAscending ? " asc" : " desc";
    }
    return text;
}

TEST(AESortSpecListBuilderTest, EachItemGivesOneKeyAndOneSpecification)
{
    struct Case
    {
        const char* m_sql;
        const char* m_keys;
        const char* m_specs;
    };
    const Case cases[] = {
        // A position: the column is the position minus one, the key the literal written.
        {"SELECT NAME, CITY, AGE FROM PEOPLE ORDER BY 2 DESC",
         "AEValueList\n    AELiteral: 2; Unsigned Integer Literal\n", "1 desc"},
        // An alias or a column name of the select list: that item, with a placeholder key.
        {"SELECT NAME, CITY AS X FROM PEOPLE ORDER BY X",
         "AEValueList\n    AELiteral: 1; Unsigned Integer Literal\n", "1 asc"},
        {"SELECT NAME, CITY FROM PEOPLE ORDER BY NAME ASC, PEOPLE.CITY",
         "AEValueList\n    AELiteral: 0; Unsigned Integer Literal\n    AELiteral: 1; Unsigned Integer "
         "Literal\n",
         "0 asc 1 asc"},
        // A select item answers to its alias only: NAME is the first item, not the renamed second.
        {"SELECT CITY AS NAME, NAME AS CITY FROM PEOPLE ORDER BY NAME",
         "AEValueList\n    AELiteral: 0; Unsigned Integer Literal\n", "0 asc"},
        // Any other expression is built and left unresolved.
        {"SELECT NAME FROM PEOPLE ORDER BY AGE + 1 DESC, AGE",
         "AEValueList\n    AEAdd\n        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
         "        AELiteral: 1; Unsigned Integer Literal\n    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n",
         "? desc ? asc"},
        // A position past the select list is left to the sort node's own check.
        {"SELECT NAME FROM PEOPLE ORDER BY 3", "AEValueList\n    AELiteral: 3; Unsigned Integer Literal\n",
         "2 asc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        SortSpecListQuery query(c.m_sql);
        SQLEngine::AESortSpecListBuilder builder(query.Scope(), query.SelectList());
        AutoPtr<SQLEngine::AEValueList> keys = builder.Build(query.SortList());
        AutoPtr<std::vector<SQLEngine::SESortSpec>> specs = builder.TakeSortSpecs();
        EXPECT_EQ(c.m_keys, AEBuildTreeDump(keys.Get()));
        EXPECT_EQ(c.m_specs, SortSpecListText(*specs));
    }
}

TEST(AESortSpecListBuilderTest, TheSpecificationsAreTakenOnce)
{
    SortSpecListQuery query("SELECT NAME FROM PEOPLE ORDER BY 1");
    SQLEngine::AESortSpecListBuilder builder(query.Scope(), query.SelectList());
    EXPECT_THROW(builder.TakeSortSpecs(), SQLEngine::SEInvalidOperationException);
    AutoPtr<SQLEngine::AEValueList> keys = builder.Build(query.SortList());
    EXPECT_FALSE(builder.TakeSortSpecs().IsNull());
    EXPECT_THROW(builder.TakeSortSpecs(), SQLEngine::SEInvalidOperationException);
    // A second run makes a fresh list and fresh specifications.
    AutoPtr<SQLEngine::AEValueList> again = builder.Build(query.SortList());
    EXPECT_NE(keys.Get(), again.Get());
    EXPECT_EQ(1u, builder.TakeSortSpecs()->size());
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
