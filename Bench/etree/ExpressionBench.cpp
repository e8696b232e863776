// The execution tree's per-row cost of expressions against a hand-written loop doing the same
// work natively over the same values in the same run: a typed comparison node (value > constant
// over INTEGER) and LIKE with a constant pattern ('%abc%' over short strings). Each benchmark
// is named "<operation>/project" (the tree) or "<operation>/peer" (the loop) and counts rows as
// items; scripts/bench.sh etree prints ns per row and the ratio.

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIBinaryCollation.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Boolean/ETLikePredicate.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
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

const std::vector<int32_t>& Integers()
{
    static const std::vector<int32_t> s_values = []
    {
        std::vector<int32_t> values(ROWS);
        uint32_t state = 12345;
        for (int32_t& value : values)
        {
            value = static_cast<int32_t>(NextRandom(state) % 2000001u) - 1000000;
        }
        return values;
    }();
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

// A leaf that delivers the current row's value (an INTEGER or bytes), or one constant.
class BenchValue : public SQLEngine::ETValueExpr
{
public:
    BenchValue(const std::vector<int32_t>* in_integers, const std::vector<std::string>* in_strings,
               const size_t* in_row)
        : m_integers(in_integers), m_strings(in_strings), m_row(in_row)
    {
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_COLUMN_REF; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { return nullptr; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring(L"BenchValue"); }
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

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

// Integer and decimal addition (ETBinaryArithmeticExprT over the add functors against native
// additions) are to be added here, as "<operation>/project" and "<operation>/peer" pairs.

void PerRow(benchmark::internal::Benchmark* io_bench)
{
    io_bench->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ETComparisonT GT int, 10^6 rows/project", ComparisonTree)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETComparisonT GT int, 10^6 rows/peer", ComparisonLoop)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETLikePredicate '%abc%', 10^6 rows/project", LikeTree)->Apply(PerRow);
    benchmark::RegisterBenchmark("ETLikePredicate '%abc%', 10^6 rows/peer", LikeLoop)->Apply(PerRow);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
