// The query records of the corpus files about relations (joins of every kind, grouping,
// DISTINCT, UNION, ORDER BY, sub-queries, aggregates), run in process through the engine and
// compared with the answers recorded in the files, which SQLite gives. A record refused with
// HYC00 (a feature not built yet, such as the scalar functions) is pending and passes over.
#include "Executor/ETQueryHarness.h"
#include "AETree/AETestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::Tests;

namespace ETRelationalCorpusTestCases
{

// One query record of a corpus file.
struct CorpusQuery
{
    int m_line = 0;
    std::string m_letters;
    std::string m_sort;
    std::string m_sql;
    std::vector<std::string> m_values;
};

// The query records the engine runs (those marked "onlyif sqlite" are SQLite's alone).
std::vector<CorpusQuery> ReadQueries(const std::string& in_path)
{
    std::ifstream file(in_path);
    std::vector<CorpusQuery> queries;
    std::string line;
    int number = 0;
    bool skipNext = false;
    while (std::getline(file, line))
    {
        ++number;
        if (0 == line.compare(0, 13, "onlyif sqlite"))
        {
            skipNext = true;
            continue;
        }
        if (0 != line.compare(0, 6, "query "))
        {
            if (0 == line.compare(0, 10, "statement ") || 0 == line.compare(0, 8, "describe") ||
                0 == line.compare(0, 7, "catalog"))
            {
                skipNext = false;
            }
            continue;
        }
        CorpusQuery query;
        query.m_line = number;
        std::istringstream header(line.substr(6));
        header >> query.m_letters >> query.m_sort;
        while (std::getline(file, line) && ("----" != line))
        {
            ++number;
            query.m_sql += (query.m_sql.empty() ? "" : " ") + line;
        }
        ++number;
        while (std::getline(file, line) && !line.empty())
        {
            ++number;
            query.m_values.push_back(line);
        }
        ++number;
        if (!skipNext)
        {
            queries.push_back(query);
        }
        skipNext = false;
    }
    return queries;
}

// A value as the corpus writes it for its letter.
std::string CorpusValue(char in_letter, const std::string& in_value)
{
    if ("NULL" == in_value)
    {
        return in_value;
    }
    if (in_value.empty())
    {
        return "(empty)";
    }
    if ('R' == in_letter)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.3f", std::strtod(in_value.c_str(), nullptr));
        return text;
    }
    return in_value;
}

// The values in the record's order: rows sorted for "rowsort", values for "valuesort".
std::vector<std::string> Ordered(const std::vector<std::string>& in_values, size_t in_width, const std::string& in_sort)
{
    std::vector<std::string> values(in_values);
    if ("valuesort" == in_sort)
    {
        std::sort(values.begin(), values.end());
    }
    else if (("rowsort" == in_sort) && (0 != in_width))
    {
        std::vector<std::vector<std::string>> rows;
        for (size_t i = 0; i + in_width <= values.size(); i += in_width)
        {
            rows.push_back(std::vector<std::string>(values.begin() + i, values.begin() + i + in_width));
        }
        std::sort(rows.begin(), rows.end());
        values.clear();
        for (const std::vector<std::string>& row : rows)
        {
            values.insert(values.end(), row.begin(), row.end());
        }
    }
    return values;
}

class ETRelationalCorpusTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ETRelationalCorpusTest, AnswersAsSQLiteDoes)
{
    const std::string path = std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/" + GetParam();
    const std::vector<CorpusQuery> queries = ReadQueries(path);
    ASSERT_FALSE(queries.empty()) << path;

    size_t pending = 0;
    for (const CorpusQuery& query : queries)
    {
        ETQueryHarness harness;
        const ETQueryOutcome outcome = harness.Run(query.m_sql);
        if (outcome.m_isError && ("HYC00" == outcome.m_state))
        {
            ++pending;
            continue;
        }
        if (outcome.m_isError)
        {
            ADD_FAILURE() << GetParam() << ":" << query.m_line << " " << query.m_sql << "\n" << outcome.Text();
            continue;
        }
        std::vector<std::string> actual;
        for (const ETQueryRow& row : outcome.Rows())
        {
            for (size_t i = 0; i < row.size(); ++i)
            {
                actual.push_back(CorpusValue((i < query.m_letters.size()) ? query.m_letters[i] : 'T', row[i]));
            }
        }
        const size_t width = query.m_letters.size();
        EXPECT_EQ(Ordered(query.m_values, width, query.m_sort), Ordered(actual, width, query.m_sort))
            << GetParam() << ":" << query.m_line << " " << query.m_sql;
    }
    std::printf("%s: %zu queries, %zu pending\n", GetParam(), queries.size(), pending);
}

const char* const CORPUS_FILES[] = {
    "Joins.test",     "OuterJoins.test",     "Grouping.test", "GroupingHaving.test", "Union.test",
    "SetOperations.test", "SubQueries.test", "InExists.test", "OrderBy.test",        "Aggregates.test",
    "Selection.test", "ExecutionSort.test", "ExecutionTrees.test", "NullFilters.test", "NullLogic.test",
    "NameResolution.test", "ExecutionPredicates.test",
};

INSTANTIATE_TEST_SUITE_P(Corpus, ETRelationalCorpusTest, ::testing::ValuesIn(CORPUS_FILES));

} // namespace ETRelationalCorpusTestCases
