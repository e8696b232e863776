/*
 * Exercises a doubling scalar function directly: no SQL is parsed, and the SQL text in the table
 * only labels failures. RunTwice takes a table row through the sequence the function needs: set
 * the argument type with UpdateMetadata, build an input value of the type the function then asks
 * for, Execute, and RetrieveData into a value of the output type. The outcome is flattened to
 * text, so a number, a NULL and a refusal are compared in the same way. The second test covers how
 * the type is chosen, without executing anything.
 */
#include "TestStoreTwiceFunction.h"

#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace
{

// One value of one SQL type, owned with its type.
struct TwiceTestValue
{
    explicit TwiceTestValue(int16_t in_sqlType)
        : m_type(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)),
          m_data(SqlDataFactory::GetInstance().CreateNewSqlData(m_type.Get()))
    {
    }

    // Frees the data while the type it was created from still exists.
    ~TwiceTestValue() { m_data.Clear(); }

    // Must stay declared before m_data: members are initialised in declaration order, and m_data
    // is created from this pointer.
    AutoPtr<SqlTypeMetadata> m_type;
    AutoPtr<SqlData> m_data;
};

// TWICE(x) run on one row: the argument's type and value (null for NULL), and the result as
// text ("NULL", or the message key the run is refused with).
struct TwiceRunCase
{
    const char* m_sql;
    int16_t m_argumentType;
    const char* m_argument;
    const char* m_result;
};

// The BIGINT rows sit on both sides of the overflow limits. 4611686018427387903 doubles to
// 9223372036854775806, which fits, while one more would give 9223372036854775808, one past the
// largest value. On the negative side -4611686018427387904 doubles exactly to the smallest value,
// and one less is refused.
const TwiceRunCase kTwiceRunCases[] = {
    {"TWICE(21)", SQL_INTEGER, "21", "42"},
    {"TWICE(-7)", SQL_BIGINT, "-7", "-14"},
    {"TWICE(4611686018427387903)", SQL_BIGINT, "4611686018427387903", "9223372036854775806"},
    {"TWICE(-4611686018427387904)", SQL_BIGINT, "-4611686018427387904", "-9223372036854775808"},
    {"TWICE(4611686018427387904)", SQL_BIGINT, "4611686018427387904", "ScalarFnRangeError"},
    {"TWICE(-4611686018427387905)", SQL_BIGINT, "-4611686018427387905", "ScalarFnRangeError"},
    {"TWICE(CAST(NULL AS INTEGER))", SQL_INTEGER, nullptr, "NULL"},
    {"TWICE(1.25E0)", SQL_DOUBLE, "1.25", "2.5"},
    {"TWICE(CAST(NULL AS DOUBLE))", SQL_DOUBLE, nullptr, "NULL"},
};

std::string RunTwice(const TwiceRunCase& in_case)
{
    TestStoreTwiceFunction twice;
    TwiceTestValue argumentType(in_case.m_argumentType);
    std::vector<SqlTypeMetadata*> argumentTypes(1, argumentType.m_type.Get());
    twice.UpdateMetadata(argumentTypes, true);

    // The execution tree hands the argument over in the function's input type.
    const int16_t inputType = twice.GetInputMetadata().at(0)->GetSqlType();
    TwiceTestValue input(inputType);
    input.m_data->SetNull(nullptr == in_case.m_argument);
    if (nullptr != in_case.m_argument)
    {
        // The function's input type decides how the text is parsed, not the type in the row: the
        // SQL_INTEGER argument 21 is written as a 64-bit integer. Anything but SQL_BIGINT is taken
        // to be a double.
        if (SQL_BIGINT == inputType)
        {
            const int64_t value = std::stoll(in_case.m_argument);
            std::memcpy(input.m_data->GetBuffer(), &value, sizeof(value));
        }
        else
        {
            const double value = std::stod(in_case.m_argument);
            std::memcpy(input.m_data->GetBuffer(), &value, sizeof(value));
        }
    }
    // The marker is given a raw pointer, so input keeps ownership and has to outlive the call to
    // Execute.
    ETParameter marker;
    marker.SetInputData(input.m_data.Get());
    std::vector<DSIExtInputParameterValue> inputs(
        1, DSIExtInputParameterValue(twice.GetInputMetadata().at(0), &marker, false));
    try
    {
        twice.Execute(inputs);
    }
    catch (const ErrorException& e)
    {
        // A refusal becomes the result text, which lets the table expect "ScalarFnRangeError" in
        // the same column as the numbers.
        return e.GetMessageKeyOrText().GetAsUTF8();
    }

    TwiceTestValue result(twice.GetOutputMetadata()->GetSqlType());
    EXPECT_FALSE(twice.RetrieveData(result.m_data.Get(), 0, -1));
    if (result.m_data->IsNull())
    {
        return "NULL";
    }
    if (SQL_BIGINT == twice.GetOutputMetadata()->GetSqlType())
    {
        int64_t value = 0;
        std::memcpy(&value, result.m_data->GetBuffer(), sizeof(value));
        return std::to_string(value);
    }
    double value = 0;
    std::memcpy(&value, result.m_data->GetBuffer(), sizeof(value));
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 2.500000 is cut to 2.5. A whole number would keep its
    // point, as in "2.", which a new double row has to allow for.
    text.erase(text.find_last_not_of('0') + 1);
    return text;
}

TEST(TestStoreTwiceFunctionTest, DoublesItsArgumentInTheResultType)
{
    for (const TwiceRunCase& c : kTwiceRunCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_result, RunTwice(c));
    }
}

TEST(TestStoreTwiceFunctionTest, TheResultTypeFollowsTheArgumentType)
{
    TestStoreTwiceFunction twice;
    varav_wstring name;
    twice.GetName(name);
    EXPECT_EQ("TWICE", name.GetAsUTF8());
    EXPECT_EQ(SQL_DOUBLE, twice.GetOutputMetadata()->GetSqlType());
    struct Case
    {
        int16_t m_argument;
        // The expected return of UpdateMetadata, which tells whether the result type differs from
        // the one before the call. One function object serves all rows, so this depends on their
        // order: SQL_BIT gives false only because SQL_TINYINT has already moved the result to
        // SQL_BIGINT.
        bool m_changes;
        int16_t m_result;
    };
    const Case kCases[] = {
        {SQL_DOUBLE, false, SQL_DOUBLE}, {SQL_TINYINT, true, SQL_BIGINT},  {SQL_BIT, false, SQL_BIGINT},
        {SQL_DECIMAL, true, SQL_DOUBLE}, {SQL_VARCHAR, false, SQL_DOUBLE}, {SQL_BIGINT, true, SQL_BIGINT},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_argument);
        TwiceTestValue argument(c.m_argument);
        std::vector<SqlTypeMetadata*> types(1, argument.m_type.Get());
        EXPECT_EQ(c.m_changes, twice.UpdateMetadata(types, false));
        EXPECT_EQ(c.m_result, twice.GetOutputMetadata()->GetSqlType());
        EXPECT_EQ(c.m_result, twice.GetInputMetadata().at(0)->GetSqlType());
        EXPECT_FALSE(twice.GetOutputMetadata()->IsUnsigned());
    }
    // An empty argument list is refused, and the error names the function as its only parameter.
    std::vector<SqlTypeMetadata*> none;
    const Tests::AEAlgebraTest::CaughtAlgebraError caught =
        Tests::AEAlgebraTest::CatchAlgebraError([&] { twice.UpdateMetadata(none, false); });
    EXPECT_EQ("InvalidScalarFnArgCount", caught.m_key);
    EXPECT_EQ(std::vector<std::string>{"TWICE"}, caught.m_params);
    EXPECT_EQ("42000", caught.m_sqlState);
}

} // namespace
