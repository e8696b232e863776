/*
 * Checks aggregate expression nodes: how they compare and clone, which type, size and nullability
 * they derive from the function and its operand, and which operands and function ids they refuse.
 * Operands come either from free-standing test expressions or from columns of seeded store tables
 * opened through the fixture. Most tests walk a table of cases and build a fresh node for each
 * row, so a typing rule is pinned by expected values next to the SQL it belongs to. Refusals go
 * through CatchAlgebraError, whose result holds the error's key, parameters and SQL state for
 * comparison.
 */
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEAggrFunction;
using SQLEngine::AENode;
using SQLEngine::AEValueExpr;

// Records the node that AcceptVisitor hands over, so a test can tell that the dispatch reached
// VisitAggrFunction with that very object.
class AggrVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitAggrFunction(AEAggrFunction* in_node) override { m_visited = in_node; }
    // Not owned. It stays null unless VisitAggrFunction runs, so a dispatch to another visit
    // method shows up as a failed comparison.
    AEAggrFunction* m_visited = nullptr;
};

TEST(AEAggrFunctionTest, ClonesCompareByFunctionQuantifierAndArgument)
{
    // The same argument goes to each node compared below, so a difference can only come from the
    // function or the quantifier. This reference also keeps the argument alive after sum is gone,
    // which the address comparison with the copy's child needs.
    SharedPtr<AEValueExpr> argument = Value("A");
    AutoPtr<AEAggrFunction> sum(
        new AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL, argument));
    struct Case
    {
        const char* m_name;
        SQLEngine::SEAggrFunctionID m_function;
        SQLEngine::SESetQuantifier m_quantifier;
        bool m_isEquivalent;
    };
    // The second row differs from sum in the quantifier alone and the third in the function alone,
    // so a comparison that forgot one of the two fields would fail on exactly one row.
    const Case kCases[] = {
        {"SUM(ALL A)", SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL, true},
        {"SUM(DISTINCT A)", SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_DISTINCT, false},
        {"AVG(A)", SQLEngine::SE_AGGR_FN_AVG, SQLEngine::SE_SET_QUANTIFIER_ALL, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AEAggrFunction other(c.m_function, c.m_quantifier, argument);
        EXPECT_EQ(c.m_isEquivalent, sum->IsEquivalent(&other));
    }

    AutoPtr<AENode> clone(sum->Clone());
    // The source goes before the copy is read, so the checks below cannot be met by state that the
    // copy merely borrows from it.
    sum.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_AGGR_FUNCTION, clone->GetNodeType());
    AEAggrFunction* copy = clone->GetAsValueExpr()->GetAsAggrFunction();
    EXPECT_EQ(SQLEngine::SE_AGGR_FN_SUM, copy->GetFunctionID());
    EXPECT_EQ(SQLEngine::SE_SET_QUANTIFIER_ALL, copy->GetSetQuantifier());
    ASSERT_EQ(1u, copy->GetChildCount());
    // The copy has its own argument, with the copy as parent.
    EXPECT_NE(argument.Get(), copy->GetChild(0));
    EXPECT_EQ(copy, copy->GetChild(0)->GetParent());

    AggrVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
    // The constructor itself refuses a null argument, so a SUM node without an operand never comes
    // into being and later code need not test for one.
    EXPECT_THROW(AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL, SharedPtr<AEValueExpr>()),
                 SQLEngine::SEInvalidArgumentException);
}

using SQLEngine::AECountStarAggrFunction;
using SQLEngine::SE_AGGR_FN_AVG;
using SQLEngine::SE_AGGR_FN_COUNT;
using SQLEngine::SE_AGGR_FN_COUNT_STAR;
using SQLEngine::SE_AGGR_FN_MAX;
using SQLEngine::SE_AGGR_FN_MIN;
using SQLEngine::SE_AGGR_FN_STDDEV;
using SQLEngine::SE_AGGR_FN_STDDEV_POP;
using SQLEngine::SE_AGGR_FN_SUM;
using SQLEngine::SE_AGGR_FN_VAR;
using SQLEngine::SE_AGGR_FN_VAR_POP;
using SQLEngine::SE_SET_QUANTIFIER_ALL;
using SQLEngine::SE_SET_QUANTIFIER_DISTINCT;

// Gives the store tests the fixture's table, column and type dump helpers. The seed path is joined
// by plain concatenation, so any separator between directory and file has to be part of one of the
// two strings.
class AEAggrFunctionStoreTest : public AEStoreFixture
{
protected:
    AEAggrFunctionStoreTest() : AEStoreFixture(std::string(AETestSourceDir()) + AE_STORE_SEED) {}
};

// One set function over a column of a seeded table, as "SELECT <m_sql> FROM <m_schema>.<m_table>"
// writes it.
struct AggrTypingCase
{
    // Used only to label a failure. The node is built from the fields below, so a change to this
    // text must be matched there by hand.
    const char* m_sql;
    const char* m_schema;
    const char* m_table;
    const char* m_column;
    SQLEngine::SEAggrFunctionID m_function;
    SQLEngine::SESetQuantifier m_quantifier;
    // Compared whole with GetLogString. The quantifier is written out even where the SQL leaves it
    // away: COUNT(I) logs as COUNT ALL.
    const char* m_log;
    // Compared whole with the type dump, so size, sign and nullability are pinned along with the
    // type. A change to the dump's wording touches every row.
    const char* m_type;
};

// The rows can be checked against each other. MAX(AMOUNT) shows the operand as DECIMAL(10,2); SUM
// keeps scale 2 and widens to 38 digits, and AVG gives scale 2 + 11 = 13. SUM(DEC) shows a scale
// of 0, so VAR(DEC) gets 0 + 11 = 11, the same step as an average. Integer and BIT operands of the
// variance functions give DOUBLE, as they do for SUM.
const AggrTypingCase kAggrTypingCases[] = {
    // COUNT is an unsigned BIGINT of column size 20 and keeps its operand's nullability.
    {"COUNT(I)", "STORE", "NUMBERS", "I", SE_AGGR_FN_COUNT, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: COUNT ALL", "SQL_BIGINT unsigned size=20 nullable=1"},
    {"COUNT(ID)", "STORE", "NUMBERS", "ID", SE_AGGR_FN_COUNT, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: COUNT ALL", "SQL_BIGINT unsigned size=20 nullable=0"},
    {"COUNT(DISTINCT V)", "STORE", "TEXTS", "V", SE_AGGR_FN_COUNT, SE_SET_QUANTIFIER_DISTINCT,
     "AEAggrFunction: COUNT DISTINCT", "SQL_BIGINT unsigned size=20 nullable=1"},
    {"COUNT(LVB)", "STORE", "TEXTS", "LVB", SE_AGGR_FN_COUNT, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: COUNT ALL", "SQL_BIGINT unsigned size=20 nullable=1"},
    // AVG of an exact number: DECIMAL(38, scale + 11).
    {"AVG(AMOUNT)", "SALES", "PEOPLE", "AMOUNT", SE_AGGR_FN_AVG, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: AVG ALL", "SQL_DECIMAL(38,13) size=38 nullable=1"},
    {"AVG(DISTINCT NUM)", "STORE", "NUMBERS", "NUM", SE_AGGR_FN_AVG, SE_SET_QUANTIFIER_DISTINCT,
     "AEAggrFunction: AVG DISTINCT", "SQL_DECIMAL(38,14) size=38 nullable=1"},
    {"AVG(I)", "STORE", "NUMBERS", "I", SE_AGGR_FN_AVG, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: AVG ALL",
     "SQL_DOUBLE size=15 nullable=1"},
    {"AVG(R)", "STORE", "NUMBERS", "R", SE_AGGR_FN_AVG, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: AVG ALL",
     "SQL_DOUBLE size=15 nullable=1"},
    // SUM keeps an exact number's type and scale with 38 digits; integers, BIT and approximate
    // numbers give DOUBLE.
    {"SUM(AMOUNT)", "SALES", "PEOPLE", "AMOUNT", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: SUM ALL", "SQL_DECIMAL(38,2) size=38 nullable=1"},
    {"SUM(I)", "STORE", "NUMBERS", "I", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: SUM ALL",
     "SQL_DOUBLE size=15 nullable=1"},
    {"SUM(DISTINCT UBI)", "STORE", "NUMBERS", "UBI", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_DISTINCT,
     "AEAggrFunction: SUM DISTINCT", "SQL_DOUBLE size=15 nullable=1"},
    {"SUM(B)", "STORE", "NUMBERS", "B", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: SUM ALL",
     "SQL_DOUBLE size=15 nullable=1"},
    {"SUM(DEC)", "STORE", "NUMBERS", "DEC", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: SUM ALL",
     "SQL_DECIMAL(38,0) size=38 nullable=1"},
    // An interval sum keeps the interval's leading and fractional precision.
    {"SUM(IDS)", "STORE", "MOMENTS", "IDS", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: SUM ALL",
     "SQL_INTERVAL_DAY_TO_SECOND(2,3) size=15 nullable=1"},
    {"SUM(IY)", "STORE", "MOMENTS", "IY", SE_AGGR_FN_SUM, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: SUM ALL",
     "SQL_INTERVAL_YEAR(4,0) size=4 nullable=1"},
    // MIN and MAX keep the operand's type, an unsigned one too.
    {"MIN(UI)", "STORE", "NUMBERS", "UI", SE_AGGR_FN_MIN, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: MIN ALL",
     "SQL_INTEGER unsigned size=10 nullable=1"},
    {"MAX(UTI)", "STORE", "NUMBERS", "UTI", SE_AGGR_FN_MAX, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: MAX ALL",
     "SQL_TINYINT unsigned size=3 nullable=1"},
    {"MAX(DISTINCT V)", "STORE", "TEXTS", "V", SE_AGGR_FN_MAX, SE_SET_QUANTIFIER_DISTINCT,
     "AEAggrFunction: MAX DISTINCT", "SQL_VARCHAR size=40 nullable=1"},
    {"MIN(DT)", "STORE", "MOMENTS", "DT", SE_AGGR_FN_MIN, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: MIN ALL",
     "SQL_TYPE_DATE size=10 nullable=1"},
    {"MAX(AMOUNT)", "SALES", "PEOPLE", "AMOUNT", SE_AGGR_FN_MAX, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: MAX ALL", "SQL_DECIMAL(10,2) size=10 nullable=1"},
    // The variance functions.
    {"STDDEV(D)", "STORE", "NUMBERS", "D", SE_AGGR_FN_STDDEV, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: STDDEV ALL", "SQL_DOUBLE size=15 nullable=1"},
    {"STDDEV_POP(B)", "STORE", "NUMBERS", "B", SE_AGGR_FN_STDDEV_POP, SE_SET_QUANTIFIER_ALL,
     "AEAggrFunction: STDDEV_POP ALL", "SQL_DOUBLE size=15 nullable=1"},
    {"VAR(DEC)", "STORE", "NUMBERS", "DEC", SE_AGGR_FN_VAR, SE_SET_QUANTIFIER_ALL, "AEAggrFunction: VAR ALL",
     "SQL_DECIMAL(38,11) size=38 nullable=1"},
    {"VAR_POP(DISTINCT SI)", "STORE", "NUMBERS", "SI", SE_AGGR_FN_VAR_POP, SE_SET_QUANTIFIER_DISTINCT,
     "AEAggrFunction: VAR_POP DISTINCT", "SQL_DOUBLE size=15 nullable=1"},
};

TEST_F(AEAggrFunctionStoreTest, ResultTypesFollowTheFunctionAndTheOperand)
{
    for (const AggrTypingCase& c : kAggrTypingCases)
    {
        SCOPED_TRACE(std::string("SELECT ") + c.m_sql + " FROM " + c.m_schema + "." + c.m_table);
        AutoPtr<SQLEngine::AETable> table = StoreTable(c.m_schema, c.m_table);
        // A missing table ends the whole test, not just this row, because the raw pointer is used
        // right below. The trace names the row that stopped it.
        ASSERT_FALSE(table.IsNull());
        AutoPtr<AEAggrFunction> aggregate(
            new AEAggrFunction(c.m_function, c.m_quantifier, StoreColumn(table.Get(), c.m_column)));
        EXPECT_EQ(c.m_log, aggregate->GetLogString().GetAsUTF8());
        EXPECT_EQ(c.m_type, StoreTypeDump(aggregate.Get()));
        // The copy describes the same column.
        AutoPtr<AENode> copy(aggregate->Clone());
        EXPECT_EQ(c.m_type, StoreTypeDump(copy->GetAsValueExpr()));
        // Both nodes go before the table. It is declared first and therefore destroyed last in
        // each round, and StoreColumn was given only a raw pointer to it.
        aggregate.Clear();
        copy.Clear();
    }
}

TEST_F(AEAggrFunctionStoreTest, SetFunctionsOverANotNullColumnAreStillNullable)
{
    // An empty table, or a group an outer join fills with NULLs, gives NULL whatever the column
    // holds; only the counts are never NULL.
    AutoPtr<SQLEngine::AETable> table = StoreTable("STORE", "NUMBERS");
    ASSERT_FALSE(table.IsNull());
    struct Case
    {
        const char* m_sql;
        SQLEngine::SEAggrFunctionID m_function;
        // A number rather than a flag, because it is compared directly with both IsNullable and
        // the m_nullable field of the column metadata.
        int32_t m_nullable;
    };
    const Case kCases[] = {
        {"SUM(ID)", SE_AGGR_FN_SUM, 1},       {"AVG(ID)", SE_AGGR_FN_AVG, 1},
        {"MIN(ID)", SE_AGGR_FN_MIN, 1},       {"MAX(ID)", SE_AGGR_FN_MAX, 1},
        {"STDDEV(ID)", SE_AGGR_FN_STDDEV, 1}, {"STDDEV_POP(ID)", SE_AGGR_FN_STDDEV_POP, 1},
        {"VAR(ID)", SE_AGGR_FN_VAR, 1},       {"VAR_POP(ID)", SE_AGGR_FN_VAR_POP, 1},
        {"COUNT(ID)", SE_AGGR_FN_COUNT, 0},
    };
    SharedPtr<AEValueExpr> id = StoreColumn(table.Get(), "ID");
    // The premise of the test: the operand itself reports 0. A 1 from SUM(ID) or MIN(ID) must then
    // come from the function, while COUNT(ID) passes the operand's 0 on.
    ASSERT_EQ(0, id->IsNullable());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEAggrFunction aggregate(c.m_function, SE_SET_QUANTIFIER_ALL, id);
        EXPECT_EQ(c.m_nullable, aggregate.IsNullable());
        // Nullability can be read by two routes, the method and the column metadata. Both are
        // compared so that they cannot drift apart.
        EXPECT_EQ(c.m_nullable, aggregate.GetColumnMetadata()->m_nullable);
    }
    // COUNT(*) takes no operand, so its 0 is a property of the node and not something inherited
    // from a column.
    AECountStarAggrFunction countStar;
    EXPECT_EQ(0, countStar.IsNullable());
}

TEST_F(AEAggrFunctionStoreTest, OperandTypesTheFunctionCannotTakeAreRefused)
{
    AutoPtr<SQLEngine::AETable> texts = StoreTable("STORE", "TEXTS");
    AutoPtr<SQLEngine::AETable> moments = StoreTable("STORE", "MOMENTS");
    ASSERT_FALSE(texts.IsNull());
    ASSERT_FALSE(moments.IsNull());
    struct Case
    {
        const char* m_sql;
        // Borrowed from the AutoPtrs above, which are declared before the case table and so
        // outlive it.
        SQLEngine::AETable* m_table;
        const char* m_column;
        SQLEngine::SEAggrFunctionID m_function;
        // The expected message parameters in order: the operand's type name, then the function
        // name. AVG over the VARCHAR column V gives SQL_VARCHAR, then AVG.
        std::vector<std::string> m_params;
    };
    const Case kCases[] = {
        {"AVG(V)", texts.Get(), "V", SE_AGGR_FN_AVG, {"SQL_VARCHAR", "AVG"}},
        {"AVG(WC)", texts.Get(), "WC", SE_AGGR_FN_AVG, {"SQL_WCHAR", "AVG"}},
        {"SUM(C)", texts.Get(), "C", SE_AGGR_FN_SUM, {"SQL_CHAR", "SUM"}},
        {"SUM(VB)", texts.Get(), "VB", SE_AGGR_FN_SUM, {"SQL_VARBINARY", "SUM"}},
        {"AVG(DT)", moments.Get(), "DT", SE_AGGR_FN_AVG, {"SQL_TYPE_DATE", "AVG"}},
        {"SUM(TS)", moments.Get(), "TS", SE_AGGR_FN_SUM, {"SQL_TYPE_TIMESTAMP", "SUM"}},
        {"STDDEV(V)", texts.Get(), "V", SE_AGGR_FN_STDDEV, {"SQL_VARCHAR", "STDDEV"}},
        {"VAR(IDS)", moments.Get(), "IDS", SE_AGGR_FN_VAR, {"SQL_INTERVAL_DAY_TO_SECOND", "VAR"}},
        {"STDDEV_POP(G)", moments.Get(), "G", SE_AGGR_FN_STDDEV_POP, {"SQL_GUID", "STDDEV_POP"}},
        // MAX and MIN refuse only long binary values.
        {"MAX(LVB)", texts.Get(), "LVB", SE_AGGR_FN_MAX, {"SQL_LONGVARBINARY", "MAX"}},
        {"MIN(LVB)", texts.Get(), "LVB", SE_AGGR_FN_MIN, {"SQL_LONGVARBINARY", "MIN"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Each row gets a fresh operand with this one reference, which is what gives the count of
        // 1 checked below its meaning.
        SharedPtr<AEValueExpr> operand = StoreColumn(c.m_table, c.m_column);
        // The lambda captures by reference, so it adds no reference to the operand. The
        // constructor throws, which means the destructor of the refused node never runs and
        // anything it had already taken must be given back during construction.
        const CaughtAlgebraError caught =
            CatchAlgebraError([&] { AEAggrFunction refused(c.m_function, SE_SET_QUANTIFIER_ALL, operand); });
        EXPECT_EQ("InvalidOperandTypeForSetFn", caught.m_key);
        EXPECT_EQ(c.m_params, caught.m_params);
        // 42000 is the SQLSTATE for a syntax error or access violation, the class an application
        // sees for a wrongly typed set function.
        EXPECT_EQ("42000", caught.m_sqlState);
        // The operand is still the caller's alone.
        EXPECT_EQ(1, operand->GetRefCount());
        // A parent set before the type check would now point to a node that was never fully
        // constructed, so the operand must still have none.
        EXPECT_EQ(nullptr, operand->GetParent());
    }
}

TEST(AEAggrFunctionTest, CountStarAndUnknownIdsAreNoBuiltInSetFunction)
{
    // COUNT(*) has a class of its own that takes no operand, so its id is refused here although it
    // is a real enumerator. The ids are looped over as plain integers so that a bare number can be
    // cast to the enum as well.
    for (int id : {static_cast<int>(SE_AGGR_FN_COUNT_STAR), 10})
    {
        SCOPED_TRACE(id);
        SharedPtr<AEValueExpr> operand = Value("A");
        const CaughtAlgebraError caught = CatchAlgebraError(
            [&] {
                AEAggrFunction refused(static_cast<SQLEngine::SEAggrFunctionID>(id), SE_SET_QUANTIFIER_ALL,
                                       operand);
            });
        EXPECT_EQ("InvalidAET", caught.m_key);
        // Only the first parameter is compared. Reading it with at makes an empty list throw
        // instead of being read past its end.
        EXPECT_EQ("AETree/Value/AEAggrFunction", caught.m_params.at(0));
    }
}

TEST(AEAggrFunctionTest, ScalesOfAveragesStopAt37AndCountsLoseTheirColumnName)
{
    // Precision and scale are set through the raw pointer before the aggregate is built. The
    // SharedPtr created in the constructor call then takes the object over.
    TestValueExpr* fraction = new TestValueExpr("F", SQL_DECIMAL);
    fraction->GetMetadata()->SetPrecision(30);
    fraction->GetMetadata()->SetScale(30);
    AEAggrFunction fractionAverage(SE_AGGR_FN_AVG, SE_SET_QUANTIFIER_ALL, SharedPtr<AEValueExpr>(fraction));
    EXPECT_EQ(SQL_DECIMAL, fractionAverage.GetMetadata()->GetSqlType());
    EXPECT_EQ(38, fractionAverage.GetMetadata()->GetPrecision());
    // The usual step would give 30 + 11 = 41, more than 38 digits can hold. The argument has no
    // integer digits (30 - 30 = 0), so the limit of 37 is what decides here.
    EXPECT_EQ(37, fractionAverage.GetMetadata()->GetScale());

    // The decimals an average adds give way to the integer digits of a wide argument, so that
    // every average fits its type.
    TestValueExpr* wide = new TestValueExpr("W", SQL_DECIMAL);
    // DECIMAL(38,30) has 38 - 30 = 8 integer digits. Keeping them leaves 38 - 8 = 30 digits for
    // the scale, so none of the 11 extra decimals fit and the average stays at scale 30.
    wide->GetMetadata()->SetPrecision(38);
    wide->GetMetadata()->SetScale(30);
    // Held here because the operand serves both the average and the count, and because wide must
    // stay valid for the changes made through it in between.
    SharedPtr<AEValueExpr> operand(wide);
    AEAggrFunction average(SE_AGGR_FN_AVG, SE_SET_QUANTIFIER_ALL, operand);
    EXPECT_EQ(38, average.GetMetadata()->GetPrecision());
    EXPECT_EQ(30, average.GetMetadata()->GetScale());
    EXPECT_TRUE(average.IsUnnamed());

    // The operand gets a table name and a label so that the count has something to drop or keep:
    // its own name and table name come back empty, while the label is passed on.
    wide->ColumnMetadata().m_tableName = varav_wstring("T");
    wide->ColumnMetadata().m_label = varav_wstring("W label");
    AEAggrFunction count(SE_AGGR_FN_COUNT, SE_SET_QUANTIFIER_ALL, operand);
    EXPECT_EQ("", NameOf(&count));
    varav_wstring text;
    count.GetTableName(text);
    EXPECT_EQ("", text.GetAsUTF8());
    count.GetLabel(text);
    EXPECT_EQ("W label", text.GetAsUTF8());
    EXPECT_TRUE(count.IsUnnamed());
    // The size does not follow the operand's 38 digits. The largest unsigned 64-bit value,
    // 18446744073709551615, has 20 digits.
    EXPECT_EQ(20u, count.GetColumnSize());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
