/*
 * Builds indexable predicates directly from hand-made conditions, without preparing SQL, and
 * checks what they answer about their type, column, conjuncts and values. The fixture supplies the
 * conditions and owns most of them, while a predicate is given raw pointers and returns the same
 * ones, so a condition has to outlive the predicates made from it. Constructors refuse bad input
 * with "InvalidArgument", and asking a predicate for a kind it is not raises "InvalidOperation".
 * The second parameter of these errors names the class that raised them, which the tests use to
 * tell where a check was made.
 */
#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Indexes/AEEqualityPredicate.h"
#include "SQLEngine/Indexes/AEInIndexablePredicate.h"
#include "SQLEngine/Indexes/AEIndexablePredicate.h"
#include "SQLEngine/Indexes/AEPrefixPredicate.h"
#include "SQLEngine/Indexes/AERangePredicate.h"
#include "Support/AutoVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sql.h>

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
using SQLEngine::AEEqualityPredicate;
using SQLEngine::AEIndexablePredicate;
using SQLEngine::AEInIndexablePredicate;
using SQLEngine::AEInPredicate;
using SQLEngine::AELikePredicate;
using SQLEngine::AENode;
using SQLEngine::AENot;
using SQLEngine::AENullPredicate;
using SQLEngine::AEPrefixPredicate;
using SQLEngine::AERangePredicate;
using SQLEngine::AERelationalExpr;
using SQLEngine::AETable;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::IndexablePredicateType;
using SQLEngine::RangePredicateEndpoint;

// The conditions of the predicates stand over the table T (a INTEGER, b VARCHAR, c INTEGER).
class AEIndexablePredicateTest : public ::testing::Test
{
public:
    // P has one column for each value the tests use, named after it: the column "5" stands where a
    // condition would have the literal 5, and "p" stands for a LIKE pattern.
    AEIndexablePredicateTest()
        : m_statement(&m_connection), m_engine(&m_statement), m_context(&m_statement, &m_engine),
          m_table(MakeTable("K", "S", "T",
                            {{"a", SQL_INTEGER, false, 1},
                             {"b", SQL_VARCHAR, false, 1},
                             {"c", SQL_INTEGER, false, 1}})),
          m_values(MakeTable("K", "S", "P",
                             {{"1", SQL_INTEGER, false, 1},
                              {"2", SQL_INTEGER, false, 1},
                              {"3", SQL_INTEGER, false, 1},
                              {"5", SQL_INTEGER, false, 1},
                              {"10", SQL_INTEGER, false, 1},
                              {"x", SQL_INTEGER, false, 1},
                              {"p", SQL_VARCHAR, false, 1}}))
    {
    }

    // The values the conditions compare with stand for the literals of their names: columns of
    // another relation, so that none of them is a column of T.
    SharedPtr<AEValueExpr> IndexValue(const char* in_name)
    {
        uint16_t column = 0;
        // A name that P lacks is recorded as a failure, but the test goes on, so the message
        // carries the name.
        EXPECT_TRUE(m_values.FindColumn(varav_wstring(in_name), column, true)) << in_name;
        return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(&m_values, column));
    }

    // Column numbers count from zero: 0 is a, 1 is b and 2 is c.
    SharedPtr<AEValueExpr> IndexedColumn(uint16_t in_column)
    {
        return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(&m_table, in_column));
    }

    // Comparisons and IN take their operands as value lists, so a single value is wrapped in a
    // list of one.
    AutoPtr<AEValueList> IndexedList(SharedPtr<AEValueExpr> in_value)
    {
        AutoPtr<AEValueList> list(new AEValueList());
        list->AddNode(in_value);
        return list;
    }

    // a <op> <value named in_value>, kept by the fixture; the value through out_value.
    AEBooleanExpr* Comparison(SQLEngine::SEComparisonType in_operator, const char* in_value,
                              AEValueExpr** out_value = nullptr)
    {
        // The list inside the comparison shares this value, so the raw pointer given through
        // out_value stays good for as long as the fixture keeps the comparison.
        SharedPtr<AEValueExpr> value = IndexValue(in_value);
        if (nullptr != out_value)
        {
            *out_value = value.Get();
        }
        m_conditions.push_back(new AEComparison(&m_context, in_operator, IndexedList(IndexedColumn(0)),
                                                IndexedList(value)));
        return m_conditions.back();
    }

    // a IN (values...), kept by the fixture.
    AEInPredicate* InList(const std::vector<const char*>& in_values)
    {
        AutoPtr<AEValueList> list(new AEValueList());
        for (const char* name : in_values)
        {
            list->AddNode(IndexValue(name));
        }
        // Detach gives up the list so that it can be owned again as an AENode, the type in which
        // the right operand is passed; it may also be a sub-query, as a test below shows.
        m_conditions.push_back(
            new AEInPredicate(&m_context, IndexedList(IndexedColumn(0)), AutoPtr<AENode>(list.Detach())));
        return m_conditions.back()->GetAsInPredicate();
    }

    // a IS NULL, kept by the fixture.
    AEBooleanExpr* IsNull()
    {
        // Each call makes a new node on column a, so two calls give two pointers that the tests
        // can tell apart.
        m_conditions.push_back(new AENullPredicate(IndexedList(IndexedColumn(0))));
        return m_conditions.back();
    }

    // The order of these members matters. The statement is built from the connection, the engine
    // from the statement, and the context from both, and members are constructed as declared.
    // m_conditions stands last and is destroyed first, while the tables and the context its
    // conditions refer to still exist.
    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
    SQLEngine::DSIExtDataEngineContext m_context;
    AETable m_table;
    AETable m_values;
    Support::AutoVector<AEBooleanExpr> m_conditions;
};

// The casts each kind answers: the name of the one that gives the object itself, or none.
struct IndexableCastCase
{
    // Serves as the label of a failure; the predicate itself is built by the test.
    const char* m_kind;
    IndexablePredicateType m_type;
    // Null for the two null tests, which have no class of their own, so that each cast must fail
    // for them.
    const char* m_cast;
};

// The test pairs these rows with its predicates by index, so both must be kept in the same order.
const IndexableCastCase kIndexableCastCases[] = {
    {"a = 5", SQLEngine::AE_INDEXABLE_EQUALITY, "GetAsEqualityPredicate"},
    {"a > 5", SQLEngine::AE_INDEXABLE_RANGE, "GetAsRangePredicate"},
    {"a IS NULL", SQLEngine::AE_INDEXABLE_IS_NULL, nullptr},
    {"NOT (a IS NULL)", SQLEngine::AE_INDEXABLE_IS_NOT_NULL, nullptr},
    {"a IN (1, 2)", SQLEngine::AE_INDEXABLE_IN_LIST, "GetAsInPredicate"},
    {"b LIKE 'x%'", SQLEngine::AE_INDEXABLE_PREFIX, "GetAsPrefixPredicate"},
};

TEST_F(AEIndexablePredicateTest, EachKindIsOneBitAndAnswersOnlyItsOwnCast)
{
    AEValueExpr* lowest = nullptr;
    // A local endpoint is enough, because the range copies its bounds.
    const RangePredicateEndpoint lower(Comparison(SQLEngine::SE_COMP_GT, "5", &lowest), lowest, false);
    Support::AutoVector<AEIndexablePredicate> predicates;
    AEValueExpr* five = nullptr;
    AEBooleanExpr* equal = Comparison(SQLEngine::SE_COMP_EQUAL, "5", &five);
    predicates.push_back(new AEEqualityPredicate(equal, &m_table, 0, five));
    predicates.push_back(new AERangePredicate(&m_table, 0, &lower, nullptr));
    // The null test serves as a conjunct here, for the IS NOT NULL and the prefix predicate too;
    // their constructors do not compare the form of the condition with the predicate type.
    predicates.push_back(new AEIndexablePredicate(SQLEngine::AE_INDEXABLE_IS_NULL, IsNull(), &m_table, 0));
    predicates.push_back(
        new AEIndexablePredicate(SQLEngine::AE_INDEXABLE_IS_NOT_NULL, IsNull(), &m_table, 0));
    predicates.push_back(new AEInIndexablePredicate(InList({"1", "2"}), &m_table, 0));
    predicates.push_back(new AEPrefixPredicate(IsNull(), &m_table, 1, varav_wstring("x"), true));

    int mask = 0;
    for (size_t i = 0; i < predicates.size(); ++i)
    {
        const IndexableCastCase& c = kIndexableCastCases[i];
        SCOPED_TRACE(c.m_kind);
        AEIndexablePredicate* predicate = predicates[i];
        ASSERT_EQ(c.m_type, predicate->GetPredicateType());
        // No bit of this type may have been used by an earlier one, so that types can be combined
        // in a mask.
        EXPECT_EQ(0, mask & c.m_type);
        mask |= c.m_type;
        const AEIndexablePredicate* constPredicate = predicate;
        // Each cast appears twice, through the plain and through the const pointer, to reach both
        // overloads. Returning const void* gives the differing result types one signature.
        const std::vector<std::pair<const char*, std::function<const void*()>>> casts = {
            {"GetAsEqualityPredicate", [&] { return predicate->GetAsEqualityPredicate(); }},
            {"GetAsInPredicate", [&] { return predicate->GetAsInPredicate(); }},
            {"GetAsPrefixPredicate", [&] { return predicate->GetAsPrefixPredicate(); }},
            {"GetAsRangePredicate", [&] { return predicate->GetAsRangePredicate(); }},
            {"GetAsEqualityPredicate", [&] { return constPredicate->GetAsEqualityPredicate(); }},
            {"GetAsInPredicate", [&] { return constPredicate->GetAsInPredicate(); }},
            {"GetAsPrefixPredicate", [&] { return constPredicate->GetAsPrefixPredicate(); }},
            {"GetAsRangePredicate", [&] { return constPredicate->GetAsRangePredicate(); }},
        };
        for (const auto& cast : casts)
        {
            SCOPED_TRACE(cast.first);
            if ((nullptr != c.m_cast) && (std::string(c.m_cast) == cast.first))
            {
                // Compares plain addresses, so it also expects the derived object to begin where
                // its AEIndexablePredicate part does.
                EXPECT_EQ(static_cast<const void*>(predicate), cast.second());
                continue;
            }
            const CaughtAlgebraError caught = CatchAlgebraError([&] { cast.second(); });
            EXPECT_EQ("InvalidOperation", caught.m_key);
            ASSERT_EQ(3u, caught.m_params.size());
            // The first parameter names the cast that was refused, so a cast that reported the
            // name of another one would be noticed.
            EXPECT_EQ(cast.first, caught.m_params[0]);
            EXPECT_EQ("Indexes/AEIndexablePredicate", caught.m_params[1]);
        }
        EXPECT_EQ(&m_table, predicate->GetIndexedColumn().first);
        // One conjunct each, also for the range, which was given a lower bound only.
        EXPECT_EQ(1u, predicate->GetParentBooleanExprs().size());
    }
    // 63 is 1 + 2 + 4 + 8 + 16 + 32: six types that share no bit and together fill these six take
    // one each.
    EXPECT_EQ(63, mask);
}

TEST_F(AEIndexablePredicateTest, TheColumnMustBeOneOfTheRelation)
{
    AEBooleanExpr* isNull = IsNull();
    // T has three columns, so 2 is the last number accepted and 3, equal to the count, the first
    // one refused below.
    AEIndexablePredicate last(SQLEngine::AE_INDEXABLE_IS_NULL, isNull, &m_table, 2);
    EXPECT_EQ(2u, last.GetIndexedColumn().second);
    EXPECT_EQ((std::vector<AEBooleanExpr*>{isNull}), last.GetParentBooleanExprs());
    EXPECT_FALSE(last.IsLessSelectiveThanParentBoolExprs());

    struct RefusedCase
    {
        const char* m_what;
        std::function<void()> m_make;
    };
    // Stands after the null conjunct in the last refused case, which puts the null in the middle
    // of the list, where a check of the first or last entry alone would miss it.
    AEBooleanExpr* other = IsNull();
    // The first three cases use the constructor that takes one conjunct, the others the one that
    // takes a list; both must make the checks.
    const RefusedCase kRefused[] = {
        {"column equal to the count",
         [&] { AEIndexablePredicate p(SQLEngine::AE_INDEXABLE_IS_NULL, isNull, &m_table, 3); }},
        {"no conjunct",
         [&] { AEIndexablePredicate p(SQLEngine::AE_INDEXABLE_IS_NULL, nullptr, &m_table, 0); }},
        {"no relation", [&] { AEIndexablePredicate p(SQLEngine::AE_INDEXABLE_IS_NULL, isNull, nullptr, 0); }},
        {"list, column equal to the count",
         [&]
         {
             AEIndexablePredicate p(SQLEngine::AE_INDEXABLE_IS_NOT_NULL, std::vector<AEBooleanExpr*>{isNull},
                                    &m_table, 3);
         }},
        {"list, no relation",
         [&]
         {
             AEIndexablePredicate p(SQLEngine::AE_INDEXABLE_IS_NOT_NULL, std::vector<AEBooleanExpr*>{isNull},
                                    nullptr, 0);
         }},
        {"list with a null conjunct",
         [&]
         {
             AEIndexablePredicate p(SQLEngine::AE_INDEXABLE_IS_NOT_NULL,
                                    std::vector<AEBooleanExpr*>{isNull, nullptr, other}, &m_table, 0);
         }},
    };
    for (const RefusedCase& c : kRefused)
    {
        SCOPED_TRACE(c.m_what);
        const CaughtAlgebraError caught = CatchAlgebraError(c.m_make);
        EXPECT_EQ("InvalidArgument", caught.m_key);
        ASSERT_EQ(3u, caught.m_params.size());
        EXPECT_EQ("Indexes/AEIndexablePredicate", caught.m_params[1]);
    }

    // Conjuncts are kept in their order; none at all is accepted.
    AEIndexablePredicate two(SQLEngine::AE_INDEXABLE_IS_NOT_NULL, std::vector<AEBooleanExpr*>{other, isNull},
                             &m_table, 1);
    EXPECT_EQ((std::vector<AEBooleanExpr*>{other, isNull}), two.GetParentBooleanExprs());
    // An empty list is accepted, whereas the constructor for a single conjunct refuses null.
    AEIndexablePredicate none(SQLEngine::AE_INDEXABLE_IS_NOT_NULL, std::vector<AEBooleanExpr*>(), &m_table,
                              1);
    EXPECT_TRUE(none.GetParentBooleanExprs().empty());
}

TEST_F(AEIndexablePredicateTest, NullTestsStandForTheTestOrItsNegation)
{
    AEBooleanExpr* isNull = IsNull();
    AutoPtr<AEBooleanExpr> test(new AENullPredicate(IndexedList(IndexedColumn(2))));
    // The NOT takes over the test, so from here negation is the only owner. It is declared before
    // the predicate that refers to it and therefore destroyed after it.
    AutoPtr<AEBooleanExpr> negation(new AENot(std::move(test)));
    AEIndexablePredicate nullTest(SQLEngine::AE_INDEXABLE_IS_NULL, isNull, &m_table, 0);
    AEIndexablePredicate notNullTest(SQLEngine::AE_INDEXABLE_IS_NOT_NULL, negation.Get(), &m_table, 2);
    // Fixes the numbers themselves, 4 and 8, so that renumbering the types fails here.
    EXPECT_EQ(4, nullTest.GetPredicateType());
    EXPECT_EQ(8, notNullTest.GetPredicateType());
    // The conjunct is the NOT node, not the null test inside it.
    EXPECT_EQ(negation.Get(), notNullTest.GetParentBooleanExprs()[0]);
    EXPECT_FALSE(notNullTest.IsLessSelectiveThanParentBoolExprs());
}

TEST_F(AEIndexablePredicateTest, AnEqualityNeedsItsValue)
{
    AEValueExpr* five = nullptr;
    AEBooleanExpr* comparison = Comparison(SQLEngine::SE_COMP_EQUAL, "5", &five);
    AEEqualityPredicate equality(comparison, &m_table, 0, five);
    EXPECT_EQ(five, equality.GetComparisonValue());
    EXPECT_EQ(comparison, equality.GetParentBooleanExprs()[0]);
    EXPECT_FALSE(equality.IsLessSelectiveThanParentBoolExprs());
    // The comparison is valid and only the value is missing; the error must name
    // AEEqualityPredicate, which shows that the class checks its own argument.
    const CaughtAlgebraError caught =
        CatchAlgebraError([&] { AEEqualityPredicate p(comparison, &m_table, 0, nullptr); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("Indexes/AEEqualityPredicate", caught.m_params[1]);
    // Column 3 is out of range for T here as well, even with a valid comparison and value.
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { AEEqualityPredicate p(comparison, &m_table, 3, five); }).m_key);
}

TEST_F(AEIndexablePredicateTest, AnInListKeepsTheListValuesInOrder)
{
    AEInPredicate* in = InList({"1", "2", "3"});
    AEInIndexablePredicate predicate(in, &m_table, 0);
    std::vector<AEValueExpr*> values = predicate.GetComparisonValues();
    ASSERT_EQ(3u, values.size());
    AENode* list = in->GetRightOperand();
    for (uint32_t i = 0; i < 3; ++i)
    {
        // The pointers are those of the children of the list, so the predicate refers to the
        // values of the condition and does not clone them.
        EXPECT_EQ(list->GetChild(i), values[i]);
        // The values are columns of P named "1", "2" and "3", so the name at index i is i + 1 in
        // text.
        EXPECT_EQ(std::to_string(i + 1), NameOf(values[i]));
    }
    EXPECT_EQ(in, predicate.GetParentBooleanExprs()[0]);
    // The vector returned is the caller's own: emptying it leaves the three values of the
    // predicate in place.
    values.clear();
    EXPECT_EQ(3u, predicate.GetComparisonValues().size());

    // IN over a sub-query has no list to seek.
    AutoPtr<AEValueList> row(new AEValueList());
    row->AddNode(IndexValue("x"));
    // The right operand is a sub-query over a one-row table constructor, so the condition is a
    // valid IN but has no value list on its right.
    AEInPredicate overSubQuery(
        &m_context, IndexedList(IndexedColumn(0)),
        AutoPtr<AENode>(new SQLEngine::AESubQuery(
            AutoPtr<AERelationalExpr>(new SQLEngine::AETableConstructor(std::move(row))), varav_wstring(""),
            false, false)));
    const CaughtAlgebraError caught =
        CatchAlgebraError([&] { AEInIndexablePredicate p(&overSubQuery, &m_table, 0); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("Indexes/AEInIndexablePredicate", caught.m_params[1]);
}

// The prefix and the exact flag are handed to the constructor, while m_isLessSelective is what it
// must answer. The LIKE text only labels a failure, since no pattern is parsed here.
struct PrefixCase
{
    const char* m_like;
    const char* m_prefix;
    bool m_isExact;
    bool m_isLessSelective;
};

// In these rows less selective is the opposite of exact. The prefix ab of 'ab_c%' also selects
// "abx", which the pattern refuses, so the condition must still be tested; abc of 'abc%' selects
// just what the pattern accepts.
const PrefixCase kPrefixCases[] = {
    {"b LIKE 'abc%'", "abc", true, false},
    {"b LIKE 'abc%%'", "abc", true, false},
    {"b LIKE 'abc%d'", "abc", false, true},
    {"b LIKE 'ab_c%'", "ab", false, true},
    {"b LIKE 'a!%b%' ESCAPE '!'", "a%b", true, false},
};

TEST_F(AEIndexablePredicateTest, APrefixSelectsMoreUnlessThePatternEndsInPercentSignsOnly)
{
    // One condition serves all the cases, with the column p as its pattern and no escape: the
    // predicate takes its prefix from the caller and does not read it from the LIKE.
    AutoPtr<AEBooleanExpr> like(new AELikePredicate(&m_context, IndexedColumn(1), IndexValue("p"),
                                                    SharedPtr<AEValueExpr>()));
    for (const PrefixCase& c : kPrefixCases)
    {
        SCOPED_TRACE(c.m_like);
        AEPrefixPredicate prefix(like.Get(), &m_table, 1, varav_wstring(c.m_prefix), c.m_isExact);
        EXPECT_EQ(SQLEngine::AE_INDEXABLE_PREFIX, prefix.GetPredicateType());
        EXPECT_EQ(c.m_prefix, prefix.GetPrefix().GetAsUTF8());
        EXPECT_EQ(c.m_isExact, prefix.IsExact());
        EXPECT_EQ(c.m_isLessSelective, prefix.IsLessSelectiveThanParentBoolExprs());
        EXPECT_EQ(like.Get(), prefix.GetParentBooleanExprs()[0]);
    }
    // An empty prefix is refused even when it is called exact. Any string starts with it, so it
    // would narrow nothing.
    const CaughtAlgebraError caught =
        CatchAlgebraError([&] { AEPrefixPredicate p(like.Get(), &m_table, 1, varav_wstring(""), true); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("Indexes/AEPrefixPredicate", caught.m_params[1]);
}

TEST_F(AEIndexablePredicateTest, ARangeListsItsBoundsComparisonsMinimumFirst)
{
    AEValueExpr* five = nullptr;
    AEValueExpr* ten = nullptr;
    AEBooleanExpr* above = Comparison(SQLEngine::SE_COMP_GT, "5", &five);
    AEBooleanExpr* below = Comparison(SQLEngine::SE_COMP_LE, "10", &ten);
    // Together the endpoints describe a > 5 AND a <= 10: five is excluded and ten included, which
    // lets the checks below notice swapped flags.
    const RangePredicateEndpoint minimum(above, five, false);
    const RangePredicateEndpoint maximum(below, ten, true);

    AERangePredicate both(&m_table, 0, &minimum, &maximum);
    EXPECT_EQ(SQLEngine::AE_INDEXABLE_RANGE, both.GetPredicateType());
    // The conjuncts come from the comparisons inside the endpoints, the one of the minimum first.
    EXPECT_EQ((std::vector<AEBooleanExpr*>{above, below}), both.GetParentBooleanExprs());
    ASSERT_NE(nullptr, both.GetMinimum());
    ASSERT_NE(nullptr, both.GetMaximum());
    // The bounds are copies.
    EXPECT_NE(&minimum, both.GetMinimum());
    // The copy is shallow: it points to the same comparison and value as the endpoint it was made
    // from.
    EXPECT_EQ(above, both.GetMinimum()->m_comparison);
    EXPECT_EQ(five, both.GetMinimum()->m_value);
    EXPECT_FALSE(both.GetMinimum()->m_isInclusive);
    EXPECT_EQ(ten, both.GetMaximum()->m_value);
    EXPECT_TRUE(both.GetMaximum()->m_isInclusive);
    EXPECT_FALSE(both.IsLessSelectiveThanParentBoolExprs());

    // A missing bound is null in its accessor and adds nothing to the conjuncts, so callers must
    // test GetMinimum and GetMaximum before using them.
    AERangePredicate upperOnly(&m_table, 0, nullptr, &maximum);
    EXPECT_EQ(nullptr, upperOnly.GetMinimum());
    EXPECT_EQ((std::vector<AEBooleanExpr*>{below}), upperOnly.GetParentBooleanExprs());
    AERangePredicate lowerOnly(&m_table, 0, &minimum, nullptr);
    EXPECT_EQ(nullptr, lowerOnly.GetMaximum());
    EXPECT_EQ((std::vector<AEBooleanExpr*>{above}), lowerOnly.GetParentBooleanExprs());

    // a BETWEEN-like pair from one comparison lists it twice.
    const RangePredicateEndpoint sameMaximum(above, five, true);
    // Repeated comparisons are not removed, so code that walks the conjuncts of a range may meet
    // the same pointer twice.
    AERangePredicate twice(&m_table, 0, &minimum, &sameMaximum);
    EXPECT_EQ((std::vector<AEBooleanExpr*>{above, above}), twice.GetParentBooleanExprs());

    // The static helper gives the same list for the same endpoints without a predicate being
    // built.
    EXPECT_EQ((std::vector<AEBooleanExpr*>{above, below}),
              AERangePredicate::CreateBooleanExprVector(&minimum, &maximum));
    // A range without any bound is refused, so at least one of its two accessors gives an
    // endpoint.
    const CaughtAlgebraError open =
        CatchAlgebraError([&] { AERangePredicate p(&m_table, 0, nullptr, nullptr); });
    EXPECT_EQ("InvalidArgument", open.m_key);
    ASSERT_EQ(3u, open.m_params.size());
    EXPECT_EQ("Indexes/AERangePredicate", open.m_params[1]);
    // The bound is valid here, so it is the column number, equal to the count, that is refused.
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { AERangePredicate p(&m_table, 3, &minimum, nullptr); }).m_key);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
