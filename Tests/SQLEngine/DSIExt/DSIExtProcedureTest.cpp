/*
 * Checks through FakeProcedure what a procedure reports about its results, return value and names,
 * and what closing it does. The tests set the fake's public members first and then ask it: a list
 * flag and parameter metadata for the return value, a set of results for the closing. With no
 * results supplied, it answers with a single row count whose value is unknown.
 */
#include "EngineTestSupport.h"

#include "DSI/CaughtError.h"
#include "DSI/Client/DSISimpleRowCountResult.h"

#include <gtest/gtest.h>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// A result that counts how often its cursor was closed.
class ClosingResult : public DSISimpleRowCountResult
{
public:
    explicit ClosingResult(int* io_closes) : DSISimpleRowCountResult(1), m_closes(io_closes) {}
    void CloseCursor() override { ++*m_closes; }

private:
    // Borrowed from the test, so the int has to outlive the result that counts into it.
    int* m_closes;
};

TEST(DSIExtProcedureTest, WithoutResultsOfItsOwnOneUnknownRowCount)
{
    FakeProcedure procedure("", "", "p");
    IResults* results = procedure.GetResults();
    ASSERT_NE(nullptr, results);
    // The second call must hand back the same object, not build another one.
    EXPECT_EQ(results, procedure.GetResults());
    EXPECT_EQ(1u, results->GetResultsCount());
    IResult* result = results->GetCurrentResult();
    EXPECT_EQ(DSI_ROW_COUNT, result->GetResultType());
    EXPECT_FALSE(result->HasRowCount());
}

struct ReturnCase
{
    const char* m_name;
    bool m_hasList;
    std::vector<ParameterType> m_types;
    bool m_hasReturnValue;
};

// Position decides: PARAM_RETURN_VALUE at index 1 gives false, at index 0 true.
const ReturnCase kReturnCases[] = {
    {"no list", false, {}, false},
    {"empty list", true, {}, false},
    {"input first", true, {PARAM_INPUT, PARAM_RETURN_VALUE}, false},
    {"return value first", true, {PARAM_RETURN_VALUE, PARAM_INPUT}, true},
};

TEST(DSIExtProcedureTest, ReturnValueIsTheFirstParameterOnly)
{
    for (const ReturnCase& c : kReturnCases)
    {
        SCOPED_TRACE(c.m_name);
        FakeProcedure procedure("c", "s", "p");
        procedure.m_hasParameterList = c.m_hasList;
        for (size_t i = 0; i < c.m_types.size(); ++i)
        {
            procedure.m_parameters.push_back(
                DSIExtParameterMetadata(static_cast<uint16_t>(i), c.m_types[i], 4, false, false));
        }
        EXPECT_EQ(c.m_hasReturnValue, procedure.HasReturnValue());
    }
}

TEST(DSIExtProcedureTest, NamesAreOverwrittenAndTheNameIsRequired)
{
    FakeProcedure procedure("", "", "proc");
    varav_wstring name(L"old");
    procedure.GetCatalogName(name);
    EXPECT_EQ(0, name.GetLength());
    EXPECT_FALSE(name.IsNull());
    procedure.GetProcedureName(name);
    EXPECT_EQ("proc", name.GetAsUTF8());
    // The constructor itself throws, so building the object is the whole lambda.
    CaughtError caught = CatchError([&] { FakeProcedure nameless("c", "s", ""); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("LogicError", caught.m_key);
}

TEST(DSIExtProcedureTest, CloseClosesEveryResultOnceAndStandsOnTheFirst)
{
    int closes[3] = {0, 0, 0};
    FakeProcedure procedure("c", "s", "p");
    procedure.m_results = new DSIResults();
    for (int& count : closes)
    {
        // The loop variable is a reference, so each result gets the address of its own array
        // element and a double close of one cannot hide a missed close of another.
        procedure.m_results->AddResult(new ClosingResult(&count));
    }
    IResult* first = procedure.GetResults()->GetCurrentResult();
    procedure.Close();
    EXPECT_EQ(1, closes[0]);
    EXPECT_EQ(1, closes[1]);
    EXPECT_EQ(1, closes[2]);
    EXPECT_EQ(first, procedure.GetResults()->GetCurrentResult());
}

} // namespace
