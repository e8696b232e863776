// The engine's materializer for values and conditions: the node each algebra node becomes, how
// CAST and CONVERT convert, CASE, LIKE and IS NULL, and the refusals of what is not executed.
#include "Executor/ETQueryHarness.h"
#include "Materializer/ETMaterializerValueFixture.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace ETVaravMaterializerValuesTest
{

using namespace ETMaterializerValueTest;

// Checks the nodes the materializer builds for values and conditions, at two levels. The fixture
// tests prepare one statement, then either hand a table of cases to CheckValues or
// CheckConditions, or fetch a single algebra node with Find and pass it straight to one
// Materialize method. The query tests run whole statements through ETQueryHarness and compare the
// rows as text and, for casts, also the end of the execution tree.
class ETVaravMaterializerValuesTest : public ETMaterializerValueFixture
{
};

// The last number of a case is 1 just where character text is cut, as in 'abcdef' to VARCHAR(3).
// Decimals that lose digits, such as 1.25 to DECIMAL(5,1), expect 0.
TEST_F(ETVaravMaterializerValuesTest, ValuesAreBuiltAndReadAsTheirQueryAsks)
{
    // Nested casts show which step is skipped by the number of ETConvert nodes: VARCHAR(5) to
    // VARCHAR(5) leaves only the inner one, VARCHAR(6) to VARCHAR(3) keeps both. The pair 1.25 to
    // 1.2 and -1.25 to -1.2 fixes truncation, since rounding down would give -1.3 for the second.
    // In the simple CASE, 1 matches neither NULL nor 2 and falls to ELSE; with 2 the NULL branch
    // is passed over and 'bb' is chosen. Its results differ in length and are each converted,
    // while the lone 'a' of the searched CASE is not.
    const ValueCase cases[] = {
        // CAST and CONVERT to a shorter character type cut the text and say so.
        {"SELECT CAST('abcdef' AS VARCHAR(3)) FROM STORE.PEOPLE", "ETConvert\n    ETVariableLiteral", "abc",
         1},
        {"SELECT CONVERT('abcdef', SQL_VARCHAR(3)) FROM STORE.PEOPLE", "ETConvert\n    ETVariableLiteral",
         "abc", 1},
        // Between character types of the same encoding only a longer variable-length target is
        // skipped; a shorter one still cuts.
        {"SELECT CAST(CAST('abcdef' AS VARCHAR(6)) AS VARCHAR(3)) FROM STORE.PEOPLE",
         "ETConvert\n    ETConvert\n        ETVariableLiteral", "abc", 1},
        {"SELECT CAST(CAST('abc' AS VARCHAR(5)) AS VARCHAR(5)) FROM STORE.PEOPLE",
         "ETConvert\n    ETVariableLiteral", "abc", 0},
        {"SELECT CAST(CAST('abc' AS VARCHAR(3)) AS VARCHAR(10)) FROM STORE.PEOPLE",
         "ETConvert\n    ETVariableLiteral", "abc", 0},
        // Exact numerics convert unless precision and scale are the same too; digits beyond the
        // target's scale are dropped (toward zero).
        {"SELECT CAST(CAST(1.25 AS DECIMAL(5,2)) AS DECIMAL(5,2)) FROM STORE.PEOPLE",
         "ETConvert\n    ETFixedLiteral", "1.25", 0},
        {"SELECT CAST(CAST(1.25 AS DECIMAL(5,2)) AS DECIMAL(5,1)) FROM STORE.PEOPLE",
         "ETConvert\n    ETConvert\n        ETFixedLiteral", "1.2", 0},
        {"SELECT CAST(1.25 AS DECIMAL(5,1)) FROM STORE.PEOPLE", "ETConvert\n    ETFixedLiteral", "1.2", 0},
        {"SELECT CAST(-1.25 AS DECIMAL(5,1)) FROM STORE.PEOPLE", nullptr, "-1.2", 0},
        {"SELECT CAST(12.5 AS DECIMAL(5,1)) FROM STORE.PEOPLE", "ETConvert\n    ETFixedLiteral", "12.5", 0},
        {"SELECT CAST(7 AS DECIMAL(10,2)) FROM STORE.PEOPLE", "ETConvert\n    ETFixedLiteral", "7.00", 0},
        // A parameter takes the target's type: nothing to convert.
        {"SELECT CAST(? AS DECIMAL(5,1)) FROM STORE.PEOPLE", "ETParameter", nullptr, 0},
        // Simple CASE: a NULL comparand stays unconverted; results and ELSE take the CASE's type.
        {"SELECT CASE 1 WHEN NULL THEN 'a' WHEN 2 THEN 'bb' ELSE 'c' END FROM STORE.PEOPLE",
         "ETSimpleCase\n    ETValueList\n        ETSimpleWhenClause\n            ETNull\n            "
         "ETConvert\n"
         "                ETVariableLiteral\n        ETSimpleWhenClause\n            ETFixedLiteral\n"
         "            ETConvert\n                ETVariableLiteral\n    ETConvert\n        ETVariableLiteral",
         "c", 0},
        {"SELECT CASE 2 WHEN NULL THEN 'a' WHEN 2 THEN 'bb' END FROM STORE.PEOPLE", nullptr, "bb", 0},
        // Searched CASE without ELSE: NULL when nothing holds.
        {"SELECT CASE WHEN 1 = 2 THEN 'a' END FROM STORE.PEOPLE",
         "ETSearchedCase\n    ETValueList\n        ETSearchedWhenClause\n            ETComparison: EQ\n"
         "                ETFixedLiteral\n                ETFixedLiteral\n            ETVariableLiteral\n    "
         "ETNull",
         "NULL", 0},
    };
    CheckValues(cases);
}

TEST_F(ETVaravMaterializerValuesTest, ConditionsAreBuiltAndEvaluated)
{
    // Without ESCAPE the '!' is an ordinary character, so 'a!%c' matches 'a!xc' with % standing
    // for the x. With ESCAPE '!' the same pattern asks for a real percent sign: 'a%c' matches and
    // 'abc' does not. In 1 = 2.5 only the integer side gets an ETConvert; the comparison is false,
    // and the OR holds through its NOT branch.
    const ConditionCase cases[] = {
        {"SELECT ID FROM STORE.PEOPLE WHERE 'abc' LIKE 'a%'", DEFAULT_PROVIDER,
         "ETLikePredicate\n    ETVariableLiteral\n    ETVariableLiteral", ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'a!xc' LIKE 'a!%c'", DEFAULT_PROVIDER, nullptr, ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'a%c' LIKE 'a!%c' ESCAPE '!'", DEFAULT_PROVIDER, nullptr,
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'abc' LIKE 'a!%c' ESCAPE '!'", DEFAULT_PROVIDER, nullptr,
         ET_FALSE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 = 2.5 OR NOT 'a' IS NULL", DEFAULT_PROVIDER,
         "ETOr\n    ETComparison: EQ\n        ETConvert\n            ETFixedLiteral\n        ETFixedLiteral\n"
         "    ETNot\n        ETNullPredicate\n            ETVariableLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 < 2 AND 'b' > 'c'", DEFAULT_PROVIDER, nullptr, ET_FALSE},
    };
    CheckConditions(cases);
}

TEST_F(ETVaravMaterializerValuesTest, LeavesBecomeTheirOwnNodes)
{
    // The statement supplies the literal and the NULL. The boolean and the default have no
    // counterpart in its text, so their algebra nodes are made by hand below.
    ETVaravMaterializer& materializer = Prepare("SELECT 'abc', NULL FROM STORE.PEOPLE WHERE ID = ?");
    EXPECT_EQ(ET_NT_LITERAL,
              TypeOf(materializer.MaterializeLiteral(Find(AE_NT_LITERAL)->GetAsValueExpr()->GetAsLiteral())));
    EXPECT_EQ(ET_NT_NULL, TypeOf(materializer.MaterializeNull(static_cast<AENull*>(Find(AE_NT_NULL)))));
    AEBooleanTrue isTrue;
    EXPECT_EQ(ET_NT_BOOLEAN_TRUE, materializer.MaterializeBooleanTrue(&isTrue)->GetNodeType());

    AEDefault value;
    ETValueExpr* node = materializer.MaterializeDefault(&value);
    // The algebra node must remember the very node that was built for it, not an equal one, hence
    // the comparison of pointers.
    EXPECT_EQ(node, value.GetMaterializedExpr());
    EXPECT_EQ(ET_NT_DEFAULT, TypeOf(node));
}

TEST_F(ETVaravMaterializerValuesTest, AParameterReadsTheStatementsDataUnlessItIsAStaticDefault)
{
    ETVaravMaterializer& materializer = Prepare("SELECT ID FROM STORE.PEOPLE WHERE ID = ?");
    AEParameter* parameter = Find(AE_NT_PARAMETER)->GetAsValueExpr()->GetAsParameter();
    // The context names the current statement while both parameters are built, and is set back to
    // null at the end so that it does not go on pointing at this one.
    materializer.GetExecutorContext()->SetCurrentlyMaterializingStatement(m_statement);
    EXPECT_EQ(ET_NT_PARAMETER, TypeOf(materializer.MaterializeParameter(parameter)));

    // The special index is what sets this parameter apart: the same MaterializeParameter call now
    // has to give a default node instead of a parameter node.
    AEParameter staticDefault(AE_STATIC_DEFAULT_PARAMETER_INDEX, true,
                              materializer.GetExecutorContext()->GetDataEngineContext());
    EXPECT_EQ(ET_NT_DEFAULT, TypeOf(materializer.MaterializeParameter(&staticDefault)));
    materializer.GetExecutorContext()->SetCurrentlyMaterializingStatement(nullptr);
}

TEST_F(ETVaravMaterializerValuesTest, AggregatesComeFromTheAggregateFactory)
{
    struct AggregateCase
    {
        const char* m_sql;
        AENodeType m_node;
        // Null when the exact tree is not compared; then only the operand below the aggregate is
        // looked for.
        const char* m_tree;
    };
    const AggregateCase cases[] = {
        {"SELECT COUNT(*) FROM STORE.PEOPLE", AE_NT_COUNT_STAR_AGGR_FUNCTION, "ETCountStarAggrFn"},
        {"SELECT SUM(1 + 2.5) FROM STORE.PEOPLE", AE_NT_AGGR_FUNCTION, nullptr},
    };
    for (const AggregateCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        ETVaravMaterializer& materializer = Prepare(c.m_sql);
        // Holds the built node until the end of the iteration, as the dump reads it through a
        // plain pointer.
        SharedPtr<ETValueExpr> value(materializer.MaterializeValueExpr(Find(c.m_node)->GetAsValueExpr()));
        const std::string tree = ETTreeLog::DumpToString(value.Get()).GetAsUTF8();
        if (nullptr != c.m_tree)
        {
            EXPECT_EQ(c.m_tree, tree);
        }
        else
        {
            // The aggregate's node over its operand's arithmetic.
            EXPECT_NE(std::string::npos, tree.find("\n    ETBinaryArithmeticExpr +")) << tree;
        }
    }
}

// A refusal is identified by both its SQL state and its message key, so an error of another kind
// with the same HY000 state does not pass.
struct RefusalCase
{
    const char* m_name;
    const char* m_sql;
    AENodeType m_node;
    const char* m_state;
    const char* m_key;
};

TEST_F(ETVaravMaterializerValuesTest, ColumnsOfRelationsNotBuiltAreRefused)
{
    // A column, also as a function's argument, needs the node of its relation: without it the
    // materializer refuses instead of building a reference to nothing.
    const RefusalCase cases[] = {
        {"argument of a scalar function", "SELECT UCASE(NAME) FROM STORE.PEOPLE", AE_NT_SCALAR_FN, "HY000",
         "LogicError"},
        {"column of a relation not built yet", "SELECT ID FROM STORE.PEOPLE", AE_NT_COLUMN, "HY000",
         "LogicError"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // Only the algebra tree is prepared here. The value is then materialized directly, without
        // its table having been materialized first, which is the situation to be refused.
        ETVaravMaterializer& materializer = Prepare(c.m_sql);
        // Looked up outside the lambda, so that an exception from the search fails the test
        // instead of being caught as the refusal.
        AENode* node = Find(c.m_node);
        ETValueTest::CaughtETError caught = ETValueTest::CatchETError(
            [&]
            {
                // Each node type has its own entry point. A type not listed builds nothing and
                // throws nothing, so a new case without a branch here fails at the m_thrown check.
                switch (c.m_node)
                {
                case AE_NT_SCALAR_FN:
                    TypeOf(materializer.MaterializeScalarFn(node->GetAsValueExpr()->GetAsScalarFn()));
                    break;
                case AE_NT_COLUMN:
                    TypeOf(materializer.MaterializeColumn(node->GetAsValueExpr()->GetAsColumn()));
                    break;
                default:
                    break;
                }
            });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ(c.m_state, caught.m_sqlState);
        EXPECT_EQ(c.m_key, caught.m_key);
    }
}

TEST(ETVaravMaterializerQueryTest, QueriesReadTheValuesTheMaterializerBuilds)
{
    // Expected rows from the store's seed: PEOPLE (ID, NAME, CITY, AGE, DEPT_ID) and DEPTS
    // (DEPT_ID, TITLE, BUDGET DECIMAL(12,2)).
    struct QueryCase
    {
        const char* m_sql;
        const char* m_rows;
    };
    // Columns are separated by '|' and each row ends with a newline, NULL being written out. The
    // text depends on row order, so statements that can return several rows sort by ID. The EXISTS
    // case leaves out ID 5, for which no department matches; in the CASE query IDs 2 and 4 match
    // neither city and take ELSE.
    const QueryCase cases[] = {
        {"SELECT CAST(NAME AS VARCHAR(2)), CAST(NAME AS VARCHAR(20)) FROM STORE.PEOPLE WHERE ID IN (1, 5) "
         "ORDER BY ID",
         "An|Ann\nNULL|NULL\n"},
        {"SELECT CAST(BUDGET AS DECIMAL(10,1)), CAST(BUDGET AS DECIMAL(12,2)) FROM STORE.DEPTS WHERE DEPT_ID "
         "= 10",
         "1200.5|1200.50\n"},
        {"SELECT ID, (SELECT TITLE FROM STORE.DEPTS WHERE DEPT_ID = 20) FROM STORE.PEOPLE WHERE ID < 3 ORDER "
         "BY ID",
         "1|Research\n2|Research\n"},
        {"SELECT ID FROM STORE.PEOPLE WHERE EXISTS (SELECT 1 FROM STORE.DEPTS WHERE DEPTS.DEPT_ID = "
         "PEOPLE.DEPT_ID) ORDER BY ID",
         "1\n2\n3\n4\n6\n"},
        {"SELECT ID, CASE CITY WHEN 'Oslo' THEN 'north' WHEN 'Lima' THEN 'west' ELSE 'south' END FROM "
         "STORE.PEOPLE "
         "WHERE ID < 6 ORDER BY ID",
         "1|north\n2|south\n3|north\n4|south\n5|west\n"},
        {"SELECT ID FROM STORE.PEOPLE WHERE NAME LIKE 'B%' AND AGE + 1 > 30 ORDER BY ID", "6\n"},
        {"SELECT COUNT(*), SUM(AGE), MAX(NAME) FROM STORE.PEOPLE", "7|200|Dee\n"},
    };
    for (const QueryCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        // A new harness for each statement keeps one case from affecting the next.
        ETQueryHarness harness;
        EXPECT_EQ(c.m_rows, harness.RunText(c.m_sql));
    }
}

TEST(ETVaravMaterializerQueryTest, ACastToTheColumnsOwnTypeAddsNoConversion)
{
    // The projected value, the last lines of the tree: the column itself, or its conversion.
    struct CastCase
    {
        const char* m_sql;
        const char* m_rows;
        const char* m_projected;
    };
    // The rows alone cannot tell whether a conversion took place: AGE reads 34 both as SMALLINT
    // and as INTEGER. Only the tree shows the ETConvert that the change of type adds.
    const CastCase cases[] = {
        {"SELECT CAST(NAME AS VARCHAR(20)) FROM STORE.PEOPLE", "Ann\n",
         "\n        ETValueList\n            ETColumnRef: STORE.PEOPLE.NAME"},
        {"SELECT CAST(NAME AS VARCHAR(2)) FROM STORE.PEOPLE", "An\n",
         "\n        ETValueList\n            ETConvert\n                ETColumnRef: STORE.PEOPLE.NAME"},
        {"SELECT CAST(AGE AS SMALLINT) FROM STORE.PEOPLE", "34\n",
         "\n        ETValueList\n            ETColumnRef: STORE.PEOPLE.AGE"},
        {"SELECT CAST(AGE AS INTEGER) FROM STORE.PEOPLE", "34\n",
         "\n        ETValueList\n            ETConvert\n                ETColumnRef: STORE.PEOPLE.AGE"},
    };
    for (const CastCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        // The filter is added here to keep a single row, ID 1, so the expected text needs no ORDER
        // BY.
        EXPECT_EQ(c.m_rows, harness.RunText(std::string(c.m_sql) + " WHERE ID = 1"));
        const std::string tree = harness.ExecutionTreeLog();
        const std::string projected(c.m_projected);
        // Has to stop the test: with a shorter tree the unsigned subtraction below would wrap
        // around and substr would throw.
        ASSERT_GE(tree.size(), projected.size()) << tree;
        // Compares just the tail, leaving the nodes above the projected list free to differ. As
        // the expected text spans from ETValueList to the end, an extra or absent ETConvert breaks
        // the match.
        EXPECT_EQ(projected, tree.substr(tree.size() - projected.size())) << tree;
    }
}

} // namespace ETVaravMaterializerValuesTest
} // namespace Tests
} // namespace Varav
