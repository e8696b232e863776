/*
 * Checks which node ETComparisonFactory::MakeNewComparison builds, what it refuses and what
 * references it leaves behind. One table pairs SQL types with the node class expected for =, and
 * each type is built and evaluated under all six operators. Other tests cover the empty-string
 * flag, the data engine's functor factory that is consulted before the engine's own nodes, and the
 * errors for unusable types, operators and operands. OneTypeFunctorFactory plays the data engine
 * and records its requests, which lets the tests prove the order of the steps. Reference counts
 * are compared around the calls to show that operands and collation are released.
 */
#include "DSI/ICollation.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/DSIExtFunctorFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparison.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFunctorsT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonT.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "Executor/ETree/Boolean/ETBooleanTestSupport.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <typeinfo>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace ETComparisonFactoryTestHelpers
{
namespace
{

using Support::ZOVDate;
using Support::ZOVDayHourInterval;
using Support::ZOVDayMinuteInterval;
using Support::ZOVDaySecondInterval;
using Support::ZOVExactNumericType;
using Support::ZOVGuid;
using Support::ZOVHourMinuteInterval;
using Support::ZOVHourSecondInterval;
using Support::ZOVMinuteSecondInterval;
using Support::ZOVSecondInterval;
using Support::ZOVSingleFieldInterval;
using Support::ZOVTime;
using Support::ZOVTimestamp;
using Support::ZOVYearMonthInterval;

// The order =, <>, >, >=, <, <= also fixes the positions in the answer string, so equal operands
// spell TFFTFT.
const SEComparisonType kFactoryOperators[] = {SE_COMP_EQUAL, SE_COMP_NOT_EQUAL, SE_COMP_GT,
                                              SE_COMP_GE,    SE_COMP_LT,        SE_COMP_LE};
// Runs parallel to kFactoryOperators: entry i is the log string of the node built for operator i,
// so the two arrays must change together.
const char* const kFactoryLogStrings[] = {"ETComparison: EQ", "ETComparison: NE", "ETComparison: GT",
                                          "ETComparison: GE", "ETComparison: LT", "ETComparison: LE"};

// The object typeid refers to lives until the program ends, so its address can be kept in a
// constant table.
template <class T> const std::type_info* TypedEqual()
{
    return &typeid(ETComparisonT<ETEQFunctorT<T>>);
}

struct FactoryTypeCase
{
    int16_t m_sqlType;
    // Takes part in choosing the node: SQL_TINYINT compares as signed char when this is false and
    // as unsigned char when it is true.
    bool m_isUnsigned;
    const char* m_sample;              // a value of the type, as literal text
    const std::type_info* m_equalNode; // the node of =
};

// The integer samples sit at an end of their range, so a node of the wrong signedness would not
// fit them: 65535 is no short. Several types share a node: SQL_FLOAT and SQL_DOUBLE both compare
// as double, SQL_BIT compares like an unsigned SQL_TINYINT, and the six character types use one
// class. That class has false as its mode because the test passes false for the empty-string flag.
const FactoryTypeCase kFactoryTypeCases[] = {
    {SQL_BIT, false, "1", TypedEqual<unsigned char>()},
    {SQL_TINYINT, false, "-128", TypedEqual<signed char>()},
    {SQL_TINYINT, true, "255", TypedEqual<unsigned char>()},
    {SQL_SMALLINT, false, "-32768", TypedEqual<short>()},
    {SQL_SMALLINT, true, "65535", TypedEqual<unsigned short>()},
    {SQL_INTEGER, false, "-2147483648", TypedEqual<int>()},
    {SQL_INTEGER, true, "4294967295", TypedEqual<unsigned int>()},
    {SQL_BIGINT, false, "-9223372036854775808", TypedEqual<long long>()},
    {SQL_BIGINT, true, "18446744073709551615", TypedEqual<unsigned long long>()},
    {SQL_REAL, false, "1.5", TypedEqual<float>()},
    {SQL_FLOAT, false, "1e20", TypedEqual<double>()},
    {SQL_DOUBLE, false, "-2.25", TypedEqual<double>()},
    {SQL_NUMERIC, false, "1234567.125", TypedEqual<ZOVExactNumericType>()},
    {SQL_DECIMAL, false, "-5", TypedEqual<ZOVExactNumericType>()},
    {SQL_DATE, false, "2020-02-29", TypedEqual<ZOVDate>()},
    {SQL_TYPE_DATE, false, "2020-02-29", TypedEqual<ZOVDate>()},
    {SQL_TIME, false, "10:11:12", TypedEqual<ZOVTime>()},
    {SQL_TYPE_TIME, false, "10:11:12", TypedEqual<ZOVTime>()},
    {SQL_TIMESTAMP, false, "2020-01-01 00:00:01", TypedEqual<ZOVTimestamp>()},
    {SQL_TYPE_TIMESTAMP, false, "2020-01-01 00:00:01", TypedEqual<ZOVTimestamp>()},
    {SQL_GUID, false, "01234567-89AB-CDEF-0123-456789ABCDEF", TypedEqual<ZOVGuid>()},
    {SQL_INTERVAL_YEAR, false, "3", TypedEqual<ZOVSingleFieldInterval>()},
    {SQL_INTERVAL_MONTH, false, "3", TypedEqual<ZOVSingleFieldInterval>()},
    {SQL_INTERVAL_DAY, false, "3", TypedEqual<ZOVSingleFieldInterval>()},
    {SQL_INTERVAL_HOUR, false, "3", TypedEqual<ZOVSingleFieldInterval>()},
    {SQL_INTERVAL_MINUTE, false, "3", TypedEqual<ZOVSingleFieldInterval>()},
    {SQL_INTERVAL_SECOND, false, "3.5", TypedEqual<ZOVSecondInterval>()},
    {SQL_INTERVAL_YEAR_TO_MONTH, false, "1-01", TypedEqual<ZOVYearMonthInterval>()},
    {SQL_INTERVAL_DAY_TO_HOUR, false, "1 02", TypedEqual<ZOVDayHourInterval>()},
    {SQL_INTERVAL_DAY_TO_MINUTE, false, "1 02:03", TypedEqual<ZOVDayMinuteInterval>()},
    {SQL_INTERVAL_DAY_TO_SECOND, false, "1 02:03:04", TypedEqual<ZOVDaySecondInterval>()},
    {SQL_INTERVAL_HOUR_TO_MINUTE, false, "02:03", TypedEqual<ZOVHourMinuteInterval>()},
    {SQL_INTERVAL_HOUR_TO_SECOND, false, "02:03:04", TypedEqual<ZOVHourSecondInterval>()},
    {SQL_INTERVAL_MINUTE_TO_SECOND, false, "03:04", TypedEqual<ZOVMinuteSecondInterval>()},
    {SQL_CHAR, false, "abc", &typeid(ETCharComparisonT<ETCharEQ, false>)},
    {SQL_VARCHAR, false, "abc", &typeid(ETCharComparisonT<ETCharEQ, false>)},
    {SQL_LONGVARCHAR, false, "abc", &typeid(ETCharComparisonT<ETCharEQ, false>)},
    {SQL_WCHAR, false, "abc", &typeid(ETCharComparisonT<ETCharEQ, false>)},
    {SQL_WVARCHAR, false, "abc", &typeid(ETCharComparisonT<ETCharEQ, false>)},
    {SQL_WLONGVARCHAR, false, "abc", &typeid(ETCharComparisonT<ETCharEQ, false>)},
};

TEST(ETComparisonFactoryTest, EveryTypeAndOperatorGetsItsNode)
{
    for (const FactoryTypeCase& c : kFactoryTypeCases)
    {
        SCOPED_TRACE(std::to_string(c.m_sqlType) + (c.m_isUnsigned ? " unsigned" : ""));
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_sqlType, c.m_isUnsigned);
        DSI::DSIColumnMetadata column;
        // The count before any node exists is the baseline, so the test does not depend on how
        // many holders the collation already has.
        const int32_t collationCount = column.m_collation->GetRefCount();
        SharedPtr<ETValueExpr> left = TextOperand(type.Get(), c.m_sample);
        SharedPtr<ETValueExpr> right = TextOperand(type.Get(), c.m_sample);
        std::string answers;
        // The bound is the length of both kFactoryOperators and kFactoryLogStrings.
        for (size_t op = 0; op < 6; ++op)
        {
            AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
                kFactoryOperators[op], type.Get(), column, left, right, nullptr, false);
            // One reference is held here and one by the node. The node dies at the end of each
            // round, so the count is 2 in each round instead of growing.
            EXPECT_EQ(2, left->GetRefCount());
            EXPECT_EQ(2, right->GetRefCount());
            // Building a comparison must leave no extra reference on the column's collation, which
            // matters most for the character types that compare through it.
            EXPECT_EQ(collationCount, column.m_collation->GetRefCount());
            EXPECT_EQ(kFactoryLogStrings[op], comparison->GetLogString().GetAsUTF8());
            // The table names a class for = only; the other five operators are checked by their
            // log string and their answer.
            if (SE_COMP_EQUAL == kFactoryOperators[op])
            {
                // Applied to a dereferenced base pointer, typeid gives the class of the object
                // itself and not ETBooleanExpr.
                const ETBooleanExpr* node = comparison.Get();
                EXPECT_TRUE(typeid(*node) == *c.m_equalNode) << typeid(*node).name();
            }
            comparison->Open();
            // UNKNOWN would also be written as F here, so it is the T expected for =, >= and <=
            // that proves the values were read and compared.
            answers += comparison->Evaluate().IsTrue() ? 'T' : 'F';
            comparison->Close();
        }
        // A value against itself.
        EXPECT_EQ("TFFTFT", answers);
        // With all six nodes gone, only the local holder may be left.
        EXPECT_EQ(1, left->GetRefCount());
        EXPECT_EQ(1, right->GetRefCount());
    }
}

TEST(ETComparisonFactoryTest, TheEmptyStringFlagChoosesTheCharacterMode)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_WVARCHAR);
    SharedPtr<ETValueExpr> value(new TestValue(TestCell::Text("a")));
    // The same value serves as both operands, since only the class of the node is examined and
    // nothing is evaluated.
    AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
        SE_COMP_LT, type.Get(), DSI::DSIColumnMetadata(), value, value, nullptr, true);
    const ETBooleanExpr* node = comparison.Get();
    EXPECT_TRUE(typeid(*node) == typeid(ETCharComparisonT<ETCharLT, true>));
    // The assignment replaces the first node, so the raw pointer has to be fetched again before it
    // is used.
    comparison = ETComparisonFactory::MakeNewComparison(SE_COMP_LT, type.Get(), DSI::DSIColumnMetadata(),
                                                        value, value, nullptr, false);
    node = comparison.Get();
    EXPECT_TRUE(typeid(*node) == typeid(ETCharComparisonT<ETCharLT, false>));
}

// A data engine that compares one SQL type itself and records what it is asked.
class OneTypeFunctorFactory : public DSIExtFunctorFactory
{
public:
    explicit OneTypeFunctorFactory(int16_t in_sqlType) : m_sqlType(in_sqlType) {}

    // The request is recorded before the type is looked at, so declined requests count as well. An
    // empty AutoPtr means that this data engine has no comparison for the type. The operator does
    // not influence the functor that is returned.
    AutoPtr<DSIExtBinaryBooleanFunctor> CreateComparisonFunctor(SEComparisonType in_operator,
                                                                SqlTypeMetadata* in_type,
                                                                const DSI::DSIColumnMetadata&) override
    {
        m_operators.push_back(in_operator);
        if (in_type->GetSqlType() == m_sqlType)
        {
            return AutoPtr<DSIExtBinaryBooleanFunctor>(new LengthsEqual());
        }
        return AutoPtr<DSIExtBinaryBooleanFunctor>();
    }

    // TRUE when both values have the same length, whatever their bytes.
    class LengthsEqual : public DSIExtBinaryBooleanFunctor
    {
    public:
        // The two data members come from the base class and are not set here, so the node that
        // owns the functor must attach both operands before this runs.
        ETBoolean Evaluate() override
        {
            return (m_leftData->GetSqlData()->GetLength() == m_rightData->GetSqlData()->GetLength())
                       ? ET_TRUE
                       : ET_FALSE;
        }
    };

    int16_t m_sqlType;
    // One entry per request, in order of arrival. An empty list proves that the data engine was
    // not asked.
    std::vector<SEComparisonType> m_operators;
};

TEST(ETComparisonFactoryTest, TheDataEngineIsAskedFirstAndItsComparisonUsed)
{
    AutoPtr<SqlTypeMetadata> binary = MakeType(SQL_VARBINARY);
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    OneTypeFunctorFactory functors(SQL_VARBINARY);
    DSI::DSIColumnMetadata column;
    // A type the engine refuses works through the data engine's comparison.
    AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
        SE_COMP_GT, binary.Get(), column, SharedPtr<ETValueExpr>(new TestValue(TestCell::Text("ab"))),
        SharedPtr<ETValueExpr>(new TestValue(TestCell::Text("xy"))), &functors, false);
    const ETBooleanExpr* node = comparison.Get();
    // A functor from the data engine is wrapped in the plain ETComparison, while the engine's own
    // comparisons are ETComparisonT instantiations.
    EXPECT_TRUE(typeid(*node) == typeid(ETComparison));
    EXPECT_EQ("ETComparison: GT", comparison->GetLogString().GetAsUTF8());
    // "ab" is not greater than "xy", but both have the same length, so TRUE can only come from
    // LengthsEqual.
    EXPECT_TRUE(comparison->Evaluate().IsTrue());
    // Where the data engine has nothing, the engine's own comparison is built.
    comparison = ETComparisonFactory::MakeNewComparison(
        SE_COMP_GT, integer.Get(), column, SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
        SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(2))), &functors, false);
    node = comparison.Get();
    EXPECT_TRUE(typeid(*node) == typeid(ETComparisonT<ETGTFunctorT<int>>));
    EXPECT_TRUE(comparison->Evaluate().IsFalse());
    // Stops the test before the indexing below if a request is missing. The integer request is
    // recorded too, although it was declined.
    ASSERT_EQ(2u, functors.m_operators.size());
    EXPECT_EQ(SE_COMP_GT, functors.m_operators[0]);
    EXPECT_EQ(SE_COMP_GT, functors.m_operators[1]);
}

struct RefusalCase
{
    const char* m_name;
    int16_t m_sqlType;
    // An int, so that the table can also hold 6 and 7, which lie outside the six operators.
    int m_operator;
    // True gives the column a NoCollatorCollation, whose CreateCollator returns an empty pointer.
    bool m_noCollator;
    // Besides being the expected error key, it decides how the test builds the type.
    const char* m_key;
    // The first of three error parameters: the method name, or "UNKNOWN" when the SQL type code
    // itself is not recognised.
    const char* m_firstParam;
};

// The rows with two faults fix the order of the checks. LONGVARBINARY with operator 6 reports the
// type as InvalidOperation, and type 94 with operator 6 reports InvalidSqlDataType; only a
// comparable type such as INTEGER gets as far as InvalidArgument for its operator.
const RefusalCase kRefusalCases[] = {
    {"VARBINARY =", SQL_VARBINARY, 0, false, "InvalidOperation", "MakeNewComparison"},
    {"BINARY <", SQL_BINARY, 4, false, "InvalidOperation", "MakeNewComparison"},
    {"LONGVARBINARY with operator 6", SQL_LONGVARBINARY, 6, false, "InvalidOperation", "MakeNewComparison"},
    {"type 0", 0, 0, false, "InvalidSqlDataType", "UNKNOWN"},
    {"type 13", 13, 0, false, "InvalidSqlDataType", "UNKNOWN"},
    {"type 94 with operator 6", 94, 6, false, "InvalidSqlDataType", "UNKNOWN"},
    {"type 114", 114, 0, false, "InvalidSqlDataType", "UNKNOWN"},
    {"INTEGER with operator 6", SQL_INTEGER, 6, false, "InvalidArgument", "MakeNewComparison"},
    {"INTEGER with operator 7", SQL_INTEGER, 7, false, "InvalidArgument", "MakeNewComparison"},
    {"VARCHAR with operator 6", SQL_VARCHAR, 6, false, "InvalidArgument", "MakeNewComparison"},
    {"VARCHAR without a collator", SQL_VARCHAR, 0, true, "InvalidArgument", "MakeNewComparison"},
    {"WCHAR with operator 6 and no collator", SQL_WCHAR, 6, true, "InvalidArgument", "MakeNewComparison"},
};

TEST(ETComparisonFactoryTest, RefusesWhatItCannotCompareAndLeavesNothingBehind)
{
    for (const RefusalCase& c : kRefusalCases)
    {
        SCOPED_TRACE(c.m_name);
        const bool isKnown = std::string("InvalidSqlDataType") != c.m_key;
        // For the unrecognised codes a valid INTEGER type is made first and its code overwritten
        // afterwards, so MakeType is not handed such a code. Type 13, for example, starts as
        // SQL_INTEGER and then reports 13.
        AutoPtr<SqlTypeMetadata> type = MakeType(isKnown ? c.m_sqlType : int16_t(SQL_INTEGER));
        type->SetSqlType(c.m_sqlType);
        // Most rows pass a null collation. The count read below relies on the column having a
        // collation of its own in that case.
        SharedPtr<DSI::ICollation> collation(
            c.m_noCollator ? static_cast<DSI::ICollation*>(new NoCollatorCollation()) : nullptr);
        DSI::DSIColumnMetadata column(collation);
        const int32_t collationCount = column.m_collation->GetRefCount();
        SharedPtr<ETValueExpr> value(new TestValue(TestCell::Int(1)));
        // No row uses SQL_DOUBLE, so this data engine declines each request and the refusal has to
        // come from the engine.
        OneTypeFunctorFactory functors(SQL_DOUBLE);
        const CaughtETError error = CatchETError(
            [&]
            {
                ETComparisonFactory::MakeNewComparison(static_cast<SEComparisonType>(c.m_operator),
                                                       type.Get(), column, value, value, &functors, false);
            });
        EXPECT_EQ(c.m_key, error.m_key);
        ASSERT_EQ(3u, error.m_params.size());
        EXPECT_EQ(c.m_firstParam, error.m_params[0]);
        EXPECT_EQ("ETree/Boolean/ETComparisonFactory", error.m_params[1]);
        // The value was passed as both operands, so a reference kept by a half-built node would
        // show here.
        EXPECT_EQ(1, value->GetRefCount());
        EXPECT_EQ(collationCount, column.m_collation->GetRefCount());
        // The data engine was asked first.
        EXPECT_EQ(1u, functors.m_operators.size());
    }
}

TEST(ETComparisonFactoryTest, ANullOperandIsRefusedBeforeTheDataEngineIsAsked)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    SharedPtr<ETValueExpr> value(new TestValue(TestCell::Int(1)));
    // This data engine would accept INTEGER, so if it were asked, the request would be recorded
    // and a functor returned.
    OneTypeFunctorFactory functors(SQL_INTEGER);
    DSI::DSIColumnMetadata column;
    // All three calls are made before anything is checked, so the single look at m_operators below
    // covers them together.
    const CaughtETError errors[] = {
        CatchETError(
            [&]
            {
                ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, type.Get(), column, value,
                                                       SharedPtr<ETValueExpr>(), &functors, false);
            }),
        CatchETError(
            [&]
            {
                ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, type.Get(), column,
                                                       SharedPtr<ETValueExpr>(), value, &functors, false);
            }),
        CatchETError(
            [&]
            {
                // A null type has to be stopped early as well, because the data engine's
                // CreateComparisonFunctor dereferences it.
                ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, nullptr, column, value, value,
                                                       &functors, false);
            }),
    };
    for (const CaughtETError& error : errors)
    {
        EXPECT_EQ("InvalidArgument", error.m_key);
        ASSERT_EQ(3u, error.m_params.size());
        EXPECT_EQ("MakeNewComparison", error.m_params[0]);
        EXPECT_EQ("ETree/Boolean/ETComparisonFactory", error.m_params[1]);
    }
    EXPECT_TRUE(functors.m_operators.empty());
    EXPECT_EQ(1, value->GetRefCount());
}

} // namespace
} // namespace ETComparisonFactoryTestHelpers
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
