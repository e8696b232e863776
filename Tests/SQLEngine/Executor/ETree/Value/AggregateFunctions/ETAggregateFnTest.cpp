// The aggregate nodes as the factory makes them from an algebra aggregate call, fed row by row
// from a list of values: results per aggregate and argument type, NULLs and empty groups, the
// distinct store (long values, cancel, spill, the argument's collation), and the factory's choices
// and refusals.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/Boolean/ETBooleanTestSupport.h"
#include "Executor/ETree/ETTreeFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Relational/ETSortTestSupport.h"

#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnFactory.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggrFnInstances.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETCountStarAggrFn.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETAggregateFnTest
{

using namespace Varav::SQLEngine;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlData;
using Support::SqlTypeMetadata;
using Support::varav_wstring;
using Support::ZOVExactNumericType;

// One argument value: NULL, the bytes of a string, a text (converted into the value's encoding), or
// a value written in place.
struct Cell
{
    // A fresh cell is NULL, which is all that Null() relies on; Val() and Bytes() must clear this
    // flag, or their value would be served as NULL.
    bool m_isNull = true;
    bool m_isBytes = false;
    // Set together with m_isBytes, since Text() starts from Bytes(); the reader therefore has to
    // test this flag before the other.
    bool m_isText = false;
    std::string m_bytes;
    // Empty for NULL, byte and text cells, so it may be called only when all three flags are
    // false.
    std::function<void(void*)> m_write;
};

Cell Null()
{
    return Cell();
}

// The value is captured by copy and later assigned through a cast pointer, with no conversion. T
// must therefore be the C type the argument's buffer holds: Val(1) writes an int for SQL_INTEGER,
// while SQL_BIGINT needs Val(1LL).
template <class T> Cell Val(const T& in_value)
{
    Cell cell;
    cell.m_isNull = false;
    cell.m_write = [in_value](void* io_buffer) { *static_cast<T*>(io_buffer) = in_value; };
    return cell;
}

Cell Bytes(const std::string& in_bytes)
{
    Cell cell;
    cell.m_isNull = false;
    cell.m_isBytes = true;
    cell.m_bytes = in_bytes;
    return cell;
}

// Text is stored as bytes plus a flag, so that one cell can feed both a narrow and a wide column;
// the conversion happens when the cell is read.
Cell Text(const std::string& in_text)
{
    Cell cell = Bytes(in_text);
    cell.m_isText = true;
    return cell;
}

// Builds the number from decimal text, so that a value such as 2.25 reaches the aggregate without
// passing through a double.
Cell Exact(const char* in_text)
{
    return Val(ZOVExactNumericType(in_text, true));
}

// Serves its cells one per read, as a column does over successive rows.
class ValueList : public ETValueExpr
{
public:
    explicit ValueList(const std::vector<Cell>& in_cells) : m_cells(in_cells) {}
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"ValueList"); }
    void Open() override { m_isOpen = true; }
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    bool RetrieveData(ETDataRequest& io_request) override
    {
        // The position moves on before the NULL test, so a NULL uses up a row like any other
        // value. One read too many throws from at() instead of repeating a cell.
        const Cell& cell = m_cells.at(m_next++);
        SqlData* value = io_request.GetSqlData();
        // Written for values as well as for NULLs, because a request used for several rows would
        // otherwise still carry the NULL of an earlier one.
        value->SetNull(cell.m_isNull);
        if (cell.m_isNull)
        {
            return false;
        }
        // Must come before the test for bytes: a text cell has both flags set and would otherwise
        // be delivered without conversion.
        if (cell.m_isText)
        {
            return io_request.SatisfyWith(varav_wstring(cell.m_bytes));
        }
        if (cell.m_isBytes)
        {
            return io_request.SatisfyWith(cell.m_bytes.data(), static_cast<uint32_t>(cell.m_bytes.size()));
        }
        // The writer fills the buffer directly, and false tells the caller that no further piece
        // of the value is left to fetch.
        cell.m_write(value->GetBuffer());
        return false;
    }
    // The rows of the next group.
    void Restart(const std::vector<Cell>& in_cells)
    {
        // The position has to go back to 0 along with the new cells, or the next group would start
        // reading where the last one stopped.
        m_cells = in_cells;
        m_next = 0;
    }

private:
    std::vector<Cell> m_cells;
    size_t m_next = 0;
    bool m_isOpen = false;
};

// The seeded store's context, for the distinct store's NULL collation, made once.
ETSortSupport::Store& SharedStore()
{
    // Held by a pointer that is not deleted, so no destructor runs for it at program exit and the
    // context stays valid for whatever still refers to it.
    static ETSortSupport::Store* s_store = new ETSortSupport::Store();
    return *s_store;
}

// Filled by position, so the order of the fields matters. The defaults 0 and -1 leave the type's
// own setting alone. ArgType{SQL_DECIMAL, false, 0, 10, 2} means precision 10 and scale 2, and
// ArgType{SQL_INTERVAL_SECOND, false, 9, 1} means nine leading digits and one fractional digit.
struct ArgType
{
    int16_t m_sqlType;
    bool m_isUnsigned = false;
    uint32_t m_leading = 0;
    // Passed to SetPrecision(), so it is the fractional seconds precision of an interval but the
    // total number of digits of a DECIMAL.
    int16_t m_fraction = -1;
    int16_t m_scale = -1;
    // The argument's collation; null: the default one.
    SharedPtr<DSI::ICollation> m_collation = SharedPtr<DSI::ICollation>();
};

// An aggregate call over a list of values, made by the factory from its algebra node.
class Aggregate
{
public:
    // Works in a fixed order: the argument's type is completed first, then the algebra call is
    // built over it, then the factory makes the node from that call, and last the result buffer is
    // made from the call's own type. A type setting added after the algebra call is built may come
    // too late for the result type.
    Aggregate(SEAggrFunctionID in_function, bool in_isDistinct, const ArgType& in_type)
    {
        // Used as a raw pointer while the type is being set up; the shared pointer that owns it is
        // made once the last setting is in place.
        AEAlgebraTest::TestValueExpr* argument = new AEAlgebraTest::TestValueExpr("A", in_type.m_sqlType);
        SqlTypeMetadata* type = argument->GetMetadata();
        if (in_type.m_isUnsigned)
        {
            Support::SqlTypeMetadataFactory::GetInstance().SetTypeSign(*type, true);
        }
        if (0 != in_type.m_leading)
        {
            type->SetLengthOrIntervalPrecision(in_type.m_leading);
            if (type->IsAnyCharacterType())
            {
                // The column's size, which the distinct store's cells take.
                argument->ColumnMetadata().m_columnLength = in_type.m_leading;
            }
        }
        if (0 <= in_type.m_fraction)
        {
            type->SetPrecision(in_type.m_fraction);
        }
        if (0 <= in_type.m_scale)
        {
            type->SetScale(in_type.m_scale);
        }
        if (!in_type.m_collation.IsNull())
        {
            argument->ColumnMetadata().m_collation = in_type.m_collation;
        }
        m_argument = SharedPtr<AEValueExpr>(argument);
        // Shares ownership of the argument with m_argument, so the algebra call and this object
        // refer to one and the same argument.
        m_algebra.reset(new AEAggrFunction(
            in_function, in_isDistinct ? SE_SET_QUANTIFIER_DISTINCT : SE_SET_QUANTIFIER_ALL, m_argument));
        // Starts with no cells, since the rows arrive with Group(). The node owns the list through
        // the shared pointer passed below; m_values is kept only to refill it.
        m_values = new ValueList(std::vector<Cell>());
        // The flag is an atomic and cannot be copied, so the node works with this object's own
        // flag and sees a change made through CancelFlag() later on.
        m_node = SharedPtr<ETValueExpr>(ETAggrFnFactory::MakeNewAggrFn(
            m_algebra.get(), SharedPtr<ETValueExpr>(m_values), m_isCanceled, SharedStore().Context()));
        // Opened once for the life of the object; successive groups are separated by Reset() and
        // not by opening again.
        m_node->Open();
        m_result.CreateSqlData(m_algebra->GetMetadata(), true);
    }

    // Closes the node whatever the test did, so a test that closes it by hand opens it again
    // before the end of its scope.
    ~Aggregate() { m_node->Close(); }

    // Starts a group and feeds it the cells.
    void Group(const std::vector<Cell>& in_cells)
    {
        // Refilled before the node is reset, so that anything the node reads from now on belongs
        // to the new group.
        m_values->Restart(in_cells);
        m_node->Reset();
        for (size_t i = 0; i < in_cells.size(); ++i)
        {
            // Updates and cells go one to one, because the list gives one cell per read. An empty
            // list gives a group that was reset but never updated, which is how the tests express
            // an empty group.
            m_node->Update();
        }
    }

    // The result type's metadata, to narrow it before reading.
    SqlTypeMetadata* ResultType() { return m_result.GetMetadata(); }

    // Reads the group's result (the whole value, or from an offset at most a size).
    bool Read(int32_t in_offset = 0, int32_t in_maxSize = -1)
    {
        // Clears the NULL of an earlier read, so that IsNull() afterwards speaks of this read
        // alone.
        m_result.GetSqlData()->SetNull(false);
        m_result.SetOffset(in_offset);
        // A size of -1 asks for the whole value. With a limit, the returned true means that more
        // of the value follows, and the caller reads again from a higher offset.
        m_result.SetMaxSize(in_maxSize);
        return m_node->RetrieveData(m_result);
    }

    bool IsNull() const { return m_result.GetSqlData()->IsNull(); }
    // Reinterprets the buffer without conversion, so T must be the C type of the result, such as
    // double for SUM over INTEGER or uint64_t for COUNT. Check IsNull() first, since a NULL result
    // leaves no meaningful value to read.
    template <class T> T Get() const { return *static_cast<const T*>(m_result.GetSqlData()->GetBuffer()); }
    std::string GetBytes() const
    {
        const SqlData* value = m_result.GetSqlData();
        // Takes the length from the value and not from a terminator, because binary results may
        // contain zero bytes.
        return std::string(static_cast<const char*>(const_cast<SqlData*>(value)->GetBuffer()),
                           value->GetLength());
    }

    ETValueExpr* Node() { return m_node.Get(); }
    // Gives null when the node is of another family, which the factory test checks before it uses
    // the pointer.
    ETAggregateFn* AsAggregate() { return dynamic_cast<ETAggregateFn*>(m_node.Get()); }
    std::atomic<bool>& CancelFlag() { return m_isCanceled; }

private:
    SharedPtr<AEValueExpr> m_argument;
    std::unique_ptr<AEAggrFunction> m_algebra;
    // Declared before m_node and therefore destroyed after it, so the flag outlives the node that
    // was given it. The same order keeps the algebra call and its argument alive as long as the
    // node.
    std::atomic<bool> m_isCanceled{false};
    // Does not own the list; the pointer is good for as long as m_node holds it as its argument.
    ValueList* m_values;
    SharedPtr<ETValueExpr> m_node;
    ETDataRequest m_result;
};

std::vector<Cell> Ints(const std::vector<int>& in_values)
{
    std::vector<Cell> cells;
    for (int value : in_values)
    {
        cells.push_back(Val(value));
    }
    return cells;
}

// Names for the constructor's bool parameter, so that the case tables show the quantifier.
const bool kAll = false;
const bool kDistinct = true;

// Results in double over INTEGER arguments; NaN stands for NULL.
struct DoubleCase
{
    SEAggrFunctionID m_function;
    bool m_isDistinct;
    std::vector<Cell> m_cells;
    double m_expected;
};

TEST(ETAggregateFnTest, IntegerArgumentsGiveTheirStatisticsInDouble)
{
    // NaN can stand for NULL here because none of the cases has a NaN as its true result.
    const double null = std::numeric_limits<double>::quiet_NaN();
    // For 1, 2, 3, 4 the mean is 2.5 and the squared deviations add up to 5: the sample variance
    // is 5 / 3 and the population variance 5 / 4. A single value leaves the sample forms a divisor
    // of 0 and so gives NULL, while the population forms give 0. DISTINCT drops repeats first: 1,
    // 1, 4 averages to 2.5 instead of 2.
    const std::vector<DoubleCase> cases = {
        {SE_AGGR_FN_SUM, kAll, {}, null},
        {SE_AGGR_FN_SUM, kAll, {Null(), Null()}, null},
        {SE_AGGR_FN_SUM, kAll, {Val(1), Null(), Val(2)}, 3.0},
        {SE_AGGR_FN_SUM, kAll, Ints({1, 1, 2}), 4.0},
        {SE_AGGR_FN_SUM, kDistinct, Ints({1, 1, 2}), 3.0},
        {SE_AGGR_FN_SUM, kDistinct, {}, null},
        {SE_AGGR_FN_AVG, kAll, {}, null},
        {SE_AGGR_FN_AVG, kAll, Ints({1, 2}), 1.5},
        {SE_AGGR_FN_AVG, kAll, {Val(1), Null(), Val(2)}, 1.5},
        {SE_AGGR_FN_AVG, kAll, Ints({1, 1, 4}), 2.0},
        {SE_AGGR_FN_AVG, kDistinct, Ints({1, 1, 4}), 2.5},
        {SE_AGGR_FN_AVG, kDistinct, {Null()}, null},
        {SE_AGGR_FN_VAR, kAll, Ints({5}), null},
        {SE_AGGR_FN_VAR, kAll, {}, null},
        {SE_AGGR_FN_VAR_POP, kAll, Ints({5}), 0.0},
        {SE_AGGR_FN_VAR_POP, kAll, {}, null},
        {SE_AGGR_FN_STDDEV, kAll, Ints({5}), null},
        {SE_AGGR_FN_STDDEV_POP, kAll, Ints({5}), 0.0},
        {SE_AGGR_FN_VAR, kAll, Ints({1, 2, 3, 4}), 1.6666666666666667},
        {SE_AGGR_FN_VAR_POP, kAll, Ints({1, 2, 3, 4}), 1.25},
        {SE_AGGR_FN_STDDEV, kAll, Ints({1, 2, 3, 4}), 1.2909944487358056},
        {SE_AGGR_FN_STDDEV_POP, kAll, Ints({1, 2, 3, 4}), 1.118033988749895},
        {SE_AGGR_FN_VAR, kAll, {Val(1), Null(), Val(2)}, 0.5},
        {SE_AGGR_FN_VAR, kDistinct, Ints({1, 1, 2}), 0.5},
        {SE_AGGR_FN_VAR_POP, kDistinct, Ints({1, 1, 2}), 0.25},
        {SE_AGGR_FN_STDDEV, kDistinct, Ints({1, 1, 2}), 0.7071067811865476},
        {SE_AGGR_FN_STDDEV_POP, kDistinct, Ints({4, 4}), 0.0},
        {SE_AGGR_FN_VAR, kDistinct, Ints({4, 4}), null},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const DoubleCase& c = cases[i];
        // Puts the index of the case into a failure message, since the table rows have no names of
        // their own.
        SCOPED_TRACE(i);
        Aggregate aggregate(c.m_function, c.m_isDistinct, ArgType{SQL_INTEGER});
        aggregate.Group(c.m_cells);
        // Twice within the group: the same result.
        for (int read = 0; read < 2; ++read)
        {
            EXPECT_FALSE(aggregate.Read());
            // Tested with isnan because NaN does not compare equal to anything, itself included.
            if (std::isnan(c.m_expected))
            {
                EXPECT_TRUE(aggregate.IsNull());
            }
            else
            {
                ASSERT_FALSE(aggregate.IsNull());
                // Compares the doubles exactly, so a change in the arithmetic that moves only the
                // last digit of a result will fail here.
                EXPECT_EQ(c.m_expected, aggregate.Get<double>());
            }
        }
    }
}

TEST(ETAggregateFnTest, CountsAreNeverNullAndCountDistinctValuesOnce)
{
    struct Case
    {
        SEAggrFunctionID m_function;
        bool m_isDistinct;
        std::vector<Cell> m_cells;
        uint64_t m_expected;
    };
    // NULLs are left out of both kinds of count. The last row mixes its repeats, 5, 3, 5, 3, so
    // equal values that are not neighbours must still be recognised as one.
    const std::vector<Case> cases = {
        {SE_AGGR_FN_COUNT, kAll, {}, 0},
        {SE_AGGR_FN_COUNT, kDistinct, {}, 0},
        {SE_AGGR_FN_COUNT, kAll, {Null(), Null()}, 0},
        {SE_AGGR_FN_COUNT, kDistinct, {Null(), Null()}, 0},
        {SE_AGGR_FN_COUNT, kAll, {Val(1), Val(1), Val(2), Null()}, 3},
        {SE_AGGR_FN_COUNT, kDistinct, {Val(1), Val(1), Val(2), Null()}, 2},
        {SE_AGGR_FN_COUNT, kDistinct, {Val(5), Val(3), Val(5), Null(), Val(3)}, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Aggregate aggregate(c.m_function, c.m_isDistinct, ArgType{SQL_INTEGER});
        aggregate.Group(c.m_cells);
        EXPECT_FALSE(aggregate.Read());
        EXPECT_FALSE(aggregate.IsNull());
        // COUNT is read as an unsigned 64-bit number, unlike the double that SUM and AVG give over
        // integers.
        EXPECT_EQ(c.m_expected, aggregate.Get<uint64_t>());
    }
}

TEST(ETAggregateFnTest, GroupsAreSeparatedByResetAndADistinctResultIsKeptWithinItsGroup)
{
    Aggregate distinct(SE_AGGR_FN_SUM, kDistinct, ArgType{SQL_INTEGER});
    // The distinct values are 1 and 2, which makes 3.
    distinct.Group(Ints({1, 2, 2}));
    distinct.Read();
    EXPECT_EQ(3.0, distinct.Get<double>());
    // Values kept from the first group would show here as 13 instead of 10.
    distinct.Group(Ints({10}));
    distinct.Read();
    EXPECT_EQ(10.0, distinct.Get<double>());

    Aggregate plain(SE_AGGR_FN_MAX, kAll, ArgType{SQL_INTEGER});
    plain.Group(Ints({3, 9}));
    plain.Read();
    EXPECT_EQ(9, plain.Get<int>());
    // An empty group after a full one: only Reset() runs, so an extreme that survived it would
    // come back as 9 instead of NULL.
    plain.Group({});
    plain.Read();
    EXPECT_TRUE(plain.IsNull());
    // A closed aggregate has forgotten its group.
    plain.Group(Ints({4}));
    plain.Node()->Close();
    plain.Read();
    EXPECT_TRUE(plain.IsNull());
    // Opened again so that the destructor closes an open node.
    plain.Node()->Open();
}

TEST(ETAggregateFnTest, BigintSumsAreExactAndRoundedOnce)
{
    struct Case
    {
        SEAggrFunctionID m_function;
        bool m_isUnsigned;
        std::vector<Cell> m_cells;
        double m_expected;
    };
    // From 2^53 upwards a double can hold only even integers, so 2^53 + 1 is lost as soon as it is
    // converted on its own.
    const long long twoTo53 = 9007199254740992LL;
    // The sum is kept exact and becomes a double only at the end: 2^53 + 1 plus 1 is 2^53 + 2,
    // which a double can hold. Where the exact result does not fit, the nearest double is
    // expected: -2^63 - 1 becomes -2^63, and the largest unsigned value, 2^64 - 1, becomes 2^64.
    const std::vector<Case> cases = {
        // A double running sum would give 9007199254740992 for both orders.
        {SE_AGGR_FN_SUM, false, {Val(twoTo53 + 1), Val(1LL)}, 9007199254740994.0},
        {SE_AGGR_FN_SUM, false, {Val(1LL), Val(twoTo53), Val(1LL)}, 9007199254740994.0},
        // Beyond 64 bits: 2 * (2^63 - 1) + 2 = 2^64.
        {SE_AGGR_FN_SUM,
         false,
         {Val(std::numeric_limits<long long>::max()), Val(std::numeric_limits<long long>::max()), Val(2LL)},
         18446744073709551616.0},
        {SE_AGGR_FN_SUM,
         false,
         {Val(std::numeric_limits<long long>::min()), Val(-1LL)},
         -9223372036854775808.0},
        {SE_AGGR_FN_SUM, false, {Val(-5LL), Val(3LL)}, -2.0},
        {SE_AGGR_FN_SUM, true, {Val(18446744073709551615ULL)}, 18446744073709551616.0},
        {SE_AGGR_FN_AVG, false, {Val(twoTo53 + 1), Val(twoTo53 + 3)}, 9007199254740994.0},
        // The quotient of the exact sum rounded once; the double sum over 3 would give
        // 7261501248717569024.
        {SE_AGGR_FN_AVG,
         false,
         {Val(7800209541717257273LL), Val(8450268427494381941LL), Val(5534025776941066067LL)},
         7.261501248717568e+18},
        {SE_AGGR_FN_AVG, false, {Val(-7LL), Val(2LL)}, -2.5},
        {SE_AGGR_FN_AVG, false, {Val(1LL), Val(0LL), Val(0LL)}, 0.3333333333333333},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Aggregate aggregate(c.m_function, kAll, ArgType{SQL_BIGINT, c.m_isUnsigned});
        aggregate.Group(c.m_cells);
        aggregate.Read();
        EXPECT_EQ(c.m_expected, aggregate.Get<double>());
    }
}

TEST(ETAggregateFnTest, UnsignedValuesKeepTheirValueThroughTheDistinctStore)
{
    Aggregate integer(SE_AGGR_FN_SUM, kDistinct, ArgType{SQL_INTEGER, true});
    // The distinct values 4294967295, 1 and 2147483648 add up to 6442450944. Taken as signed on
    // the way through the store, the first would be -1 and the last -2147483648.
    integer.Group({Val(4294967295u), Val(1u), Val(4294967295u), Val(2147483648u)});
    integer.Read();
    EXPECT_EQ(6442450944.0, integer.Get<double>());
    Aggregate bigint(SE_AGGR_FN_AVG, kDistinct, ArgType{SQL_BIGINT, true});
    // The two distinct values add up to 2^64, one more than 64 bits can hold, and half of that is
    // 2^63.
    bigint.Group({Val(18446744073709551615ULL), Val(1ULL), Val(1ULL)});
    bigint.Read();
    EXPECT_EQ(9223372036854775808.0, bigint.Get<double>());
}

TEST(ETAggregateFnTest, DoubleStatisticsThatOverflowAreRefused)
{
    struct Case
    {
        SEAggrFunctionID m_function;
        bool m_isDistinct;
    };
    // The average is in the table although its true value, about 1.17e308, fits a double: it is
    // the sum behind it that overflows.
    const std::vector<Case> cases = {
        {SE_AGGR_FN_SUM, kAll},      {SE_AGGR_FN_SUM, kDistinct}, {SE_AGGR_FN_AVG, kAll},
        {SE_AGGR_FN_AVG, kDistinct}, {SE_AGGR_FN_VAR, kAll},      {SE_AGGR_FN_STDDEV_POP, kDistinct},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.m_function));
        Aggregate aggregate(c.m_function, c.m_isDistinct, ArgType{SQL_DOUBLE});
        // The first two values already make 2.5e308, above the largest double of about 1.8e308.
        // The third repeats the first, so the DISTINCT cases still add up to 2.5e308.
        aggregate.Group({Val(1e308), Val(1.5e308), Val(1e308)});
        // Only the read is inside the catch. Feeding the rows must not throw, because the overflow
        // is reported when the result is asked for.
        const ETValueTest::CaughtETError caught = ETValueTest::CatchETError([&] { aggregate.Read(); });
        EXPECT_EQ("NumericValueOutOfRange", caught.m_key);
        EXPECT_EQ("22003", caught.m_sqlState);
    }
    // An infinite argument gives its IEEE result.
    Aggregate infinite(SE_AGGR_FN_SUM, kAll, ArgType{SQL_DOUBLE});
    // Infinity that comes in as an argument has to be told apart from infinity produced by
    // overflow: this sum is infinite and raises no error.
    infinite.Group({Val(std::numeric_limits<double>::infinity()), Val(1.0)});
    infinite.Read();
    EXPECT_EQ(std::numeric_limits<double>::infinity(), infinite.Get<double>());
}

TEST(ETAggregateFnTest, ExactNumericsStayExactAndRoundToTheResultScale)
{
    struct Case
    {
        SEAggrFunctionID m_function;
        bool m_isDistinct;
        std::vector<Cell> m_cells;
        int16_t m_resultScale;
        const char* m_expected;
    };
    // The values 1, 2, 4 have a mean of 7 / 3 and squared deviations that add up to 14 / 3, giving
    // 2.333333 for the sample and 1.555556 for the population. An average of 5 / 3 becomes 1.67 at
    // scale 2, and -1.5 becomes -2 at scale 0, so a half is rounded away from zero. 1.5 and 1.50
    // are one distinct value.
    const std::vector<Case> cases = {
        {SE_AGGR_FN_SUM, kAll, {Exact("1.5"), Exact("2.25")}, -1, "3.75"},
        {SE_AGGR_FN_SUM, kDistinct, {Exact("1.5"), Exact("1.50"), Exact("2.25")}, -1, "3.75"},
        {SE_AGGR_FN_SUM, kAll, {Null()}, -1, nullptr},
        {SE_AGGR_FN_AVG, kAll, {Exact("1.00"), Exact("2.00"), Exact("2.00")}, 2, "1.67"},
        {SE_AGGR_FN_AVG, kDistinct, {Exact("1.00"), Exact("2.00"), Exact("2.00")}, 2, "1.50"},
        {SE_AGGR_FN_AVG, kAll, {Exact("-1"), Exact("-2")}, 0, "-2"},
        {SE_AGGR_FN_VAR, kAll, {Exact("1.0"), Exact("2.0"), Exact("4.0")}, 6, "2.333333"},
        {SE_AGGR_FN_VAR_POP, kAll, {Exact("1.0"), Exact("2.0"), Exact("4.0")}, 6, "1.555556"},
        {SE_AGGR_FN_STDDEV, kAll, {Exact("1.0"), Exact("2.0"), Exact("4.0")}, 6, "1.527525"},
        {SE_AGGR_FN_STDDEV_POP, kAll, {Exact("1.0"), Exact("2.0"), Exact("4.0")}, 6, "1.247219"},
        {SE_AGGR_FN_VAR, kDistinct, {Exact("1.0"), Exact("2.0"), Exact("2.0"), Exact("4.0")}, 6, "2.333333"},
        {SE_AGGR_FN_VAR, kAll, {Exact("3.5")}, 6, nullptr},
        {SE_AGGR_FN_VAR_POP, kAll, {Exact("3.5")}, 2, "0.00"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Aggregate aggregate(c.m_function, c.m_isDistinct, ArgType{SQL_DECIMAL, false, 0, 10, 2});
        // A scale of -1 keeps the one the algebra call gave to the result. The others are set
        // before the read, which is when the node is handed this result.
        if (0 <= c.m_resultScale)
        {
            aggregate.ResultType()->SetScale(c.m_resultScale);
        }
        aggregate.Group(c.m_cells);
        aggregate.Read();
        if (nullptr == c.m_expected)
        {
            EXPECT_TRUE(aggregate.IsNull());
            // A NULL result has no number to compare, so the checks below are skipped.
            continue;
        }
        ASSERT_FALSE(aggregate.IsNull());
        // The text shows that the digits are as expected, and the two comparisons below show that
        // the numbers are neither below nor above each other.
        EXPECT_EQ(ZOVExactNumericType(c.m_expected, true).ToString(true),
                  aggregate.Get<ZOVExactNumericType>().ToString(true));
        EXPECT_FALSE(aggregate.Get<ZOVExactNumericType>() < ZOVExactNumericType(c.m_expected, true));
        EXPECT_FALSE(aggregate.Get<ZOVExactNumericType>() > ZOVExactNumericType(c.m_expected, true));
    }
}

TEST(ETAggregateFnTest, IntervalSumsTestTheLeadingPrecisionWithAndWithoutDistinct)
{
    using Support::ZOVSingleFieldInterval;
    struct Case
    {
        bool m_isDistinct;
        uint32_t m_second;
        uint32_t m_resultLeading;
        bool m_isRefused;
    };
    // 60 + 60 and 60 + 61 both need three digits, so a leading precision of 2 refuses them and 3
    // accepts them. The DISTINCT cases use 61 because two equal values would count once, and 60
    // alone would fit two digits.
    const std::vector<Case> cases = {
        {kAll, 60, 2, true},
        {kDistinct, 61, 2, true},
        {kAll, 60, 3, false},
        {kDistinct, 61, 3, false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Aggregate aggregate(SE_AGGR_FN_SUM, c.m_isDistinct, ArgType{SQL_INTERVAL_DAY, false, 2});
        // The limit that is tested is the result's; the argument keeps its two leading digits in
        // all four cases.
        aggregate.ResultType()->SetLengthOrIntervalPrecision(c.m_resultLeading);
        aggregate.Group(
            {Val(ZOVSingleFieldInterval(60, false)), Val(ZOVSingleFieldInterval(c.m_second, false))});
        // The refusal is expected from the read; feeding the two intervals stays outside the catch
        // and must succeed.
        const ETValueTest::CaughtETError caught = ETValueTest::CatchETError([&] { aggregate.Read(); });
        if (c.m_isRefused)
        {
            EXPECT_EQ("LeadingPrecisionExceeded", caught.m_key);
            EXPECT_EQ("22015", caught.m_sqlState);
        }
        else
        {
            EXPECT_FALSE(caught.m_thrown) << caught.m_key;
            EXPECT_EQ(60 + c.m_second, aggregate.Get<ZOVSingleFieldInterval>().value);
        }
    }
}

TEST(ETAggregateFnTest, IntervalAveragesTruncateAndCarryFractionsIn64Bits)
{
    using Support::ZOVSecondInterval;
    using Support::ZOVSingleFieldInterval;
    using Support::ZOVYearMonthInterval;
    {
        // Five values of 1.999999999 seconds: the remainder of the seconds scaled to fraction
        // units does not fit 32 bits.
        Aggregate aggregate(SE_AGGR_FN_AVG, kAll, ArgType{SQL_INTERVAL_SECOND, false, 9, 9});
        // The sum is 9.999999995 seconds. Dividing 9 seconds by 5 leaves 4, which is 4,000,000,000
        // fraction units; with the 999,999,995 of the fraction that makes 4,999,999,995, above the
        // 32-bit limit of 4,294,967,295. Divided by 5 it gives the fraction 999,999,999.
        std::vector<Cell> cells(5, Val(ZOVSecondInterval(1, 999999999, false)));
        aggregate.Group(cells);
        aggregate.Read();
        EXPECT_EQ("1.999999999", aggregate.Get<ZOVSecondInterval>().ToString(9));
    }
    {
        Aggregate aggregate(SE_AGGR_FN_AVG, kAll, ArgType{SQL_INTERVAL_SECOND, false, 9, 1});
        // 3 seconds over 2 rows leave a remainder of one second, which becomes ten tenths and then
        // the fraction 5.
        aggregate.Group({Val(ZOVSecondInterval(1, 0, false)), Val(ZOVSecondInterval(2, 0, false))});
        aggregate.Read();
        EXPECT_EQ("1.5", aggregate.Get<ZOVSecondInterval>().ToString(1));
    }
    {
        Aggregate aggregate(SE_AGGR_FN_AVG, kDistinct, ArgType{SQL_INTERVAL_DAY, false, 9});
        // The distinct values -3 and -4 average to -3.5, which is cut towards zero and gives -3;
        // rounding away from zero would give -4.
        aggregate.Group({Val(ZOVSingleFieldInterval(3, true)), Val(ZOVSingleFieldInterval(4, true)),
                         Val(ZOVSingleFieldInterval(4, true))});
        aggregate.Read();
        EXPECT_EQ("-3", aggregate.Get<ZOVSingleFieldInterval>().ToString());
    }
    {
        Aggregate aggregate(SE_AGGR_FN_AVG, kAll, ArgType{SQL_INTERVAL_YEAR_TO_MONTH, false, 9});
        // In months this is 18 + 24 = 42, and half of it is 21 months, or 1 year and 9 months.
        aggregate.Group({Val(ZOVYearMonthInterval(1, 6, false)), Val(ZOVYearMonthInterval(2, 0, false))});
        aggregate.Read();
        EXPECT_EQ(1u, aggregate.Get<ZOVYearMonthInterval>().year);
        EXPECT_EQ(9u, aggregate.Get<ZOVYearMonthInterval>().month);
    }
    {
        // The fraction carries into the seconds at the argument's fractional precision.
        Aggregate aggregate(SE_AGGR_FN_SUM, kAll, ArgType{SQL_INTERVAL_SECOND, false, 9, 1});
        // The fraction fields count tenths here: 5 + 7 = 12 tenths carry one second and leave 2,
        // so 1 + 2 + 1 seconds and 2 tenths read 4.2.
        aggregate.Group({Val(ZOVSecondInterval(1, 5, false)), Val(ZOVSecondInterval(2, 7, false))});
        aggregate.Read();
        EXPECT_EQ("4.2", aggregate.Get<ZOVSecondInterval>().ToString(1));
    }
}

TEST(ETAggregateFnTest, ExtremesFollowTheTypesOrder)
{
    {
        Aggregate aggregate(SE_AGGR_FN_MAX, kAll, ArgType{SQL_INTEGER, true});
        // Compared as signed integers, 4294967295 would be -1 and lose to 1.
        aggregate.Group({Val(1u), Null(), Val(4294967295u)});
        aggregate.Read();
        EXPECT_EQ(4294967295u, aggregate.Get<unsigned int>());
    }
    {
        Aggregate aggregate(SE_AGGR_FN_MIN, kAll, ArgType{SQL_INTEGER});
        // The NULL between the values must not take part; counted as a zero, it would become the
        // minimum.
        aggregate.Group({Val(3), Null(), Val(7)});
        aggregate.Read();
        EXPECT_EQ(3, aggregate.Get<int>());
    }
    // NaN is above every number, whatever the order of the rows, as ORDER BY puts it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN stands in the middle, at the end and at the start. Each ordinary comparison with NaN is
    // false, so an aggregate that relied on less-than alone would give results that depend on
    // where the NaN came.
    const std::vector<std::vector<Cell>> orders = {
        {Val(1.0), Val(nan), Val(2.0)}, {Val(1.0), Val(2.0), Val(nan)}, {Val(nan), Val(2.0), Val(1.0)}};
    for (size_t i = 0; i < orders.size(); ++i)
    {
        SCOPED_TRACE(i);
        Aggregate maximum(SE_AGGR_FN_MAX, kAll, ArgType{SQL_DOUBLE});
        maximum.Group(orders[i]);
        maximum.Read();
        EXPECT_TRUE(std::isnan(maximum.Get<double>()));
        Aggregate minimum(SE_AGGR_FN_MIN, kAll, ArgType{SQL_DOUBLE});
        minimum.Group(orders[i]);
        minimum.Read();
        EXPECT_EQ(1.0, minimum.Get<double>());
    }
    {
        Aggregate aggregate(SE_AGGR_FN_MAX, kDistinct, ArgType{SQL_DATE});
        aggregate.Group(
            {Val(Support::ZOVDate("2020-05-01", true)), Val(Support::ZOVDate("2021-01-31", true))});
        aggregate.Read();
        // The two dates differ in their year, so the year is enough to tell which one was kept.
        EXPECT_EQ(2021, aggregate.Get<Support::ZOVDate>().year);
    }
}

TEST(ETAggregateFnTest, StringExtremesKeepWholeValues)
{
    // Makes the long values differ only in their 301st byte, so an aggregate that compared or kept
    // just the beginning would pick or return the wrong one.
    const std::string prefix(300, 'a');
    struct Case
    {
        SEAggrFunctionID m_function;
        int16_t m_sqlType;
        std::vector<Cell> m_cells;
        // Null means that a NULL result is expected, whereas an empty string is a value of its
        // own: MIN over an empty string and "a" is the empty string. For the long values this
        // holds only the last character, and the prefix is added in the check.
        const char* m_expected;
        // Given separately because some expected values contain zero bytes, where a length taken
        // from the text would stop too early.
        size_t m_expectedLength;
    };
    const std::vector<Case> cases = {
        {SE_AGGR_FN_MIN, SQL_VARCHAR, {Bytes(""), Bytes("a")}, "", 0},
        {SE_AGGR_FN_MAX, SQL_VARCHAR, {Bytes("b"), Bytes("a"), Null(), Bytes("c")}, "c", 1},
        {SE_AGGR_FN_MIN, SQL_VARCHAR, {Bytes("b"), Bytes("a"), Bytes("c")}, "a", 1},
        {SE_AGGR_FN_MAX, SQL_VARCHAR, {Null()}, nullptr, 0},
        // Byte by byte: the second byte decides, and a prefix is below the longer value.
        {SE_AGGR_FN_MAX,
         SQL_BINARY,
         {Bytes("\x01\x02"), Bytes("\x01\xff"), Bytes("\x00\x09")},
         "\x01\xff",
         2},
        {SE_AGGR_FN_MIN,
         SQL_BINARY,
         {Bytes("\x01\x02"), Bytes("\x01\xff"), Bytes(std::string("\x00\x09", 2))},
         "\x00\x09",
         2},
        {SE_AGGR_FN_MIN, SQL_VARBINARY, {Bytes("\x05\x05\x05"), Bytes("\x05\x05")}, "\x05\x05", 2},
        {SE_AGGR_FN_MAX,
         SQL_VARBINARY,
         {Bytes("\x05\x05"), Bytes(std::string("\x05\x05\x00", 3))},
         "\x05\x05\x00",
         3},
        // Long values that agree in their first 300 bytes.
        {SE_AGGR_FN_MAX,
         SQL_LONGVARCHAR,
         {Bytes(prefix + "b"), Bytes(prefix + "c"), Bytes(prefix + "a")},
         "c",
         301},
        {SE_AGGR_FN_MIN,
         SQL_LONGVARCHAR,
         {Bytes(prefix + "b"), Bytes(prefix + "c"), Bytes(prefix + "a")},
         "a",
         301},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Aggregate aggregate(c.m_function, kAll, ArgType{c.m_sqlType});
        aggregate.Group(c.m_cells);
        // The read sets no size limit, so even the values of 301 bytes have to arrive in one
        // piece.
        EXPECT_FALSE(aggregate.Read());
        if (nullptr == c.m_expected)
        {
            EXPECT_TRUE(aggregate.IsNull());
            continue;
        }
        ASSERT_FALSE(aggregate.IsNull());
        const std::string value = aggregate.GetBytes();
        ASSERT_EQ(c.m_expectedLength, value.size());
        // Tells the two kinds of case apart by length: the short ones have at most 3 bytes and the
        // long ones 301.
        if (c.m_expectedLength > 256)
        {
            EXPECT_EQ(prefix + c.m_expected, value);
        }
        else
        {
            EXPECT_EQ(std::string(c.m_expected, c.m_expectedLength), value);
        }
    }
}

TEST(ETAggregateFnTest, ALongExtremeIsDeliveredInPieces)
{
    // The value has 302 bytes, so the loop reads 100 bytes at offsets 0, 100 and 200 and the last
    // 2 at offset 300.
    const std::string value = std::string(300, 'x') + "yz";
    Aggregate aggregate(SE_AGGR_FN_MAX, kAll, ArgType{SQL_LONGVARCHAR});
    // The short value comes first, so the long one has to replace it, and the node must keep all
    // of it across the four reads.
    aggregate.Group({Bytes("a"), Bytes(value)});
    std::string read;
    for (int32_t offset = 0;; offset += 100)
    {
        const bool more = aggregate.Read(offset, 100);
        // Appended before the test for more, because the read that returns false still delivers
        // the last piece.
        read += aggregate.GetBytes();
        if (!more)
        {
            break;
        }
    }
    EXPECT_EQ(value, read);
}

TEST(ETAggregateFnTest, LongValuesAreDistinctByTheirWholeValue)
{
    const std::string prefix(256, 'q');
    // Long values go to the store's long-data file, in the swap directory.
    ETTreeTest::ETSpillScope scope(2, 64);
    // The ODBC type codes are plain int constants; the casts give the braced list a single element
    // type.
    for (int16_t type : {static_cast<int16_t>(SQL_LONGVARCHAR), static_cast<int16_t>(SQL_LONGVARBINARY)})
    {
        SCOPED_TRACE(type);
        Aggregate aggregate(SE_AGGR_FN_COUNT, kDistinct, ArgType{type});
        // The second value differs from the first in byte 257 alone, the third repeats the first,
        // and the last is the bare prefix. That makes three distinct values; a comparison limited
        // to 256 bytes would find one.
        aggregate.Group({Bytes(prefix + "1"), Bytes(prefix + "2"), Bytes(prefix + "1"), Bytes(prefix)});
        aggregate.Read();
        EXPECT_EQ(3u, aggregate.Get<uint64_t>());
    }
}

TEST(ETAggregateFnTest, ACanceledStatementEndsTheDistinctWalk)
{
    Aggregate aggregate(SE_AGGR_FN_SUM, kDistinct, ArgType{SQL_INTEGER});
    aggregate.Group(Ints({1, 2, 3}));
    // Set only after the rows are in, so the error has to come from the walk over the stored
    // values during the read.
    aggregate.CancelFlag() = true;
    const ETValueTest::CaughtETError caught = ETValueTest::CatchETError([&] { aggregate.Read(); });
    EXPECT_EQ("OperationCanceled", caught.m_key);
    // HY008 is the ODBC state for a canceled operation.
    EXPECT_EQ("HY008", caught.m_sqlState);
}

TEST(ETAggregateFnTest, ASpilledDistinctStoreGivesTheSameResult)
{
    // 40,000 values with 5,000 distinct ones: far beyond 8 blocks of 16 KiB.
    std::vector<Cell> cells;
    for (int i = 0; i < 40000; ++i)
    {
        // 7919 and 5000 have no common factor, so 5,000 successive rows visit each value from 0 to
        // 4999 once in scattered order, and 40,000 rows visit each 8 times. The largest product,
        // 39999 * 7919, is about 317 million and fits an int.
        cells.push_back(Val(static_cast<long long>((i * 7919) % 5000)));
    }
    ETTreeTest::ETSpillScope scope(2, 1);
    Aggregate count(SE_AGGR_FN_COUNT, kDistinct, ArgType{SQL_BIGINT});
    count.Group(cells);
    // Checked before the result is read: the store has to spill while it is being fed. Without
    // this check the test could pass entirely in memory and say nothing about spilling.
    EXPECT_FALSE(scope.SwapFiles().empty()) << "nothing was swapped out";
    count.Read();
    EXPECT_EQ(5000u, count.Get<uint64_t>());
    Aggregate sum(SE_AGGR_FN_SUM, kDistinct, ArgType{SQL_BIGINT});
    sum.Group(cells);
    sum.Read();
    // The sum of 0 to 4999 is 4999 * 5000 / 2 = 12,497,500; a repeat that slipped through the
    // merge of spilled parts would raise it.
    EXPECT_EQ(12497500.0, sum.Get<double>());
}

// A distinct aggregate keeps the values its argument's collation tells apart, as DISTINCT does,
// in memory and spilled: under a collation blind to case, text that differs in case only is one
// value, counted once, and MIN and MAX compare by the collation.
TEST(ETAggregateFnTest, DistinctValuesAreToldApartByTheArgumentsCollation)
{
    // 1,250 words of four letters, each written in eight mixes of case: 10,000 values.
    std::vector<Cell> cells;
    for (int i = 0; i < 10000; ++i)
    {
        // 7919 has no common factor with 1250, so each block of 1,250 rows produces each word
        // number once, in scattered order. The block number then selects the mix of case.
        int number = (i * 7919) % 1250;
        const int mix = i / 1250;
        std::string word;
        // Writes the number in base 26 with the lowest digit first. Row 1 has number 419 and mix 0
        // and gives "dqaa"; row 1251 has the same number with mix 1 and gives "DqaA".
        for (int letter = 0; letter < 4; ++letter, number /= 26)
        {
            // The first three letters each take one bit of the mix and the fourth shares the bit
            // of the first, so the eight mixes spell each word in eight different ways.
            const bool isUpper = 0 != ((mix >> (letter % 3)) & 1);
            word += static_cast<char>((isUpper ? 'A' : 'a') + (number % 26));
        }
        cells.push_back(Text(word));
    }
    const struct
    {
        const char* m_name;
        std::vector<Cell> m_cells;
        // A limit of 0 means that no spill scope is made and the case runs with the ordinary
        // memory settings.
        uint64_t m_limitMiB;
        uint64_t m_caseBlind;
        uint64_t m_binary;
    } cases[] = {
        {"in memory", {Text("a"), Text("A"), Text("b"), Text("B"), Null(), Text("Ab"), Text("aB")}, 0, 3, 6},
        {"spilled", cells, 1, 1250, 10000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // Made outside the loop over the types and destroyed after it, so the limit covers all
        // aggregates of the case.
        std::unique_ptr<ETTreeTest::ETSpillScope> scope(
            (0 == c.m_limitMiB) ? nullptr : new ETTreeTest::ETSpillScope(2, c.m_limitMiB));
        for (int16_t sqlType : {static_cast<int16_t>(SQL_VARCHAR), static_cast<int16_t>(SQL_WVARCHAR)})
        {
            SCOPED_TRACE(sqlType);
            // The length of 16 becomes the column size for the store's cells, with ample room for
            // words of four letters.
            ArgType caseBlind{sqlType, false, 16};
            caseBlind.m_collation = ETValueTest::CaseBlindCollation();
            Aggregate count(SE_AGGR_FN_COUNT, kDistinct, caseBlind);
            count.Group(c.m_cells);
            if (nullptr != scope)
            {
                // Proves that the case named for spilling did spill under the case-blind
                // collation, where seven out of eight values are repeats.
                EXPECT_FALSE(scope->SwapFiles().empty()) << "nothing was swapped out";
            }
            count.Read();
            // In memory the six strings fall into three pairs, a and A, b and B, Ab and aB, so the
            // count is 3; the NULL is not counted.
            EXPECT_EQ(c.m_caseBlind, count.Get<uint64_t>());
            // The same cells without the collation: each spelling is now a value of its own, which
            // gives 6 in memory and 10,000 when spilled.
            Aggregate binary(SE_AGGR_FN_COUNT, kDistinct, ArgType{sqlType, false, 16});
            binary.Group(c.m_cells);
            binary.Read();
            EXPECT_EQ(c.m_binary, binary.Get<uint64_t>());
        }
    }
    // 'a' before 'B' without regard to case, 'B' before 'a' by the bytes.
    ArgType caseBlind{SQL_VARCHAR, false, 16};
    caseBlind.m_collation = ETValueTest::CaseBlindCollation();
    for (SEAggrFunctionID function : {SE_AGGR_FN_MIN, SE_AGGR_FN_MAX})
    {
        Aggregate extreme(function, kDistinct, caseBlind);
        extreme.Group({Text("B"), Text("a"), Null()});
        extreme.Read();
        // The bytes would give the opposite answers, 'B' being 0x42 and 'a' 0x61. The result also
        // keeps the case in which the value was written.
        EXPECT_EQ((SE_AGGR_FN_MIN == function) ? "a" : "B", extreme.GetBytes());
    }
}

// Records which of the two overridden methods was called last; a node that dispatched elsewhere
// would leave the name as it was.
class ETAggregateFnTestVisitor : public ETNodeVisitor
{
public:
    void VisitAggregateFn(ETAggregateFn*) override { m_visited = "AggregateFn"; }
    void VisitCountStarAggrFn(ETCountStarAggrFn*) override { m_visited = "CountStarAggrFn"; }
    std::string m_visited;
};

TEST(ETAggregateFnTest, VisitorsReachTheAggregatesThroughTheirFamilies)
{
    ETAggregateFnTestVisitor visitor;
    Aggregate plain(SE_AGGR_FN_SUM, kAll, ArgType{SQL_INTEGER});
    plain.Node()->AcceptVisitor(&visitor);
    EXPECT_EQ("AggregateFn", visitor.m_visited);
    // Cleared so that the next check cannot pass on the name left by the plain aggregate, as both
    // are expected to give the same one.
    visitor.m_visited.clear();
    Aggregate distinct(SE_AGGR_FN_COUNT, kDistinct, ArgType{SQL_INTEGER});
    distinct.Node()->AcceptVisitor(&visitor);
    EXPECT_EQ("AggregateFn", visitor.m_visited);
    ETCountStarAggrFn countStar;
    countStar.AcceptVisitor(&visitor);
    EXPECT_EQ("CountStarAggrFn", visitor.m_visited);
}

TEST(ETAggregateFnTest, CountStarCountsEveryRowAndHasNoChild)
{
    SharedPtr<ETValueExpr> node(new ETCountStarAggrFn());
    // This result is a signed BIGINT, so the test reads it as int64_t.
    ETDataRequest result(SQL_BIGINT, false);
    // The node is used without being opened; resetting it is enough to start a count.
    node->Reset();
    node->RetrieveData(result);
    // With no row fed, the count is 0 and not NULL.
    EXPECT_EQ(0, *static_cast<int64_t*>(result.GetSqlData()->GetBuffer()));
    for (int i = 0; i < 4; ++i)
    {
        node->Update();
    }
    node->Close();
    // Closing does not forget the count here, in contrast to MAX, which gives NULL once it is
    // closed.
    node->RetrieveData(result);
    EXPECT_EQ(4, *static_cast<int64_t*>(result.GetSqlData()->GetBuffer()));
    EXPECT_EQ(ET_NT_COUNT_STAR_AGGR_FN, node->GetNodeType());
    EXPECT_EQ(0u, node->GetChildCount());
    EXPECT_EQ("ETCountStarAggrFn", node->GetLogString().GetAsUTF8());
    // With no child to return, the node refuses even index 0; the error's parameters carry the
    // method and the class it came from.
    const ETValueTest::CaughtETError caught = ETValueTest::CatchETError([&] { node->GetChild(0); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    // Stops the test before the two lines below would index past the end of the parameters.
    ASSERT_LE(2u, caught.m_params.size());
    EXPECT_EQ("GetChild", caught.m_params[0]);
    EXPECT_EQ("ETree/Value/AggregateFunctions/ETCountStarAggrFn", caught.m_params[1]);
}

// The factory's choice: the node's log text, node type and recorded function and quantifier.
TEST(ETAggregateFnTest, TheFactoryChoosesTheFamilyByFunctionQuantifierAndType)
{
    struct Case
    {
        SEAggrFunctionID m_function;
        bool m_isDistinct;
        ArgType m_type;
        // Compared with the node's log text character by character, so these strings must follow
        // the nodes' own spelling exactly.
        const char* m_logString;
        ETNodeType m_nodeType;
        // Not always the function that was asked for: a standard deviation records the variance it
        // is computed from, so STDDEV is expected as VAR and STDDEV_POP as VAR_POP.
        SEAggrFunctionID m_recorded;
    };
    const std::vector<Case> cases = {
        {SE_AGGR_FN_SUM, kAll, {SQL_INTEGER}, "ETSumAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_SUM},
        {SE_AGGR_FN_SUM,
         kDistinct,
         {SQL_BIT},
         "ETSumDistinctAggrFn",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_SUM},
        {SE_AGGR_FN_SUM,
         kAll,
         {SQL_INTERVAL_DAY_TO_SECOND},
         "ETSumIntervalSecondAggrFn",
         ET_NT_AGGREGATE_FN,
         SE_AGGR_FN_SUM},
        {SE_AGGR_FN_SUM,
         kDistinct,
         {SQL_INTERVAL_DAY_TO_SECOND},
         "ETSumDistinctIntervalSecondAggrFn",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_SUM},
        {SE_AGGR_FN_AVG,
         kAll,
         {SQL_INTERVAL_DAY_TO_MINUTE},
         "ETAvgAggrFn",
         ET_NT_AGGREGATE_FN,
         SE_AGGR_FN_AVG},
        {SE_AGGR_FN_AVG, kAll, {SQL_NUMERIC}, "ETAvgAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_AVG},
        {SE_AGGR_FN_AVG,
         kDistinct,
         {SQL_INTERVAL_SECOND},
         "ETAvgDistinctIntervalSecondAggrFn",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_AVG},
        {SE_AGGR_FN_VAR,
         kAll,
         {SQL_DECIMAL},
         "ETVarExactNumAggrFn - Sample",
         ET_NT_AGGREGATE_FN,
         SE_AGGR_FN_VAR},
        {SE_AGGR_FN_VAR,
         kDistinct,
         {SQL_DECIMAL},
         "ETVarDistinctExactNumAggrFn - Sample",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_VAR},
        {SE_AGGR_FN_STDDEV,
         kAll,
         {SQL_DECIMAL},
         "ETStdDevtAggrFn - Sample",
         ET_NT_AGGREGATE_FN,
         SE_AGGR_FN_VAR},
        {SE_AGGR_FN_STDDEV_POP,
         kAll,
         {SQL_DECIMAL},
         "ETStdDevExactNumAggrFn - Population",
         ET_NT_AGGREGATE_FN,
         SE_AGGR_FN_VAR_POP},
        {SE_AGGR_FN_STDDEV_POP,
         kAll,
         {SQL_DOUBLE},
         "ETStdDevAggrFn - Population",
         ET_NT_AGGREGATE_FN,
         SE_AGGR_FN_VAR_POP},
        {SE_AGGR_FN_STDDEV, kAll, {SQL_REAL}, "ETStdDevtAggrFn - Sample", ET_NT_AGGREGATE_FN, SE_AGGR_FN_VAR},
        {SE_AGGR_FN_STDDEV,
         kDistinct,
         {SQL_SMALLINT},
         "ETStdDevDistinctAggrFn - Sample",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_VAR},
        {SE_AGGR_FN_VAR_POP,
         kDistinct,
         {SQL_TINYINT},
         "ETVarDistinctAggrFn - Population",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_VAR_POP},
        {SE_AGGR_FN_STDDEV_POP,
         kDistinct,
         {SQL_DECIMAL},
         "ETStdDevDistinctExactNumAggrFn - Population",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_VAR_POP},
        {SE_AGGR_FN_MAX, kAll, {SQL_VARCHAR}, "ETExtremeCharAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_MAX},
        {SE_AGGR_FN_MIN, kAll, {SQL_WCHAR}, "ETExtremeCharAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_MIN},
        {SE_AGGR_FN_MIN, kAll, {SQL_VARBINARY}, "ETExtremeCharAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_MIN},
        {SE_AGGR_FN_MAX, kDistinct, {SQL_INTEGER}, "ETMaxAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_MAX},
        {SE_AGGR_FN_MAX, kAll, {SQL_TYPE_DATE}, "ETMaxAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_MAX},
        {SE_AGGR_FN_MIN, kAll, {SQL_TYPE_TIMESTAMP}, "ETMinAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_MIN},
        {SE_AGGR_FN_COUNT, kAll, {SQL_LONGVARBINARY}, "ETCountAggrFn", ET_NT_AGGREGATE_FN, SE_AGGR_FN_COUNT},
        {SE_AGGR_FN_COUNT,
         kDistinct,
         {SQL_WLONGVARCHAR},
         "ETCountDistinctAggrFn",
         ET_NT_DISTINCT_AGGREGATE_FN,
         SE_AGGR_FN_COUNT},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        Aggregate aggregate(c.m_function, c.m_isDistinct, c.m_type);
        ETAggregateFn* node = aggregate.AsAggregate();
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(c.m_logString, node->GetLogString().GetAsUTF8());
        EXPECT_EQ(c.m_nodeType, node->GetNodeType());
        EXPECT_EQ(c.m_recorded, node->GetAggregationType());
        // DISTINCT is expected only from nodes of the distinct type. MAX over DISTINCT values gets
        // the plain node and reports ALL, because repeats cannot change an extreme.
        EXPECT_EQ((c.m_isDistinct && (ET_NT_DISTINCT_AGGREGATE_FN == c.m_nodeType))
                      ? SE_SET_QUANTIFIER_DISTINCT
                      : SE_SET_QUANTIFIER_ALL,
                  node->GetQuantifierType());
        // The argument is the node's single child, with or without DISTINCT.
        EXPECT_EQ(1u, node->GetChildCount());
    }
    // The instances the factory picks, by their family names.
    Aggregate sum(SE_AGGR_FN_SUM, kAll, ArgType{SQL_INTEGER, true});
    // The unsigned argument has to select the unsigned int instance. The extra parentheses keep
    // the macro from splitting the template arguments at their comma.
    EXPECT_NE(nullptr, (dynamic_cast<ETSumAggrFn<double, unsigned int>*>(sum.Node())));
    Aggregate maximum(SE_AGGR_FN_MAX, kAll, ArgType{SQL_DATE});
    EXPECT_NE(nullptr, dynamic_cast<ETMaxAggrFn<Support::ZOVDate>*>(maximum.Node()));
    Aggregate minimum(SE_AGGR_FN_MIN, kAll, ArgType{SQL_WVARCHAR});
    // MIN over text is the shared string class with the functor for the minimum, and a wide type
    // uses the same class.
    EXPECT_NE(nullptr, dynamic_cast<ETExtremeCharAggrFn<ETMinCharFunctor>*>(minimum.Node()));
}

TEST(ETAggregateFnTest, TheFactoryRefusesTypesAFunctionDoesNotTake)
{
    struct Case
    {
        SEAggrFunctionID m_function;
        bool m_isDistinct;
        // A type the algebra call accepts, so that building the call succeeds and the refusal can
        // come from the factory alone.
        int16_t m_builtType;
        int16_t m_refusedType;
    };
    // The algebra node is built over a type it takes; the argument's type is changed after.
    const std::vector<Case> cases = {
        {SE_AGGR_FN_AVG, kAll, SQL_INTEGER, SQL_CHAR},
        {SE_AGGR_FN_AVG, kDistinct, SQL_INTEGER, SQL_CHAR},
        {SE_AGGR_FN_SUM, kAll, SQL_INTEGER, SQL_TYPE_DATE},
        {SE_AGGR_FN_VAR, kAll, SQL_INTEGER, SQL_INTERVAL_DAY},
        {SE_AGGR_FN_STDDEV_POP, kDistinct, SQL_INTEGER, SQL_VARCHAR},
        {SE_AGGR_FN_MAX, kAll, SQL_INTEGER, SQL_LONGVARBINARY},
        {SE_AGGR_FN_MIN, kAll, SQL_INTEGER, SQL_GUID},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        AEAlgebraTest::TestValueExpr* argument = new AEAlgebraTest::TestValueExpr("A", c.m_builtType);
        // Takes ownership of the argument, while the raw pointer stays in use to change the type
        // afterwards.
        SharedPtr<AEValueExpr> operand(argument);
        AEAggrFunction algebra(c.m_function,
                               c.m_isDistinct ? SE_SET_QUANTIFIER_DISTINCT : SE_SET_QUANTIFIER_ALL, operand);
        // Changes the metadata in place. The algebra call holds this same argument, so the factory
        // meets the refused type when it looks at the operand.
        Support::SqlTypeMetadataFactory::GetInstance().SetTypeDefaults(c.m_refusedType,
                                                                       *argument->GetMetadata());
        std::atomic<bool> isCanceled{false};
        ValueList* values = new ValueList(std::vector<Cell>());
        // Owns the list before the factory is called, so that it is released however the call
        // ends.
        SharedPtr<ETValueExpr> holder(values);
        const ETValueTest::CaughtETError caught = ETValueTest::CatchETError(
            [&] { ETAggrFnFactory::MakeNewAggrFn(&algebra, holder, isCanceled, SharedStore().Context()); });
        EXPECT_EQ("InvalidArgument", caught.m_key);
        ASSERT_LE(2u, caught.m_params.size());
        EXPECT_EQ("ETree/Value/ETAggrFnFactory", caught.m_params[1]);
        // The factory was handed a shared pointer and then threw; a count of 1 shows that it kept
        // no reference, which would otherwise leak the argument.
        EXPECT_EQ(1, holder.Get()->GetRefCount());
    }
}

} // namespace ETAggregateFnTest
} // namespace Tests
} // namespace Varav
