/*
 * Checks the node for an aggregate function that the data store supplies, using the store's
 * PRODUCT function over seeded tables. The fixture opens the function from the store engine, and
 * each call node is then built from that function and one operand column. A call starts as
 * SQL_DOUBLE, and UpdateMetadata lets the function settle the final type from the operand. The
 * remaining tests cover comparison, shared ownership of the function across clones, and refusal of
 * missing constructor arguments.
 */
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AECustomAggregateFn;
using SQLEngine::AENode;
using SQLEngine::AEValueExpr;
using SQLEngine::DSIExtAggregateFunction;
using SQLEngine::SE_SET_QUANTIFIER_ALL;
using SQLEngine::SE_SET_QUANTIFIER_DISTINCT;
using SQLEngine::SESetQuantifier;

class AECustomAggregateFnStoreTest : public AEStoreFixture
{
protected:
    AECustomAggregateFnStoreTest() : AEStoreFixture(std::string(AETestSourceDir()) + AE_STORE_SEED) {}

    // Opens the function by its lower-case name, while the calls built from it report PRODUCT, so
    // the lookup ignores case and the node's name does not come from the text passed here. A
    // failed lookup is recorded, but the null pointer is still returned.
    SharedPtr<DSIExtAggregateFunction> Product(SESetQuantifier in_quantifier)
    {
        SharedPtr<DSIExtAggregateFunction> function =
            m_storeEngine->OpenAggregateFunction(varav_wstring("product"), in_quantifier, 1);
        EXPECT_FALSE(function.IsNull());
        return function;
    }
};

// Keeps the node it was handed so that a test can compare it with the node that accepted the
// visitor.
class CustomAggregateFnVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitCustomAggregateFn(AECustomAggregateFn* in_node) override { m_visited = in_node; }
    AECustomAggregateFn* m_visited = nullptr;
};

// An unknown name or a wrong operand count gives a null pointer and not an exception. TWICE is a
// scalar function of the same store, yet it is not found among the aggregates.
TEST_F(AECustomAggregateFnStoreTest, TheStoreOffersProductWithOneOperandOnly)
{
    EXPECT_FALSE(
        m_storeEngine->OpenAggregateFunction(varav_wstring("PRODUCT"), SE_SET_QUANTIFIER_ALL, 1).IsNull());
    EXPECT_TRUE(
        m_storeEngine->OpenAggregateFunction(varav_wstring("PRODUCT"), SE_SET_QUANTIFIER_ALL, 2).IsNull());
    EXPECT_TRUE(
        m_storeEngine->OpenAggregateFunction(varav_wstring("TWICE"), SE_SET_QUANTIFIER_ALL, 1).IsNull());
    EXPECT_TRUE(
        m_storeEngine->OpenAggregateFunction(varav_wstring("SUM"), SE_SET_QUANTIFIER_ALL, 1).IsNull());
}

// PRODUCT over a column of a seeded table, as "SELECT <m_sql> FROM <m_schema>.<m_table>" writes
// it: the log text and the type once the function saw the operand's type. The column size is
// the result's, not the operand's.
struct CustomAggregateTypingCase
{
    const char* m_sql;
    const char* m_schema;
    const char* m_table;
    const char* m_column;
    SESetQuantifier m_quantifier;
    // Whether the first UpdateMetadata must report a change. Since a call starts as SQL_DOUBLE,
    // this is true just for the rows that end as SQL_BIGINT.
    bool m_changes;
    const char* m_log;
    const char* m_type;
};

// PRODUCT(I) moves from SQL_DOUBLE to SQL_BIGINT and reports a change. PRODUCT(R) ends as the
// SQL_DOUBLE it started with and reports none, as do the two columns of TEXTS.
const CustomAggregateTypingCase kCustomAggregateTypingCases[] = {
    {"PRODUCT(I)", "STORE", "NUMBERS", "I", SE_SET_QUANTIFIER_ALL, true, "AECustomAggregateFn: PRODUCT ALL",
     "SQL_BIGINT size=19 nullable=1"},
    {"PRODUCT(DISTINCT UBI)", "STORE", "NUMBERS", "UBI", SE_SET_QUANTIFIER_DISTINCT, true,
     "AECustomAggregateFn: PRODUCT DISTINCT", "SQL_BIGINT size=19 nullable=1"},
    {"PRODUCT(R)", "STORE", "NUMBERS", "R", SE_SET_QUANTIFIER_ALL, false, "AECustomAggregateFn: PRODUCT ALL",
     "SQL_DOUBLE size=15 nullable=1"},
    {"PRODUCT(AMOUNT)", "SALES", "PEOPLE", "AMOUNT", SE_SET_QUANTIFIER_ALL, false,
     "AECustomAggregateFn: PRODUCT ALL", "SQL_DOUBLE size=15 nullable=1"},
    {"PRODUCT(V)", "STORE", "TEXTS", "V", SE_SET_QUANTIFIER_ALL, false, "AECustomAggregateFn: PRODUCT ALL",
     "SQL_DOUBLE size=15 nullable=1"},
    {"PRODUCT(LV)", "STORE", "TEXTS", "LV", SE_SET_QUANTIFIER_ALL, false, "AECustomAggregateFn: PRODUCT ALL",
     "SQL_DOUBLE size=15 nullable=1"},
};

TEST_F(AECustomAggregateFnStoreTest, TheCallTakesItsTypeFromTheFunction)
{
    for (const CustomAggregateTypingCase& c : kCustomAggregateTypingCases)
    {
        SCOPED_TRACE(std::string("SELECT ") + c.m_sql + " FROM " + c.m_schema + "." + c.m_table);
        AutoPtr<SQLEngine::AETable> table = StoreTable(c.m_schema, c.m_table);
        ASSERT_FALSE(table.IsNull());
        AECustomAggregateFn call(Product(c.m_quantifier), StoreColumn(table.Get(), c.m_column));
        EXPECT_EQ(c.m_log, call.GetLogString().GetAsUTF8());
        EXPECT_EQ("PRODUCT", call.GetAggrFnName().GetAsUTF8());
        EXPECT_EQ(c.m_quantifier, call.GetSetQuantifier());
        // This must be read before the update: the starting type is SQL_DOUBLE whatever the
        // operand is.
        EXPECT_EQ(SQL_DOUBLE, call.GetMetadata()->GetSqlType());
        EXPECT_EQ(c.m_changes, call.UpdateMetadata(nullptr));
        EXPECT_EQ(c.m_type, StoreTypeDump(&call));
        // A second update finds the type already settled and reports no change.
        EXPECT_FALSE(call.UpdateMetadata(nullptr));
        // The column description is the operand's.
        EXPECT_EQ(call.GetOperand()->GetColumnMetadata(), call.GetColumnMetadata());
    }
}

TEST_F(AECustomAggregateFnStoreTest, CallsCompareByNameAndQuantifierAndCopiesShareTheFunction)
{
    AutoPtr<SQLEngine::AETable> table = StoreTable("STORE", "NUMBERS");
    ASSERT_FALSE(table.IsNull());
    // The test keeps its own share of the function so that it can count references after the calls
    // are gone.
    SharedPtr<DSIExtAggregateFunction> function = Product(SE_SET_QUANTIFIER_ALL);
    AutoPtr<AECustomAggregateFn> call(new AECustomAggregateFn(function, StoreColumn(table.Get(), "I")));
    // This call opens the function anew, so a match with the first call cannot rest on both
    // holding the same function object.
    AECustomAggregateFn same(Product(SE_SET_QUANTIFIER_ALL), StoreColumn(table.Get(), "I"));
    AECustomAggregateFn distinct(Product(SE_SET_QUANTIFIER_DISTINCT), StoreColumn(table.Get(), "I"));
    AECustomAggregateFn otherOperand(Product(SE_SET_QUANTIFIER_ALL), StoreColumn(table.Get(), "D"));
    EXPECT_TRUE(call->IsEquivalent(&same));
    EXPECT_FALSE(call->IsEqual(&distinct));
    EXPECT_TRUE(call->IsEqual(&otherOperand));
    EXPECT_FALSE(call->IsEquivalent(&otherOperand));

    // Updating before cloning matters: the clone can then be seen to carry SQL_BIGINT over, where
    // a newly built call would still say SQL_DOUBLE.
    EXPECT_TRUE(call->UpdateMetadata(nullptr));
    // Only the difference is checked, so the test does not depend on how many shares the first
    // call holds. The clone must add exactly one, which shows that the function is shared and not
    // copied.
    const int32_t before = function->GetRefCount();
    AutoPtr<AENode> clone(call->Clone());
    EXPECT_EQ(before + 1, function->GetRefCount());
    call.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_CUSTOM_AGGREGATE_FN, clone->GetNodeType());
    AECustomAggregateFn* copy = clone->GetAsValueExpr()->GetAsCustomAggregateFn();
    EXPECT_EQ(function.Get(), copy->GetFunction().Get());
    EXPECT_EQ(SQL_BIGINT, copy->GetMetadata()->GetSqlType());
    ASSERT_EQ(1u, copy->GetChildCount());
    // The copied operand must name the clone as its parent; the original call has been destroyed
    // by now.
    EXPECT_EQ(copy, copy->GetChild(0)->GetParent());
    // UpdateMetadata was never called on this other call, so equivalence does not depend on the
    // settled result type.
    EXPECT_TRUE(copy->IsEquivalent(&same));

    CustomAggregateFnVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
    // The function outlives both calls through the test's own share.
    clone.Clear();
    EXPECT_EQ(1, function->GetRefCount());
}

TEST_F(AECustomAggregateFnStoreTest, AFunctionAndAnOperandAreRequired)
{
    // Holding a share here lets the test inspect the operand after the constructor has thrown.
    SharedPtr<AEValueExpr> operand = Value("A");
    EXPECT_THROW(AECustomAggregateFn(SharedPtr<DSIExtAggregateFunction>(), operand),
                 SQLEngine::SEInvalidArgumentException);
    // The refused call leaves the operand as it found it.
    EXPECT_EQ(1, operand->GetRefCount());
    EXPECT_EQ(nullptr, operand->GetParent());
    EXPECT_THROW(AECustomAggregateFn(Product(SE_SET_QUANTIFIER_ALL), SharedPtr<AEValueExpr>()),
                 SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
