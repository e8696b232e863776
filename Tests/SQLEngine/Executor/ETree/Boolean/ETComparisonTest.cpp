/*
 * Checks the answers that comparison nodes give once ETComparisonFactory has built them.
 * CompareAll builds one node per operator for a pair of literal texts and joins the answers into
 * six letters, which the value table and the double test compare with what they expect. The
 * remaining tests use TestValue operands, whose cells can be changed and whose reads are counted,
 * to check NULL handling, a comparison supplied by the data engine, character values, refusals and
 * the child and open behaviour of a node.
 */
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/IFunctorFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparison.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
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
namespace
{

// This order fixes the letter positions in the expected strings. A smaller left value spells
// FTFFTT, equal values TFFTFT and a greater left value FTTTFF, so reordering the array would
// invalidate the tables below.
const SEComparisonType kComparisonOperators[] = {SE_COMP_EQUAL, SE_COMP_NOT_EQUAL, SE_COMP_GT,
                                                 SE_COMP_GE,    SE_COMP_LT,        SE_COMP_LE};

// The six answers (= <> > >= < <=) as letters T, F and U.
std::string CompareAll(int16_t in_sqlType, bool in_isUnsigned, const char* in_left, const char* in_right)
{
    // The type and the column are declared outside the loop and outlive the nodes, while the
    // operands are made anew for each operator so that no state passes from one to the next. A
    // null text becomes a NULL operand.
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType, in_isUnsigned);
    DSI::DSIColumnMetadata column;
    std::string answers;
    for (SEComparisonType op : kComparisonOperators)
    {
        AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
            op, type.Get(), column, TextOperand(type.Get(), in_left),
            TextOperand(type.Get(), in_right), nullptr, false);
        comparison->Open();
        answers += BooleanLetter(comparison->Evaluate());
        comparison->Close();
    }
    return answers;
}

struct ComparisonCase
{
    const char* m_family;
    int16_t m_sqlType;
    bool m_isUnsigned;
    const char* m_left;
    // Neither text is null in the table; the test itself puts a NULL on each side in turn.
    const char* m_right;
    const char* m_expected; // = <> > >= < <=
};

// The pairs are chosen so that a wrong type or a tolerance would change the letters. Read as
// signed char, 255 would be -1 and the unsigned row would give FTFFTT instead of FTTTFF. Doubles
// near 1e20 are 16384 apart, and above 16777216 the next float is 16777218, so those pairs are
// direct neighbours. NaN makes all six relations FALSE, <> included, and not UNKNOWN. Interval
// days 3 and 12 compare as numbers, since as text "3" would come after "12".
const ComparisonCase kComparisonCases[] = {
    {"signed tinyint", SQL_TINYINT, false, "-128", "127", "FTFFTT"},
    {"unsigned tinyint", SQL_TINYINT, true, "255", "0", "FTTTFF"},
    {"signed smallint", SQL_SMALLINT, false, "7", "7", "TFFTFT"},
    {"unsigned smallint", SQL_SMALLINT, true, "65535", "1", "FTTTFF"},
    {"signed integer", SQL_INTEGER, false, "-1", "1", "FTFFTT"},
    {"unsigned integer", SQL_INTEGER, true, "4294967295", "1", "FTTTFF"},
    {"signed bigint", SQL_BIGINT, false, "-9223372036854775808", "9223372036854775807", "FTFFTT"},
    {"unsigned bigint", SQL_BIGINT, true, "18446744073709551615", "1", "FTTTFF"},
    {"bit", SQL_BIT, false, "1", "0", "FTTTFF"},
    // Doubles compare exactly: neighbours differ, tiny values differ, the zeros are equal.
    {"double 1e20 and its neighbour", SQL_DOUBLE, false, "1e20", "100000000000000016384", "FTFFTT"},
    {"double neighbour and 1e20", SQL_DOUBLE, false, "100000000000000016384", "1e20", "FTTTFF"},
    {"double 1e-20 and 2e-20", SQL_DOUBLE, false, "1e-20", "2e-20", "FTFFTT"},
    {"double 0.0 and -0.0", SQL_DOUBLE, false, "0.0", "-0.0", "TFFTFT"},
    {"double NaN and NaN", SQL_DOUBLE, false, "NaN", "NaN", "FFFFFF"},
    {"double NaN and 1", SQL_DOUBLE, false, "NaN", "1", "FFFFFF"},
    {"double 1 and NaN", SQL_DOUBLE, false, "1", "NaN", "FFFFFF"},
    {"double infinity and infinity", SQL_DOUBLE, false, "inf", "inf", "TFFTFT"},
    {"double infinity and 1e308", SQL_DOUBLE, false, "inf", "1e308", "FTTTFF"},
    {"float (a double) equal", SQL_FLOAT, false, "2.25", "2.25", "TFFTFT"},
    {"float 1e20 and its neighbour", SQL_FLOAT, false, "1e20", "100000000000000016384", "FTFFTT"},
    {"real neighbours", SQL_REAL, false, "16777216", "16777218", "FTFFTT"},
    {"real 1e-20 and 2e-20", SQL_REAL, false, "1e-20", "2e-20", "FTFFTT"},
    {"real 0 and -0", SQL_REAL, false, "0", "-0", "TFFTFT"},
    {"real NaN and NaN", SQL_REAL, false, "NaN", "NaN", "FFFFFF"},
    {"real NaN and 1", SQL_REAL, false, "NaN", "1", "FFFFFF"},
    {"numeric", SQL_NUMERIC, false, "1234567.125", "1234567.126", "FTFFTT"},
    {"decimal", SQL_DECIMAL, false, "-5", "-5", "TFFTFT"},
    {"date", SQL_TYPE_DATE, false, "2020-01-02", "2020-01-01", "FTTTFF"},
    {"time", SQL_TYPE_TIME, false, "10:00:00", "10:00:00", "TFFTFT"},
    {"timestamp", SQL_TYPE_TIMESTAMP, false, "2020-01-01 00:00:00", "2020-01-01 00:00:01", "FTFFTT"},
    {"guid", SQL_GUID, false, "01234567-89AB-CDEF-0123-456789ABCDEF", "01234567-89AB-CDEF-0123-456789ABCDEF",
     "TFFTFT"},
    {"interval day", SQL_INTERVAL_DAY, false, "3", "12", "FTFFTT"},
    {"interval day to second", SQL_INTERVAL_DAY_TO_SECOND, false, "1 00:00:00", "0 23:59:59", "FTTTFF"},
    {"interval year to month", SQL_INTERVAL_YEAR_TO_MONTH, false, "1-01", "1-01", "TFFTFT"},
};

// Each row runs three times: as written, with the left side NULL and with the right side NULL. The
// NaN rows thereby also show that NaN and NULL differ, the first giving FFFFFF and the second
// UUUUUU.
TEST(ETComparisonTest, EveryValueTypeFamilyComparesInItsOwnOrder)
{
    for (const ComparisonCase& c : kComparisonCases)
    {
        SCOPED_TRACE(c.m_family);
        EXPECT_EQ(c.m_expected, CompareAll(c.m_sqlType, c.m_isUnsigned, c.m_left, c.m_right));
        // A NULL on either side leaves every relation unknown.
        EXPECT_EQ("UUUUUU", CompareAll(c.m_sqlType, c.m_isUnsigned, nullptr, c.m_right));
        EXPECT_EQ("UUUUUU", CompareAll(c.m_sqlType, c.m_isUnsigned, c.m_left, nullptr));
    }
}

// For numbers without NaN, <> is always the negation of =, as GROUP BY and DISTINCT see them.
TEST(ETComparisonTest, NotEqualIsTheNegationOfEqualForDoubles)
{
    // NaN is left out because it makes both = and <> FALSE. The nine texts give 81 ordered pairs,
    // including each value against itself.
    const char* const values[] = {
        "1e20", "100000000000000016384", "1e-20", "2e-20", "0.0", "-0.0", "inf", "-inf", "1"};
    for (const char* left : values)
    {
        for (const char* right : values)
        {
            SCOPED_TRACE(std::string(left) + " " + right);
            const std::string answers = CompareAll(SQL_DOUBLE, false, left, right);
            // Position 0 is = and position 1 is <>. For 0.0 and -0.0 they are T and F.
            EXPECT_NE(answers[0], answers[1]);
        }
    }
}

TEST(ETComparisonTest, ANullLeftValueIsUnknownWithoutReadingTheRightOne)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    // The raw pointers let the test change cells and read counters, while the holders below own
    // the objects and must stay alive as long as the pointers are used.
    TestValue* left = new TestValue(TestCell::Null());
    TestValue* right = new TestValue(TestCell::Int(1));
    SharedPtr<ETValueExpr> leftHolder(left);
    SharedPtr<ETValueExpr> rightHolder(right);
    AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
        SE_COMP_EQUAL, type.Get(), DSI::DSIColumnMetadata(), leftHolder, rightHolder, nullptr, false);
    EXPECT_EQ(ET_UNKNOWN, comparison->Evaluate().GetCode());
    // One read of the left value settles the answer, so the right one stays unread.
    EXPECT_EQ(1, left->m_reads);
    EXPECT_EQ(0, right->m_reads);
    // The same node is evaluated again with new cells, so it has to fetch its operands on each
    // call and must not keep an earlier answer.
    left->Set(TestCell::Int(1));
    right->Set(TestCell::Null());
    EXPECT_EQ(ET_UNKNOWN, comparison->Evaluate().GetCode());
    // The left value is no longer NULL, so this is the first time the right one is read.
    EXPECT_EQ(1, right->m_reads);
    right->Set(TestCell::Int(1));
    EXPECT_EQ(ET_TRUE, comparison->Evaluate().GetCode());
}

// The data engine's comparison: asked first, handed both values whatever they hold.
class CountingEqualFunctor : public DSIExtBinaryBooleanFunctor
{
public:
    // The counter is borrowed and must outlive the functor. The test declares the factory that
    // holds it before the node, so the node is destroyed first.
    explicit CountingEqualFunctor(int* io_calls) : m_calls(io_calls) {}
    ETBoolean Evaluate() override
    {
        ++*m_calls;
        // The answer depends only on whether the left value is NULL, not on the operator or the
        // right value. FALSE for a NULL left differs from the UNKNOWN of the engine's own
        // comparison, so the two can be told apart.
        return m_leftData->GetSqlData()->IsNull() ? ET_FALSE : ET_TRUE;
    }

private:
    int* m_calls;
};

class CountingFunctorFactory : public IFunctorFactory
{
public:
    // Required by the interface; an empty pointer means that the data engine offers no such
    // functor.
    AutoPtr<DSIExtBinaryValueFunctor> CreateBinaryArithmeticFunctor(SEArithmeticExprType,
                                                                    SqlTypeMetadata*) override
    {
        return AutoPtr<DSIExtBinaryValueFunctor>();
    }
    // Offers the functor for any operator and type, so the engine's own node is not used with this
    // factory.
    AutoPtr<DSIExtBinaryBooleanFunctor> CreateComparisonFunctor(SEComparisonType, SqlTypeMetadata*,
                                                                const DSI::DSIColumnMetadata&) override
    {
        return AutoPtr<DSIExtBinaryBooleanFunctor>(new CountingEqualFunctor(&m_calls));
    }
    AutoPtr<DSIExtUnaryValueFunctor> CreateNegationFunctor(SqlTypeMetadata*) override
    {
        return AutoPtr<DSIExtUnaryValueFunctor>();
    }
    // Raised when a functor is evaluated, not when it is created. All functors from this factory
    // share it.
    int m_calls = 0;
};

TEST(ETComparisonTest, TheDataEnginesComparisonSeesBothValuesAlsoWhenTheLeftIsNull)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    CountingFunctorFactory factory;
    TestValue* left = new TestValue(TestCell::Null());
    TestValue* right = new TestValue(TestCell::Int(3));
    AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
        SE_COMP_LT, type.Get(), DSI::DSIColumnMetadata(), SharedPtr<ETValueExpr>(left),
        SharedPtr<ETValueExpr>(right), &factory, false);
    // The functor's FALSE stands; a NULL on the left is not turned into UNKNOWN when the data
    // engine supplies the comparison.
    EXPECT_EQ(ET_FALSE, comparison->Evaluate().GetCode());
    EXPECT_EQ(1, factory.m_calls);
    // The right value is fetched even though the left is NULL, because the functor is given both
    // operands before it decides.
    EXPECT_EQ(1, right->m_reads);
    left->Set(TestCell::Int(2));
    EXPECT_EQ(ET_TRUE, comparison->Evaluate().GetCode());
    EXPECT_EQ(2, factory.m_calls);
    // The log string names the requested operator, although the functor does not test for
    // less-than.
    EXPECT_EQ("ETComparison: LT", comparison->GetLogString().GetAsUTF8());
}

struct CharacterCase
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isEmptyStringNull;
    // A null pointer stands for NULL and "" for an empty value; the two give different answers
    // unless m_isEmptyStringNull is set.
    const char* m_left;
    const char* m_right;
    const char* m_expected;
};

// Two empty values appear with both settings of the flag: equal with TFFTFT when empty is an
// ordinary value, UUUUUU when it counts as NULL. One empty side is enough to make all six
// relations unknown.
const CharacterCase kCharacterCases[] = {
    {"ordered", SQL_VARCHAR, false, "abc", "abd", "FTFFTT"},
    {"equal", SQL_CHAR, false, "abc", "abc", "TFFTFT"},
    {"two empty values", SQL_VARCHAR, false, "", "", "TFFTFT"},
    {"empty values counting as NULL", SQL_VARCHAR, true, "", "", "UUUUUU"},
    {"an empty value counting as NULL", SQL_VARCHAR, true, "", "a", "UUUUUU"},
    {"NULL on the left", SQL_VARCHAR, false, nullptr, "a", "UUUUUU"},
    {"NULL on the right", SQL_LONGVARCHAR, true, "a", nullptr, "UUUUUU"},
    {"two NULLs", SQL_VARCHAR, false, nullptr, nullptr, "UUUUUU"},
    {"two NULLs with empty values counting as NULL", SQL_VARCHAR, true, nullptr, nullptr, "UUUUUU"},
    {"an empty value and NULL counting as NULL", SQL_WVARCHAR, true, "", nullptr, "UUUUUU"},
};

TEST(ETComparisonTest, CharacterValuesCompareThroughTheColumnsCollation)
{
    for (const CharacterCase& c : kCharacterCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_sqlType);
        std::string answers;
        for (SEComparisonType op : kComparisonOperators)
        {
            // The column metadata is a temporary that is destroyed at the end of this statement.
            // The node is evaluated afterwards, so it must not hold a pointer or reference to that
            // object.
            AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
                op, type.Get(), DSI::DSIColumnMetadata(),
                SharedPtr<ETValueExpr>(new TestValue(c.m_left ? TestCell::Text(c.m_left) : TestCell::Null())),
                SharedPtr<ETValueExpr>(
                    new TestValue(c.m_right ? TestCell::Text(c.m_right) : TestCell::Null())),
                nullptr, c.m_isEmptyStringNull);
            answers += BooleanLetter(comparison->Evaluate());
        }
        EXPECT_EQ(c.m_expected, answers);
    }
}

TEST(ETComparisonTest, TheFactoryRefusesWhatItCannotCompare)
{
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    AutoPtr<SqlTypeMetadata> binary = MakeType(SQL_VARBINARY);
    SharedPtr<ETValueExpr> value(new TestValue(TestCell::Int(1)));
    DSI::DSIColumnMetadata column;
    // No functor factory is passed, so there is no data engine comparison that could make the
    // binary type usable.
    EXPECT_EQ("InvalidOperation", CatchETError(
                                      [&]
                                      {
                                          ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, binary.Get(),
                                                                                 column, value, value,
                                                                                 nullptr, false);
                                      })
                                      .m_key);
    EXPECT_EQ("InvalidArgument",
              CatchETError(
                  [&]
                  {
                      // The type is comparable here, so the error has to be about the operator.
                      ETComparisonFactory::MakeNewComparison(static_cast<SEComparisonType>(6), integer.Get(),
                                                             column, value, value, nullptr, false);
                  })
                  .m_key);
    EXPECT_EQ("InvalidArgument",
              CatchETError(
                  [&]
                  {
                      ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, integer.Get(), column, value,
                                                             SharedPtr<ETValueExpr>(), nullptr, false);
                  })
                  .m_key);
    AutoPtr<SqlTypeMetadata> other = MakeType(SQL_INTEGER);
    // The type is made as INTEGER and then given a code that the factory does not recognise.
    other->SetSqlType(12345);
    EXPECT_EQ("InvalidSqlDataType", CatchETError(
                                        [&] {
                                            ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, other.Get(),
                                                                                   column, value, value,
                                                                                   nullptr, false);
                                        })
                                        .m_key);
}

TEST(ETComparisonTest, AComparisonHasItsTwoOperandsAsChildren)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    SharedPtr<ETValueExpr> left(new TestValue(TestCell::Int(1)));
    SharedPtr<ETValueExpr> right(new TestValue(TestCell::Int(2)));
    AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
        SE_COMP_LE, type.Get(), DSI::DSIColumnMetadata(), left, right, nullptr, false);
    EXPECT_EQ(static_cast<ETNodeType>(5), comparison->GetNodeType());
    EXPECT_EQ(2u, comparison->GetChildCount());
    // The child is the very object passed in, not a copy or a wrapper around it.
    EXPECT_EQ(right.Get(), comparison->GetChild(1));
    // The valid child indexes are 0 and 1; anything past them is reported by an error and not by a
    // null result.
    EXPECT_EQ("InvalidArgument", CatchETError([&] { comparison->GetChild(2); }).m_key);
    EXPECT_EQ("ETComparison: LE", comparison->GetLogString().GetAsUTF8());
    // IsOpen asks the right operand only when the left one is open.
    TestValue* leftValue = static_cast<TestValue*>(left.Get());
    // Both casts are valid because the two operands were created as TestValue above.
    TestValue* rightValue = static_cast<TestValue*>(right.Get());
    EXPECT_FALSE(comparison->IsOpen());
    // The left operand is still closed, which already answers the question, so the right one was
    // not consulted.
    EXPECT_EQ(0, rightValue->m_isOpenAsked);
    comparison->Open();
    // Opening the comparison has to open both operands, since IsOpen below depends on the two of
    // them.
    EXPECT_TRUE(leftValue->m_isOpen && rightValue->m_isOpen);
    EXPECT_TRUE(comparison->IsOpen());
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
