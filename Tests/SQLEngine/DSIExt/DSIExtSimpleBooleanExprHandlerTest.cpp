// Conditions offered to a data engine's condition handler: the top node reaches the operation of
// its kind, and the simple handler reduces comparisons, IN lists and null tests of plain columns to
// column references and literals.
#include "DSIExt/DSIExtPassdownTestSupport.h"

#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/DSIExt/DSIExtBooleanExprPassdownVisitor.h"
#include "SQLEngine/DSIExt/DSIExtSimpleBooleanExprHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace PassdownTest
{
namespace
{

using SQLEngine::AELiteral;
using SQLEngine::DSIExtColumnRef;
using SQLEngine::SEComparisonType;

// Writes down every call of the data engine's side and answers with the given flag.
class RecordingConditionHandler : public SQLEngine::DSIExtSimpleBooleanExprHandler
{
public:
    explicit RecordingConditionHandler(bool in_answer) : m_answer(in_answer) {}

    bool CanHandleMoreClauses() override { return true; }
    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override
    {
        return Support::SharedPtr<SQLEngine::DSIExtResultSet>();
    }

    // The sign of a literal travels as a flag beside its node, so "ID = -5" is recorded as "-5"
    // only because both are given to PassdownLiteralText.
    bool PassdownSimpleComparison(DSIExtColumnRef& in_column, AELiteral* in_literal, bool in_isNegated,
                                  SEComparisonType in_op) override
    {
        // Appended rather than assigned, so a second call for the same condition would lengthen
        // the text and fail the comparison in the test.
        m_calls += "compare " + PassdownColumnText(in_column) + " " +
                   PassdownLiteralText(in_literal, in_isNegated) + " op " +
                   std::to_string(static_cast<int>(in_op));
        return m_answer;
    }

    bool PassdownColumnComparison(DSIExtColumnRef& in_left, DSIExtColumnRef& in_right,
                                  SEComparisonType in_op) override
    {
        m_calls += "columns " + PassdownColumnText(in_left) + " " + PassdownColumnText(in_right) + " op " +
                   std::to_string(static_cast<int>(in_op));
        return m_answer;
    }

    bool PassdownSimpleInPredicate(DSIExtColumnRef& in_column, LiteralList& in_literals) override
    {
        m_calls += "in " + PassdownColumnText(in_column);
        // The list's own order is kept and each literal carries its own sign flag, so IN (1, -2)
        // is recorded as " 1 -2".
        for (const std::pair<AELiteral*, bool>& literal : in_literals)
        {
            m_calls += " " + PassdownLiteralText(literal.first, literal.second);
        }
        return m_answer;
    }

    bool PassdownSimpleNullPredicate(DSIExtColumnRef& in_column, bool in_isNull) override
    {
        // One operation serves both forms: NOT (NAME IS NULL) arrives here with in_isNull false,
        // not as a negation wrapped around a null test.
        m_calls += "null " + PassdownColumnText(in_column) + (in_isNull ? " is null" : " is not null");
        return m_answer;
    }

    // Grows for the handler's whole life and is not cleared, so a test needs a fresh handler for
    // each condition it checks.
    std::string m_calls;

private:
    bool m_answer;
};

TEST(DSIExtSimpleBooleanExprHandlerTest, PlainColumnConditionsReachTheDataEngine)
{
    // When the literal stands on the left, the expected call has the column first and the operator
    // mirrored: "5 > ID" is offered as ID < 5, op 4, and "-5 < AGE" as AGE > -5, op 2. Equality
    // and <> read the same both ways, so "5 <> ID" keeps op 1.
    struct Case
    {
        const char* m_condition;
        const char* m_calls;
    };
    // Operators: 0 =, 1 <>, 2 >, 3 >=, 4 <, 5 <=; PEOPLE's columns ID 0, NAME 1, CITY 2, AGE 3,
    // DEPT_ID 4. An empty call list: declined without asking the data engine.
    const Case kCases[] = {
        {"ID > 5", "compare PEOPLE#0 5 op 2"},
        {"5 > ID", "compare PEOPLE#0 5 op 4"},
        {"5 >= ID", "compare PEOPLE#0 5 op 5"},
        {"5 <= ID", "compare PEOPLE#0 5 op 3"},
        {"5 <> ID", "compare PEOPLE#0 5 op 1"},
        {"ID = -5", "compare PEOPLE#0 -5 op 0"},
        {"-5 < AGE", "compare PEOPLE#3 -5 op 2"},
        {"NAME = 'Bob'", "compare PEOPLE#1 Bob op 0"},
        {"ID = DEPT_ID", "columns PEOPLE#0 PEOPLE#4 op 0"},
        {"ID + 1 = 5", ""},
        {"ID = AGE + 1", ""},
        {"1 = 1", ""},
        {"ID IN (1, -2)", "in PEOPLE#0 1 -2"},
        {"ID IN (1, DEPT_ID)", ""},
        {"ID IN (SELECT DEPT_ID FROM DEPTS)", ""},
        {"NAME IS NULL", "null PEOPLE#1 is null"},
        {"NOT (NAME IS NULL)", "null PEOPLE#1 is not null"},
        {"NOT (ID = 1)", ""},
        {"NOT (ID + 1 IS NULL)", ""},
        {"ID > 1 AND AGE < 3", ""},
        {"ID > 1 OR AGE < 3", ""},
        {"NAME LIKE 'A%'", ""},
        {"EXISTS (SELECT 1 FROM DEPTS)", ""},
        {"ID > ALL (SELECT DEPT_ID FROM DEPTS)", ""},
    };
    PassdownStore store;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_condition);
        store.Build(std::string("SELECT ID FROM PEOPLE WHERE ") + c.m_condition);
        // The downcast is unchecked and relies on Find being asked for the select node type. A
        // null result stays null through the cast, so the assertion below still catches it.
        SQLEngine::AESelect* select = static_cast<SQLEngine::AESelect*>(store.Find(SQLEngine::AE_NT_SELECT));
        ASSERT_NE(nullptr, select);
        // Both answers must give the same recorded calls: a refusal by the data engine may not
        // lead to a second offer in another form. Only the returned flag may differ.
        for (bool answer : {true, false})
        {
            RecordingConditionHandler handler(answer);
            const bool taken = handler.Passdown(select->GetSelectCond());
            // One side is a std::string, so the texts are compared by content and not by address.
            EXPECT_EQ(c.m_calls, handler.m_calls);
            // The data engine's answer is the handler's; a declined shape is never taken.
            EXPECT_EQ(answer && (0 != *c.m_calls), taken);
        }
    }
}

TEST(DSIExtSimpleBooleanExprHandlerTest, ATrueConditionIsNoConditionToOffer)
{
    RecordingConditionHandler handler(true);
    // Built directly instead of parsed from SQL, so the handler sees exactly this node type as the
    // top of the condition.
    SQLEngine::AEBooleanTrue condition;
    const AEAlgebraTest::CaughtAlgebraError caught =
        AEAlgebraTest::CatchAlgebraError([&] { handler.Passdown(&condition); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    // Stops the test before the first parameter is read from an empty list.
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("DefaultVisit", caught.m_params[0]);
    // The handler would have answered true, so the empty text shows that the error came before the
    // data engine was asked anything.
    EXPECT_EQ("", handler.m_calls);
}

// The abstract handler declines every kind unless a data engine overrides it.
class DecliningConditionHandler : public SQLEngine::DSIExtAbstractBooleanExprHandler
{
public:
    // Only the two operations below are overridden, so every answer to a condition comes from the
    // abstract class itself.
    bool CanHandleMoreClauses() override { return false; }
    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override
    {
        return Support::SharedPtr<SQLEngine::DSIExtResultSet>();
    }
};

TEST(DSIExtSimpleBooleanExprHandlerTest, TheAbstractHandlerDeclinesEveryKind)
{
    PassdownStore store;
    // The list covers conditions the simple handler passes on, such as "ID > 5", as well as ones
    // it declines itself, such as AND and LIKE. All of them must come back false here.
    for (const char* condition : {"ID > 5", "ID IN (1, 2)", "NAME IS NULL", "NOT (NAME IS NULL)",
                                  "ID > 1 AND AGE < 3", "ID > 1 OR AGE < 3", "NAME LIKE 'A%'",
                                  "EXISTS (SELECT 1 FROM DEPTS)", "ID > ALL (SELECT DEPT_ID FROM DEPTS)"})
    {
        SCOPED_TRACE(condition);
        store.Build(std::string("SELECT ID FROM PEOPLE WHERE ") + condition);
        SQLEngine::AESelect* select = static_cast<SQLEngine::AESelect*>(store.Find(SQLEngine::AE_NT_SELECT));
        ASSERT_NE(nullptr, select);
        DecliningConditionHandler handler;
        EXPECT_FALSE(handler.Passdown(select->GetSelectCond()));
    }
}

} // namespace
} // namespace PassdownTest
} // namespace Tests
} // namespace Varav
