// The execution tree's per-row cost of expressions against a hand-written loop doing the same
// work natively over the same values in the same run: a typed comparison node (value > constant
// over INTEGER, the constant a node or a literal of the text; a + b > 0 with every node checking
// the stack and as a built tree marks it), LIKE with a constant pattern ('%abc%' over short
// strings), INTEGER + INTEGER and NUMERIC(18,2) + NUMERIC(18,2). The comparison and the integer
// sum also have a second peer, the same loop reading each value through one indirect call, which
// shows how much of the tree's cost is the call per value rather than the operation. Each
// benchmark is named "<operation>/project" (the tree) or "<operation>/peer" (the loop) and counts
// rows as items; scripts/bench.sh etree prints ns per row and the ratio.

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETLikePredicate.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETStackCoverage.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticExprFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Varav;
using Support::AutoPtr;
using Support::SharedPtr;

namespace
{

const size_t ROWS = 1000000;
const int32_t THRESHOLD = 0;

// The same pseudo-random values in every run.
uint32_t NextRandom(uint32_t& io_state)
{
    io_state = io_state * 1664525u + 1013904223u;
    return io_state >> 8;
}

// INTEGER values within +-10^6 from the seed.
std::vector<int32_t> MakeIntegers(uint32_t in_seed)
{
    std::vector<int32_t> values(ROWS);
    uint32_t state = in_seed;
    for (int32_t& value : values)
    {
        value = static_cast<int32_t>(NextRandom(state) % 2000001u) - 1000000;
    }
    return values;
}

const std::vector<int32_t>& Integers()
{
    static const std::vector<int32_t> s_values = MakeIntegers(12345);
    return s_values;
}

// Lower-case words of 4 to 19 letters over "abcd", so that about half contain "abc".
const std::vector<std::string>& Strings()
{
    static const std::vector<std::string> s_values = []
    {
        std::vector<std::string> values(ROWS);
        uint32_t state = 67890;
        for (std::string& value : values)
        {
            const uint32_t length = 4 + NextRandom(state) % 16;
            for (uint32_t i = 0; i < length; ++i)
            {
                value.push_back(static_cast<char>('a' + NextRandom(state) % 4));
            }
        }
        return values;
    }();
    return s_values;
}

// What every leaf of the benchmark answers as a node: a column reference without children,
// always open.
class BenchLeaf : public SQLEngine::ETValueExpr
{
public:
    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring(L"BenchLeaf"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }
};

// A leaf that delivers the current row's value (an INTEGER or bytes), or one constant.
class BenchValue : public BenchLeaf
{
public:
    BenchValue(const std::vector<int32_t>* in_integers, const std::vector<std::string>* in_strings,
               const size_t* in_row)
        : m_integers(in_integers), m_strings(in_strings), m_row(in_row)
    {
    }


    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        Support::SqlData* value = io_request.GetSqlData();
        value->SetNull(false);
        if (nullptr != m_strings)
        {
            const std::string& text = (*m_strings)[*m_row];
            return io_request.SatisfyWith(text.data(), static_cast<uint32_t>(text.size()));
        }
        *static_cast<int32_t*>(value->GetBuffer()) = (nullptr == m_row) ? THRESHOLD : (*m_integers)[*m_row];
        return false;
    }

private:
    const std::vector<int32_t>* m_integers;
    const std::vector<std::string>* m_strings;
    const size_t* m_row;
};

SharedPtr<SQLEngine::ETValueExpr> Leaf(const std::vector<int32_t>* in_integers,
                                       const std::vector<std::string>* in_strings, const size_t* in_row)
{
    return SharedPtr<SQLEngine::ETValueExpr>(new BenchValue(in_integers, in_strings, in_row));
}

// The matches each kind of run found, checked against the other's.
int64_t g_comparisonCount = -1;
int64_t g_likeCount = -1;

void Finish(benchmark::State& io_state, int64_t in_count, int64_t& io_expected)
{
    if ((io_expected >= 0) && (io_expected != in_count))
    {
        io_state.SkipWithError("the tree and the loop disagree");
    }
    io_expected = in_count;
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) * static_cast<int64_t>(ROWS));
}

// value > 0 through ETComparisonT over ETGTFunctorT<int>, built by the comparison factory.
void ComparisonTree(benchmark::State& io_state)
{
    const std::vector<int32_t>& values = Integers();
    size_t row = 0;
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    DSI::DSIColumnMetadata column;
    AutoPtr<SQLEngine::ETBooleanExpr> comparison = SQLEngine::ETComparisonFactory::MakeNewComparison(
        SQLEngine::SE_COMP_GT, type.Get(), column, Leaf(&values, nullptr, &row),
        Leaf(&values, nullptr, nullptr), nullptr, false);
    comparison->Open();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (row = 0; row < ROWS; ++row)
        {
            count += (comparison->Evaluate() == SQLEngine::ET_TRUE) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    comparison->Close();
    Finish(io_state, count, g_comparisonCount);
}

// The same comparison with the constant as a literal of the statement's text, as the
// materializer builds "value > 0".
void ComparisonLiteralTree(benchmark::State& io_state)
{
    const std::vector<int32_t>& values = Integers();
    size_t row = 0;
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    DSI::DSIColumnMetadata column;
    AutoPtr<SQLEngine::ETBooleanExpr> comparison = SQLEngine::ETComparisonFactory::MakeNewComparison(
        SQLEngine::SE_COMP_GT, type.Get(), column, Leaf(&values, nullptr, &row),
        SharedPtr<SQLEngine::ETValueExpr>(SQLEngine::ETLiteralFactory::MakeNewLiteral(
            Support::varav_wstring(std::to_string(THRESHOLD)), type.Get())),
        nullptr, false);
    comparison->Open();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (row = 0; row < ROWS; ++row)
        {
            count += (comparison->Evaluate() == SQLEngine::ET_TRUE) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    comparison->Close();
    Finish(io_state, count, g_comparisonCount);
}

void ComparisonLoop(benchmark::State& io_state)
{
    const std::vector<int32_t>& values = Integers();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (size_t row = 0; row < ROWS; ++row)
        {
            // Read through a barrier so that the loop stays a per-row compare.
            int32_t value = values[row];
            benchmark::DoNotOptimize(value);
            count += (value > THRESHOLD) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    Finish(io_state, count, g_comparisonCount);
}

// value LIKE '%abc%' with the binary collation; every row marks the value as changed, as a move
// of the scanned table would.
void LikeTree(benchmark::State& io_state)
{
    const std::vector<std::string>& values = Strings();
    const std::vector<std::string> pattern(1, "%abc%");
    const size_t patternRow = 0;
    size_t row = 0;
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR, false);
    SQLEngine::ETLikePredicate like(type.Get(), SharedPtr<DSI::ICollation>(new DSI::DSIBinaryCollation()),
                                    false, Leaf(nullptr, &values, &row), Leaf(nullptr, &pattern, &patternRow),
                                    SharedPtr<SQLEngine::ETValueExpr>());
    like.Open();
    SQLEngine::ETCacheInvalidationListener* moved = like.GetMatchListener();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (row = 0; row < ROWS; ++row)
        {
            moved->SetInvalidated(true);
            count += (like.Evaluate() == SQLEngine::ET_TRUE) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    like.Close();
    Finish(io_state, count, g_likeCount);
}

// '%abc%' by hand: a plain scan for the three bytes.
void LikeLoop(benchmark::State& io_state)
{
    const std::vector<std::string>& values = Strings();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (size_t row = 0; row < ROWS; ++row)
        {
            const std::string& value = values[row];
            const char* text = value.data();
            const size_t length = value.size();
            bool found = false;
            for (size_t i = 0; (i + 3 <= length) && !found; ++i)
            {
                found = ('a' == text[i]) && ('b' == text[i + 1]) && ('c' == text[i + 2]);
            }
            count += found ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    Finish(io_state, count, g_likeCount);
}

// The per-value read of the second peers: one call through a pointer the compiler cannot see
// through, as a leaf node's RetrieveData is.
int32_t ExpressionBenchReadInteger(const int32_t* in_values, size_t in_row)
{
    return in_values[in_row];
}

int32_t (*volatile g_readInteger)(const int32_t*, size_t) = &ExpressionBenchReadInteger;

// The comparison loop again, each value read through the indirect call.
void ComparisonIndirectLoop(benchmark::State& io_state)
{
    const std::vector<int32_t>& values = Integers();
    int32_t (*read)(const int32_t*, size_t) = g_readInteger;
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (size_t row = 0; row < ROWS; ++row)
        {
            count += (read(values.data(), row) > THRESHOLD) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    Finish(io_state, count, g_comparisonCount);
}

// A leaf that delivers the current row's value of type T.
template <class T> class BenchTypedValue : public BenchLeaf
{
public:
    BenchTypedValue(const std::vector<T>* in_values, const size_t* in_row) : m_values(in_values), m_row(in_row) {}


    bool RetrieveData(SQLEngine::ETDataRequest& io_request) override
    {
        Support::SqlData* value = io_request.GetSqlData();
        value->SetNull(false);
        *static_cast<T*>(value->GetBuffer()) = (*m_values)[*m_row];
        return false;
    }

private:
    const std::vector<T>* m_values;
    const size_t* m_row;
};

// A second INTEGER column, so that the sum adds two different values on every row.
const std::vector<int32_t>& OtherIntegers()
{
    static const std::vector<int32_t> s_values = MakeIntegers(24680);
    return s_values;
}

// NUMERIC(18,2) values as their scaled 64-bit integers (hundredths), within +-10^15.
const std::vector<int64_t>& Cents(uint32_t in_seed)
{
    static std::vector<int64_t> s_values[2];
    std::vector<int64_t>& values = s_values[in_seed & 1u];
    if (values.empty())
    {
        values.resize(ROWS);
        uint32_t state = in_seed;
        for (int64_t& value : values)
        {
            const uint64_t high = NextRandom(state);
            const uint64_t low = NextRandom(state);
            value = static_cast<int64_t>(((high << 24) | low) % 2000000000000001ull) - 1000000000000000ll;
        }
    }
    return values;
}

// The exact numeric of a scaled integer, through its text ("-123.45").
Support::ZOVExactNumericType ExpressionBenchDecimal(int64_t in_cents)
{
    const uint64_t magnitude =
        (in_cents < 0) ? (0 - static_cast<uint64_t>(in_cents)) : static_cast<uint64_t>(in_cents);
    std::string text = (in_cents < 0) ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + (magnitude / 10) % 10);
    text += static_cast<char>('0' + magnitude % 10);
    return Support::ZOVExactNumericType(text, true);
}

const std::vector<Support::ZOVExactNumericType>& Decimals(uint32_t in_seed)
{
    static std::vector<Support::ZOVExactNumericType> s_values[2];
    std::vector<Support::ZOVExactNumericType>& values = s_values[in_seed & 1u];
    if (values.empty())
    {
        const std::vector<int64_t>& cents = Cents(in_seed);
        values.reserve(ROWS);
        for (int64_t value : cents)
        {
            values.push_back(ExpressionBenchDecimal(value));
        }
    }
    return values;
}

const uint32_t LEFT_SEED = 13578;
const uint32_t RIGHT_SEED = 97531;

int64_t g_addIntegerSum = std::numeric_limits<int64_t>::min();

void FinishSum(benchmark::State& io_state, int64_t in_sum)
{
    if ((std::numeric_limits<int64_t>::min() != g_addIntegerSum) && (g_addIntegerSum != in_sum))
    {
        io_state.SkipWithError("the tree and the loop disagree");
    }
    g_addIntegerSum = in_sum;
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) * static_cast<int64_t>(ROWS));
}

// a + b over INTEGER through ETBinaryArithmeticExprT over ETAddFunctorT<int, int, int>, built by
// the arithmetic factory; the sums are added up to check them against the loop's.
void AddIntegerTree(benchmark::State& io_state)
{
    size_t row = 0;
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    AutoPtr<SQLEngine::ETValueExpr> sum(SQLEngine::ETArithmeticExprFactory::MakeNewBinaryExpr(
        SQLEngine::SE_ARITH_EXPR_ADD, type.Get(),
        SharedPtr<SQLEngine::ETValueExpr>(new BenchTypedValue<int32_t>(&Integers(), &row)),
        SharedPtr<SQLEngine::ETValueExpr>(new BenchTypedValue<int32_t>(&OtherIntegers(), &row)), nullptr));
    SQLEngine::ETDataRequest result(type.Get(), false);
    const int32_t* value = static_cast<const int32_t*>(result.GetSqlData()->GetBuffer());
    sum->Open();
    int64_t total = 0;
    for (auto _ : io_state)
    {
        total = 0;
        for (row = 0; row < ROWS; ++row)
        {
            sum->RetrieveData(result);
            total += *value;
        }
        benchmark::DoNotOptimize(total);
    }
    sum->Close();
    FinishSum(io_state, total);
}

// The checked add by hand of two columns of T, the sums added up (wrapping) into out_total;
// false when a sum overflowed.
template <class T>
bool ExpressionBenchCheckedAdd(benchmark::State& io_state, const std::vector<T>& in_left,
                               const std::vector<T>& in_right, uint64_t& out_total)
{
    for (auto _ : io_state)
    {
        out_total = 0;
        for (size_t row = 0; row < ROWS; ++row)
        {
            // Read through barriers (inputs only) so that the loop stays a per-row add.
            const T a = in_left[row];
            const T b = in_right[row];
            benchmark::DoNotOptimize(a);
            benchmark::DoNotOptimize(b);
            T sum;
            if (__builtin_add_overflow(a, b, &sum))
            {
                io_state.SkipWithError("overflow");
                return false;
            }
            out_total += static_cast<uint64_t>(static_cast<int64_t>(sum));
        }
        benchmark::DoNotOptimize(out_total);
    }
    return true;
}

void AddIntegerLoop(benchmark::State& io_state)
{
    uint64_t total = 0;
    if (ExpressionBenchCheckedAdd(io_state, Integers(), OtherIntegers(), total))
    {
        FinishSum(io_state, static_cast<int64_t>(total));
    }
}

// The checked add with each operand read through the indirect call.
void AddIntegerIndirectLoop(benchmark::State& io_state)
{
    const std::vector<int32_t>& left = Integers();
    const std::vector<int32_t>& right = OtherIntegers();
    int32_t (*read)(const int32_t*, size_t) = g_readInteger;
    int64_t total = 0;
    for (auto _ : io_state)
    {
        total = 0;
        for (size_t row = 0; row < ROWS; ++row)
        {
            int32_t sum;
            if (__builtin_add_overflow(read(left.data(), row), read(right.data(), row), &sum))
            {
                io_state.SkipWithError("overflow");
                return;
            }
            total += sum;
        }
        benchmark::DoNotOptimize(total);
    }
    FinishSum(io_state, total);
}

// The matches of a + b > 0, checked against the other kind of run's.
int64_t g_sumComparisonCount = -1;

// a + b > 0 over INTEGER: the comparison over the sum node built by the arithmetic factory and
// a literal. Marked as the materializer marks a built tree, only the comparison checks the
// stack per row; unmarked, the sum checks as well.
void SumComparisonTree(benchmark::State& io_state, bool in_isMarked)
{
    size_t row = 0;
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER, false);
    SharedPtr<SQLEngine::ETValueExpr> sum(SQLEngine::ETArithmeticExprFactory::MakeNewBinaryExpr(
        SQLEngine::SE_ARITH_EXPR_ADD, type.Get(),
        SharedPtr<SQLEngine::ETValueExpr>(new BenchTypedValue<int32_t>(&Integers(), &row)),
        SharedPtr<SQLEngine::ETValueExpr>(new BenchTypedValue<int32_t>(&OtherIntegers(), &row)), nullptr));
    DSI::DSIColumnMetadata column;
    AutoPtr<SQLEngine::ETBooleanExpr> comparison = SQLEngine::ETComparisonFactory::MakeNewComparison(
        SQLEngine::SE_COMP_GT, type.Get(), column, sum,
        SharedPtr<SQLEngine::ETValueExpr>(SQLEngine::ETLiteralFactory::MakeNewLiteral(
            Support::varav_wstring(std::to_string(THRESHOLD)), type.Get())),
        nullptr, false);
    if (in_isMarked)
    {
        SQLEngine::ETStackCoverage::Mark(comparison.Get());
    }
    comparison->Open();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (row = 0; row < ROWS; ++row)
        {
            count += (comparison->Evaluate() == SQLEngine::ET_TRUE) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    comparison->Close();
    Finish(io_state, count, g_sumComparisonCount);
}

void SumComparisonLoop(benchmark::State& io_state)
{
    const std::vector<int32_t>& left = Integers();
    const std::vector<int32_t>& right = OtherIntegers();
    int64_t count = 0;
    for (auto _ : io_state)
    {
        count = 0;
        for (size_t row = 0; row < ROWS; ++row)
        {
            int32_t value = left[row] + right[row];
            benchmark::DoNotOptimize(value);
            count += (value > THRESHOLD) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    Finish(io_state, count, g_sumComparisonCount);
}

// a + b over NUMERIC(18,2) through ETBinaryArithmeticExprT over the exact numeric add functor.
// The first thousand sums are checked against the scaled integer sums before timing.
void AddDecimalTree(benchmark::State& io_state)
{
    size_t row = 0;
    AutoPtr<Support::SqlTypeMetadata> type =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_NUMERIC, false);
    type->SetPrecision(18);
    type->SetScale(2);
    AutoPtr<SQLEngine::ETValueExpr> sum(SQLEngine::ETArithmeticExprFactory::MakeNewBinaryExpr(
        SQLEngine::SE_ARITH_EXPR_ADD, type.Get(),
        SharedPtr<SQLEngine::ETValueExpr>(
            new BenchTypedValue<Support::ZOVExactNumericType>(&Decimals(LEFT_SEED), &row)),
        SharedPtr<SQLEngine::ETValueExpr>(
            new BenchTypedValue<Support::ZOVExactNumericType>(&Decimals(RIGHT_SEED), &row)),
        nullptr));
    SQLEngine::ETDataRequest result(type.Get(), false);
    const Support::ZOVExactNumericType* value =
        static_cast<const Support::ZOVExactNumericType*>(result.GetSqlData()->GetBuffer());
    sum->Open();
    for (row = 0; row < 1000; ++row)
    {
        sum->RetrieveData(result);
        if (!(*value == ExpressionBenchDecimal(Cents(LEFT_SEED)[row] + Cents(RIGHT_SEED)[row])))
        {
            io_state.SkipWithError("the tree and the loop disagree");
            return;
        }
    }
    for (auto _ : io_state)
    {
        for (row = 0; row < ROWS; ++row)
        {
            sum->RetrieveData(result);
            benchmark::DoNotOptimize(value);
        }
        benchmark::ClobberMemory();
    }
    sum->Close();
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) * static_cast<int64_t>(ROWS));
}

// The same sums as scaled 64-bit integers (both operands in hundredths), checked for overflow.
void AddDecimalLoop(benchmark::State& io_state)
{
    uint64_t total = 0;
    if (ExpressionBenchCheckedAdd(io_state, Cents(LEFT_SEED), Cents(RIGHT_SEED), total))
    {
        io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) * static_cast<int64_t>(ROWS));
    }
}

void PerRow(benchmark::internal::Benchmark* io_bench)
{
    io_bench->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ETComparisonT GT int, 10^6 rows/project", ComparisonTree)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETComparisonT GT int, 10^6 rows/peer", ComparisonLoop)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETComparisonT GT int literal, 10^6 rows/project", ComparisonLiteralTree)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("ETComparisonT GT int literal, 10^6 rows/peer", ComparisonLoop)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("ETComparisonT GT int, 10^6 rows/peer, one indirect call per value",
                                 ComparisonIndirectLoop)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("int + int > literal, every node checks/project",
                                 [](benchmark::State& io_state) { SumComparisonTree(io_state, false); })
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("int + int > literal, every node checks/peer", SumComparisonLoop)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("int + int > literal, marked tree/project",
                                 [](benchmark::State& io_state) { SumComparisonTree(io_state, true); })
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("int + int > literal, marked tree/peer", SumComparisonLoop)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETLikePredicate '%abc%', 10^6 rows/project", LikeTree)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETLikePredicate '%abc%', 10^6 rows/peer", LikeLoop)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETBinaryArithmeticExprT int + int, 10^6 rows/project", AddIntegerTree)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("ETBinaryArithmeticExprT int + int, 10^6 rows/peer", AddIntegerLoop)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETBinaryArithmeticExprT int + int, 10^6 rows/peer, one indirect call per value",
                                 AddIntegerIndirectLoop)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("ETBinaryArithmeticExprT NUMERIC(18,2) + NUMERIC(18,2), 10^6 rows/project",
                                 AddDecimalTree)
        ->Apply(PerRow);
    benchmark::RegisterBenchmark("ETBinaryArithmeticExprT NUMERIC(18,2) + NUMERIC(18,2), 10^6 rows/peer",
                                 AddDecimalLoop)
        ->Apply(PerRow);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
