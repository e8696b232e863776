/*
 * Checks a function that takes no arguments and gives the number of times it has been executed as
 * a BIGINT. The tests drive it in the engine's manner: UpdateMetadata with the argument types,
 * Execute with the inputs, then RetrieveData into a typed holder. Executing changes the count
 * while retrieving only reads it, and a refused call must leave it alone.
 */
#include "TestStoreCallsFunction.h"

#include "SQLEngine/DSIExt/DSIExtInputParameterValue.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

using namespace Varav;
using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace
{

// The count a run leaves in a BIGINT.
int64_t CallsResult(TestStoreCallsFunction& io_calls)
{
    AutoPtr<SqlTypeMetadata> type(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT));
    AutoPtr<SqlData> data(SqlDataFactory::GetInstance().CreateNewSqlData(type.Get()));
    // Starts as NULL so that the check after the retrieval shows the function itself marked the
    // value as present.
    data->SetNull(true);
    EXPECT_FALSE(io_calls.RetrieveData(data.Get(), 0, -1));
    EXPECT_FALSE(data->IsNull());
    int64_t value = 0;
    std::memcpy(&value, data->GetBuffer(), sizeof(value));
    return value;
}

TEST(TestStoreCallsFunctionTest, CountsItsRunsWithoutArguments)
{
    TestStoreCallsFunction calls;
    varav_wstring name;
    calls.GetName(name);
    EXPECT_EQ("CALLS", name.GetAsUTF8());
    EXPECT_TRUE(calls.GetInputMetadata().empty());
    EXPECT_EQ(SQL_BIGINT, calls.GetOutputMetadata()->GetSqlType());
    std::vector<SqlTypeMetadata*> none;
    EXPECT_FALSE(calls.UpdateMetadata(none, true));
    // Settling the metadata is not a run, so the count is still zero here.
    EXPECT_EQ(0, CallsResult(calls));
    std::vector<DSIExtInputParameterValue> inputs;
    for (int64_t run = 1; run <= 3; ++run)
    {
        calls.Execute(inputs);
        // Reading again without a run gives the same count.
        EXPECT_EQ(run, CallsResult(calls));
        EXPECT_EQ(run, CallsResult(calls));
    }
}

TEST(TestStoreCallsFunctionTest, RefusesArgumentsAndOtherResultTypes)
{
    TestStoreCallsFunction calls;
    AutoPtr<SqlTypeMetadata> integer(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER));
    std::vector<SqlTypeMetadata*> one(1, integer.Get());
    // One argument is already too many when the types are settled, before anything is executed.
    EXPECT_THROW(calls.UpdateMetadata(one, true), SESqlErrorException);

    AutoPtr<SqlData> input(SqlDataFactory::GetInstance().CreateNewSqlData(integer.Get()));
    input->SetNull(true);
    ETParameter marker;
    marker.SetInputData(input.Get());
    // Execute is given an argument directly to show that it checks the count itself and doesn't
    // rely on UpdateMetadata having refused it.
    std::vector<DSIExtInputParameterValue> inputs(1, DSIExtInputParameterValue(integer.Get(), &marker, false));
    EXPECT_THROW(calls.Execute(inputs), SESqlErrorException);
    // The refused execution was not counted.
    EXPECT_EQ(0, CallsResult(calls));

    AutoPtr<SqlData> wrong(SqlDataFactory::GetInstance().CreateNewSqlData(integer.Get()));
    // The holder is INTEGER while the result is BIGINT; a wrong type must throw and not be
    // converted.
    EXPECT_THROW(calls.RetrieveData(wrong.Get(), 0, -1), ErrorException);
    EXPECT_THROW(calls.RetrieveData(nullptr, 0, -1), ErrorException);
}

} // namespace
