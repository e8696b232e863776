// When two type descriptions count as the same type, so that no conversion is placed between
// them; conversions, push-down filters split, removed and handed through projections and
// sub-queries, cloned conditions, re-pointed column references, and IN lists as balanced OR trees.
#include "AEOptimizer/AEPassdownTestSupport.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "Common/MockWarningListener.h"
#include "Executor/ETree/ETTestNodes.h"
#include "Executor/ETree/Relational/ETTestProcedure.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETPushDownFilter.h"
#include "SQLEngine/Materializer/ETPushDownSort.h"
#include "SQLEngine/Materializer/ETVaravMaterializer.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETMaterializerUtilsTest
{

using Support::AutoPtr;
using Support::SqlTypeMetadata;

// One side of a comparison: a type and what is set on it after the factory made it (a
// negative number leaves the factory's value).
struct TypeSpec
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    // Wider than the 32-bit length it is cast to, so that -1 can mean "not set" without taking a
    // value away from real lengths. For intervals it holds the leading precision.
    int64_t m_length;
    // Digits for the exact numerics, and fractional digits of the seconds for times, timestamps
    // and day-to-second intervals.
    int16_t m_precision;
    int16_t m_scale;
    // Unlike the numbers above, this is applied in each case; 0 is the value used for ordinary
    // types.
    uint16_t m_userDataType;
    Support::EncodingType m_encoding;
};

// Starts from what the factory makes for the type and overrides just the attributes the case
// names, so a case lists what it is about and takes the factory's values for the rest.
AutoPtr<SqlTypeMetadata> MakeSpecType(const TypeSpec& in_spec)
{
    AutoPtr<SqlTypeMetadata> type = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_spec.m_sqlType, in_spec.m_isUnsigned);
    // Zero passes this test and is set as a real value; the same holds for precision and scale, as
    // in the TIME case that compares precision 0 with 3.
    if (0 <= in_spec.m_length)
    {
        // One setter serves two meanings. The varchar cases pass a character length through it,
        // and the year interval cases pass a leading precision such as 2 or 4.
        type->SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_spec.m_length));
    }
    if (0 <= in_spec.m_precision)
    {
        type->SetPrecision(in_spec.m_precision);
    }
    if (0 <= in_spec.m_scale)
    {
        type->SetScale(in_spec.m_scale);
    }
    type->SetUserDataType(in_spec.m_userDataType);
    // ENC_UNSPECIFIED is the "leave it" mark here, in the place of a negative number.
    if (Support::ENC_UNSPECIFIED != in_spec.m_encoding)
    {
        type->SetEncoding(in_spec.m_encoding);
    }
    return type;
}

// m_isEqual states the expected answer, which the test asks for in both directions.
struct EqualityCase
{
    const char* m_name;
    TypeSpec m_left;
    TypeSpec m_right;
    bool m_isEqual;
};

const Support::EncodingType NOENC = Support::ENC_UNSPECIFIED;

// The cases show which attributes count per family. Plain character types ignore the length (10
// equals 200) but compare the encoding. With a user data type it is the other way round: 10 and 20
// differ, while UTF-8 and Latin-1 with the same length are equal. Binary types compare length,
// exact numerics precision and scale, times and timestamps precision, and day-to-second intervals
// both the leading precision and the fraction. A wrong "equal" would drop a conversion that is
// needed; a wrong "different" just adds a useless one.
const EqualityCase s_cases[] = {
    {"same integer",
     {SQL_INTEGER, false, -1, -1, -1, 0, NOENC},
     {SQL_INTEGER, false, -1, -1, -1, 0, NOENC},
     true},
    {"integer and bigint",
     {SQL_INTEGER, false, -1, -1, -1, 0, NOENC},
     {SQL_BIGINT, false, -1, -1, -1, 0, NOENC},
     false},
    {"signed and unsigned",
     {SQL_INTEGER, false, -1, -1, -1, 0, NOENC},
     {SQL_INTEGER, true, -1, -1, -1, 0, NOENC},
     false},
    {"user data types differ",
     {SQL_INTEGER, false, -1, -1, -1, 1, NOENC},
     {SQL_INTEGER, false, -1, -1, -1, 2, NOENC},
     false},
    {"varchar lengths do not matter",
     {SQL_VARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 200, -1, -1, 0, Support::ENC_UTF8},
     true},
    {"varchar encodings differ",
     {SQL_VARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 10, -1, -1, 0, Support::ENC_LATIN1},
     false},
    {"wide character encodings differ",
     {SQL_WVARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF16_LE},
     {SQL_WVARCHAR, false, 10, -1, -1, 0, Support::ENC_UTF32_LE},
     false},
    {"char and varchar",
     {SQL_CHAR, false, 10, -1, -1, 0, NOENC},
     {SQL_VARCHAR, false, 10, -1, -1, 0, NOENC},
     false},
    {"user character type, lengths differ",
     {SQL_VARCHAR, false, 10, -1, -1, 7, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 20, -1, -1, 7, Support::ENC_UTF8},
     false},
    {"user character type, same length",
     {SQL_VARCHAR, false, 10, -1, -1, 7, Support::ENC_UTF8},
     {SQL_VARCHAR, false, 10, -1, -1, 7, Support::ENC_LATIN1},
     true},
    {"binary lengths differ",
     {SQL_VARBINARY, false, 10, -1, -1, 0, NOENC},
     {SQL_VARBINARY, false, 20, -1, -1, 0, NOENC},
     false},
    {"binary same length",
     {SQL_VARBINARY, false, 10, -1, -1, 0, NOENC},
     {SQL_VARBINARY, false, 10, -1, -1, 0, NOENC},
     true},
    {"decimal same",
     {SQL_DECIMAL, false, -1, 10, 2, 0, NOENC},
     {SQL_DECIMAL, false, -1, 10, 2, 0, NOENC},
     true},
    {"decimal scales differ",
     {SQL_DECIMAL, false, -1, 10, 2, 0, NOENC},
     {SQL_DECIMAL, false, -1, 10, 3, 0, NOENC},
     false},
    {"numeric precisions differ",
     {SQL_NUMERIC, false, -1, 10, 2, 0, NOENC},
     {SQL_NUMERIC, false, -1, 12, 2, 0, NOENC},
     false},
    {"timestamp precisions differ",
     {SQL_TYPE_TIMESTAMP, false, -1, 3, -1, 0, NOENC},
     {SQL_TYPE_TIMESTAMP, false, -1, 6, -1, 0, NOENC},
     false},
    {"timestamp same",
     {SQL_TYPE_TIMESTAMP, false, -1, 6, -1, 0, NOENC},
     {SQL_TYPE_TIMESTAMP, false, -1, 6, -1, 0, NOENC},
     true},
    {"time precisions differ",
     {SQL_TYPE_TIME, false, -1, 0, -1, 0, NOENC},
     {SQL_TYPE_TIME, false, -1, 3, -1, 0, NOENC},
     false},
    {"dates",
     {SQL_TYPE_DATE, false, -1, -1, -1, 0, NOENC},
     {SQL_TYPE_DATE, false, -1, -1, -1, 0, NOENC},
     true},
    {"doubles", {SQL_DOUBLE, false, -1, -1, -1, 0, NOENC}, {SQL_DOUBLE, false, -1, -1, -1, 0, NOENC}, true},
    {"year interval leading precisions differ",
     {SQL_INTERVAL_YEAR, false, 2, -1, -1, 0, NOENC},
     {SQL_INTERVAL_YEAR, false, 4, -1, -1, 0, NOENC},
     false},
    {"year interval same",
     {SQL_INTERVAL_YEAR, false, 4, -1, -1, 0, NOENC},
     {SQL_INTERVAL_YEAR, false, 4, -1, -1, 0, NOENC},
     true},
    {"day to second fractions differ",
     {SQL_INTERVAL_DAY_TO_SECOND, false, 2, 3, -1, 0, NOENC},
     {SQL_INTERVAL_DAY_TO_SECOND, false, 2, 6, -1, 0, NOENC},
     false},
    {"day to second leading precisions differ",
     {SQL_INTERVAL_DAY_TO_SECOND, false, 2, 6, -1, 0, NOENC},
     {SQL_INTERVAL_DAY_TO_SECOND, false, 4, 6, -1, 0, NOENC},
     false},
    {"day to second same",
     {SQL_INTERVAL_DAY_TO_SECOND, false, 4, 6, -1, 0, NOENC},
     {SQL_INTERVAL_DAY_TO_SECOND, false, 4, 6, -1, 0, NOENC},
     true},
};

TEST(ETMaterializerUtilsTest, IsMetadataEqualComparesWhatTheTypeFamilyNeeds)
{
    for (const EqualityCase& c : s_cases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> left = MakeSpecType(c.m_left);
        AutoPtr<SqlTypeMetadata> right = MakeSpecType(c.m_right);
        EXPECT_EQ(c.m_isEqual, SQLEngine::ETMaterializerUtils::IsMetadataEqual(*left, *right));
        // The swapped call guards the symmetry of the rule, which a check written from the left
        // type's point of view could lose.
        EXPECT_EQ(c.m_isEqual, SQLEngine::ETMaterializerUtils::IsMetadataEqual(*right, *left));
    }
}

using namespace SQLEngine;
using Support::AutoVector;
using Support::SharedPtr;
using Support::varav_wstring;

// The signed type with the factory's own length, precision and scale, so two calls with the same
// SQL type give descriptions that count as equal.
AutoPtr<SqlTypeMetadata> MakeType(int16_t in_sqlType)
{
    return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, false);
}

// Literals become literal nodes of their own type; the rest of the engine is not needed here.
class LiteralMaterializer : public ETVaravMaterializer
{
public:
    explicit LiteralMaterializer(DSIExtExecutorContext* in_context) : ETVaravMaterializer(in_context) {}

    ETValueExpr* MaterializeLiteral(AELiteral* in_node) override
    {
        // Builds a real literal node and not a test stub, because conversions and comparisons here
        // need a value with metadata, and the IN list tests evaluate it.
        return ETLiteralFactory::MakeNewLiteral(in_node->GetLiteralValue(), in_node->GetMetadata());
    }
};

// The type is given outright and not derived from the text, so "7" can be made an INTEGER, a
// BIGINT or a SMALLINT. The literal kind passed to the node stays the same throughout.
SharedPtr<AEValueExpr> MakeTypedLiteral(const std::string& in_text, int16_t in_sqlType)
{
    varav_wstring text;
    text.SetFromUTF8(in_text);
    return SharedPtr<AEValueExpr>(new AELiteral(PS_LT_USINT, text, MakeType(in_sqlType)));
}

// The members are declared in the order they depend on each other: the context points at the
// listener and the materializer at the context. Destruction runs the other way, so neither pointer
// outlives its target. Changing the order would break that.
struct UtilsFixture : public ::testing::Test
{
    UtilsFixture() : m_context(SharedPtr<DSIExtDataEngineContext>(), nullptr), m_materializer(&m_context)
    {
        // Gives nodes built through the context a listener for the warnings they may raise while
        // converting.
        m_context.SetWarningListener(&m_listener);
    }

    MockWarningListener m_listener;
    DSIExtExecutorContext m_context;
    LiteralMaterializer m_materializer;
};

// The first node of the kind below the root, pre-order.
AENode* FindFirst(AENode* in_root, AENodeType in_type)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (in_type == node->GetNodeType())
        {
            return node;
        }
    }
    // Null tells the caller that the shape of the tree is not the expected one. Casting the null
    // keeps it null, so the ASSERT after each search stops the test before it is used.
    return nullptr;
}

// Parses and builds a query over the seeded tables. The harness ends with this function and the
// statements returned are used after it.
AutoPtr<AEStatements> BuildSql(const std::string& in_sql)
{
    AEBuildTest::AEBuildHarness harness(AEPassdownSeed());
    return harness.Build(in_sql);
}

using ETMaterializerUtilsConversionTest = UtilsFixture;

TEST_F(ETMaterializerUtilsConversionTest, AValueOfTheTargetTypeKeepsItsNodeAndAnotherIsConverted)
{
    SharedPtr<AEValueExpr> value = MakeTypedLiteral("12", SQL_INTEGER);
    SharedPtr<ETValueExpr> node(m_materializer.MaterializeValueExpr(value.Get()));
    // Kept as a raw pointer because AddConversionNode takes the shared pointer by reference and
    // may replace what it holds.
    ETValueExpr* original = node.Get();

    AutoPtr<SqlTypeMetadata> same = MakeType(SQL_INTEGER);
    // INTEGER to INTEGER: the shared pointer must come back holding the very same node, with no
    // wrapper added.
    ETMaterializerUtils::AddConversionNode(value.Get(), *same, node, &m_listener);
    EXPECT_EQ(original, node.Get());

    AutoPtr<SqlTypeMetadata> other = MakeType(SQL_BIGINT);
    // INTEGER to BIGINT: the pointer passed in now holds the conversion, which takes the place of
    // the original for the caller.
    ETMaterializerUtils::AddConversionNode(value.Get(), *other, node, &m_listener);
    EXPECT_NE(original, node.Get());
    EXPECT_EQ("ETConvert", node->GetLogString().GetAsUTF8());
}

TEST_F(ETMaterializerUtilsConversionTest, ArgumentsAreConvertedByPositionWhereTheirTypesDiffer)
{
    AEValueList list;
    list.AddNode(MakeTypedLiteral("1", SQL_INTEGER));
    list.AddNode(MakeTypedLiteral("2", SQL_INTEGER));
    list.AddNode(MakeTypedLiteral("3", SQL_INTEGER));
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    AutoPtr<SqlTypeMetadata> bigint = MakeType(SQL_BIGINT);
    // The third has no expected type: it stays as it is.
    AutoPtr<ETValueList> built = ETMaterializerUtils::MaterializeConvertedValueList(
        &m_materializer, &list, {integer.Get(), bigint.Get()});
    // Three children although just two types were given, so a list longer than its expected types
    // is not cut short.
    ASSERT_EQ(3u, built->GetChildCount());
    // The element's own link still names the node built for it, so equality with the child means
    // that nothing was put in between. The second child differs because the conversion stands in
    // front of that node.
    EXPECT_EQ(list.GetElement(0)->GetMaterializedExpr(), built->GetChild(0));
    EXPECT_EQ("ETConvert", built->GetChild(1)->GetLogString().GetAsUTF8());
    EXPECT_EQ(list.GetElement(2)->GetMaterializedExpr(), built->GetChild(2));
}

// The arguments of a procedure call take the types of the procedure's parameters. A procedure
// with a return value lists the return value's type first; a call that does not bind the return
// value ({call p(...)}) supplies no argument for it, whatever its first argument is, so its
// arguments start at the second type. The procedure's parameters are BIGINT and SMALLINT, after
// an INTEGER return value when it has one; "=" marks an argument left as it is, "c" one
// converted.
struct ProcedureShiftCase
{
    const char* m_name;
    // Whether an INTEGER return value is listed ahead of the two parameters.
    bool m_procedureReturns;
    // The types of the literals passed, in call order and without an entry for the return value.
    std::vector<int16_t> m_argumentTypes;
    // One character per argument, in the same order.
    const char* m_conversions;
};

// The cases are chosen so that an error of one position changes the string. In the first, INTEGER
// meets BIGINT and SMALLINT meets SMALLINT, giving "c="; counted from the return value it would be
// "=c". In the third, INTEGER and BIGINT meet BIGINT and SMALLINT, giving "cc", where starting at
// the return value would give "==".
const ProcedureShiftCase kProcedureShiftCases[] = {
    // A literal first argument: matched with BIGINT, not with the return value's INTEGER.
    {"literal first, return value not bound", true, {SQL_INTEGER, SQL_SMALLINT}, "c="},
    {"literals of the parameters' own types", true, {SQL_BIGINT, SQL_SMALLINT}, "=="},
    {"literals of the return value's and the first parameter's types", true, {SQL_INTEGER, SQL_BIGINT}, "cc"},
    {"no return value: from the first type", false, {SQL_BIGINT, SQL_SMALLINT}, "=="},
    {"no return value, other types", false, {SQL_INTEGER, SQL_BIGINT}, "cc"},
};

TEST_F(ETMaterializerUtilsConversionTest, ProcedureArgumentsSkipTheReturnValueTheCallDoesNotBind)
{
    for (const ProcedureShiftCase& c : kProcedureShiftCases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<int16_t> parameters = {SQL_BIGINT, SQL_SMALLINT};
        if (c.m_procedureReturns)
        {
            // Inserted at the front, so the list becomes INTEGER, BIGINT, SMALLINT and the first
            // real parameter moves to index 1.
            parameters.insert(parameters.begin(), SQL_INTEGER);
        }
        // A raw pointer just long enough to add the result; the SharedPtr made for the call below
        // takes ownership.
        ETTest::ETTestProcedure* procedure = new ETTest::ETTestProcedure(parameters, c.m_procedureReturns);
        procedure->AddResult(new DSI::DSISimpleRowCountResult(0));
        AutoPtr<AEValueList> arguments(new AEValueList());
        for (int16_t type : c.m_argumentTypes)
        {
            arguments->AddNode(MakeTypedLiteral("7", type));
        }
        // The last argument is false in each case: the call has no place for a return value, even
        // when the procedure has one. The argument list is moved in, so from here on it is read
        // through the call.
        AEProcedure call(SharedPtr<DSIExtProcedure>(procedure), std::move(arguments), false);
        AutoPtr<ETValueList> built = ETMaterializerUtils::MaterializeConvertedValueList(
            &m_materializer, call.GetArguments(), call.GetExpectedArgMetadata());
        // Stops the test on a wrong count, because the loop below reads the call's arguments and
        // the built children with the same index.
        ASSERT_EQ(c.m_argumentTypes.size(), built->GetChildCount());
        std::string conversions;
        for (uint32_t i = 0; i < built->GetChildCount(); ++i)
        {
            // The same pointer means the argument's node went in as it was; a different one means
            // that a conversion stands before it.
            conversions +=
                (call.GetArguments()->GetElement(i)->GetMaterializedExpr() == built->GetChild(i)) ? "=" : "c";
        }
        EXPECT_EQ(c.m_conversions, conversions);
    }
}

// The conjuncts of a condition, each as its log line, left to right.
std::vector<std::string> ConjunctTexts(const AutoVector<IPushDownFilter>& in_filters)
{
    std::vector<std::string> texts;
    for (IPushDownFilter* filter : in_filters)
    {
        texts.push_back(AEBuildTest::AEBuildTreeDump(filter->GetFilter()));
    }
    return texts;
}

TEST(ETMaterializerUtilsFilterTest, ConditionsSplitIntoConjunctsAndTheTakenOnesAreRemoved)
{
    AutoPtr<AEStatements> statements =
        BuildSql("SELECT ID FROM PEOPLE WHERE (ID = 1 AND AGE = 2) AND (ID = 3 OR AGE = 4)");
    // The cast is checked by the node type searched for, and a null result survives it for the
    // ASSERT below.
    AESelect* select = static_cast<AESelect*>(FindFirst(statements->GetStatement(0), AE_NT_SELECT));
    ASSERT_NE(nullptr, select);
    AEBooleanExpr* condition = select->GetSelectCond();
    AutoVector<IPushDownFilter> filters;
    // The vector owns the filters made here, while the conditions they point at stay part of the
    // statement's tree. The statements must therefore outlive the vector.
    ETMaterializerUtils::SplitFilterForPushDown(condition, filters);
    // The OR stays one conjunct; the builder may order the conjuncts of an AND its own way.
    ASSERT_EQ(3u, filters.size());
    // 3 is one past the last valid index and means that no OR was found; the ASSERT after the loop
    // relies on it.
    size_t orAt = 3;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        // The whole condition must not turn up as one of its own conjuncts. Together with the
        // count of three this shows that the nested AND was split as well as the outer one.
        EXPECT_NE(condition, filters[i]->GetFilter());
        if (AE_NT_OR == filters[i]->GetFilter()->GetNodeType())
        {
            orAt = i;
        }
        else
        {
            EXPECT_EQ(AE_NT_COMPARISON, filters[i]->GetFilter()->GetNodeType());
        }
    }
    ASSERT_GT(3u, orAt);
    // Picks a comparison whatever place the OR has: index 2 when the OR is at 0 or 1, and index 1
    // when it is at 2.
    const size_t kept = (0 == orAt) ? 2 : ((1 == orAt) ? 2 : 1);
    // The three indexes add up to 3, so the remaining one is found by subtraction. With the OR at
    // 0, kept is 2 and other is 1; with the OR at 2, kept is 1 and other is 0.
    const size_t other = 3 - orAt - kept;

    // Taken before the removal to show afterwards that the original condition was not edited in
    // place.
    const std::string conditionBefore = AEBuildTest::AEBuildTreeDump(condition);
    // This form names the taken conjuncts by address, so the set has to hold the nodes of the
    // original tree and not copies of them.
    AutoPtr<AEBooleanExpr> rest = ETMaterializerUtils::RemovePushedDownFilters(
        condition, std::set<AEBooleanExpr*>{filters[other]->GetFilter(), filters[orAt]->GetFilter()});
    ASSERT_FALSE(rest.IsNull());
    // What is left is a copy: a different node with the same dump. The caller owns it apart from
    // the statement's tree.
    EXPECT_NE(filters[kept]->GetFilter(), rest.Get());
    EXPECT_EQ(AEBuildTest::AEBuildTreeDump(filters[kept]->GetFilter()),
              AEBuildTest::AEBuildTreeDump(rest.Get()));
    EXPECT_EQ(conditionBefore, AEBuildTest::AEBuildTreeDump(condition));

    // The container form reads the marks of the filters offered.
    ETPushDownContainer container(nullptr);
    for (IPushDownFilter* filter : filters)
    {
        // The container just lists the filters; filters still owns them, so marks set through
        // either one are seen by both.
        container.AddFilter(filter);
    }
    // One conjunct of three is marked, so two stay and are joined by an AND again.
    filters[kept]->SetIsPushedDown();
    rest = ETMaterializerUtils::RemovePushedDownFilters(condition, container);
    ASSERT_FALSE(rest.IsNull());
    EXPECT_EQ(AE_NT_AND, rest->GetNodeType());
    filters[other]->SetIsPushedDown();
    filters[orAt]->SetIsPushedDown();
    // With all three conjuncts taken there is no condition left, and the result is null and not a
    // condition that is true. A caller must read null as "no select needed".
    EXPECT_TRUE(ETMaterializerUtils::RemovePushedDownFilters(condition, container).IsNull());
    // A missing condition is accepted and gives the same answer as one taken completely.
    EXPECT_TRUE(ETMaterializerUtils::RemovePushedDownFilters(nullptr, container).IsNull());
}

TEST(ETMaterializerUtilsFilterTest, AClonedConditionReadsItsOwnRelationsAndKeepsOuterOnes)
{
    AutoPtr<AEStatements> statements =
        BuildSql("SELECT ID FROM PEOPLE WHERE ID IN (SELECT DEPT_ID FROM DEPTS WHERE DEPT_ID > PEOPLE.AGE)");
    AESelect* select = static_cast<AESelect*>(FindFirst(statements->GetStatement(0), AE_NT_SELECT));
    ASSERT_NE(nullptr, select);
    AEBooleanExpr* condition = select->GetSelectCond();
    // The addresses of the nodes in the original condition, so that the copy can be checked for
    // sharing none of them.
    std::set<AENode*> inside;
    for (AETreeWalker walker(condition); walker.HasMore();)
    {
        inside.insert(walker.GetNext());
    }
    // The condition contains a sub-query with its own table, so the copy must contain new
    // relations, and the columns that read those relations must be pointed at the new ones.
    AutoPtr<AEBooleanExpr> copy = ETMaterializerUtils::CloneBooleanExpr(condition);
    EXPECT_EQ(AEBuildTest::AEBuildTreeDump(condition), AEBuildTest::AEBuildTreeDump(copy.Get()));
    int outer = 0;
    int own = 0;
    for (AETreeWalker walker(copy.Get()); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        // The copy must be a separate tree throughout. A shared node would be changed or released
        // through one of the two while the other still used it.
        EXPECT_EQ(0u, inside.count(node));
        if (AE_NT_COLUMN == node->GetNodeType())
        {
            AENode* relation = node->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr();
            // A column that still named a relation of the original condition would have the right
            // dump but read the wrong rows. Relations outside the condition are not in the set, so
            // outer references pass.
            EXPECT_EQ(0u, inside.count(relation));
            (relation == select->GetOperand() ? outer : own) += 1;
        }
    }
    // These two read the table under the select, which is not part of the condition and therefore
    // must not be copied.
    EXPECT_EQ(2, outer); // ID and PEOPLE.AGE
    EXPECT_EQ(2, own);   // DEPT_ID twice
}

TEST(ETMaterializerUtilsFilterTest, FiltersPassAProjectionUnchangedAndItsSortStaysBehind)
{
    AEBooleanTrue a;
    AEBooleanTrue b;
    ETPushDownFilter first(&a);
    // The filters live on the stack, so the containers must list them without taking ownership.
    ETPushDownFilter second(&b);
    ETPushDownSort sort({SESortSpec(0, true)}, false, false);
    ETPushDownContainer received(nullptr);
    received.AddFilter(&first);
    received.AddFilter(&second);
    received.SetSort(&sort);
    // The local container is made with the received one as its parent, yet starts without filters
    // or a sort; what it should hold is put there by the call below.
    ETPushDownContainer local(&received);
    AutoPtr<IPushDownSort> sortOut;
    ETMaterializerUtils::PushDownThroughProject(nullptr, &received, local, sortOut);
    // The same pointers in the same order: nothing is wrapped or rewritten, so a mark set further
    // down lands on the caller's own filters.
    EXPECT_EQ(IPushDownContainer::FilterList({&first, &second}), local.GetFilters());
    // The received sort is neither in the local container nor handed out through sortOut, so the
    // levels below do not see it.
    EXPECT_EQ(nullptr, local.GetSort());
    EXPECT_TRUE(sortOut.IsNull());

    // A null received container means there is nothing to push, and the local one has to stay
    // empty.
    ETPushDownContainer untouched(nullptr);
    ETMaterializerUtils::PushDownThroughProject(nullptr, nullptr, untouched, sortOut);
    EXPECT_TRUE(untouched.GetFilters().empty());
}

using ETMaterializerUtilsSubQueryTest = UtilsFixture;

TEST_F(ETMaterializerUtilsSubQueryTest, AFilterOnASubQueryColumnIsRewrittenOverItsProjection)
{
    AutoPtr<AEStatements> statements =
        BuildSql("SELECT X FROM (SELECT ID + 1 AS X FROM PEOPLE) S WHERE X = 3");
    AEStatement* statement = statements->GetStatement(0);
    AESelect* select = static_cast<AESelect*>(FindFirst(statement, AE_NT_SELECT));
    ASSERT_NE(nullptr, select);
    AESubQuery* subQuery = static_cast<AESubQuery*>(FindFirst(select, AE_NT_SUB_QUERY));
    ASSERT_NE(nullptr, subQuery);
    // Kept to show that rewriting works on a copy and leaves the select's own condition alone.
    const std::string conditionBefore = AEBuildTest::AEBuildTreeDump(select->GetSelectCond());

    ETPushDownFilter filter(select->GetSelectCond());
    ETPushDownSort sort({SESortSpec(0, false)}, false, false);
    ETPushDownContainer received(nullptr);
    received.AddFilter(&filter);
    received.SetSort(&sort);
    ETPushDownContainer local(&received);
    // Owns the rewritten filters, while local lists the same pointers. It has to stay alive as
    // long as the container's filters are used.
    AutoVector<IPushDownFilter> wrappers;
    // Recorded by hand, because the call is made outside Materialize, which would have done it. It
    // is cleared right after, since the context lives longer than the statement.
    m_context.SetCurrentlyMaterializingStatement(statement);
    ETMaterializerUtils::PushDownThroughSubquery(&m_materializer, subQuery, &received, local, wrappers);
    m_context.SetCurrentlyMaterializingStatement(nullptr);

    ASSERT_EQ(1u, wrappers.size());
    ASSERT_EQ(1u, local.GetFilters().size());
    IPushDownFilter* wrapper = local.GetFilters()[0];
    EXPECT_EQ(wrappers[0], wrapper);
    // The sort is passed on as the same object, unlike the filter, which had to be replaced.
    EXPECT_EQ(&sort, local.GetSort());
    // The copy reads the projection's expression, not the sub-query's column.
    EXPECT_NE(nullptr, FindFirst(wrapper->GetFilter(), AE_NT_ADD));
    // Each column left in the copy must read something below the sub-query. X = 3 became ID + 1 =
    // 3, and a reference to the sub-query itself could not be resolved underneath it.
    for (AETreeWalker walker(wrapper->GetFilter()); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN == node->GetNodeType())
        {
            EXPECT_NE(static_cast<AENode*>(subQuery),
                      node->GetAsValueExpr()->GetAsColumn()->GetNamedRelationalExpr());
        }
    }
    // If the filter is not taken below, the select still needs its condition in terms of X.
    EXPECT_EQ(conditionBefore, AEBuildTest::AEBuildTreeDump(select->GetSelectCond()));
    // Taking the copy below marks the enclosing filter.
    EXPECT_FALSE(filter.WasPushedDown());
    // The mark travels from the copy to the filter it was made from. That is how the select above
    // learns that its conjunct was taken and need not be evaluated again.
    wrapper->SetIsPushedDown();
    EXPECT_TRUE(filter.WasPushedDown());
    EXPECT_TRUE(wrapper->WasPushedDown());
}

TEST_F(ETMaterializerUtilsSubQueryTest, AUnionTakesNoFilterButTheSortGoesOn)
{
    AutoPtr<AEStatements> statements =
        BuildSql("SELECT X FROM (SELECT ID AS X FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS) S WHERE X = 3");
    AEStatement* statement = statements->GetStatement(0);
    AESelect* select = static_cast<AESelect*>(FindFirst(statement, AE_NT_SELECT));
    ASSERT_NE(nullptr, select);
    AESubQuery* subQuery = static_cast<AESubQuery*>(FindFirst(select, AE_NT_SUB_QUERY));
    ASSERT_NE(nullptr, subQuery);
    ETPushDownFilter filter(select->GetSelectCond());
    ETPushDownSort sort({SESortSpec(0, true)}, false, false);
    ETPushDownContainer received(nullptr);
    received.AddFilter(&filter);
    received.SetSort(&sort);
    ETPushDownContainer local(&received);
    AutoVector<IPushDownFilter> wrappers;
    // A union has no single projection whose expression could stand in for X, so no copy is made
    // and the filter stays with the select above.
    ETMaterializerUtils::PushDownThroughSubquery(&m_materializer, subQuery, &received, local, wrappers);
    EXPECT_TRUE(local.GetFilters().empty());
    EXPECT_TRUE(wrappers.empty());
    // Refusing the filter does not stop the sort, which is passed on as it was received.
    EXPECT_EQ(&sort, local.GetSort());
}

TEST(ETMaterializerUtilsColumnTest, ColumnsAreRepointedAtTheNewNodeWithTheirOffsets)
{
    AutoPtr<AEStatements> statements = BuildSql("SELECT PEOPLE.NAME, DEPTS.TITLE FROM PEOPLE, DEPTS");
    AEStatement* statement = statements->GetStatement(0);
    AECrossJoin* join = static_cast<AECrossJoin*>(FindFirst(statement, AE_NT_CROSS_JOIN));
    ASSERT_NE(nullptr, join);
    AEProject* project = static_cast<AEProject*>(FindFirst(statement, AE_NT_PROJECT));
    ASSERT_NE(nullptr, project);
    ETTest::TestRelation people({1});
    ETTest::TestRelation depts({1});
    ETTest::TestRelation joined({1});
    // Links each operand with its node by hand; the offset lookup identifies an operand through
    // this link.
    join->GetLeftOperand()->SetMaterializedExpr(&people);
    join->GetRightOperand()->SetMaterializedExpr(&depts);

    uint16_t offset = 0;
    EXPECT_TRUE(ETMaterializerUtils::GetColumnOffset(join, &depts, offset));
    // The columns of a join are those of the left operand followed by those of the right, so DEPTS
    // starts after the five of PEOPLE.
    EXPECT_EQ(5u, offset); // PEOPLE has five columns
    // Cleared so that the next result cannot be a 5 left over from the call before.
    offset = 0;
    EXPECT_TRUE(ETMaterializerUtils::GetColumnOffset(join, &people, offset));
    EXPECT_EQ(0u, offset);
    // This relation is linked to neither operand, so there is no offset to give and the call
    // reports false.
    EXPECT_FALSE(ETMaterializerUtils::GetColumnOffset(join, &joined, offset));

    AEValueList* list = project->GetProjectionList();
    AEColumn* name = list->GetElement(0)->GetAsColumn();
    AEColumn* title = list->GetElement(1)->GetAsColumn();
    // Both columns have number 1 within their own tables, which is why the join has to add an
    // offset to tell them apart.
    EXPECT_EQ(1u, name->GetColumnNum());
    EXPECT_EQ(1u, title->GetColumnNum());
    // The skipped sub-tree keeps its references.
    ETMaterializerUtils::UpdateColumnReferences(list, name, join, &joined);
    // The skipped column must still have no relation, which shows that the walk left out that
    // branch while it updated the other.
    EXPECT_EQ(nullptr, name->GetMaterializedRelationalExpr());
    EXPECT_EQ(&joined, title->GetMaterializedRelationalExpr());
    // Column 1 of DEPTS becomes 5 + 1 = 6 in the joined row.
    EXPECT_EQ(6u, title->GetColumnNum());
    ETMaterializerUtils::UpdateColumnReferences(list, nullptr, join, &joined);
    EXPECT_EQ(&joined, name->GetMaterializedRelationalExpr());
    // PEOPLE is the left operand with offset 0, so its number stays 1 and just the relation
    // changes.
    EXPECT_EQ(1u, name->GetColumnNum());
    join->GetLeftOperand()->SetMaterializedExpr(nullptr);
    join->GetRightOperand()->SetMaterializedExpr(nullptr);
}

// The comparisons of an IN list in the order their OR tree evaluates them, and its height.
void OrTreeShape(ETNode* in_root, std::vector<ETNode*>& out_leaves, uint32_t& out_height)
{
    // An explicit stack of nodes with their depth, the root being 1, so the helper itself does not
    // recurse however deep the tree is.
    std::vector<std::pair<ETNode*, uint32_t>> pending(1, std::make_pair(in_root, 1u));
    out_height = 0;
    while (!pending.empty())
    {
        std::pair<ETNode*, uint32_t> item = pending.back();
        pending.pop_back();
        out_height = std::max(out_height, item.second);
        if ("ETOr" == item.first->GetLogString().GetAsUTF8())
        {
            // The right child is pushed first so that the left one is popped first. The leaves are
            // then collected from left to right, which is the order the test compares with the
            // list.
            pending.push_back(std::make_pair(item.first->GetChild(1), item.second + 1));
            pending.push_back(std::make_pair(item.first->GetChild(0), item.second + 1));
        }
        else
        {
            // Whatever is not an OR counts as a leaf and is not searched further.
            out_leaves.push_back(item.first);
        }
    }
}

using ETMaterializerUtilsInListTest = UtilsFixture;

TEST_F(ETMaterializerUtilsInListTest, AnInListBecomesABalancedOrTreeInElementOrder)
{
    struct ShapeCase
    {
        uint32_t m_count;
        // The number of levels including the comparisons, so a single comparison has height 1.
        uint32_t m_height;
        const char* m_root; // the root's class
    };
    // A balanced tree over n comparisons has ceil(log2 n) levels of OR above them. For 3 that is 2
    // + 1 = 3, the same as for 4. For 1000, which lies between 512 and 1024, it is 10 + 1 = 11,
    // where a plain chain would have height 1000.
    const ShapeCase cases[] = {
        {1, 1, "not ETOr"}, {2, 2, "ETOr"}, {3, 3, "ETOr"}, {4, 3, "ETOr"}, {1000, 11, "ETOr"}};
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    DSI::DSIColumnMetadata column;
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.m_count);
        // A new list per case, as building links each element to the node made for it.
        AEValueList list;
        for (uint32_t i = 0; i < c.m_count; ++i)
        {
            list.AddNode(MakeTypedLiteral(std::to_string(i), SQL_INTEGER));
        }
        SharedPtr<AEValueExpr> tested = MakeTypedLiteral("5", SQL_INTEGER);
        // One node for the tested value is made up front and handed to the chain as a shared
        // pointer, for use by the comparisons.
        SharedPtr<ETValueExpr> testedNode(m_materializer.MaterializeValueExpr(tested.Get()));
        AutoPtr<ETBooleanExpr> chain = ETMaterializerUtils::ChainOrComparisons(
            &m_materializer, &list, testedNode, integer.Get(), column);
        ASSERT_FALSE(chain.IsNull());
        // Both sides are booleans: m_root just says whether an OR is expected on top, and its
        // other text is never compared with a class name.
        EXPECT_EQ(c.m_root == std::string("ETOr"), "ETOr" == chain->GetLogString().GetAsUTF8());
        std::vector<ETNode*> leaves;
        uint32_t height = 0;
        OrTreeShape(chain.Get(), leaves, height);
        EXPECT_EQ(c.m_height, height);
        // Has to hold before the loop, which uses the element's index for the leaves too.
        ASSERT_EQ(c.m_count, leaves.size());
        for (uint32_t i = 0; i < c.m_count; ++i)
        {
            // Each comparison reads the tested value and the list's element i.
            ASSERT_EQ(2u, leaves[i]->GetChildCount());
            // The elements already have the comparison type INTEGER, so no conversion is placed
            // and the second child is the element's own node. Checking it for each i also proves
            // that the order of the list was kept.
            EXPECT_EQ(list.GetElement(i)->GetMaterializedExpr(), leaves[i]->GetChild(1));
        }
    }
    // No elements means no comparison to build, so the result is null and the caller has to decide
    // what an empty list means.
    AEValueList empty;
    SharedPtr<AEValueExpr> tested = MakeTypedLiteral("5", SQL_INTEGER);
    SharedPtr<ETValueExpr> testedNode(m_materializer.MaterializeValueExpr(tested.Get()));
    EXPECT_TRUE(
        ETMaterializerUtils::ChainOrComparisons(&m_materializer, &empty, testedNode, integer.Get(), column)
            .IsNull());
}

TEST_F(ETMaterializerUtilsInListTest, AHundredThousandValuesAreEvaluatedAndReleasedOnASmallStack)
{
    // 100000 lies between 65536 and 131072, so the balanced tree has 17 levels of OR and a height
    // of 18. A chain with one OR per element would be about 100000 deep and would recurse that far
    // when opened, evaluated and released.
    const uint32_t count = 100000;
    // Built once, outside the small stack, and then materialized again for each tested value.
    AEValueList list;
    for (uint32_t i = 0; i < count; ++i)
    {
        list.AddNode(MakeTypedLiteral(std::to_string(i), SQL_INTEGER));
    }
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    DSI::DSIColumnMetadata column;
    struct ValueCase
    {
        const char* m_tested;
        bool m_isTrue;
    };
    // The first, the last and a missing value.
    const ValueCase cases[] = {{"0", true}, {"99999", true}, {"100000", false}};
    // The list holds 0 to 99999. "0" matches the leftmost comparison and "99999" the last one,
    // while "100000" is one past the end and has to fail all of them.
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.m_tested);
        SharedPtr<AEValueExpr> tested = MakeTypedLiteral(c.m_tested, SQL_INTEGER);
        const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
            [&]
            {
                // Building, opening, evaluating, closing and releasing take place inside the
                // lambda, because each of them walks the tree and has to manage with the small
                // stack.
                SharedPtr<ETValueExpr> testedNode(m_materializer.MaterializeValueExpr(tested.Get()));
                AutoPtr<ETBooleanExpr> chain = ETMaterializerUtils::ChainOrComparisons(
                    &m_materializer, &list, testedNode, integer.Get(), column);
                chain->Open();
                EXPECT_EQ(c.m_isTrue, chain->Evaluate().IsTrue());
                chain->Close();
                // Releases the tree explicitly within the run, so its destruction is covered by
                // the stack limit too.
                chain.Clear();
            });
        // An empty text means the run ended without a failure; the truth value itself was checked
        // inside the lambda.
        EXPECT_EQ("", failure);
    }
}

} // namespace ETMaterializerUtilsTest
} // namespace Tests
} // namespace Varav
