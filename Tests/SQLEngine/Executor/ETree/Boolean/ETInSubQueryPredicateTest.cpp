/*
 * Tests what IN and NOT IN over a sub-query answer, and how many rows they read to get there.
 * Tables of cases for integers and text go through EvaluateIn, which builds the node with the
 * factory, wraps it in ETNot when asked, and returns the answer as a letter with the move count.
 * Other tests build the predicate themselves to check rewinding between evaluations, a data engine
 * functor that decides about NULL rows on its own, and construction without a functor or
 * sub-query. Two relation and functor classes provide the special behaviour those tests need.
 */
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/DSIExtFunctorFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicate.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "Executor/ETree/Boolean/ETBooleanTestSupport.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace ETInSubQueryPredicateTestHelpers
{
namespace
{

// A NULL cell for a null text, else the text.
TestCell TextCell(const char* in_text)
{
    return (nullptr == in_text) ? TestCell::Null() : TestCell::Text(in_text);
}

// The initial '?' equals none of the expected letters T, F and U, so an answer that was never set
// fails the comparison.
struct InOutcome
{
    char m_answer = '?';
    int m_moves = 0;
};

// left [NOT] IN (rows) through the factory with the engine's default functor factory.
InOutcome EvaluateIn(int16_t in_sqlType, const SharedPtr<DSI::ICollation>& in_collation,
                     bool in_isEmptyStringNull, const TestCell& in_left, const std::vector<TestCell>& in_rows,
                     bool in_negate, TestRelation* in_relation = nullptr)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    DSI::DSIColumnMetadata column(in_collation);
    // A relation passed in replaces the one built from in_rows, which is then ignored. The
    // predicate takes ownership in both cases, so the caller must pass a heap object and not touch
    // it after the call.
    TestRelation* relation =
        (nullptr != in_relation) ? in_relation : new TestRelation({in_sqlType}, OneColumnRows(in_rows));
    DSIExtFunctorFactory functors;
    AutoPtr<ETBooleanExpr> predicate = ETComparisonFactory::MakeNewInPredicate(
        type.Get(), column, SharedPtr<ETValueExpr>(new TestValue(in_left)),
        AutoPtr<ETRelationalExpr>(relation), &functors, in_isEmptyStringNull);
    if (in_negate)
    {
        // ETNot takes over the IN node and turns only its answer round: T and F change places and
        // U stays U. The moves remain those of the IN node.
        predicate = AutoPtr<ETBooleanExpr>(new ETNot(std::move(predicate)));
    }
    predicate->Open();
    InOutcome outcome;
    outcome.m_answer = BooleanLetter(predicate->Evaluate());
    // Copied out now, because the relation is destroyed together with the predicate on return.
    outcome.m_moves = relation->m_moves;
    predicate->Close();
    return outcome;
}

struct TypedInCase
{
    const char* m_name;
    TestCell m_left;
    std::vector<TestCell> m_rows;
    bool m_negate;
    char m_expected;
    int m_moves; // moves asked of the sub-query, the one that finds no more rows included
};

// For 5 IN (1, NULL), 1 differs, the NULL leaves the answer open, and the third move finds no row,
// so the result is U after 3 moves. A NULL on the left needs one move only: if there is a row the
// answer is U, if there is none it is F.
const TypedInCase kTypedInCases[] = {
    {"5 IN (no row)", TestCell::Int(5), {}, false, 'F', 1},
    {"NULL IN (no row)", TestCell::Null(), {}, false, 'F', 1},
    {"NULL IN (1)", TestCell::Null(), {TestCell::Int(1)}, false, 'U', 1},
    {"NULL IN (1, 2, 3) reads one row",
     TestCell::Null(),
     {TestCell::Int(1), TestCell::Int(2), TestCell::Int(3)},
     false,
     'U',
     1},
    {"5 IN (1, NULL, 5)",
     TestCell::Int(5),
     {TestCell::Int(1), TestCell::Null(), TestCell::Int(5)},
     false,
     'T',
     3},
    {"5 IN (1, NULL)", TestCell::Int(5), {TestCell::Int(1), TestCell::Null()}, false, 'U', 3},
    {"5 IN (1, 2)", TestCell::Int(5), {TestCell::Int(1), TestCell::Int(2)}, false, 'F', 3},
    {"1 IN (NULL, 1)", TestCell::Int(1), {TestCell::Null(), TestCell::Int(1)}, false, 'T', 2},
    {"5 IN (5, 6, 7) stops at the first match",
     TestCell::Int(5),
     {TestCell::Int(5), TestCell::Int(6), TestCell::Int(7)},
     false,
     'T',
     1},
    {"-1 IN (-1)", TestCell::Int(-1), {TestCell::Int(-1)}, false, 'T', 1},
    // Under NOT a NULL row with no match keeps the row out: UNKNOWN, not TRUE.
    {"5 NOT IN (1, NULL)", TestCell::Int(5), {TestCell::Int(1), TestCell::Null()}, true, 'U', 3},
    {"5 NOT IN (1, 2)", TestCell::Int(5), {TestCell::Int(1), TestCell::Int(2)}, true, 'T', 3},
    {"1 NOT IN (NULL, 1)", TestCell::Int(1), {TestCell::Null(), TestCell::Int(1)}, true, 'F', 2},
    {"NULL NOT IN (no row)", TestCell::Null(), {}, true, 'T', 1},
    {"NULL NOT IN (1)", TestCell::Null(), {TestCell::Int(1)}, true, 'U', 1},
};

TEST(ETInSubQueryPredicateTest, TypedValuesFollowTheNullRulesOfIn)
{
    for (const TypedInCase& c : kTypedInCases)
    {
        // The empty-string flag concerns text, so both settings must give the same answers and
        // moves for integers.
        for (bool isEmptyStringNull : {false, true})
        {
            SCOPED_TRACE(std::string(c.m_name) + (isEmptyStringNull ? " (empty is NULL)" : ""));
            const InOutcome outcome = EvaluateIn(SQL_INTEGER, SharedPtr<DSI::ICollation>(), isEmptyStringNull,
                                                 c.m_left, c.m_rows, c.m_negate);
            EXPECT_EQ(c.m_expected, outcome.m_answer);
            EXPECT_EQ(c.m_moves, outcome.m_moves);
        }
    }
}

// The value is changed between evaluations while the predicate stays open, so the later answers
// are right only if each evaluation begins again at row one.
TEST(ETInSubQueryPredicateTest, EveryEvaluationRereadsTheSubQueryFromItsFirstRow)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    TestValue* value = new TestValue(TestCell::Int(2));
    TestRelation* rows = new TestRelation({SQL_INTEGER}, OneColumnRows({TestCell::Int(1), TestCell::Int(2)}));
    DSIExtFunctorFactory functors;
    AutoPtr<ETBooleanExpr> predicate = ETComparisonFactory::MakeNewInPredicate(
        type.Get(), DSI::DSIColumnMetadata(), SharedPtr<ETValueExpr>(value), AutoPtr<ETRelationalExpr>(rows),
        &functors, false);
    EXPECT_EQ(ET_NT_IN_SQ_PREDICATE, predicate->GetNodeType());
    EXPECT_EQ("ETInSQPredicate", predicate->GetLogString().GetAsUTF8());
    EXPECT_EQ(2u, predicate->GetChildCount());
    EXPECT_EQ(value, predicate->GetChild(0));
    EXPECT_EQ(rows, predicate->GetChild(1));
    predicate->Open();
    EXPECT_TRUE(predicate->Evaluate().IsTrue());
    // The first evaluation stopped on the second row. Without a rewind, the 1 in the first row
    // would be missed.
    value->Set(TestCell::Int(1));
    EXPECT_TRUE(predicate->Evaluate().IsTrue());
    value->Set(TestCell::Int(3));
    EXPECT_TRUE(predicate->Evaluate().IsFalse());
    // One reset for each evaluation, the first included.
    EXPECT_EQ(3, rows->m_resets);
    // The value 2 is found in the second row after 2 moves and 1 in the first row after 1. The
    // value 3 passes both rows and needs a third move to learn that there are no more.
    EXPECT_EQ(2 + 1 + 3, rows->m_moves);
    predicate->Close();
}

// A null pointer in m_left or m_rows stands for NULL, which keeps it apart from the empty string.
struct CharacterInCase
{
    const char* m_name;
    const char* m_left;
    std::vector<const char*> m_rows;
    bool m_negate;
    // Answers: case-blind collation then binary collation, with empty strings as values and then
    // with empty strings counting as NULL.
    const char* m_expected;
};

// The first row reads TFTF because 'ABC' equals 'abc' only under the case-blind collation,
// whatever the empty-string mode. For 'a' IN ('', 'b') the collation makes no difference but the
// mode does: '' is an ordinary mismatch at first, F, and then a NULL row, U.
const CharacterInCase kCharacterInCases[] = {
    {"'abc' IN ('x', 'ABC')", "abc", {"x", "ABC"}, false, "TFTF"},
    {"'abc' IN ('abc')", "abc", {"abc"}, false, "TTTT"},
    {"'abc' IN ('ab', 'abcd')", "abc", {"ab", "abcd"}, false, "FFFF"},
    {"'a' IN (NULL, 'b')", "a", {nullptr, "b"}, false, "UUUU"},
    {"'a' IN (NULL, 'A')", "a", {nullptr, "A"}, false, "TUTU"},
    {"NULL IN (no row)", nullptr, {}, false, "FFFF"},
    {"NULL IN ('a')", nullptr, {"a"}, false, "UUUU"},
    {"NULL IN (NULL)", nullptr, {nullptr}, false, "UUUU"},
    {"'' IN ('')", "", {""}, false, "TTUU"},
    {"'' IN (no row)", "", {}, false, "FFFF"},
    {"'a' IN ('', 'b')", "a", {"", "b"}, false, "FFUU"},
    {"'a' IN ('', 'a')", "a", {"", "a"}, false, "TTTT"},
    // NOT IN over a NULL row with no match keeps nothing, in both modes.
    {"'b' NOT IN (NULL, 'c')", "b", {nullptr, "c"}, true, "UUUU"},
    {"'b' NOT IN ('', 'c')", "b", {"", "c"}, true, "TTUU"},
    {"'b' NOT IN ('c')", "b", {"c"}, true, "TTTT"},
    {"'B' NOT IN ('b')", "B", {"b"}, true, "FTFT"},
};

TEST(ETInSubQueryPredicateTest, CharacterValuesCompareThroughTheColumnsCollation)
{
    // The order matters: the case-blind collation has to come first to line up with the letters in
    // m_expected.
    const SharedPtr<DSI::ICollation> collations[] = {
        CaseBlindCollation(0), SharedPtr<DSI::ICollation>(new DSI::DSIBinaryCollation())};
    for (const CharacterInCase& c : kCharacterInCases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<TestCell> rows;
        for (const char* text : c.m_rows)
        {
            rows.push_back(TextCell(text));
        }
        std::string answers;
        // The mode is the outer loop and the collation the inner one, so letters 1 and 2 belong to
        // empty strings as values and letters 3 and 4 to empty strings as NULL.
        for (bool isEmptyStringNull : {false, true})
        {
            for (const SharedPtr<DSI::ICollation>& collation : collations)
            {
                answers += EvaluateIn(SQL_VARCHAR, collation, isEmptyStringNull, TextCell(c.m_left), rows,
                                      c.m_negate)
                               .m_answer;
            }
        }
        EXPECT_EQ(c.m_expected, answers);
    }
}

// A relation that, like a producer relying on its caller to clear the value first, leaves the
// value untouched for an empty string.
class EmptyUntouchedRelation : public TestRelation
{
public:
    explicit EmptyUntouchedRelation(const std::vector<TestCell>& in_cells)
        : TestRelation({SQL_VARCHAR}, OneColumnRows(in_cells))
    {
    }

    void Reset() override
    {
        TestRelation::Reset();
        // The index has to go back with the base, since RetrieveData uses it to look up the
        // current cell.
        m_row = -1;
    }

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override
    {
        // Only a non-NULL cell without bytes on a valid row is caught here. NULL cells and real
        // text go through the base, which fills the request as usual.
        if ((0 <= m_row) && (static_cast<size_t>(m_row) < m_rows.size()) && !m_rows[m_row][0].m_isNull &&
            m_rows[m_row][0].m_bytes.empty())
        {
            ++m_reads;
            return false;
        }
        return TestRelation::RetrieveData(in_column, io_request);
    }

protected:
    bool DoMove(const ETMoveRequest& in_request) override
    {
        const bool found = TestRelation::DoMove(in_request);
        if (found)
        {
            ++m_row;
        }
        return found;
    }

private:
    // Zero-based index of the current row, -1 before the first move.
    int64_t m_row = -1;
};

TEST(ETInSubQueryPredicateTest, NoByteOfAnEarlierRowIsReadWithTheNextOne)
{
    const SharedPtr<DSI::ICollation> binary(new DSI::DSIBinaryCollation());
    EmptyUntouchedRelation* rows = new EmptyUntouchedRelation({TestCell::Text("abc"), TestCell::Text("")});
    // The left value is '' and the rows are 'abc' and ''. If the bytes of 'abc' were still in the
    // value at the second row, nothing would match and the answer would be F instead of T.
    EXPECT_EQ('T', EvaluateIn(SQL_VARCHAR, binary, false, TestCell::Text(""), {}, false, rows).m_answer);
    // The first relation went away with its predicate, so a new one is needed.
    rows = new EmptyUntouchedRelation({TestCell::Text("q"), TestCell::Text("")});
    // Here '' counts as NULL, so 'abc' NOT IN ('q', '') is U. A 'q' left over from the first row
    // would count as a plain mismatch and give T.
    EXPECT_EQ('U', EvaluateIn(SQL_VARCHAR, binary, true, TestCell::Text("abc"), {}, true, rows).m_answer);
}

// The data engine's equality: it sees every row, NULL rows included, and decides alone.
class NullBlindEqualFunctor : public DSIExtBinaryBooleanFunctor
{
public:
    // The counter belongs to the caller and must outlive the functor.
    explicit NullBlindEqualFunctor(int* io_calls) : m_calls(io_calls) {}
    ETBoolean Evaluate() override
    {
        ++*m_calls;
        SqlData* left = m_leftData->GetSqlData();
        SqlData* right = m_rightData->GetSqlData();
        // Two NULLs are equal here, unlike in SQL equality, so the results show whether this
        // functor or the engine's own NULL rule made the decision.
        if (left->IsNull() && right->IsNull())
        {
            return ET_TRUE;
        }
        if (left->IsNull() || right->IsNull())
        {
            return ET_UNKNOWN;
        }
        // The buffers are read as int32_t, so the functor fits INTEGER operands only.
        return (*static_cast<int32_t*>(left->GetBuffer()) == *static_cast<int32_t*>(right->GetBuffer()))
                   ? ET_TRUE
                   : ET_FALSE;
    }

private:
    int* m_calls;
};

class NullBlindFunctorFactory : public DSIExtFunctorFactory
{
public:
    AutoPtr<DSIExtBinaryBooleanFunctor> CreateComparisonFunctor(SEComparisonType in_operator,
                                                                SqlTypeMetadata*,
                                                                const DSI::DSIColumnMetadata&) override
    {
        m_operators.push_back(in_operator);
        // The functor writes to this factory's counter, so the factory has to live longer than the
        // predicate that owns the functor.
        return AutoPtr<DSIExtBinaryBooleanFunctor>(new NullBlindEqualFunctor(&m_calls));
    }
    std::vector<SEComparisonType> m_operators;
    int m_calls = 0;
};

// m_calls counts the rows the functor compared. Unlike a move count, it leaves out the last move
// that finds no row.
struct CustomInCase
{
    const char* m_name;
    TestCell m_left;
    std::vector<TestCell> m_rows;
    char m_expected;
    int m_calls;
};

// In the first case 1 gives U and the NULL row gives T, so the answer is T after 2 calls, where
// the built-in rule would stop at U after one row. In the second, the U from the NULL row
// outweighs the F from 3.
const CustomInCase kCustomInCases[] = {
    {"NULL IN (1, NULL) asks every row", TestCell::Null(), {TestCell::Int(1), TestCell::Null()}, 'T', 2},
    {"2 IN (NULL, 3)", TestCell::Int(2), {TestCell::Null(), TestCell::Int(3)}, 'U', 2},
    {"2 IN (2, NULL) stops at the first TRUE",
     TestCell::Int(2),
     {TestCell::Int(2), TestCell::Null()},
     'T',
     1},
    {"2 IN (1, 3)", TestCell::Int(2), {TestCell::Int(1), TestCell::Int(3)}, 'F', 2},
    {"NULL IN (no row)", TestCell::Null(), {}, 'F', 0},
};

TEST(ETInSubQueryPredicateTest, TheDataEnginesEqualityDecidesEveryRow)
{
    for (const CustomInCase& c : kCustomInCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
        // Declared before the predicate and therefore destroyed after it, which keeps the
        // functor's counter valid.
        NullBlindFunctorFactory functors;
        AutoPtr<ETBooleanExpr> predicate = ETComparisonFactory::MakeNewInPredicate(
            type.Get(), DSI::DSIColumnMetadata(), SharedPtr<ETValueExpr>(new TestValue(c.m_left)),
            AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, OneColumnRows(c.m_rows))), &functors,
            false);
        EXPECT_EQ("ETInSQPredicate", predicate->GetLogString().GetAsUTF8());
        predicate->Open();
        EXPECT_EQ(c.m_expected, BooleanLetter(predicate->Evaluate()));
        EXPECT_EQ(c.m_calls, functors.m_calls);
        predicate->Close();
        // The functor is requested once when the predicate is built and not again for each row.
        ASSERT_EQ(1u, functors.m_operators.size());
        EXPECT_EQ(SE_COMP_EQUAL, functors.m_operators[0]);
    }
}

// The node is constructed directly, without the factory. A missing functor is accepted by the
// constructor and reported only by Evaluate, as InvalidOperation, while a missing sub-query
// already fails in the constructor, as InvalidArgument.
TEST(ETInSubQueryPredicateTest, ABuiltInNodeWithoutAFunctorRefusesToEvaluateByItself)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    ETInSQPredicate predicate(type.Get(), SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
                              AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                              AutoPtr<DSIExtBinaryBooleanFunctor>());
    EXPECT_EQ("InvalidOperation", CatchETError([&] { predicate.Evaluate(); }).m_key);
    EXPECT_EQ("InvalidArgument", CatchETError(
                                     [&]
                                     {
                                         ETInSQPredicate missing(type.Get(),
                                                                 SharedPtr<ETValueExpr>(new TestValue()),
                                                                 AutoPtr<ETRelationalExpr>(),
                                                                 AutoPtr<DSIExtBinaryBooleanFunctor>());
                                     })
                                     .m_key);
}

} // namespace
} // namespace ETInSubQueryPredicateTestHelpers
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
