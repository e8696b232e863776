/*
 * Checks the node for a scalar function that the data store supplies, using the store's TWICE
 * function. A call node shares the function and owns an argument list, which is its single child
 * and can be taken out and put back. As with the aggregate, a call starts as SQL_DOUBLE and
 * UpdateMetadata settles the type from the arguments. The tests follow that life: lookup, typing,
 * handling of the list, calls without arguments, then comparison and cloning.
 */
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AECustomScalarFn;
using SQLEngine::AENode;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::DSIExtScalarFunction;

class AECustomScalarFnStoreTest : public AEStoreFixture
{
protected:
    AECustomScalarFnStoreTest() : AEStoreFixture(std::string(AETestSourceDir()) + AE_STORE_SEED) {}

    // The second argument is the number of operands the caller wants; the store matches it
    // together with the name. As the name is given in lower case, the lookup must ignore case.
    SharedPtr<DSIExtScalarFunction> Twice()
    {
        SharedPtr<DSIExtScalarFunction> function =
            m_storeEngine->OpenScalarFunction(varav_wstring("twice"), 1);
        EXPECT_FALSE(function.IsNull());
        return function;
    }
};

// Records which node was visited, so that dispatch to the method for custom scalar functions can
// be confirmed.
class CustomScalarFnVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitCustomScalarFn(AECustomScalarFn* in_node) override { m_visited = in_node; }
    AECustomScalarFn* m_visited = nullptr;
};

// Builds the list that a call takes over. An empty vector gives an empty list, which the node
// treats differently from a null pointer.
AutoPtr<AEValueList> CustomScalarFnArguments(const std::vector<SharedPtr<AEValueExpr>>& in_arguments)
{
    AutoPtr<AEValueList> list(new AEValueList());
    for (const SharedPtr<AEValueExpr>& argument : in_arguments)
    {
        // A copy of the pointer is handed over, so the caller's vector keeps its own share of the
        // argument.
        list->AddNode(SharedPtr<AEValueExpr>(argument));
    }
    return list;
}

TEST_F(AECustomScalarFnStoreTest, TheStoreOffersTwiceWithOneArgumentOnly)
{
    struct Case
    {
        const char* m_name;
        uint32_t m_count;
        bool m_found;
    };
    // The name matches in either case but the count must be exact: TWICE is found with 1 argument
    // and not with 0 or 2. PRODUCT is an aggregate of this store and is not found as a scalar
    // function.
    const Case kCases[] = {
        {"TWICE", 1, true},  {"Twice", 1, true},   {"TWICE", 0, false},
        {"TWICE", 2, false}, {"THRICE", 1, false}, {"PRODUCT", 1, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_name) + "/" + std::to_string(c.m_count));
        EXPECT_EQ(c.m_found, !m_storeEngine->OpenScalarFunction(varav_wstring(c.m_name), c.m_count).IsNull());
    }
}

// A call TWICE(<m_column>) over STORE.NUMBERS: its type before and after the function saw the
// argument's type.
struct CustomScalarTypingCase
{
    const char* m_sql;
    const char* m_column;
    bool m_changes;
    // In these texts nullable=2 is ODBC's SQL_NULLABLE_UNKNOWN, unlike the 1 (SQL_NULLABLE)
    // expected of the PRODUCT aggregate.
    const char* m_type;
};

// TWICE(I) goes from SQL_DOUBLE to SQL_BIGINT, so its first update reports a change; TWICE(D)
// stays SQL_DOUBLE and reports none.
const CustomScalarTypingCase kCustomScalarTypingCases[] = {
    {"TWICE(I)", "I", true, "SQL_BIGINT size=19 nullable=2"},
    {"TWICE(UTI)", "UTI", true, "SQL_BIGINT size=19 nullable=2"},
    {"TWICE(B)", "B", true, "SQL_BIGINT size=19 nullable=2"},
    {"TWICE(D)", "D", false, "SQL_DOUBLE size=15 nullable=2"},
    {"TWICE(NUM)", "NUM", false, "SQL_DOUBLE size=15 nullable=2"},
};

TEST_F(AECustomScalarFnStoreTest, TheCallTakesItsTypeFromTheFunction)
{
    AutoPtr<SQLEngine::AETable> table = StoreTable("STORE", "NUMBERS");
    ASSERT_FALSE(table.IsNull());
    for (const CustomScalarTypingCase& c : kCustomScalarTypingCases)
    {
        SCOPED_TRACE(std::string("SELECT ") + c.m_sql + " FROM STORE.NUMBERS");
        AECustomScalarFn call(Twice(), CustomScalarFnArguments({StoreColumn(table.Get(), c.m_column)}));
        EXPECT_EQ("AECustomScalarFn: TWICE", call.GetLogString().GetAsUTF8());
        EXPECT_EQ("TWICE", call.GetScalarFnName().GetAsUTF8());
        // Before the function saw its argument: a DOUBLE.
        EXPECT_EQ(SQL_DOUBLE, call.GetMetadata()->GetSqlType());
        EXPECT_EQ(0, call.GetCollatingCoercibility());
        EXPECT_EQ(c.m_changes, call.UpdateMetadata(nullptr));
        EXPECT_EQ(c.m_type, StoreTypeDump(&call));
        // Nothing changes the second time.
        EXPECT_FALSE(call.UpdateMetadata(nullptr));
        ASSERT_EQ(1u, call.GetExpectedArgMetadata().size());
        // The type expected of the argument equals the result type: SQL_BIGINT for TWICE(I),
        // SQL_DOUBLE for TWICE(D).
        EXPECT_EQ(call.GetMetadata()->GetSqlType(), call.GetExpectedArgMetadata()[0]->GetSqlType());
    }
}

TEST_F(AECustomScalarFnStoreTest, TheArgumentListIsTheOnlyChild)
{
    AutoPtr<SQLEngine::AETable> table = StoreTable("STORE", "NUMBERS");
    ASSERT_FALSE(table.IsNull());
    AECustomScalarFn call(Twice(), CustomScalarFnArguments({StoreColumn(table.Get(), "I")}));
    ASSERT_TRUE(call.HasArguments());
    // The count is that of the list node, not of the arguments inside it. It is therefore 1 or 0,
    // depending on whether the call holds a list.
    ASSERT_EQ(1u, call.GetChildCount());
    EXPECT_EQ(call.GetArguments(), call.GetChild(0));
    EXPECT_EQ(&call, call.GetArguments()->GetParent());
    EXPECT_THROW(call.GetChild(1), SQLEngine::SEInvalidArgumentException);
    // GetChild has a const overload as well, and it must apply the same range check.
    const AECustomScalarFn& constCall = call;
    EXPECT_THROW(constCall.GetChild(1), SQLEngine::SEInvalidArgumentException);

    // A second list, or none, is refused while the node has one.
    EXPECT_THROW(call.SetArguments(CustomScalarFnArguments({})), SQLEngine::SEInvalidOperationException);
    // A null list is reported as a bad argument, even though the node also already has a list,
    // which by itself gives the invalid operation above.
    EXPECT_THROW(call.SetArguments(AutoPtr<AEValueList>()), SQLEngine::SEInvalidArgumentException);

    // Ownership moves to the caller and the node is left without children. Getting a list back
    // also shows that the two refused calls did not disturb it.
    AutoPtr<AEValueList> taken = call.TakeArguments();
    ASSERT_FALSE(taken.IsNull());
    EXPECT_FALSE(call.HasArguments());
    EXPECT_EQ(0u, call.GetChildCount());
    // Index 0 would be valid with a list present, so the error concerns the state of the node and
    // not the index. Its first parameter names the method.
    const CaughtAlgebraError caught = CatchAlgebraError([&] { call.GetChild(0); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    EXPECT_EQ("GetChild", caught.m_params.at(0));
    // Taking from an empty node gives a null pointer and does not throw.
    EXPECT_TRUE(call.TakeArguments().IsNull());

    // The list can be set again because the node no longer has one, and the node becomes its
    // parent once more.
    call.SetArguments(std::move(taken));
    EXPECT_EQ(1u, call.GetChildCount());
    EXPECT_EQ(&call, call.GetArguments()->GetParent());
}

TEST_F(AECustomScalarFnStoreTest, ACallWithoutArgumentsHasNoChildren)
{
    // The constructor accepts a null list, although SetArguments refuses one.
    AECustomScalarFn call(Twice(), AutoPtr<AEValueList>());
    EXPECT_FALSE(call.HasArguments());
    EXPECT_EQ(nullptr, call.GetArguments());
    EXPECT_EQ(0u, call.GetChildCount());
    EXPECT_THROW(call.GetChild(0), SQLEngine::SEInvalidOperationException);
    EXPECT_FALSE(call.IsDynamicParameterExpr());
    // The store's function wants one argument type.
    EXPECT_EQ("InvalidScalarFnArgCount", CatchAlgebraError([&] { call.UpdateMetadata(nullptr); }).m_key);
    EXPECT_THROW(AECustomScalarFn(SharedPtr<DSIExtScalarFunction>(), AutoPtr<AEValueList>()),
                 SQLEngine::SEInvalidArgumentException);
}

TEST_F(AECustomScalarFnStoreTest, CallsCompareByNameAndArgumentCountAndCopiesShareTheFunction)
{
    AutoPtr<SQLEngine::AETable> table = StoreTable("STORE", "NUMBERS");
    ASSERT_FALSE(table.IsNull());
    SharedPtr<DSIExtScalarFunction> function = Twice();
    AutoPtr<AECustomScalarFn> call(
        new AECustomScalarFn(function, CustomScalarFnArguments({StoreColumn(table.Get(), "I")})));
    AECustomScalarFn sameName(Twice(), CustomScalarFnArguments({StoreColumn(table.Get(), "I")}));
    AECustomScalarFn otherArgument(Twice(), CustomScalarFnArguments({StoreColumn(table.Get(), "D")}));
    EXPECT_TRUE(call->IsEqual(&sameName));
    EXPECT_TRUE(call->IsEquivalent(&sameName));
    EXPECT_TRUE(call->IsEqual(&otherArgument));
    EXPECT_FALSE(call->IsEquivalent(&otherArgument));
    // A node of another kind is simply unequal; the comparison does not throw.
    EXPECT_FALSE(call->IsEqual(table.Get()));

    // A dynamic parameter among the arguments marks the call.
    SharedPtr<AEValueExpr> marked = Value("P");
    // The flag is set before the call is built, and the call then reports it as its own.
    marked->SetDynamicParameterExpr(true);
    AECustomScalarFn withMarker(Twice(), CustomScalarFnArguments({marked}));
    EXPECT_TRUE(withMarker.IsDynamicParameterExpr());

    const int32_t before = function->GetRefCount();
    AutoPtr<AENode> clone(call->Clone());
    EXPECT_EQ(before + 1, function->GetRefCount());
    call.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_CUSTOM_SCALAR_FN, clone->GetNodeType());
    AECustomScalarFn* copy = clone->GetAsValueExpr()->GetAsCustomScalarFn();
    ASSERT_EQ(1u, copy->GetChildCount());
    // The clone's parent links must run inside the copy: the argument points to the copied list
    // and the list to the copied call.
    EXPECT_EQ(copy, copy->GetArguments()->GetParent());
    EXPECT_EQ(copy->GetArguments(), copy->GetArguments()->GetChild(0)->GetParent());
    EXPECT_TRUE(copy->IsEquivalent(&sameName));
    EXPECT_EQ(function.Get(), copy->GetFunction().Get());
    // The original was never updated before cloning, so the copy still starts as SQL_DOUBLE and
    // its own first update reports the change to SQL_BIGINT.
    EXPECT_TRUE(copy->UpdateMetadata(nullptr));
    EXPECT_EQ(SQL_BIGINT, copy->GetMetadata()->GetSqlType());

    CustomScalarFnVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
