/*
 * Checks how predicates over values get their comparison type, and which operands they refuse. A
 * fixture holds a table with columns of many SQL types, and its helpers wrap those columns in
 * value lists or sub-queries from which comparisons, quantified comparisons, IN and LIKE nodes are
 * built. Type errors surface in the constructors, so refusals are caught around the construction
 * itself. A second context carries a coercion handler of its own, to show that its answer comes
 * before the engine's. Further tests cover escapes, collations, logging as an outline, and deep
 * chains.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/AETree/AETreeLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEBooleanExpr;
using SQLEngine::AEComparison;
using SQLEngine::AEInPredicate;
using SQLEngine::AELikePredicate;
using SQLEngine::AENode;
using SQLEngine::AENot;
using SQLEngine::AEQuantifiedComparison;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;
using SQLEngine::AETableConstructor;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::DSIExtDataEngineContext;

// INTEGER compared or tested against INTEGER is typed BIGINT; every other pair is left to the
// engine. The column description of comparisons is marked as not searchable.
class WideningHandler : public SQLEngine::DSIExtCoercionHandler
{
public:
    static bool BothInteger(const Support::SqlTypeMetadata& in_left, const Support::SqlTypeMetadata& in_right)
    {
        return (SQL_INTEGER == in_left.GetSqlType()) && (SQL_INTEGER == in_right.GetSqlType());
    }

    static AutoPtr<Support::SqlTypeMetadata> Bigint()
    {
        return Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT);
    }

    // An empty pointer means that the handler has no answer, and the engine then settles the type
    // itself. INTEGER with DOUBLE takes that way.
    AutoPtr<Support::SqlTypeMetadata> CoerceComparisonType(const Support::SqlTypeMetadata& in_left,
                                                           const Support::SqlTypeMetadata& in_right, uint32_t,
                                                           uint32_t) override
    {
        return BothInteger(in_left, in_right) ? Bigint() : AutoPtr<Support::SqlTypeMetadata>();
    }

    AutoPtr<Support::SqlTypeMetadata> CoerceInType(const Support::SqlTypeMetadata& in_left,
                                                   const std::vector<Support::SqlTypeMetadata*>& in_rights,
                                                   uint32_t, const std::vector<uint32_t>&) override
    {
        // Looks at the first list value only, so the list must not be empty, and a later value of
        // another type would not change the answer.
        return BothInteger(in_left, *in_rights[0]) ? Bigint() : AutoPtr<Support::SqlTypeMetadata>();
    }

    void CoerceOtherColumnMetadata(const DSI::DSIColumnMetadata&, const DSI::DSIColumnMetadata&,
                                   DSI::DSIColumnMetadata& io_result) override
    {
        io_result.m_searchable = SQL_PRED_NONE;
    }
};

class WideningProvider : public SQLEngine::DSIExtCustomBehaviorProvider
{
public:
    void InitializeCoercionHandler() override
    {
        // The provider takes ownership of the handler, which therefore lives as long as the
        // context that holds the provider.
        SetCoercionHandler(AutoPtr<SQLEngine::ICoercionHandler>(new WideningHandler()));
    }
};

// A context whose data engine coerces with the widening handler.
class WideningContext : public DSIExtDataEngineContext
{
public:
    WideningContext(DSI::IStatement* in_statement, SQLEngine::DSIExtSqlDataEngine* in_engine)
        : DSIExtDataEngineContext(in_statement, in_engine)
    {
        // Called here so that the handler is installed before a node can ask the context for it.
        m_provider.InitializeCoercionHandler();
    }

    // Hands out the address of a member, so the pointer must not be used after the context is
    // gone.
    SQLEngine::DSIExtCustomBehaviorProvider* GetCustomBehaviorProvider() override { return &m_provider; }

private:
    WideningProvider m_provider;
};

class AEComparisonTest : public ::testing::Test
{
public:
    // Each object is given pointers to ones set up before it: the statement to the connection, the
    // engine to the statement, the contexts to both. Members are initialised in the order of their
    // declaration, so that order has to stay as it is. In the table, i is the only column whose
    // last value is 0.
    AEComparisonTest()
        : m_statement(&m_connection), m_engine(&m_statement), m_context(&m_statement, &m_engine),
          m_widening(&m_statement, &m_engine), m_table(MakeTable("", "", "T",
                                                                 {{"i", SQL_INTEGER, false, 0},
                                                                  {"u", SQL_INTEGER, true, 1},
                                                                  {"d", SQL_DOUBLE, false, 1},
                                                                  {"n", SQL_DECIMAL, false, 1},
                                                                  {"c", SQL_CHAR, false, 1},
                                                                  {"v", SQL_VARCHAR, false, 1},
                                                                  {"w", SQL_WVARCHAR, false, 1},
                                                                  {"b", SQL_VARBINARY, false, 1},
                                                                  {"dt", SQL_TYPE_DATE, false, 1},
                                                                  {"ts", SQL_TYPE_TIMESTAMP, false, 1},
                                                                  {"iy", SQL_INTERVAL_YEAR, false, 1},
                                                                  {"g", SQL_GUID, false, 1},
                                                                  {"j", SQL_INTEGER, false, 1},
                                                                  {"r", SQL_REAL, false, 1}}))
    {
    }

    // A one-value list referring to the named column of the table.
    AutoPtr<AEValueList> Ref(const char* in_name)
    {
        // Builds a new list on each call, because the predicate that receives it takes it over.
        AutoPtr<AEValueList> list(new AEValueList());
        list->AddNode(Column(in_name));
        return list;
    }

    SharedPtr<AEValueExpr> Column(const char* in_name)
    {
        uint16_t column = 0;
        // A name that is not found fails the test but does not stop it. The index then stays 0 and
        // the node refers to column i, so later type failures can follow from a misspelt name.
        EXPECT_TRUE(m_table.FindColumn(varav_wstring(in_name), column, true)) << in_name;
        // The node keeps the address of the fixture's table, so nodes made here must not outlive
        // the fixture.
        return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(&m_table, column));
    }

    // A derived table over a one-row table constructor of the named columns.
    AutoPtr<AERelationalExpr> SubQuery(const std::vector<const char*>& in_names)
    {
        // The number of names is the number of columns the sub-query returns: one name gives a
        // form that quantified comparisons and IN accept, two names give the form that is refused.
        AutoPtr<AEValueList> row(new AEValueList());
        for (const char* name : in_names)
        {
            row->AddNode(Column(name));
        }
        return AutoPtr<AERelationalExpr>(
            new AESubQuery(AutoPtr<AERelationalExpr>(new AETableConstructor(std::move(row))),
                           varav_wstring(""), false, false));
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
    DSIExtDataEngineContext m_context;
    WideningContext m_widening;
    AETable m_table;
};

struct PairCase
{
    const char* m_left;
    const char* m_right;
    // Read only when m_error is null; rows that expect a refusal put 0 here.
    int16_t m_type;
    // A null error marks a pair that can be compared, and the SQLSTATE beside it is then null as
    // well.
    const char* m_error;
    const char* m_sqlState;
};

// One row per pair of type families.
const PairCase kPairCases[] = {
    {"i", "j", SQL_INTEGER, nullptr, nullptr},
    {"i", "d", SQL_DOUBLE, nullptr, nullptr},
    {"i", "n", SQL_DECIMAL, nullptr, nullptr},
    {"r", "r", SQL_REAL, nullptr, nullptr},
    {"c", "v", SQL_VARCHAR, nullptr, nullptr},
    {"v", "w", SQL_WVARCHAR, nullptr, nullptr},
    {"dt", "ts", SQL_TYPE_TIMESTAMP, nullptr, nullptr},
    {"iy", "iy", SQL_INTERVAL_YEAR, nullptr, nullptr},
    {"g", "g", SQL_GUID, nullptr, nullptr},
    {"b", "b", 0, "CompareBinaryTypesNotSupported", "22018"},
    {"i", "b", 0, "CompareBinaryTypesNotSupported", "22018"},
    {"g", "d", 0, "IncompatibleBinaryOperandTypes", "42000"},
    {"iy", "dt", 0, "IncompatibleBinaryOperandTypes", "42000"},
};

TEST_F(AEComparisonTest, EachPairOfTypeFamiliesIsComparedInItsTypeOrRefused)
{
    for (const PairCase& c : kPairCases)
    {
        SCOPED_TRACE(std::string(c.m_left) + " = " + c.m_right);
        // For example, i with d expects DOUBLE and skips this branch, while i with b expects
        // CompareBinaryTypesNotSupported with SQLSTATE 22018 and never has a node to inspect.
        if (nullptr != c.m_error)
        {
            const CaughtAlgebraError caught = CatchAlgebraError(
                [&] {
                    AEComparison comparison(&m_context, SQLEngine::SE_COMP_EQUAL, Ref(c.m_left),
                                            Ref(c.m_right));
                });
            EXPECT_EQ(c.m_error, caught.m_key);
            EXPECT_EQ(c.m_sqlState, caught.m_sqlState);
            // The parameter count is checked for this error alone; the binary refusal is compared
            // by key and SQLSTATE.
            if (std::string("IncompatibleBinaryOperandTypes") == c.m_error)
            {
                EXPECT_EQ(3u, caught.m_params.size());
            }
            continue;
        }
        AEComparison comparison(&m_context, SQLEngine::SE_COMP_EQUAL, Ref(c.m_left), Ref(c.m_right));
        EXPECT_EQ(c.m_type, comparison.GetMetadata()->GetSqlType());
    }
}

TEST_F(AEComparisonTest, TheCoercionHandlerIsAskedBeforeTheTables)
{
    // Both columns are INTEGER, so the handler answers BIGINT, where the same pair in the plain
    // context below gives INTEGER.
    AEComparison widened(&m_widening, SQLEngine::SE_COMP_LT, Ref("i"), Ref("j"));
    EXPECT_EQ(SQL_BIGINT, widened.GetMetadata()->GetSqlType());
    // SQL_PRED_NONE is what the handler writes into the column description, so this shows that its
    // second hook ran too.
    EXPECT_EQ(SQL_PRED_NONE, widened.GetColumnMetadata()->m_searchable);
    // INTEGER with DOUBLE gets no answer from the handler, and the engine's own DOUBLE must come
    // through.
    AEComparison other(&m_widening, SQLEngine::SE_COMP_LT, Ref("i"), Ref("d"));
    EXPECT_EQ(SQL_DOUBLE, other.GetMetadata()->GetSqlType());
    AEComparison plain(&m_context, SQLEngine::SE_COMP_LT, Ref("i"), Ref("j"));
    EXPECT_EQ(SQL_INTEGER, plain.GetMetadata()->GetSqlType());
    // The handler's answer stands even where the engine would refuse.
    AEInPredicate in(&m_widening, Ref("i"), AutoPtr<AENode>(Ref("j").Detach()));
    EXPECT_EQ(SQL_BIGINT, in.GetMetadata()->GetSqlType());
}

TEST_F(AEComparisonTest, ComparisonsAreTypedFromTheirFirstValuesAndNamedByOperator)
{
    AutoPtr<AEValueList> left = Ref("i");
    left->AddNode(Column("v"));
    AutoPtr<AEValueList> right = Ref("j");
    right->AddNode(Column("b"));
    // Stands for (i, v) <= (j, b). The type comes from i and j alone: b in second place does not
    // raise the refusal that a leading binary column gets.
    AEComparison pair(&m_context, SQLEngine::SE_COMP_LE, std::move(left), std::move(right));
    EXPECT_EQ(SQL_INTEGER, pair.GetMetadata()->GetSqlType());
    EXPECT_EQ("AEComparison: LE", pair.GetLogString().GetAsUTF8());
    // Nullable when either side may be NULL.
    EXPECT_EQ(SQL_NULLABLE, pair.GetColumnMetadata()->m_nullable);
    AEComparison less(&m_context, SQLEngine::SE_COMP_LT, Ref("i"), Ref("j"));
    AEComparison greater(&m_context, SQLEngine::SE_COMP_GT, Ref("i"), Ref("j"));
    // The operands are the same on both sides, so only the operator can make these two differ.
    EXPECT_FALSE(less.IsEqual(&greater));
    EXPECT_FALSE(less.IsEquivalent(&greater));
    AutoPtr<AENode> copy(less.Clone());
    EXPECT_TRUE(less.IsEquivalent(copy.Get()));
    AEBooleanExpr* copied = copy->GetAsBooleanExpr();
    // The clone has a type object of its own with the same SQL type, so either node can be
    // destroyed first.
    EXPECT_NE(less.GetMetadata(), copied->GetMetadata());
    EXPECT_EQ(SQL_INTEGER, copied->GetMetadata()->GetSqlType());
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { less.GetAsQuantifiedComparison(); }).m_key);
}

TEST_F(AEComparisonTest, QuantifiedComparisonsTakeOneColumnSubQueries)
{
    // Stands for i > ANY (sub-query over d): INTEGER against the DOUBLE column of the sub-query
    // gives DOUBLE, as in a plain comparison.
    AEQuantifiedComparison any(&m_context, SQLEngine::SE_COMP_GT, SQLEngine::SE_QUANT_ANY, Ref("i"),
                               SubQuery({"d"}));
    EXPECT_EQ(SQL_DOUBLE, any.GetMetadata()->GetSqlType());
    EXPECT_EQ("AEQuantifiedComparison: GT", any.GetLogString().GetAsUTF8());
    AEQuantifiedComparison all(&m_context, SQLEngine::SE_COMP_GT, SQLEngine::SE_QUANT_ALL, Ref("i"),
                               SubQuery({"d"}));
    // Operator and operands match here, so the quantifier must count in the comparison of nodes.
    EXPECT_FALSE(any.IsEqual(&all));
    AutoPtr<AENode> copy(any.Clone());
    EXPECT_TRUE(any.IsEquivalent(copy.Get()));
    EXPECT_EQ("CompareBinaryTypesNotSupported",
              CatchAlgebraError(
                  [&]
                  {
                      AEQuantifiedComparison binary(&m_context, SQLEngine::SE_COMP_EQUAL,
                                                    SQLEngine::SE_QUANT_ALL, Ref("i"), SubQuery({"b"}));
                  })
                  .m_key);
    // The builder refuses a sub-query of two columns before it builds the node.
    AutoPtr<AERelationalExpr> twoColumns = SubQuery({"d", "j"});
    const CaughtAlgebraError many =
        CatchAlgebraError([&] { SQLEngine::AESemantics::RejectSQWithMultiExprs(twoColumns.Get()); });
    EXPECT_EQ("MultiExprsInSubQuery", many.m_key);
    EXPECT_EQ("42000", many.m_sqlState);
    AutoPtr<AERelationalExpr> oneColumn = SubQuery({"d"});
    // No expectation is needed: a one-column sub-query must pass, and an exception here would fail
    // the test.
    SQLEngine::AESemantics::RejectSQWithMultiExprs(oneColumn.Get());
    // The handler is asked for this form as well: i and j are both INTEGER, so the answer is
    // BIGINT.
    AEQuantifiedComparison widened(&m_widening, SQLEngine::SE_COMP_EQUAL, SQLEngine::SE_QUANT_ALL, Ref("i"),
                                   SubQuery({"j"}));
    EXPECT_EQ(SQL_BIGINT, widened.GetMetadata()->GetSqlType());
}

// Text compared with an interval is read into the interval type, whose leading precision is the
// largest there is, never the text's length: a comparison, IN over a sub-query and a quantified
// comparison alike (ten characters made a leading precision of 10, refused as no interval's).
TEST_F(AEComparisonTest, TextComparedWithAnIntervalTakesTheLargestLeadingPrecisionInEveryForm)
{
    uint16_t text = 0;
    ASSERT_TRUE(m_table.FindColumn(varav_wstring("v"), text, true));
    // Set before the predicates are built, so that a text length of 10 is there to be picked up by
    // mistake. The table belongs to this test's own fixture object, so other tests do not see the
    // change.
    m_table.GetColumn(text)->GetMetadata()->SetLengthOrIntervalPrecision(10);
    AEComparison comparison(&m_context, SQLEngine::SE_COMP_EQUAL, Ref("v"), Ref("iy"));
    AEInPredicate in(&m_context, Ref("v"), AutoPtr<AENode>(SubQuery({"iy"}).Detach()));
    const SQLEngine::SEQuantifierType kQuantifiers[] = {SQLEngine::SE_QUANT_ANY, SQLEngine::SE_QUANT_ALL};
    for (const SQLEngine::SEQuantifierType quantifier : kQuantifiers)
    {
        AEQuantifiedComparison quantified(&m_context, SQLEngine::SE_COMP_NOT_EQUAL, quantifier, Ref("v"),
                                          SubQuery({"iy"}));
        // The comparison and the IN predicate are built once and checked in both rounds; only the
        // quantified form changes with the quantifier.
        AEBooleanExpr* const forms[] = {&comparison, &in, &quantified};
        for (AEBooleanExpr* form : forms)
        {
            SCOPED_TRACE(form->GetLogString().GetAsUTF8());
            EXPECT_EQ(SQL_INTERVAL_YEAR, form->GetMetadata()->GetSqlType());
            EXPECT_EQ(SQLEngine::AEMetadataUtils::LARGEST_LEADING_PRECISION,
                      form->GetMetadata()->GetLengthOrIntervalPrecision());
        }
    }
}

TEST_F(AEComparisonTest, InIsTypedAcrossItsListAndNotInIsANegation)
{
    AutoPtr<AEValueList> list = Ref("j");
    list->AddNode(Column("d"));
    // Typed over the left value and the whole list: i and j are INTEGER, but d is DOUBLE, so the
    // result is DOUBLE. Detach passes the list from its typed pointer to the AENode pointer that
    // the constructor takes.
    AutoPtr<AEBooleanExpr> in(new AEInPredicate(&m_context, Ref("i"), AutoPtr<AENode>(list.Detach())));
    EXPECT_EQ(SQL_DOUBLE, in->GetMetadata()->GetSqlType());
    // NOT IN has no node type of its own: the IN predicate is moved whole under an AENot, and in
    // is empty from here on.
    AENot notIn(std::move(in));
    EXPECT_EQ(SQLEngine::AE_NT_IN_PREDICATE, notIn.GetOperand()->GetNodeType());
    AutoPtr<AENode> copy(notIn.Clone());
    EXPECT_TRUE(notIn.IsEquivalent(copy.Get()));

    AEInPredicate overSubQuery(&m_context, Ref("i"), AutoPtr<AENode>(SubQuery({"j"}).Detach()));
    EXPECT_EQ(SQL_INTEGER, overSubQuery.GetMetadata()->GetSqlType());
    // The right side must be a value list or a sub-query; a bare column is neither. It is cloned
    // because a SharedPtr cannot give up its node to the AutoPtr wanted here.
    EXPECT_EQ(
        "InvalidAET",
        CatchAlgebraError(
            [&] { AEInPredicate single(&m_context, Ref("i"), AutoPtr<AENode>(Column("j").Get()->Clone())); })
            .m_key);
    // A binary value is refused wherever it stands in the list.
    const std::vector<const char*> kBinaryLists[] = {{"b"}, {"b", "j"}, {"j", "b"}};
    // The list with j before b matters most: the types of i and j agree, so a check that stopped
    // at the first value would let b through.
    for (const std::vector<const char*>& names : kBinaryLists)
    {
        SCOPED_TRACE(names.size());
        AutoPtr<AEValueList> binary(new AEValueList());
        for (const char* name : names)
        {
            binary->AddNode(Column(name));
        }
        EXPECT_EQ("CompareBinaryTypesNotSupported",
                  CatchAlgebraError(
                      [&] { AEInPredicate refused(&m_context, Ref("i"), AutoPtr<AENode>(binary.Detach())); })
                      .m_key);
    }
}

TEST_F(AEComparisonTest, InOverAListHoldingNullIsTypedByItsOtherValues)
{
    struct Case
    {
        const char* m_left;
        std::vector<const char*> m_list;
    };
    // A null name stands for an SQL NULL in the list. The third case holds nothing else, so no
    // list value can supply a type, and the predicate must still have metadata.
    const Case kCases[] = {{"i", {"j", nullptr}}, {"i", {nullptr, "j"}}, {"v", {nullptr}}, {"d", {nullptr, "i"}}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_left);
        AutoPtr<AEValueList> list(new AEValueList());
        for (const char* name : c.m_list)
        {
            list->AddNode(nullptr == name ? SharedPtr<AEValueExpr>(new SQLEngine::AENull()) : Column(name));
        }
        AEInPredicate in(&m_context, Ref(c.m_left), AutoPtr<AENode>(list.Detach()));
        // Only the presence of a type is checked here, not which one it is.
        ASSERT_NE(nullptr, in.GetMetadata());
        AutoPtr<AENode> copy(in.Clone());
        EXPECT_TRUE(in.IsEquivalent(copy.Get()));
    }
}

TEST_F(AEComparisonTest, LikeNeedsCharacterOperands)
{
    // An empty pointer means that there is no ESCAPE clause, and the node then reports two
    // children instead of three.
    AELikePredicate plain(&m_context, Column("c"), Column("c"), SharedPtr<AEValueExpr>());
    EXPECT_EQ(SQL_CHAR, plain.GetMetadata()->GetSqlType());
    EXPECT_EQ(2u, plain.GetChildCount());
    AELikePredicate wide(&m_context, Column("v"), Column("w"), Column("c"));
    EXPECT_EQ(SQL_WVARCHAR, wide.GetMetadata()->GetSqlType());
    EXPECT_EQ(3u, wide.GetChildCount());
    // Operands that convert to CHAR are typed as CHAR; their own types stay.
    const char* const kConverted[] = {"i", "g", "dt", "b"};
    for (const char* name : kConverted)
    {
        SCOPED_TRACE(name);
        AELikePredicate converted(&m_context, Column(name), Column("c"), SharedPtr<AEValueExpr>());
        EXPECT_EQ(SQL_CHAR, converted.GetMetadata()->GetSqlType());
        // CHAR is the type of the predicate only; the operand's own metadata must not be rewritten
        // to match.
        EXPECT_NE(SQL_CHAR, converted.GetLeftOperand()->GetMetadata()->GetSqlType());
    }

    AutoPtr<AENode> copy(wide.Clone());
    ASSERT_EQ(3u, copy->GetChildCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Each cloned operand must point to the clone as its parent; a pointer left on the
        // original would dangle once that is destroyed.
        EXPECT_EQ(copy.Get(), copy->GetChild(i)->GetParent());
        EXPECT_NE(wide.GetChild(i), copy->GetChild(i));
    }
    // An escape is already there, so a second one is refused; it has to be taken out first, as the
    // steps below do.
    const CaughtAlgebraError twice = CatchAlgebraError([&] { wide.SetEscapeCharacter(Column("c")); });
    EXPECT_EQ("InvalidOperation", twice.m_key);
    EXPECT_EQ("SetEscapeCharacter", twice.m_params.at(0));
    SharedPtr<AEValueExpr> escape = wide.TakeEscapeCharacter();
    // Unlike the operands of AND and OR, a taken escape leaves no empty slot: the count falls from
    // 3 to 2 and index 2 is out of range.
    EXPECT_EQ(2u, wide.GetChildCount());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { wide.GetChild(2); }).m_key);
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { wide.TakeEscapeCharacter(); }).m_key);
    wide.SetEscapeCharacter(escape);
    EXPECT_EQ(3u, wide.GetChildCount());
    // The constructor accepts an empty pointer as no escape, but the setter refuses it.
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { plain.SetEscapeCharacter(SharedPtr<AEValueExpr>()); }).m_key);
    // The predicate lives on the stack while AENot must own its operand, so it is given a clone.
    AENot notLike(AutoPtr<AEBooleanExpr>(static_cast<AEBooleanExpr*>(plain.Clone())));
    EXPECT_EQ(SQLEngine::AE_NT_LIKE_PREDICATE, notLike.GetOperand()->GetNodeType());
}

// Over value nodes a character-string literal takes the type of what it is compared with;
// everything else is typed as the metadata of both sides says.
TEST_F(AEComparisonTest, ValueNodesAreComparedInTheTypeTheirLiteralsAndColumnsGive)
{
    // Gives a character type the text literal x and other types the number 1, so the kind of
    // literal always agrees with its metadata.
    auto literal = [](int16_t in_type) {
        const bool isCharacter = Varav::Support::SqlDataTypeUtilities::GetInstance().IsAnyCharacterType(in_type);
        return SharedPtr<AEValueExpr>(new SQLEngine::AELiteral(
            isCharacter ? SQLEngine::PS_LT_CHAR_STR : SQLEngine::PS_LT_USINT, varav_wstring(isCharacter ? "x" : "1"),
            Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type)));
    };
    struct Case
    {
        const char* m_name;
        std::function<SharedPtr<AEValueExpr>()> m_left;
        std::function<SharedPtr<AEValueExpr>()> m_right;
        int16_t m_type; // 0: as the lookup table gives it for the two types
    };
    // In the second row a WCHAR literal meets a DATE column and takes DATE. In the third both
    // sides are literals, so neither has a column to follow and the lookup table decides. The last
    // row has a numeric literal, which does not adapt either.
    const Case kCases[] = {
        {"column = 'x'", [&] { return Column("i"); }, [&] { return literal(SQL_CHAR); }, SQL_INTEGER},
        {"'x' = column", [&] { return literal(SQL_WCHAR); }, [&] { return Column("dt"); }, SQL_TYPE_DATE},
        {"'x' = 'y'", [&] { return literal(SQL_CHAR); }, [&] { return literal(SQL_WCHAR); }, 0},
        {"column = column", [&] { return Column("c"); }, [&] { return Column("i"); }, 0},
        {"column = 1", [&] { return Column("d"); }, [&] { return literal(SQL_INTEGER); }, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        SharedPtr<AEValueExpr> left = c.m_left();
        SharedPtr<AEValueExpr> right = c.m_right();
        // For rows marked 0 the expected type is read from the same operands' metadata, so the
        // test follows the lookup table and does not repeat its entries.
        const int16_t expected = (0 != c.m_type) ? c.m_type
                                                 : SQLEngine::AESqlTypesLookupTable::GetEntry(
                                                       SQLEngine::AE_LUT_BOOLEAN, *left->GetMetadata(),
                                                       *right->GetMetadata());
        AutoPtr<Support::SqlTypeMetadata> type =
            SQLEngine::AEMetadataUtils::CoerceComparisonType(left.Get(), right.Get());
        EXPECT_EQ(expected, type->GetSqlType());
    }
    using SQLEngine::AEMetadataUtils;
    // Adapting to the other side does not help a text literal against a binary column: the pair is
    // refused all the same.
    SharedPtr<AEValueExpr> binary = Column("b");
    SharedPtr<AEValueExpr> text = literal(SQL_CHAR);
    EXPECT_EQ("CompareBinaryTypesNotSupported",
              CatchAlgebraError([&] { AEMetadataUtils::CoerceComparisonType(binary.Get(), text.Get()); }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { AEMetadataUtils::CoerceComparisonType(binary.Get(), nullptr); }).m_key);
}

// An escape that can never be one character is refused when the predicate is built or given
// the escape; escape texts are checked on their own by the same rule.
TEST_F(AEComparisonTest, AnEscapeMustBeExactlyOneCharacter)
{
    struct Case
    {
        const char* m_name;
        int16_t m_type;
        // Goes into the column length of the escape's metadata. It decides for CHAR and WCHAR,
        // while the varying types pass with 5 and even with 0.
        uint32_t m_length;
        bool m_isValid;
    };
    const Case kCases[] = {
        {"one CHAR", SQL_CHAR, 1, true},
        {"one WCHAR", SQL_WCHAR, 1, true},
        {"empty CHAR", SQL_CHAR, 0, false},
        {"two CHARs", SQL_CHAR, 2, false},
        {"three WCHARs", SQL_WCHAR, 3, false},
        // A varying length is known only with the value.
        {"VARCHAR", SQL_VARCHAR, 5, true},
        {"WVARCHAR", SQL_WVARCHAR, 0, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Makes a new node on each call, because a refused case needs two: one for the constructor
        // and one for the setter.
        auto makeEscape = [&]
        {
            // The name e given here is the text that the refusal must carry as its only parameter.
            TestValueExpr* escape = new TestValueExpr("e", c.m_type);
            escape->ColumnMetadata().m_columnLength = c.m_length;
            return SharedPtr<AEValueExpr>(escape);
        };
        if (c.m_isValid)
        {
            AELikePredicate like(&m_context, Column("v"), Column("c"), makeEscape());
            EXPECT_EQ(3u, like.GetChildCount());
            continue;
        }
        const CaughtAlgebraError built = CatchAlgebraError(
            [&] { AELikePredicate like(&m_context, Column("v"), Column("c"), makeEscape()); });
        EXPECT_EQ("InvalidEscapeChar", built.m_key);
        EXPECT_EQ("22019", built.m_sqlState);
        EXPECT_EQ(std::vector<std::string>{"e"}, built.m_params);
        // Built without an escape, so that the refusal below comes from the escape itself and not
        // from one already being set.
        AELikePredicate like(&m_context, Column("v"), Column("c"), SharedPtr<AEValueExpr>());
        EXPECT_EQ("InvalidEscapeChar",
                  CatchAlgebraError([&] { like.SetEscapeCharacter(makeEscape()); }).m_key);
        // A refused escape leaves the predicate as it was, with two children.
        EXPECT_EQ(2u, like.GetChildCount());
    }

    // A literal escape is named in the refusal by its text (ESCAPE 'xy').
    {
        // A real literal is named by its own text in the error, unlike the test node above, which
        // is named by its given name.
        SharedPtr<AEValueExpr> escape(new SQLEngine::AELiteral(
            SQLEngine::PS_LT_CHAR_STR, varav_wstring("xy"),
            Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_CHAR)));
        const CaughtAlgebraError built =
            CatchAlgebraError([&] { AELikePredicate like(&m_context, Column("v"), Column("c"), escape); });
        EXPECT_EQ("InvalidEscapeChar", built.m_key);
        EXPECT_EQ(std::vector<std::string>{"xy"}, built.m_params);
    }

    struct TextCase
    {
        const char* m_text;
        bool m_isValid;
    };
    // Characters are counted, not bytes: the valid two-byte and four-byte UTF-8 sequences each
    // encode one character, while the last text is two. The signs % and _ are single characters
    // but are refused, being the wildcards of LIKE.
    const TextCase kTexts[] = {{"!", true}, {"\\", true}, {"\xc3\xa9", true}, {"\xf0\x9f\x98\x80", true},
                               {"", false}, {"ab", false}, {"%", false}, {"_", false}, {"\xc3\xa9!", false}};
    for (const TextCase& t : kTexts)
    {
        SCOPED_TRACE(t.m_text);
        varav_wstring text;
        text.SetFromUTF8(std::string(t.m_text));
        if (t.m_isValid)
        {
            // A valid text must simply not throw; an exception here would fail the test.
            AELikePredicate::CheckEscapeText(text);
            continue;
        }
        const CaughtAlgebraError caught = CatchAlgebraError([&] { AELikePredicate::CheckEscapeText(text); });
        EXPECT_EQ("InvalidEscapeChar", caught.m_key);
        EXPECT_EQ("22019", caught.m_sqlState);
        EXPECT_EQ(std::vector<std::string>{t.m_text}, caught.m_params);
    }
}

// The outline of the conditions as the tree log writes them; each case names the SQL it stands
// for over the table T of the fixture.
struct OutlineCase
{
    const char* m_sql;
    // Takes the fixture as an argument because the builders capture nothing, yet need its columns
    // and context.
    std::function<AutoPtr<AEBooleanExpr>(AEComparisonTest&)> m_make;
    const char* m_outline;
};

TEST_F(AEComparisonTest, ConditionsAreLoggedAsAnOutline)
{
    // Each level of the tree is indented by four more spaces, and children follow their parent in
    // operand order.
    const OutlineCase kOutlineCases[] = {
        {"i NOT IN (j, d)",
         [](AEComparisonTest& in_test)
         {
             AutoPtr<AEValueList> list = in_test.Ref("j");
             list->AddNode(in_test.Column("d"));
             return AutoPtr<AEBooleanExpr>(new AENot(AutoPtr<AEBooleanExpr>(
                 new AEInPredicate(&in_test.m_context, in_test.Ref("i"), AutoPtr<AENode>(list.Detach())))));
         },
         "AENot\n"
         "    AEInPredicate\n"
         "        AEValueList\n"
         "            AEColumn: \"T\".\"i\"\n"
         "        AEValueList\n"
         "            AEColumn: \"T\".\"j\"\n"
         "            AEColumn: \"T\".\"d\"\n"},
        {"i >= ALL (SELECT d FROM (VALUES (d)) AS x)",
         [](AEComparisonTest& in_test)
         {
             // The outline names the operator GE but not the quantifier, so ANY in place of ALL
             // would be expected to give the same text.
             return AutoPtr<AEBooleanExpr>(new AEQuantifiedComparison(
                 &in_test.m_context, SQLEngine::SE_COMP_GE, SQLEngine::SE_QUANT_ALL, in_test.Ref("i"),
                 in_test.SubQuery({"d"})));
         },
         "AEQuantifiedComparison: GE\n"
         "    AEValueList\n"
         "        AEColumn: \"T\".\"i\"\n"
         "    AESubQuery\n"
         "        AETableConstructor\n"
         "            AEValueList\n"
         "                AEColumn: \"T\".\"d\"\n"},
        {"v NOT LIKE c ESCAPE w",
         [](AEComparisonTest& in_test)
         {
             // The escape is logged as a third child after the value and the pattern, with no
             // label to tell it apart.
             return AutoPtr<AEBooleanExpr>(new AENot(AutoPtr<AEBooleanExpr>(new AELikePredicate(
                 &in_test.m_context, in_test.Column("v"), in_test.Column("c"), in_test.Column("w")))));
         },
         "AENot\n"
         "    AELikePredicate\n"
         "        AEColumn: \"T\".\"v\"\n"
         "        AEColumn: \"T\".\"c\"\n"
         "        AEColumn: \"T\".\"w\"\n"},
    };
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    for (const OutlineCase& c : kOutlineCases)
    {
        SCOPED_TRACE(c.m_sql);
        // c refers to the array element itself, so subtracting the start of the array gives its
        // index: AETree0.log, AETree1.log and so on. A file per case keeps one outline from mixing
        // with another.
        const std::string path =
            directory.File(std::string("AETree") + std::to_string(&c - kOutlineCases) + ".log");
        AutoPtr<AEBooleanExpr> condition = c.m_make(*this);
        {
            // The inner block ends the log's life before the file is opened for reading, so that
            // nothing is still held back in an open log.
            SQLEngine::AETreeLog log(path.c_str(), Support::LOG_TRACE);
            log.DumpToLog(condition.Get());
        }
        std::ifstream file(path);
        std::stringstream content;
        content << file.rdbuf();
        EXPECT_EQ(c.m_outline, content.str());
    }
}

struct CollationCase
{
    // In the rows below, 1 wins over 2 on either side, and 0 gives way to 2. Equal values of 1 or
    // 2 are accepted only when both sides have the same collation.
    int32_t m_leftCoercibility;
    bool m_isLeftCaseBlind;
    int32_t m_rightCoercibility;
    bool m_isRightCaseBlind;
    bool m_isRefused;
    // Checked only for accepted rows; refused ones carry 0 here.
    int32_t m_coercibility;
};

// Two explicit collations that differ, or two implicit ones (no collating sequence), are never
// compared under one of them.
const CollationCase kCollationCases[] = {
    {1, false, 1, true, true, 0},  {2, false, 2, true, true, 0},  {1, true, 1, true, false, 1},
    {1, true, 2, false, false, 1}, {2, false, 1, true, false, 1}, {0, false, 2, true, false, 2},
    {2, true, 2, true, false, 2},
};

TEST_F(AEComparisonTest, ComparisonsRefuseCollationsWithoutACommonOne)
{
    DSI::DSICollatingSequence sequence;
    sequence.m_caseSensitive = false;
    // Both collations are shared by the cases, so two sides marked alike hold the very same
    // object.
    const SharedPtr<DSI::ICollation> caseBlind(new DSI::DSIUnicodeCollation(sequence));
    const SharedPtr<DSI::ICollation> binary(new DSI::DSIBinaryCollation());
    for (const CollationCase& c : kCollationCases)
    {
        SCOPED_TRACE(std::to_string(c.m_leftCoercibility) + (c.m_isLeftCaseBlind ? " blind, " : " binary, ") +
                     std::to_string(c.m_rightCoercibility) + (c.m_isRightCaseBlind ? " blind" : " binary"));
        // A new table for each case, so that no collation or coercibility is carried over from the
        // previous one. It is declared before the lists, whose column nodes keep its address, and
        // so outlives them.
        AETable table(MakeTable("", "", "C", {{"l", SQL_VARCHAR, false, 1}, {"r", SQL_VARCHAR, false, 1}}));
        DSI::DSIColumnMetadata* left = table.GetBaseColumn(0)->GetColumnMetadata();
        DSI::DSIColumnMetadata* right = table.GetBaseColumn(1)->GetColumnMetadata();
        // The metadata has to be filled in before the comparison is built, because the collations
        // are checked in its constructor.
        left->m_collation = c.m_isLeftCaseBlind ? caseBlind : binary;
        left->m_collatingCoercibility = c.m_leftCoercibility;
        right->m_collation = c.m_isRightCaseBlind ? caseBlind : binary;
        right->m_collatingCoercibility = c.m_rightCoercibility;
        AutoPtr<AEValueList> leftList(new AEValueList());
        leftList->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(&table, 0)));
        AutoPtr<AEValueList> rightList(new AEValueList());
        rightList->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(&table, 1)));
        if (c.m_isRefused)
        {
            const CaughtAlgebraError caught = CatchAlgebraError(
                [&]
                {
                    // The lists are moved away here and must not be used again; the continue below
                    // keeps this case from reaching the second construction.
                    AEComparison comparison(&m_context, SQLEngine::SE_COMP_EQUAL, std::move(leftList),
                                            std::move(rightList));
                });
            EXPECT_EQ("IncompatibleCollations", caught.m_key);
            EXPECT_EQ("22018", caught.m_sqlState);
            continue;
        }
        AEComparison comparison(&m_context, SQLEngine::SE_COMP_EQUAL, std::move(leftList),
                                std::move(rightList));
        EXPECT_EQ(c.m_coercibility, comparison.GetColumnMetadata()->m_collatingCoercibility);
    }
}

// NOT NOT ... (a = b) AND (a = b) AND ... as deep as the parser allows.
TEST_F(AEComparisonTest, PredicateChainsAsDeepAsTheParserAllowsAreHandledOnASmallStack)
{
    // The loop adds one level per round on top of the comparison, so the finished condition is as
    // many levels deep above its innermost leaf.
    const uint32_t depth = SQLEngine::PS_MAX_PARSE_TREE_DEPTH;
    const std::string failure = RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<AEBooleanExpr> condition(
                new AEComparison(&m_context, SQLEngine::SE_COMP_EQUAL, Ref("i"), Ref("j")));
            for (uint32_t i = 0; i < depth; ++i)
            {
                // Built in each round but used only in the odd ones; in an even round it is
                // destroyed unused when the round ends.
                AutoPtr<AEBooleanExpr> next(
                    new AEInPredicate(&m_context, Ref("i"), AutoPtr<AENode>(Ref("d").Detach())));
                // Round 0 gives NOT (i = j), round 1 gives (NOT (i = j)) AND i IN (d), and so on,
                // so the left side grows by a level each time.
                condition =
                    (0 == i % 2)
                        ? AutoPtr<AEBooleanExpr>(new AENot(std::move(condition)))
                        : AutoPtr<AEBooleanExpr>(new SQLEngine::AEAnd(std::move(condition), std::move(next)));
            }
            AutoPtr<AENode> copy(condition->Clone());
            EXPECT_TRUE(condition->IsEquivalent(copy.Get()));
            // The source goes before the copy is validated, so a copy that still pointed into it
            // would be caught out. Both trees are cleared inside the callable, which puts their
            // destruction on the small stack as well.
            condition.Clear();
            copy->Validate();
            copy.Clear();
        });
    EXPECT_EQ("", failure);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
