/*
 * Drives the factory that builds comparisons of a value with ANY or ALL rows of a sub-query,
 * checking which node or which error it gives for a type, operator and quantifier. Many operands
 * are test nodes that answer a request with a fixed sample of the requested type, so one pair
 * serves types from BIT to GUID. Sample sub-queries count their live instances in a shared
 * counter, which must be back at zero after each case. Together with the reference counts of the
 * value and the collation, it shows a leak after a refusal as well as after a success.
 */
#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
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
namespace ETQuantifiedComparisonFactoryTest
{

const char* const kFactorySource = "ETree/Boolean/ETComparisonFactory";

// Writes one sample value of the request's type: the default value of its native type (zero
// for the numbers), or the text "a" for the character types.
void WriteSample(ETDataRequest& io_request)
{
    SqlData* value = io_request.GetSqlData();
    value->SetNull(false);
    const SqlTypeMetadata* type = value->GetMetadata();
    // The kind found for the SQL type and its sign picks the branch: a kind with a native type
    // calls the generic lambda with a tag for it, and the character types go to the second lambda,
    // which supplies text.
    ETValueTypeTable::Dispatch(
        ETValueTypeTable::Lookup(type->GetSqlType(), type->IsUnsigned()),
        [&](auto in_tag)
        {
            typedef typename decltype(in_tag)::Type T;
            *static_cast<T*>(value->GetBuffer()) = T();
            return true;
        },
        [&]() { return io_request.SatisfyWith(varav_wstring(L"a")); });
}

// Answers in whatever type is asked for and ignores the cell of its base class, which lets one
// operand serve each type tested here.
class SampleValue : public TestValue
{
public:
    bool RetrieveData(ETDataRequest& io_request) override
    {
        ++m_reads;
        WriteSample(io_request);
        return false;
    }
};

// One counter shared by the tests in this namespace, so a relation left alive by one case would
// also upset the later ones. Being a local static, it is set up on first use.
int& LiveSampleRelations()
{
    static int s_live = 0;
    return s_live;
}

// A sub-query of one row holding the sample value (or none); counts the live instances.
class SampleRelation : public TestRelation
{
public:
    // The rows are built without cells; their number is what counts, as RetrieveData writes the
    // sample itself.
    explicit SampleRelation(size_t in_rows = 1) : TestRelation({SQL_INTEGER}, std::vector<TestRow>(in_rows))
    {
        ++LiveSampleRelations();
    }
    ~SampleRelation() override { --LiveSampleRelations(); }

    bool RetrieveData(uint16_t, ETDataRequest& io_request) override
    {
        ++m_reads;
        // Before the first row and after the last there is no value, so a read there gives NULL
        // instead of a sample.
        if (!m_isOnRow)
        {
            io_request.GetSqlData()->SetNull(true);
            return false;
        }
        WriteSample(io_request);
        return false;
    }

protected:
    bool DoMove(const ETMoveRequest& in_request) override
    {
        m_isOnRow = TestRelation::DoMove(in_request);
        return m_isOnRow;
    }

private:
    // False until the first successful move, as a sub-query starts before its first row.
    bool m_isOnRow = false;
};

// A type of the SQL code; a code without a type of its own is an INTEGER type relabelled.
AutoPtr<SqlTypeMetadata> FactoryType(int16_t in_sqlType, bool in_isUnsigned)
{
    if (ETValueTypeTable::KIND_UNKNOWN != ETValueTypeTable::Lookup(in_sqlType, in_isUnsigned))
    {
        return MakeType(in_sqlType, in_isUnsigned);
    }
    // An INTEGER type is made first and then given the code, so the factory meets otherwise
    // ordinary metadata whose SQL type has no value type.
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    type->SetSqlType(in_sqlType);
    return type;
}

// An operator value the tests expect the factory to refuse; rows that combine it with another bad
// input show which check comes first.
const SEComparisonType kBadOperator = static_cast<SEComparisonType>(6);

struct FactoryCase
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isUnsigned;
    SEComparisonType m_type;
    SEQuantifierType m_quantifier;
    bool m_hasCollator;
    bool m_isEmptyStringNull;
    // The node's log string, or the refusal's key and first two parameters.
    const char* m_logOrKey;
    // Null where a node is expected; the test goes by this field, not by the log string, to tell
    // the two kinds of row apart.
    const char* m_param0;
    const char* m_param1;
};

// clang-format off
const FactoryCase kFactoryCases[] = {
    {"integer >= ANY", SQL_INTEGER, false, SE_COMP_GE, SE_QUANT_ANY, true, false, "ETQuantifiedComparison ANY",
     nullptr, nullptr},
    {"integer >= ALL", SQL_INTEGER, false, SE_COMP_GE, SE_QUANT_ALL, true, false, "ETQuantifiedComparison ALL",
     nullptr, nullptr},
    {"unsigned tinyint < ANY", SQL_TINYINT, true, SE_COMP_LT, SE_QUANT_ANY, true, true,
     "ETQuantifiedComparison ANY", nullptr, nullptr},
    {"date <> ALL", SQL_TYPE_DATE, false, SE_COMP_NOT_EQUAL, SE_QUANT_ALL, true, false,
     "ETQuantifiedComparison ALL", nullptr, nullptr},
    {"wide varchar = ANY, empty is NULL", SQL_WVARCHAR, false, SE_COMP_EQUAL, SE_QUANT_ANY, true, true,
     "ETCharQuantifiedComparison ANY", nullptr, nullptr},
    {"wide varchar = ALL", SQL_WVARCHAR, false, SE_COMP_EQUAL, SE_QUANT_ALL, true, false,
     "ETCharQuantifiedComparison ALL", nullptr, nullptr},
    {"char <= ALL", SQL_CHAR, false, SE_COMP_LE, SE_QUANT_ALL, true, false, "ETCharQuantifiedComparison ALL",
     nullptr, nullptr},
    {"varbinary = ANY", SQL_VARBINARY, false, SE_COMP_EQUAL, SE_QUANT_ANY, true, false, "InvalidOperation",
     "MakeNewQuantifiedComparison", kFactorySource},
    {"varbinary with a bad operator, ALL", SQL_VARBINARY, false, kBadOperator, SE_QUANT_ALL, true, false,
     "InvalidOperation", "MakeNewQuantifiedComparison", kFactorySource},
    {"binary > ALL", SQL_BINARY, false, SE_COMP_GT, SE_QUANT_ALL, true, false, "InvalidOperation",
     "MakeNewQuantifiedComparison", kFactorySource},
    {"long varbinary < ANY", SQL_LONGVARBINARY, false, SE_COMP_LT, SE_QUANT_ANY, true, true, "InvalidOperation",
     "MakeNewQuantifiedComparison", kFactorySource},
    {"type 0, ANY", 0, false, SE_COMP_EQUAL, SE_QUANT_ANY, true, false, "InvalidSqlDataType", "UNKNOWN",
     kFactorySource},
    {"type 13, ALL", 13, false, SE_COMP_EQUAL, SE_QUANT_ALL, true, false, "InvalidSqlDataType", "UNKNOWN",
     kFactorySource},
    {"type 94 with a bad operator", 94, false, kBadOperator, SE_QUANT_ANY, true, false, "InvalidSqlDataType",
     "UNKNOWN", kFactorySource},
    {"type 114", 114, false, SE_COMP_EQUAL, SE_QUANT_ALL, true, false, "InvalidSqlDataType", "UNKNOWN",
     kFactorySource},
    {"no collator, even with a bad operator", SQL_VARCHAR, false, kBadOperator, SE_QUANT_ANY, false, true,
     "InvalidArgument", "MakeNewQuantifiedComparison", kFactorySource},
    {"no collator, ALL", SQL_WCHAR, false, SE_COMP_EQUAL, SE_QUANT_ALL, false, false, "InvalidArgument",
     "MakeNewQuantifiedComparison", kFactorySource},
    {"character, bad operator, empty is NULL", SQL_VARCHAR, false, kBadOperator, SE_QUANT_ANY, true, true,
     "InvalidArgument", "CreateCharQuantifiedComparison", kFactorySource},
    {"character, bad operator", SQL_LONGVARCHAR, false, kBadOperator, SE_QUANT_ALL, true, false,
     "InvalidArgument", "CreateCharQuantifiedComparison", kFactorySource},
    {"numeric, bad operator", SQL_NUMERIC, false, kBadOperator, SE_QUANT_ANY, true, false, "InvalidArgument",
     "CreateQuantifiedComparison", kFactorySource},
};
// clang-format on

TEST(ETQuantifiedComparisonFactoryTest, EachTypeOperatorAndQuantifierGivesItsNodeOrItsRefusal)
{
    // Rows with two bad inputs fix the order of the checks: a binary type, an unknown type or a
    // missing collator is reported even when the operator is bad too. The bad operator is
    // reported, by the inner creating function, once those checks have passed.
    for (const FactoryCase& c : kFactoryCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> type = FactoryType(c.m_sqlType, c.m_isUnsigned);
        SharedPtr<DSI::ICollation> collation(
            c.m_hasCollator ? static_cast<DSI::ICollation*>(new DSI::DSIBinaryCollation())
                            : new NoCollatorCollation());
        const DSI::DSIColumnMetadata column(collation);
        // Counted after the column took its own reference, so a later difference can only come
        // from the factory or its node.
        const int32_t collationCount = collation->GetRefCount();
        SharedPtr<ETValueExpr> left(new SampleValue());
        AutoPtr<ETRelationalExpr> subQuery(new SampleRelation());
        AutoPtr<ETBooleanExpr> node;
        const CaughtETError caught = CatchETError(
            [&]
            {
                node = ETComparisonFactory::MakeNewQuantifiedComparison(c.m_quantifier, c.m_type, type.Get(),
                                                                        column, left, std::move(subQuery),
                                                                        c.m_isEmptyStringNull);
            });
        // The sub-query is handed over by move, so the caller's pointer is empty after a refusal
        // as well.
        EXPECT_TRUE(subQuery.IsNull());
        // Checked while a built node is still alive, so the comparison must keep no lasting
        // reference to the collation.
        EXPECT_EQ(collationCount, collation->GetRefCount());
        if (nullptr == c.m_param0)
        {
            // A fatal check, because the next lines use the node and it would be null after an
            // error.
            ASSERT_FALSE(caught.m_thrown) << caught.m_key;
            EXPECT_EQ(c.m_logOrKey, node->GetLogString().GetAsUTF8());
            // One reference is the test's and the other the node's.
            EXPECT_EQ(2, left->GetRefCount());
            EXPECT_EQ(1, LiveSampleRelations());
            // Destroys the node now, so the counts checked after the branches mean the same for a
            // built node and a refusal.
            node = nullptr;
        }
        else
        {
            ASSERT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_logOrKey, caught.m_key);
            // Checked before indexing; the third parameter is left uncompared.
            ASSERT_EQ(3u, caught.m_params.size());
            EXPECT_EQ(c.m_param0, caught.m_params[0]);
            EXPECT_EQ(c.m_param1, caught.m_params[1]);
        }
        EXPECT_EQ(1, left->GetRefCount());
        EXPECT_EQ(0, LiveSampleRelations());
    }
}

// Besides the missing input, each call carries a bad operator and, where a type is given, a binary
// one. InvalidArgument instead of the InvalidOperation that a binary type earns shows that the
// missing input is checked first.
TEST(ETQuantifiedComparisonFactoryTest, AMissingOperandSubQueryOrTypeIsRefusedFirst)
{
    AutoPtr<SqlTypeMetadata> binary = MakeType(SQL_VARBINARY);
    SharedPtr<ETValueExpr> left(new SampleValue());
    const DSI::DSIColumnMetadata column;
    struct Case
    {
        const char* m_name;
        bool m_hasLeft;
        bool m_hasSubQuery;
        bool m_hasType;
    };
    const Case kCases[] = {
        {"no value", false, true, true}, {"no sub-query", true, false, true}, {"no type", true, true, false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        const CaughtETError caught = CatchETError(
            [&]
            {
                ETComparisonFactory::MakeNewQuantifiedComparison(
                    SE_QUANT_ANY, kBadOperator, c.m_hasType ? binary.Get() : nullptr, column,
                    c.m_hasLeft ? left : SharedPtr<ETValueExpr>(),
                    c.m_hasSubQuery ? AutoPtr<ETRelationalExpr>(new SampleRelation())
                                    : AutoPtr<ETRelationalExpr>(),
                    false);
            });
        EXPECT_EQ("InvalidArgument", caught.m_key);
        ASSERT_EQ(3u, caught.m_params.size());
        EXPECT_EQ("MakeNewQuantifiedComparison", caught.m_params[0]);
        EXPECT_EQ(kFactorySource, caught.m_params[1]);
        EXPECT_EQ(1, left->GetRefCount());
        EXPECT_EQ(0, LiveSampleRelations());
    }
}

// The integer types choose their value type by the unsigned flag (BIT is always unsigned): the
// value with every bit set is -1 in a signed type and the largest value in an unsigned one.
TEST(ETQuantifiedComparisonFactoryTest, TheUnsignedFlagChoosesTheIntegerOrder)
{
    struct Case
    {
        int16_t m_sqlType;
        bool m_isUnsigned;
        char m_expected; // all bits set > ANY (1)
    };
    // With signed TINYINT the value stays -1 and -1 > 1 is FALSE, while the unsigned type sees 255
    // and 255 > 1 is TRUE. BIT gives TRUE though its row leaves the flag false.
    const Case kCases[] = {
        {SQL_TINYINT, false, 'F'}, {SQL_TINYINT, true, 'T'},  {SQL_SMALLINT, false, 'F'},
        {SQL_SMALLINT, true, 'T'}, {SQL_INTEGER, false, 'F'}, {SQL_INTEGER, true, 'T'},
        {SQL_BIGINT, false, 'F'},  {SQL_BIGINT, true, 'T'},   {SQL_BIT, false, 'T'},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_sqlType << (c.m_isUnsigned ? " unsigned" : " signed"));
        AutoPtr<SqlTypeMetadata> type = MakeType(c.m_sqlType, c.m_isUnsigned);
        AutoPtr<ETBooleanExpr> node = ETComparisonFactory::MakeNewQuantifiedComparison(
            SE_QUANT_ANY, SE_COMP_GT, type.Get(), DSI::DSIColumnMetadata(),
            SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(-1))),
            AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {{TestCell::Int(1)}})), false);
        node->Open();
        const ETBoolean answer = node->Evaluate();
        node->Close();
        // UNKNOWN has a letter of its own, so it cannot pass for FALSE.
        EXPECT_EQ(c.m_expected, answer.IsTrue() ? 'T' : (answer.IsFalse() ? 'F' : 'U'));
    }
}

struct SampleType
{
    int16_t m_sqlType;
    bool m_isUnsigned;
};

// The binary types are left out because the factory refuses them; the integer types except BIT
// appear twice, once for each sign.
const SampleType kSampleTypes[] = {
    {SQL_BIT, false},
    {SQL_TINYINT, false},
    {SQL_TINYINT, true},
    {SQL_SMALLINT, false},
    {SQL_SMALLINT, true},
    {SQL_INTEGER, false},
    {SQL_INTEGER, true},
    {SQL_BIGINT, false},
    {SQL_BIGINT, true},
    {SQL_NUMERIC, false},
    {SQL_DECIMAL, false},
    {SQL_REAL, false},
    {SQL_FLOAT, false},
    {SQL_DOUBLE, false},
    {SQL_DATE, false},
    {SQL_TYPE_DATE, false},
    {SQL_TIME, false},
    {SQL_TYPE_TIME, false},
    {SQL_TIMESTAMP, false},
    {SQL_TYPE_TIMESTAMP, false},
    {SQL_INTERVAL_YEAR, false},
    {SQL_INTERVAL_MONTH, false},
    {SQL_INTERVAL_DAY, false},
    {SQL_INTERVAL_HOUR, false},
    {SQL_INTERVAL_MINUTE, false},
    {SQL_INTERVAL_SECOND, false},
    {SQL_INTERVAL_YEAR_TO_MONTH, false},
    {SQL_INTERVAL_DAY_TO_HOUR, false},
    {SQL_INTERVAL_DAY_TO_MINUTE, false},
    {SQL_INTERVAL_DAY_TO_SECOND, false},
    {SQL_INTERVAL_HOUR_TO_MINUTE, false},
    {SQL_INTERVAL_HOUR_TO_SECOND, false},
    {SQL_INTERVAL_MINUTE_TO_SECOND, false},
    {SQL_GUID, false},
    {SQL_CHAR, false},
    {SQL_VARCHAR, false},
    {SQL_LONGVARCHAR, false},
    {SQL_WCHAR, false},
    {SQL_WVARCHAR, false},
    {SQL_WLONGVARCHAR, false},
};

const SEQuantifierType kQuantifiers[] = {SE_QUANT_ALL, SE_QUANT_ANY};
// The order matters: it fixes the position of each letter in the answer string expected below.
const SEComparisonType kOperators[] = {SE_COMP_EQUAL, SE_COMP_NOT_EQUAL, SE_COMP_GT,
                                       SE_COMP_GE,    SE_COMP_LT,        SE_COMP_LE};

// Every node the factory makes compares a value with a sub-query of the same one value: = >= <=
// hold, <> > < do not, under either quantifier. Each node then lets go of all it held.
TEST(ETQuantifiedComparisonFactoryTest, EveryTypeBuildsEvaluatesAndReleasesItsNodes)
{
    for (const SampleType& t : kSampleTypes)
    {
        // The sample text is not empty, so the flag must not change the answers.
        for (bool isEmptyStringNull : {false, true})
        {
            SCOPED_TRACE(testing::Message() << t.m_sqlType << (t.m_isUnsigned ? " unsigned" : "")
                                            << (isEmptyStringNull ? " empty is NULL" : ""));
            AutoPtr<SqlTypeMetadata> type = MakeType(t.m_sqlType, t.m_isUnsigned);
            // One value shared by the nodes built in these loops, so its count returns to 1 only
            // if each of them released it.
            SharedPtr<ETValueExpr> left(new SampleValue());
            for (SEQuantifierType quantifier : kQuantifiers)
            {
                std::string answers;
                for (SEComparisonType op : kOperators)
                {
                    AutoPtr<ETBooleanExpr> node = ETComparisonFactory::MakeNewQuantifiedComparison(
                        quantifier, op, type.Get(), DSI::DSIColumnMetadata(), left,
                        AutoPtr<ETRelationalExpr>(new SampleRelation()), isEmptyStringNull);
                    node->Open();
                    const ETBoolean answer = node->Evaluate();
                    node->Close();
                    answers += answer.IsTrue() ? 'T' : (answer.IsFalse() ? 'F' : 'U');
                }
                // In the order of kOperators: = T, <> F, > F, >= T, < F, <= T. With a single
                // sub-query row, ANY and ALL agree.
                EXPECT_EQ("TFFTFT", answers);
                EXPECT_EQ(1, left->GetRefCount());
                EXPECT_EQ(0, LiveSampleRelations());
            }
            // A bad operator is refused for each type and flag, and the sub-query made for the
            // call must be released as well.
            EXPECT_EQ("InvalidArgument",
                      CatchETError(
                          [&]
                          {
                              ETComparisonFactory::MakeNewQuantifiedComparison(
                                  SE_QUANT_ANY, kBadOperator, type.Get(), DSI::DSIColumnMetadata(), left,
                                  AutoPtr<ETRelationalExpr>(new SampleRelation()), isEmptyStringNull);
                          })
                          .m_key);
            EXPECT_EQ(1, left->GetRefCount());
            EXPECT_EQ(0, LiveSampleRelations());
        }
    }
}

} // namespace ETQuantifiedComparisonFactoryTest
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
