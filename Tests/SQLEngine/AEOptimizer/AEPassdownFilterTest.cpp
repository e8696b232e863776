// The conjunct walker and the filter pass-down over conditions prepared from SQL, offered to a
// scripted handler: which clauses are offered, in what order, and what remains of the filter.
#include "AEOptimizer/AEPassdownTestSupport.h"

#include "SQLEngine/AEOptimizer/AECNFWalker.h"
#include "SQLEngine/AEOptimizer/AEPassdownFilter.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"

#include <gtest/gtest.h>

#include <set>

namespace Varav
{
namespace Tests
{
namespace
{

// A clause's name: a comparison's right literal ("2" for ID = 2), else its log text.
std::string FilterClauseName(SQLEngine::AEBooleanExpr* in_clause)
{
    if (SQLEngine::AE_NT_COMPARISON == in_clause->GetNodeType())
    {
        SQLEngine::AENode* right = in_clause->GetAsComparison()->GetRightOperand()->GetChild(0);
        if (SQLEngine::AE_NT_LITERAL == right->GetNodeType())
        {
            return right->GetAsValueExpr()->GetAsLiteral()->GetLiteralValue().GetAsUTF8();
        }
    }
    return in_clause->GetLogString().GetAsUTF8();
}

// The clauses of a filter by name, "," between them; "null" for no filter.
std::string FilterClauses(Support::AutoPtr<SQLEngine::AEBooleanExpr>& io_filter)
{
    if (io_filter.IsNull())
    {
        return "null";
    }
    std::string text;
    SQLEngine::AECNFWalker walker(io_filter);
    while (walker.HasMoreClauses())
    {
        text += (text.empty() ? "" : ",") + FilterClauseName(walker.GetNextClause());
    }
    return text;
}

// Takes the clauses it is told to by name ("*" the whole filter of several clauses), says it can
// handle no more after in_maxOffers offers, and gives its result set only when told to.
class FilterScriptedHandler : public SQLEngine::IBooleanExprHandler
{
public:
    FilterScriptedHandler(const std::set<std::string>& in_take, size_t in_maxOffers, bool in_giveResult,
                          Support::SharedPtr<SQLEngine::DSIExtResultSet> in_result)
        : m_take(in_take), m_maxOffers(in_maxOffers), m_giveResult(in_giveResult), m_result(in_result)
    {
    }

    bool CanHandleMoreClauses() override { return m_offers.size() < m_maxOffers; }

    bool Passdown(SQLEngine::AEBooleanExpr* in_condition) override
    {
        const std::string name = (SQLEngine::AE_NT_AND == in_condition->GetNodeType())
                                     ? std::string("*")
                                     : FilterClauseName(in_condition);
        m_offers.push_back(name);
        return 0 != m_take.count(name);
    }

    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override
    {
        ++m_resultAsked;
        return m_giveResult ? m_result : Support::SharedPtr<SQLEngine::DSIExtResultSet>();
    }

    std::string Offers() const
    {
        std::string text;
        for (const std::string& offer : m_offers)
        {
            text += (text.empty() ? "" : ",") + offer;
        }
        return text;
    }

    int m_resultAsked = 0;

private:
    std::set<std::string> m_take;
    size_t m_maxOffers;
    bool m_giveResult;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_result;
    std::vector<std::string> m_offers;
};

struct FilterCase
{
    const char* m_where;
    // The clauses the walker finds, in order.
    const char* m_clauses;
    std::set<std::string> m_take;
    size_t m_maxOffers;
    bool m_giveResult;
    const char* m_offers;
    const char* m_remaining;
};

const size_t kFilterAny = 100;

const FilterCase kFilterCases[] = {
    // Clauses are numbered left to right in the AND tree, whatever its shape (the builders put a
    // flat list's last operand first).
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {}, kFilterAny, false, "*,3,1,2", "3,1,2"},
    {"ID = 1 AND (ID = 2 AND ID = 3)", "1,2,3", {}, kFilterAny, false, "*,1,2,3", "1,2,3"},
    {"(ID = 1 AND ID = 2) AND (ID = 3 AND ID = 4)", "4,3,1,2", {"2", "3"}, kFilterAny, true, "*,4,3,1,2",
     "4,1"},
    // An OR or a NOT over an AND is one clause; refused, it is still asked for a result.
    {"ID = 1 OR ID = 2", "AEOr", {}, kFilterAny, true, "AEOr", "AEOr"},
    {"NOT (ID = 1 AND ID = 2)", "AENot", {}, kFilterAny, false, "AENot", "AENot"},
    // Taken whole with a result set: nothing remains; without one, everything does.
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {"*"}, kFilterAny, true, "*", "null"},
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {"*"}, kFilterAny, false, "*", "3,1,2"},
    {"ID = 7", "7", {"7"}, kFilterAny, true, "7", "null"},
    // Clause by clause: the taken ones go once a result set comes back.
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {"1", "3"}, kFilterAny, true, "*,3,1,2", "2"},
    {"ID = 1 AND (ID = 2 AND ID = 3)", "1,2,3", {"1", "3"}, kFilterAny, true, "*,1,2,3", "2"},
    {"ID = 1 AND (ID = 2 AND ID = 3)", "1,2,3", {"2"}, kFilterAny, true, "*,1,2,3", "1,3"},
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {"1", "2", "3"}, kFilterAny, true, "*,3,1,2", "null"},
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {"1", "3"}, kFilterAny, false, "*,3,1,2", "3,1,2"},
    // A handler that can take no more after the first clause is offered nothing else.
    {"ID = 1 AND ID = 2 AND ID = 3", "3,1,2", {"3"}, 2, true, "*,3", "1,2"},
};

// The select of "SELECT ID FROM PEOPLE WHERE ...".
SQLEngine::AESelect* FilterSelectOf(SQLEngine::AEStatement* in_statement)
{
    SQLEngine::AEQuery* query = in_statement->GetAsQuery();
    SQLEngine::AEProject* project =
        static_cast<SQLEngine::AEProject*>(query->GetOperand()->GetAsRelationalExpr());
    return project->GetOperand()->GetAsSelect();
}

TEST(AEPassdownFilterTest, ClausesAreOfferedAndTheTakenOnesRemoved)
{
    for (const FilterCase& c : kFilterCases)
    {
        SCOPED_TRACE(c.m_where);
        AEBuildTest::AEBuildHarness harness(AEPassdownSeed());
        Support::AutoPtr<SQLEngine::AEStatements> statements =
            harness.Build(std::string("SELECT ID FROM PEOPLE WHERE ") + c.m_where);
        SQLEngine::AESelect* select = FilterSelectOf(statements->GetStatement(0));
        Support::AutoPtr<SQLEngine::AEBooleanExpr> filter = select->TakeSelectCond();
        EXPECT_EQ(c.m_clauses, FilterClauses(filter));
        FilterScriptedHandler handler(c.m_take, c.m_maxOffers, c.m_giveResult,
                                      select->GetOperand()->GetAsTable()->GetTable());
        Support::SharedPtr<SQLEngine::DSIExtResultSet> result;
        {
            SQLEngine::AEPassdownFilter passdown(&handler);
            result = passdown.Passdown(filter);
        }
        EXPECT_EQ(c.m_offers, handler.Offers());
        EXPECT_EQ(c.m_remaining, FilterClauses(filter));
        EXPECT_EQ(c.m_giveResult, !result.IsNull());
        EXPECT_EQ(1, handler.m_resultAsked);
        if (!filter.IsNull())
        {
            select->SetSelectCond(std::move(filter));
        }
        EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(statements->GetStatement(0))));
    }
}

// What a pass-down took goes back onto the filter when the caller's next step fails.
TEST(AEPassdownFilterTest, TakenClausesGoBackOntoTheFilter)
{
    const struct
    {
        const char* m_where;
        std::set<std::string> m_take;
        const char* m_remaining;
        const char* m_restored;
    } cases[] = {
        {"ID = 1 AND ID = 2 AND ID = 3", {"1", "3"}, "2", "2,3,1"},
        {"ID = 1 AND ID = 2 AND ID = 3", {"*"}, "null", "3,1,2"},
        {"ID = 1 AND ID = 2 AND ID = 3", {"1", "2", "3"}, "null", "3,1,2"},
        {"ID = 1", {"1"}, "null", "1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_where);
        AEBuildTest::AEBuildHarness harness(AEPassdownSeed());
        Support::AutoPtr<SQLEngine::AEStatements> statements =
            harness.Build(std::string("SELECT ID FROM PEOPLE WHERE ") + c.m_where);
        SQLEngine::AEStatement* statement = statements->GetStatement(0);
        const std::vector<const SQLEngine::AENode*> conjuncts = AETreeValidator::TakeConjuncts(statement);
        SQLEngine::AESelect* select = FilterSelectOf(statement);
        Support::AutoPtr<SQLEngine::AEBooleanExpr> filter = select->TakeSelectCond();
        FilterScriptedHandler handler(c.m_take, kFilterAny, true,
                                      select->GetOperand()->GetAsTable()->GetTable());
        SQLEngine::AEPassdownFilter passdown(&handler);
        passdown.Passdown(filter);
        EXPECT_EQ(c.m_remaining, FilterClauses(filter));
        passdown.PutBackTakenClauses(filter);
        EXPECT_EQ(c.m_restored, FilterClauses(filter));
        select->SetSelectCond(std::move(filter));
        EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(statement, conjuncts)));
    }
}

TEST(AEPassdownFilterTest, TheWalkerRefusesWhatItCannotDo)
{
    Support::AutoPtr<SQLEngine::AEBooleanExpr> none;
    EXPECT_THROW(SQLEngine::AECNFWalker walker(none), SQLEngine::SEInvalidArgumentException);
    AEBuildTest::AEBuildHarness harness(AEPassdownSeed());
    Support::AutoPtr<SQLEngine::AEStatements> statements =
        harness.Build("SELECT ID FROM PEOPLE WHERE ID = 1");
    SQLEngine::AESelect* select = FilterSelectOf(statements->GetStatement(0));
    Support::AutoPtr<SQLEngine::AEBooleanExpr> filter = select->TakeSelectCond();
    {
        SQLEngine::AECNFWalker walker(filter);
        EXPECT_THROW(walker.RemoveCurClause(), SQLEngine::SEInvalidOperationException);
        walker.GetNextClause();
        EXPECT_FALSE(walker.HasMoreClauses());
        EXPECT_THROW(walker.GetNextClause(), SQLEngine::SEInvalidOperationException);
    }
    select->SetSelectCond(std::move(filter));
}

} // namespace
} // namespace Tests
} // namespace Varav
