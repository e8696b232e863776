/*
 * Checks how the interval dispatchers build nodes: which operand types they accept, which errors
 * they raise for others, and that no reference to an operand stays behind. One test pairs each
 * interval kind with each number type and compares the log text and the result. The second feeds
 * in refused combinations and compares the names in the error, and the third leaves out an operand
 * or a type. Reference counts tie the tests together: a leaf is back at 1 once its nodes are
 * destroyed or its dispatcher call has thrown.
 */
#include "SQLEngine/Executor/ETree/Value/ETIntervalArithmeticDispatch.h"
#include "Executor/ETree/Value/ETArithmeticTestNodes.h"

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

// Both dispatcher templates fit this signature, so a table row can hold either one and the tests
// call them alike.
typedef ETValueExpr* (*IntervalDispatcher)(SEArithmeticExprType, SqlTypeMetadata*, SharedPtr<ETValueExpr>,
                                           SqlTypeMetadata*, SharedPtr<ETValueExpr>);

// One interval type of each kind, its dispatcher, and the texts of a sample value, of twice it,
// of half of it, of its negation and of zero.
struct IntervalKindRow
{
    // Also leads DispatcherOf to the row, through the kind of the type.
    int16_t m_sqlType;
    IntervalDispatcher m_dispatcher;
    // The leading field is 4 and the lower fields are zero, so doubling and halving come out whole
    // and nothing is cut off.
    const char* m_sample;
    // Expected both from the sample times 2 and from the sample added to itself.
    const char* m_twice;
    const char* m_half;
    const char* m_negated;
    // Expected from the sample minus itself, without a sign.
    const char* m_zero;
};

// Nine rows, one for each kind. The types are built with six fraction digits, yet the texts of the
// kinds with seconds show none, because a zero fraction is left out. A kind without a row would
// make DispatcherOf return null.
const IntervalKindRow kIntervalKinds[] = {
    {SQL_INTERVAL_DAY, &MakeNewIntervalExpression<Support::ZOVSingleFieldInterval>, "4", "8", "2", "-4", "0"},
    {SQL_INTERVAL_YEAR_TO_MONTH, &MakeNewIntervalExpression<Support::ZOVYearMonthInterval>, "4-00", "8-00",
     "2-00", "-4-00", "0-00"},
    {SQL_INTERVAL_DAY_TO_HOUR, &MakeNewIntervalExpression<Support::ZOVDayHourInterval>, "4 00", "8 00",
     "2 00", "-4 00", "0 00"},
    {SQL_INTERVAL_DAY_TO_MINUTE, &MakeNewIntervalExpression<Support::ZOVDayMinuteInterval>, "4 00:00",
     "8 00:00", "2 00:00", "-4 00:00", "0 00:00"},
    {SQL_INTERVAL_HOUR_TO_MINUTE, &MakeNewIntervalExpression<Support::ZOVHourMinuteInterval>, "4:00", "8:00",
     "2:00", "-4:00", "0:00"},
    {SQL_INTERVAL_SECOND, &MakeNewIntervalSecondsExpression<Support::ZOVSecondInterval>, "4", "8", "2", "-4",
     "0"},
    {SQL_INTERVAL_DAY_TO_SECOND, &MakeNewIntervalSecondsExpression<Support::ZOVDaySecondInterval>,
     "4 00:00:00", "8 00:00:00", "2 00:00:00", "-4 00:00:00", "0 00:00:00"},
    {SQL_INTERVAL_HOUR_TO_SECOND, &MakeNewIntervalSecondsExpression<Support::ZOVHourSecondInterval>,
     "4:00:00", "8:00:00", "2:00:00", "-4:00:00", "0:00:00"},
    {SQL_INTERVAL_MINUTE_TO_SECOND, &MakeNewIntervalSecondsExpression<Support::ZOVMinuteSecondInterval>,
     "4:00", "8:00", "2:00", "-4:00", "0:00"},
};

// Every number type an interval may be multiplied or divided by; BIT holds 1, the others 2.
struct NumberTypeRow
{
    int16_t m_sqlType;
    // Needed beside the type code, which is the same for signed and unsigned integers.
    bool m_isUnsigned;
    // Also selects the expected text: "1" leaves the sample as it is, and anything else is taken
    // to be 2.
    const char* m_value;
};

const NumberTypeRow kNumberTypes[] = {
    {SQL_BIT, false, "1"},     {SQL_TINYINT, false, "2"}, {SQL_TINYINT, true, "2"},
    {SQL_SMALLINT, false, "2"}, {SQL_SMALLINT, true, "2"}, {SQL_INTEGER, false, "2"},
    {SQL_INTEGER, true, "2"},  {SQL_BIGINT, false, "2"},  {SQL_BIGINT, true, "2"},
    {SQL_REAL, false, "2"},    {SQL_FLOAT, false, "2"},   {SQL_DOUBLE, false, "2"},
    {SQL_NUMERIC, false, "2"}, {SQL_DECIMAL, false, "2"},
};

// Nine leading digits leave ample room for the samples and their doubles, so the leading precision
// plays no part in these tests.
AutoPtr<SqlTypeMetadata> MakeDispatchTestType(int16_t in_sqlType, bool in_isUnsigned = false)
{
    return MakeIntervalTestType(ETIntervalTestType{in_sqlType, in_isUnsigned, 9, 6});
}

// Builds, evaluates once and destroys a node; returns the result's text (or "NULL").
std::string EvaluateOnce(ETValueExpr* in_node, SqlTypeMetadata* in_resultType)
{
    // Takes ownership before anything can throw, so the node is destroyed on every way out. The
    // reference counts in the test rely on that.
    std::unique_ptr<ETValueExpr> node(in_node);
    ETDataRequest result;
    result.CreateSqlData(in_resultType, true);
    result.GetSqlData()->SetNull(false);
    node->RetrieveData(result);
    // A NULL comes back as text, so it fails the caller's comparison and is not read as a value.
    return result.GetSqlData()->IsNull() ? std::string("NULL") : ReadIntervalTestValue(result.GetSqlData());
}

// Nine kinds meet fourteen number types, each pair in a product and a quotient. Sum, difference
// and negation do not involve a number, so they run once for each kind.
TEST(ETIntervalDispatchTest, EveryKindWithEveryNumberType)
{
    for (const IntervalKindRow& kind : kIntervalKinds)
    {
        AutoPtr<SqlTypeMetadata> intervalType = MakeDispatchTestType(kind.m_sqlType);
        // Shared by all nodes of this kind, so a reference kept by one of them shows in the count
        // at the end of the loop.
        SharedPtr<ETValueExpr> interval(new ETIntervalTestLeaf(kind.m_sample));
        for (const NumberTypeRow& number : kNumberTypes)
        {
            SCOPED_TRACE(std::to_string(kind.m_sqlType) + " and " + std::to_string(number.m_sqlType) +
                         (number.m_isUnsigned ? " unsigned" : ""));
            AutoPtr<SqlTypeMetadata> numberType = MakeDispatchTestType(number.m_sqlType, number.m_isUnsigned);
            SharedPtr<ETValueExpr> value(new ETIntervalTestLeaf(number.m_value));
            const bool isOne = (std::string("1") == number.m_value);

            // The number first: the node still reads the interval as its left operand.
            ETValueExpr* product = kind.m_dispatcher(SE_ARITH_EXPR_MULTIPLY, numberType.Get(), value,
                                                     intervalType.Get(), interval);
            // Has to come before EvaluateOnce, which destroys the node. The interval was passed
            // second, so finding it as child 0 shows that the operands were swapped.
            EXPECT_EQ(interval.Get(), product->GetChild(0));
            EXPECT_EQ("ETBinaryArithmeticExpr *", product->GetLogString().GetAsUTF8());
            // 4 * 2 = 8, or 4 * 1 = 4 for BIT.
            EXPECT_EQ(isOne ? kind.m_sample : kind.m_twice, EvaluateOnce(product, intervalType.Get()));

            // A quotient needs the interval on the left; the opposite order is one of the refused
            // cases below.
            ETValueExpr* quotient = kind.m_dispatcher(SE_ARITH_EXPR_DIVIDE, intervalType.Get(), interval,
                                                      numberType.Get(), value);
            // The division sign in the log text is a single backslash, escaped here.
            EXPECT_EQ("ETBinaryArithmeticExpr \\", quotient->GetLogString().GetAsUTF8());
            EXPECT_EQ(isOne ? kind.m_sample : kind.m_half, EvaluateOnce(quotient, intervalType.Get()));
            // Both nodes are gone by now, so the one reference left is the test's own.
            EXPECT_EQ(1, value->GetRefCount());
        }

        // The trace of the inner loop ended with its scope, so the checks below need one of their
        // own.
        SCOPED_TRACE(kind.m_sqlType);
        // The same leaf serves as both operands: 4 + 4 = 8, and 4 - 4 = 0 for the difference
        // below.
        ETValueExpr* sum =
            kind.m_dispatcher(SE_ARITH_EXPR_ADD, intervalType.Get(), interval, intervalType.Get(), interval);
        EXPECT_EQ("ETBinaryArithmeticExpr +", sum->GetLogString().GetAsUTF8());
        EXPECT_EQ(kind.m_twice, EvaluateOnce(sum, intervalType.Get()));
        ETValueExpr* difference = kind.m_dispatcher(SE_ARITH_EXPR_SUBTRACT, intervalType.Get(), interval,
                                                    intervalType.Get(), interval);
        EXPECT_EQ("ETBinaryArithmeticExpr -", difference->GetLogString().GetAsUTF8());
        EXPECT_EQ(kind.m_zero, EvaluateOnce(difference, intervalType.Get()));
        ETValueExpr* negation = kind.m_dispatcher(SE_ARITH_EXPR_NEGATE, intervalType.Get(), interval, nullptr,
                                                  SharedPtr<ETValueExpr>());
        EXPECT_EQ("ETUnaryArithmeticExpr - (unary)", negation->GetLogString().GetAsUTF8());
        EXPECT_EQ(kind.m_negated, EvaluateOnce(negation, intervalType.Get()));
        EXPECT_EQ(1, interval->GetRefCount());
    }
}

// A refused combination: the operator, the dispatcher's kind (by an interval type), the two
// operand types, and the error with the indices of the types named in its parameters.
struct RefusalCase
{
    const char* m_name;
    SEArithmeticExprType m_operator;
    // Chosen apart from the operand types, so that a dispatcher can be handed an interval of
    // another kind, such as day to minute for the day-to-hour dispatcher.
    int16_t m_dispatcherType;
    int16_t m_leftType;
    int16_t m_rightType;
    const char* m_errorKey;
    // In a product the interval is named first wherever it stands, so a VARBINARY times an
    // interval has 1 here.
    int m_firstNamed; // 0: the left type, 1: the right type, -1: no type names
    // Null goes with -1 and leaves the parameters unchecked.
    const char* m_operatorName;
};

// Sharing a dispatcher is not enough for a sum, as days plus hours shows. Nor is having equal
// types: two hour-to-second operands are refused by the day-to-second dispatcher.
const RefusalCase kRefusalCases[] = {
    {"an interval times a BINARY", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_DAY, SQL_INTERVAL_DAY, SQL_BINARY,
     "InvalidBinaryArithmeticOperandType", 0, "multiplication"},
    {"a VARBINARY times an interval", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_SECOND, SQL_VARBINARY,
     SQL_INTERVAL_SECOND, "InvalidBinaryArithmeticOperandType", 1, "multiplication"},
    {"an interval times an interval", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_YEAR_TO_MONTH,
     SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_YEAR_TO_MONTH, "InvalidBinaryArithmeticOperandType", 0,
     "multiplication"},
    {"an interval times a date", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_DAY_TO_SECOND,
     SQL_INTERVAL_DAY_TO_SECOND, SQL_TYPE_DATE, "InvalidBinaryArithmeticOperandType", 0, "multiplication"},
    {"an interval times a character string", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_HOUR, SQL_INTERVAL_HOUR,
     SQL_VARCHAR, "InvalidBinaryArithmeticOperandType", 0, "multiplication"},
    {"an interval times a GUID", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_HOUR_TO_MINUTE,
     SQL_INTERVAL_HOUR_TO_MINUTE, SQL_GUID, "InvalidBinaryArithmeticOperandType", 0, "multiplication"},
    {"an interval of another kind times a number", SE_ARITH_EXPR_MULTIPLY, SQL_INTERVAL_DAY_TO_HOUR,
     SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTEGER, "InvalidBinaryArithmeticOperandType", 0, "multiplication"},
    {"a number divided by an interval", SE_ARITH_EXPR_DIVIDE, SQL_INTERVAL_DAY, SQL_INTEGER, SQL_INTERVAL_DAY,
     "InvalidBinaryArithmeticOperandType", 0, "division"},
    {"an interval divided by a LONGVARBINARY", SE_ARITH_EXPR_DIVIDE, SQL_INTERVAL_MINUTE_TO_SECOND,
     SQL_INTERVAL_MINUTE_TO_SECOND, SQL_LONGVARBINARY, "InvalidBinaryArithmeticOperandType", 0, "division"},
    {"an interval divided by a timestamp", SE_ARITH_EXPR_DIVIDE, SQL_INTERVAL_HOUR_TO_SECOND,
     SQL_INTERVAL_HOUR_TO_SECOND, SQL_TYPE_TIMESTAMP, "InvalidBinaryArithmeticOperandType", 0, "division"},
    {"days plus hours", SE_ARITH_EXPR_ADD, SQL_INTERVAL_DAY, SQL_INTERVAL_DAY, SQL_INTERVAL_HOUR,
     "InvalidBinaryArithmeticOperandType", 0, "addition"},
    {"an interval minus a number", SE_ARITH_EXPR_SUBTRACT, SQL_INTERVAL_SECOND, SQL_INTERVAL_SECOND,
     SQL_DOUBLE, "InvalidBinaryArithmeticOperandType", 0, "subtraction"},
    {"an interval of another kind plus itself", SE_ARITH_EXPR_ADD, SQL_INTERVAL_DAY_TO_SECOND,
     SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND, "InvalidBinaryArithmeticOperandType", 0,
     "addition"},
    // A refused negation names the operand's SQL type and the operator, like every other one.
    {"the negation of a number", SE_ARITH_EXPR_NEGATE, SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTEGER, SQL_INTEGER,
     "InvalidArithmeticOperandType", -1, "negation"},
    {"an operator code out of range", static_cast<SEArithmeticExprType>(5), SQL_INTERVAL_DAY,
     SQL_INTERVAL_DAY, SQL_INTERVAL_DAY, "InvalidArgument", -1, nullptr},
};

// Compares the looked-up kinds and not the type codes, so SQL_INTERVAL_HOUR finds a dispatcher
// without a row of its own. Returns null when no row matches.
IntervalDispatcher DispatcherOf(int16_t in_sqlType)
{
    for (const IntervalKindRow& kind : kIntervalKinds)
    {
        if (ETValueTypeTable::Lookup(kind.m_sqlType, false) == ETValueTypeTable::Lookup(in_sqlType, false))
        {
            return kind.m_dispatcher;
        }
    }
    return nullptr;
}

TEST(ETIntervalDispatchTest, RefusalsNameTheTypesAndKeepNoReference)
{
    for (const RefusalCase& c : kRefusalCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> leftType = MakeDispatchTestType(c.m_leftType);
        AutoPtr<SqlTypeMetadata> rightType = MakeDispatchTestType(c.m_rightType);
        // New leaves for each row, so both counts start at 1.
        SharedPtr<ETValueExpr> left(new ETIntervalTestLeaf("1"));
        SharedPtr<ETValueExpr> right(new ETIntervalTestLeaf("1"));
        IntervalDispatcher dispatcher = DispatcherOf(c.m_dispatcherType);
        // Fatal, because the next step calls through this pointer.
        ASSERT_NE(nullptr, dispatcher);
        // The error has to come from the dispatcher itself, since the node is not evaluated. If
        // the call succeeds, the unique_ptr destroys the node and the row fails on m_thrown.
        const CaughtETError error = CatchETError([&] {
            std::unique_ptr<ETValueExpr> node(
                dispatcher(c.m_operator, leftType.Get(), left, rightType.Get(), right));
        });
        // Fatal, since without an error there is nothing to compare. It ends the whole test, so
        // later rows do not run.
        ASSERT_TRUE(error.m_thrown);
        EXPECT_EQ(c.m_errorKey, error.m_key);
        if (0 <= c.m_firstNamed)
        {
            const SqlTypeMetadata* first = (0 == c.m_firstNamed) ? leftType.Get() : rightType.Get();
            const SqlTypeMetadata* second = (0 == c.m_firstNamed) ? rightType.Get() : leftType.Get();
            // The size check is fatal because the next lines index the vector.
            ASSERT_EQ(3u, error.m_params.size());
            EXPECT_EQ(first->GetTypeName().GetAsUTF8(), error.m_params[0]);
            EXPECT_EQ(second->GetTypeName().GetAsUTF8(), error.m_params[1]);
            EXPECT_EQ(c.m_operatorName, error.m_params[2]);
        }
        else if (nullptr != c.m_operatorName)
        {
            ASSERT_EQ(2u, error.m_params.size());
            // Holds while the refused negation uses SQL_INTEGER; a row with another operand type
            // would need its own name here.
            EXPECT_EQ("SQL_INTEGER", error.m_params[0]);
            EXPECT_EQ(c.m_operatorName, error.m_params[1]);
        }
        // The throw has already destroyed the dispatcher's by-value copies, so a count above 1
        // means that a reference was left behind.
        EXPECT_EQ(1, left->GetRefCount());
        EXPECT_EQ(1, right->GetRefCount());
    }
}

// An empty right operand, a null right type and a null left type are all reported as
// InvalidArgument, not as the operand type errors of the table above.
TEST(ETIntervalDispatchTest, AMissingOperandOrTypeIsAnInternalError)
{
    AutoPtr<SqlTypeMetadata> dayType = MakeDispatchTestType(SQL_INTERVAL_DAY);
    SharedPtr<ETValueExpr> day(new ETIntervalTestLeaf("1"));
    IntervalDispatcher dispatcher = &MakeNewIntervalExpression<Support::ZOVSingleFieldInterval>;
    EXPECT_EQ("InvalidArgument", CatchETError([&] {
                  dispatcher(SE_ARITH_EXPR_ADD, dayType.Get(), day, dayType.Get(), SharedPtr<ETValueExpr>());
              }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { dispatcher(SE_ARITH_EXPR_ADD, dayType.Get(), day, nullptr, day); }).m_key);
    // A null right type is normal for a negation, so the gap here is the null left type.
    EXPECT_EQ("InvalidArgument", CatchETError([&] {
                  dispatcher(SE_ARITH_EXPR_NEGATE, nullptr, day, nullptr, SharedPtr<ETValueExpr>());
              }).m_key);
    // The leaf went into three calls, twice into the second, and no reference may remain from
    // them.
    EXPECT_EQ(1, day->GetRefCount());
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
