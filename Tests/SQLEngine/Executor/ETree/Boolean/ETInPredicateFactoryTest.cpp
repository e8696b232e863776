/*
 * Tests which IN node ETComparisonFactory::MakeNewInPredicate builds for a SQL type, and which
 * error it raises when it builds none. A table pairs type codes with the expected C++ class or
 * refusal, and the first test runs each row, evaluating the built nodes over a NULL row followed
 * by an equal one. A recording functor factory plays the data engine: it notes what it is asked
 * and can answer with a functor of its own, which then takes the place of the typed node.
 * Reference counts taken before and after show that neither success nor refusal keeps a hold on
 * the operands.
 */
#include "DSI/ICollation.h"
#include "SQLEngine/DSIExt/DSIExtBinaryBooleanFunctor.h"
#include "SQLEngine/DSIExt/DSIExtFunctorFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharComparisonT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETCharInSQPredicateT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFunctorsT.h"
#include "SQLEngine/Executor/ETree/Boolean/ETInSQPredicateT.h"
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
namespace ETInPredicateFactoryTestHelpers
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

// Gives the identity of the equality IN node for the value type T. Type information lives as long
// as the program, so its address can be kept in the constant table.
template <class T> const std::type_info* TypedIn()
{
    return &typeid(ETInSQPredicateT<ETEQFunctorT<T>>);
}

// A row describes either a success or a refusal, and m_node decides which. With a node, m_sample
// must be set and the error fields stay null; without one, m_sample is null and both error fields
// are set.
struct InFactoryCase
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    const char* m_sample;         // a value of the type, as literal text
    const std::type_info* m_node; // null: refused
    const char* m_key;            // the refusal's message key
    const char* m_firstParam;     // and its first parameter
};

// Signedness has to reach the node's type: SMALLINT expects short when signed and unsigned short
// when unsigned, while BIT expects unsigned char for both flags. The binary types are refused with
// InvalidOperation, which names the method. The five codes at the end are refused with
// InvalidSqlDataType and the type name UNKNOWN.
const InFactoryCase kInFactoryCases[] = {
    {SQL_BIT, false, "1", TypedIn<unsigned char>(), nullptr, nullptr},
    {SQL_BIT, true, "1", TypedIn<unsigned char>(), nullptr, nullptr},
    {SQL_TINYINT, false, "-128", TypedIn<signed char>(), nullptr, nullptr},
    {SQL_TINYINT, true, "255", TypedIn<unsigned char>(), nullptr, nullptr},
    {SQL_SMALLINT, false, "-32768", TypedIn<short>(), nullptr, nullptr},
    {SQL_SMALLINT, true, "65535", TypedIn<unsigned short>(), nullptr, nullptr},
    {SQL_INTEGER, false, "-2147483648", TypedIn<int>(), nullptr, nullptr},
    {SQL_INTEGER, true, "4294967295", TypedIn<unsigned int>(), nullptr, nullptr},
    {SQL_BIGINT, false, "-9223372036854775808", TypedIn<long long>(), nullptr, nullptr},
    {SQL_BIGINT, true, "18446744073709551615", TypedIn<unsigned long long>(), nullptr, nullptr},
    {SQL_REAL, false, "1.5", TypedIn<float>(), nullptr, nullptr},
    {SQL_FLOAT, false, "1e20", TypedIn<double>(), nullptr, nullptr},
    {SQL_DOUBLE, false, "-2.25", TypedIn<double>(), nullptr, nullptr},
    {SQL_NUMERIC, false, "1234567.125", TypedIn<ZOVExactNumericType>(), nullptr, nullptr},
    {SQL_DECIMAL, false, "-5", TypedIn<ZOVExactNumericType>(), nullptr, nullptr},
    {SQL_DATE, false, "2020-02-29", TypedIn<ZOVDate>(), nullptr, nullptr},
    {SQL_TYPE_DATE, false, "2020-02-29", TypedIn<ZOVDate>(), nullptr, nullptr},
    {SQL_TIME, false, "10:11:12", TypedIn<ZOVTime>(), nullptr, nullptr},
    {SQL_TYPE_TIME, false, "10:11:12", TypedIn<ZOVTime>(), nullptr, nullptr},
    {SQL_TIMESTAMP, false, "2020-01-01 00:00:01", TypedIn<ZOVTimestamp>(), nullptr, nullptr},
    {SQL_TYPE_TIMESTAMP, false, "2020-01-01 00:00:01", TypedIn<ZOVTimestamp>(), nullptr, nullptr},
    {SQL_GUID, false, "01234567-89AB-CDEF-0123-456789ABCDEF", TypedIn<ZOVGuid>(), nullptr, nullptr},
    {SQL_INTERVAL_YEAR, false, "3", TypedIn<ZOVSingleFieldInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_MONTH, false, "3", TypedIn<ZOVSingleFieldInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_DAY, false, "3", TypedIn<ZOVSingleFieldInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_HOUR, false, "3", TypedIn<ZOVSingleFieldInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_MINUTE, false, "3", TypedIn<ZOVSingleFieldInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_SECOND, false, "3.5", TypedIn<ZOVSecondInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_YEAR_TO_MONTH, false, "1-01", TypedIn<ZOVYearMonthInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_DAY_TO_HOUR, false, "1 02", TypedIn<ZOVDayHourInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_DAY_TO_MINUTE, false, "1 02:03", TypedIn<ZOVDayMinuteInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_DAY_TO_SECOND, false, "1 02:03:04", TypedIn<ZOVDaySecondInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_HOUR_TO_MINUTE, false, "02:03", TypedIn<ZOVHourMinuteInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_HOUR_TO_SECOND, false, "02:03:04", TypedIn<ZOVHourSecondInterval>(), nullptr, nullptr},
    {SQL_INTERVAL_MINUTE_TO_SECOND, false, "03:04", TypedIn<ZOVMinuteSecondInterval>(), nullptr, nullptr},
    {SQL_CHAR, false, "abc", &typeid(ETCharInSQPredicateT<ETCharEQ, false>), nullptr, nullptr},
    {SQL_VARCHAR, false, "abc", &typeid(ETCharInSQPredicateT<ETCharEQ, false>), nullptr, nullptr},
    {SQL_LONGVARCHAR, false, "abc", &typeid(ETCharInSQPredicateT<ETCharEQ, false>), nullptr, nullptr},
    {SQL_WCHAR, false, "abc", &typeid(ETCharInSQPredicateT<ETCharEQ, false>), nullptr, nullptr},
    {SQL_WVARCHAR, false, "abc", &typeid(ETCharInSQPredicateT<ETCharEQ, false>), nullptr, nullptr},
    {SQL_WLONGVARCHAR, false, "abc", &typeid(ETCharInSQPredicateT<ETCharEQ, false>), nullptr, nullptr},
    {SQL_BINARY, false, nullptr, nullptr, "InvalidOperation", "MakeNewInPredicate"},
    {SQL_VARBINARY, false, nullptr, nullptr, "InvalidOperation", "MakeNewInPredicate"},
    {SQL_LONGVARBINARY, false, nullptr, nullptr, "InvalidOperation", "MakeNewInPredicate"},
    {0, false, nullptr, nullptr, "InvalidSqlDataType", "UNKNOWN"},
    {13, false, nullptr, nullptr, "InvalidSqlDataType", "UNKNOWN"},
    {94, false, nullptr, nullptr, "InvalidSqlDataType", "UNKNOWN"},
    {114, false, nullptr, nullptr, "InvalidSqlDataType", "UNKNOWN"},
    {-12, false, nullptr, nullptr, "InvalidSqlDataType", "UNKNOWN"},
};

// A sub-query of a NULL row and then a row whose column 0 is the given value.
class NullThenValueRelation : public TestRelation
{
public:
    // The base gets two NULL rows, so it finds and counts two moves. The second row is only a
    // placeholder, whose content RetrieveData replaces with m_value. The declared column type
    // stays INTEGER whatever the type of the value.
    explicit NullThenValueRelation(const SharedPtr<ETValueExpr>& in_value)
        : TestRelation({SQL_INTEGER}, {TestRow{TestCell::Null()}, TestRow{TestCell::Null()}}),
          m_value(in_value)
    {
    }

    void Open(DSI::DSICursorType in_cursorType) override
    {
        TestRelation::Open(in_cursorType);
        // The base knows nothing of m_value, so it is opened here, before a row can be read from
        // it.
        m_value->Open();
    }

    void Reset() override
    {
        TestRelation::Reset();
        // The row index has to follow the base back to the start, or a second evaluation would
        // count on from the old row and never meet index 1 again.
        m_row = -1;
    }

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override
    {
        // Index 1 is the second row, which delivers the sample. The other row goes to the base and
        // reads as NULL.
        if (1 == m_row)
        {
            // The base is bypassed for this row, so the read is counted here.
            ++m_reads;
            return m_value->RetrieveData(io_request);
        }
        return TestRelation::RetrieveData(in_column, io_request);
    }

protected:
    bool DoMove(const ETMoveRequest& in_request) override
    {
        const bool found = TestRelation::DoMove(in_request);
        if (found)
        {
            // Only a move that finds a row advances the index; the move past the end leaves it on
            // the last row.
            ++m_row;
        }
        return found;
    }

private:
    SharedPtr<ETValueExpr> m_value;
    // Zero-based index of the current row, -1 before the first move.
    int64_t m_row = -1;
};

// Asks for nothing but records what it was asked.
class RecordingFunctorFactory : public DSIExtFunctorFactory
{
public:
    AutoPtr<DSIExtBinaryBooleanFunctor> CreateComparisonFunctor(SEComparisonType in_operator,
                                                                SqlTypeMetadata* in_type,
                                                                const DSI::DSIColumnMetadata&) override
    {
        // The request is recorded before the decision to answer, so refused and unanswered types
        // show up in m_operators too.
        m_operators.push_back(in_operator);
        if (m_answers && (in_type->GetSqlType() == m_answerType))
        {
            return AutoPtr<DSIExtBinaryBooleanFunctor>(new AlwaysTrue());
        }
        // An empty pointer means that the data engine has no comparison of its own, and the choice
        // falls back to the engine's nodes or their refusals.
        return AutoPtr<DSIExtBinaryBooleanFunctor>();
    }

    // Answers TRUE without looking at the data, so a TRUE over a NULL row can come only from this
    // functor.
    class AlwaysTrue : public DSIExtBinaryBooleanFunctor
    {
    public:
        ETBoolean Evaluate() override { return ET_TRUE; }
    };

    std::vector<SEComparisonType> m_operators;
    bool m_answers = false;
    // Type code that gets a functor; it counts only while m_answers is set.
    int16_t m_answerType = 0;
};

TEST(ETInPredicateFactoryTest, EveryTypeGetsItsNodeOrItsRefusal)
{
    for (const InFactoryCase& c : kInFactoryCases)
    {
        SCOPED_TRACE(std::to_string(c.m_sqlType) + (c.m_isUnsigned ? " unsigned" : ""));
        // A code outside the engine's types rides on INTEGER metadata.
        const bool isKnown = (nullptr == c.m_key) || (std::string("InvalidSqlDataType") != c.m_key);
        AutoPtr<SqlTypeMetadata> type =
            MakeType(isKnown ? c.m_sqlType : int16_t(SQL_INTEGER), c.m_isUnsigned);
        // For code 13, MakeType is given SQL_INTEGER and this line then puts 13 in its place, so
        // the factory meets the foreign code on otherwise valid metadata. The binary types count
        // as known, because their key is InvalidOperation.
        type->SetSqlType(c.m_sqlType);
        DSI::DSIColumnMetadata column;
        // Taken before the factory runs and compared at the end of the pass, for built and refused
        // types alike.
        const int32_t collationCount = column.m_collation->GetRefCount();
        RecordingFunctorFactory functors;
        if (nullptr == c.m_node)
        {
            SharedPtr<ETValueExpr> left(new TestValue(TestCell::Int(1)));
            const CaughtETError error = CatchETError(
                [&]
                {
                    ETComparisonFactory::MakeNewInPredicate(
                        type.Get(), column, left,
                        AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})), &functors, false);
                });
            EXPECT_EQ(c.m_key, error.m_key);
            // The first parameter depends on the refusal and the second names the source of the
            // error; the third is only counted.
            ASSERT_EQ(3u, error.m_params.size());
            EXPECT_EQ(c.m_firstParam, error.m_params[0]);
            EXPECT_EQ("ETree/Boolean/ETComparisonFactory", error.m_params[1]);
            // The refused call must have given back any reference it took, which leaves the test's
            // own.
            EXPECT_EQ(1, left->GetRefCount());
        }
        else
        {
            SharedPtr<ETValueExpr> left = TextOperand(type.Get(), c.m_sample);
            // The raw pointer stays usable for reading the move counter as long as the predicate,
            // which takes over the relation, is alive.
            NullThenValueRelation* rows = new NullThenValueRelation(TextOperand(type.Get(), c.m_sample));
            AutoPtr<ETRelationalExpr> subQuery(rows);
            AutoPtr<ETBooleanExpr> predicate = ETComparisonFactory::MakeNewInPredicate(
                type.Get(), column, left, std::move(subQuery), &functors, false);
            // The sub-query is handed over by move, so the caller's pointer is empty after a
            // success.
            EXPECT_TRUE(subQuery.IsNull());
            // One reference belongs to the test and one to the node.
            EXPECT_EQ(2, left->GetRefCount());
            const ETBooleanExpr* node = predicate.Get();
            // The node is dereferenced because typeid then gives the class of the actual object;
            // applied to the pointer it would give only the declared pointer type.
            EXPECT_TRUE(typeid(*node) == *c.m_node) << typeid(*node).name();
            EXPECT_EQ("ETInSQPredicate", predicate->GetLogString().GetAsUTF8());
            EXPECT_EQ(ET_NT_IN_SQ_PREDICATE, predicate->GetNodeType());
            predicate->Open();
            // The NULL row is passed by, the equal row found.
            EXPECT_TRUE(predicate->Evaluate().IsTrue());
            // One move reaches the NULL row and one the equal row. A third would mean that the
            // node reads on after its match.
            EXPECT_EQ(2, rows->m_moves);
            predicate->Close();
            // Assigning an empty pointer destroys the node, and with it the second reference to
            // the left operand.
            predicate = AutoPtr<ETBooleanExpr>();
            EXPECT_EQ(1, left->GetRefCount());
        }
        EXPECT_EQ(collationCount, column.m_collation->GetRefCount());
        // The data engine is asked exactly once, and for equality, even when the type is refused
        // afterwards.
        ASSERT_EQ(1u, functors.m_operators.size());
        EXPECT_EQ(SE_COMP_EQUAL, functors.m_operators[0]);
    }
}

// The factory's last argument becomes the second template argument of the character node. The
// table test passes false and expects false there; this one passes true.
TEST(ETInPredicateFactoryTest, TheEmptyStringFlagChoosesTheCharacterMode)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_CHAR);
    DSIExtFunctorFactory functors;
    AutoPtr<ETBooleanExpr> predicate = ETComparisonFactory::MakeNewInPredicate(
        type.Get(), DSI::DSIColumnMetadata(), SharedPtr<ETValueExpr>(new TestValue(TestCell::Text("a"))),
        AutoPtr<ETRelationalExpr>(new TestRelation({SQL_CHAR}, {})), &functors, true);
    const ETBooleanExpr* node = predicate.Get();
    EXPECT_TRUE(typeid(*node) == typeid(ETCharInSQPredicateT<ETCharEQ, true>));
}

// VARBINARY and code 0 are refused in the table test, where the recording factory returns nothing.
// Here it supplies a functor for the same codes, and the plain ETInSQPredicate is built around it
// without a refusal.
TEST(ETInPredicateFactoryTest, TheDataEngineIsAskedFirstAlsoForTypesTheEngineRefuses)
{
    for (int16_t sqlType : {int16_t(SQL_VARBINARY), int16_t(0), int16_t(SQL_INTEGER), int16_t(SQL_VARCHAR)})
    {
        SCOPED_TRACE(sqlType);
        AutoPtr<SqlTypeMetadata> type = MakeType((0 == sqlType) ? int16_t(SQL_INTEGER) : sqlType);
        type->SetSqlType(sqlType);
        RecordingFunctorFactory functors;
        functors.m_answers = true;
        functors.m_answerType = sqlType;
        AutoPtr<ETBooleanExpr> predicate = ETComparisonFactory::MakeNewInPredicate(
            type.Get(), DSI::DSIColumnMetadata(), SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
            AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {TestRow{TestCell::Null()}})),
            &functors, false);
        const ETBooleanExpr* node = predicate.Get();
        EXPECT_TRUE(typeid(*node) == typeid(ETInSQPredicate));
        EXPECT_EQ("ETInSQPredicate", predicate->GetLogString().GetAsUTF8());
        predicate->Open();
        // The only row is NULL, for which the engine's own equality cannot give TRUE, so this
        // answer shows that the supplied functor was used.
        EXPECT_TRUE(predicate->Evaluate().IsTrue());
        predicate->Close();
    }
}

// Each refusal must leave the reference counts as they were, since the caller goes on using the
// left operand and the collation after the error.
TEST(ETInPredicateFactoryTest, RefusesWhatItCannotBuildAndLeavesNothingBehind)
{
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    AutoPtr<SqlTypeMetadata> text = MakeType(SQL_VARCHAR);
    SharedPtr<ETValueExpr> left(new TestValue(TestCell::Int(1)));
    DSI::DSIColumnMetadata column;
    RecordingFunctorFactory functors;
    // Makes one factory call and returns the error it raised. The left operand is passed by value,
    // so the extra reference it holds ends with the call and does not disturb the counts checked
    // below.
    const auto refusal = [&](SqlTypeMetadata* in_type, const DSI::DSIColumnMetadata& in_column,
                             SharedPtr<ETValueExpr> in_left, bool in_withSubQuery,
                             IFunctorFactory* in_functors)
    {
        return CatchETError(
            [&]
            {
                // The factory takes the sub-query by move, so each call needs a fresh one; left
                // empty, the pointer stands for a missing sub-query.
                AutoPtr<ETRelationalExpr> subQuery;
                if (in_withSubQuery)
                {
                    subQuery = AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {}));
                }
                ETComparisonFactory::MakeNewInPredicate(in_type, in_column, in_left, std::move(subQuery),
                                                        in_functors, false);
            });
    };
    // Each call spoils exactly one argument: the left operand, the sub-query, the type and the
    // functor factory, in that order.
    const CaughtETError errors[] = {
        refusal(integer.Get(), column, SharedPtr<ETValueExpr>(), true, &functors),
        refusal(integer.Get(), column, left, false, &functors),
        refusal(nullptr, column, left, true, &functors),
        refusal(integer.Get(), column, left, true, nullptr),
    };
    for (const CaughtETError& error : errors)
    {
        EXPECT_EQ("InvalidArgument", error.m_key);
        ASSERT_EQ(3u, error.m_params.size());
        EXPECT_EQ("MakeNewInPredicate", error.m_params[0]);
        EXPECT_EQ("ETree/Boolean/ETComparisonFactory", error.m_params[1]);
    }
    // The data engine is not asked before the arguments are checked.
    EXPECT_TRUE(functors.m_operators.empty());
    EXPECT_EQ(1, left->GetRefCount());

    // A collation without a collator cannot make a character IN.
    SharedPtr<DSI::ICollation> noCollator(new NoCollatorCollation());
    DSI::DSIColumnMetadata noCollatorColumn(noCollator);
    // Counted after the column was built, so a reference held by the column is already included
    // and only one left by the refused call would change the number.
    const int32_t collationCount = noCollator->GetRefCount();
    // The type is VARCHAR because only a character comparison needs the collator, and the functor
    // factory gives no answer here, so the engine has to build the node itself.
    const CaughtETError error = refusal(text.Get(), noCollatorColumn, left, true, &functors);
    EXPECT_EQ("InvalidArgument", error.m_key);
    ASSERT_EQ(3u, error.m_params.size());
    EXPECT_EQ("MakeNewInPredicate", error.m_params[0]);
    EXPECT_EQ(1, left->GetRefCount());
    EXPECT_EQ(collationCount, noCollator->GetRefCount());
}

} // namespace
} // namespace ETInPredicateFactoryTestHelpers
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
