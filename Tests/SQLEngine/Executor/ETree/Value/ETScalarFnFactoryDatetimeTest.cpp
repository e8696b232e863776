// The factory's date and time branch: the class built for each function id, EXTRACT's choice of
// source type and field keyword with its refusals, and one clock reading shared by the current
// date and time calls built with it.
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "SQLEngine/Executor/ETree/Value/ETClockReading.h"
#include "SQLEngine/Executor/ETree/Value/ETExtractFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarFnFactory.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Tests::ETValueTest::CatchETError;
using Varav::Tests::ETValueTest::CaughtETError;

namespace ETScalarFnFactoryDatetimeTestDetail
{

using namespace Varav::Support;

// An algebra call of the id with the result type and the expected argument types; EXTRACT's
// first argument is a literal with the keyword as written.
AutoPtr<AEScalarFn> MakeCall(SEScalarFnID in_id, int16_t in_resultType,
                             const std::vector<int16_t>& in_expected, const char* in_keyword = nullptr)
{
    // Detach gives up the ownership held by the AutoPtr. The raw pointers travel on to the
    // AEScalarFn, and nothing in this function frees them.
    std::vector<SqlTypeMetadata*> expected;
    for (int16_t type : in_expected)
    {
        expected.push_back(MakeScalarTestType(type).Detach());
    }
    // Stays null when there is no keyword: the algebra call then has expected types but no
    // argument list.
    AutoPtr<AEValueList> arguments;
    if (nullptr != in_keyword)
    {
        arguments = AutoPtr<AEValueList>(new AEValueList());
        // The keyword goes in exactly as given. The tests rely on this both for mixed case and for
        // refusals that quote it back.
        arguments->AddNode(SharedPtr<AEValueExpr>(
            new AELiteral(PS_LT_CHAR_STR, varav_wstring(in_keyword), MakeScalarTestType(SQL_CHAR))));
        // Fills the second position. This literal is CHAR in every call; the tests vary the source
        // type through in_expected and through the executor's own arguments instead.
        arguments->AddNode(SharedPtr<AEValueExpr>(
            new AELiteral(PS_LT_CHAR_STR, varav_wstring("source"), MakeScalarTestType(SQL_CHAR))));
    }
    // Takes over the argument list, so arguments is empty afterwards.
    return AutoPtr<AEScalarFn>(new AEScalarFn(varav_wstring("FN"), in_id, MakeScalarTestType(in_resultType),
                                              AutoPtr<Varav::DSI::DSIColumnMetadata>(), std::move(arguments),
                                              expected));
}

// The arguments of a call: one of each expected type (a value the node may read).
AutoPtr<ETValueList> MakeArguments(ETScalarFnCall& io_call, const std::vector<int16_t>& in_types)
{
    // The order follows in_types, since the position decides which argument a value becomes.
    for (int16_t type : in_types)
    {
        if (SQL_CHAR == type)
        {
            io_call.Text(type, "X");
        }
        else if (SQL_INTEGER == type)
        {
            // Serves as the precision of the calls that take one. The value 3 is why the last test
            // expects its fraction cut to milliseconds.
            io_call.Value<int32_t>(type, 3);
        }
        else
        {
            // Every type other than CHAR and INTEGER lands here and is stored as a timestamp, so a
            // caller may pass no type with another layout.
            io_call.Value<ZOVTimestamp>(type, ZOVTimestamp(2024, 2, 29, 10, 0, 7, 250000000));
        }
    }
    // Moves the collected arguments out of the call object, ready for the factory.
    return io_call.TakeArguments();
}

TEST(ETScalarFnFactoryDatetimeTest, EachIdBuildsItsClass)
{
    // m_arguments is used twice, for the expected types of the algebra call and for the values
    // given to the node, so the two cannot drift apart.
    struct Case
    {
        SEScalarFnID m_id;
        int16_t m_resultType;
        std::vector<int16_t> m_arguments;
        const char* m_class;
    };
    const std::vector<int16_t> none;
    const std::vector<int16_t> precision = {SQL_INTEGER};
    const std::vector<int16_t> timestamp = {SQL_TYPE_TIMESTAMP};
    // CURDATE and CURRENT_DATE share a class, as do CURTIME and CURRENT_TIME, but NOW and
    // CURRENT_TIMESTAMP have one each. The ids ending in _1 take a precision and build classes of
    // their own. DAYNAME yields VARCHAR while MONTHNAME yields WVARCHAR.
    const Case kCases[] = {
        {SE_SCALAR_FN_CURDATE, SQL_TYPE_DATE, none, "ETCurDateFn"},
        {SE_SCALAR_FN_CURRENT_DATE, SQL_TYPE_DATE, none, "ETCurDateFn"},
        {SE_SCALAR_FN_CURTIME, SQL_TYPE_TIME, none, "ETCurTimeFn"},
        {SE_SCALAR_FN_CURRENT_TIME, SQL_TYPE_TIME, none, "ETCurTimeFn"},
        {SE_SCALAR_FN_CURRENT_TIME_1, SQL_TYPE_TIME, precision, "ETCurrentTime1Fn"},
        {SE_SCALAR_FN_CURRENT_TIMESTAMP, SQL_TYPE_TIMESTAMP, none, "ETCurTimestampFn"},
        {SE_SCALAR_FN_CURRENT_TIMESTAMP_1, SQL_TYPE_TIMESTAMP, precision, "ETCurTimestamp1Fn"},
        {SE_SCALAR_FN_NOW, SQL_TYPE_TIMESTAMP, none, "ETNowFn"},
        {SE_SCALAR_FN_DAYNAME, SQL_VARCHAR, timestamp, "ETDayNameFn"},
        {SE_SCALAR_FN_DAYOFMONTH, SQL_INTEGER, timestamp, "ETDayOfMonthFn"},
        {SE_SCALAR_FN_DAYOFWEEK, SQL_INTEGER, timestamp, "ETDayOfWeekFn"},
        {SE_SCALAR_FN_DAYOFYEAR, SQL_INTEGER, timestamp, "ETDayOfYearFn"},
        {SE_SCALAR_FN_HOUR, SQL_INTEGER, timestamp, "ETHourFn"},
        {SE_SCALAR_FN_MINUTE, SQL_INTEGER, timestamp, "ETMinuteFn"},
        {SE_SCALAR_FN_MONTH, SQL_INTEGER, timestamp, "ETMonthFn"},
        {SE_SCALAR_FN_MONTHNAME, SQL_WVARCHAR, timestamp, "ETMonthNameFn"},
        {SE_SCALAR_FN_QUARTER, SQL_INTEGER, timestamp, "ETQuarterFn"},
        {SE_SCALAR_FN_SECOND, SQL_INTEGER, timestamp, "ETSecondFn"},
        {SE_SCALAR_FN_WEEK, SQL_INTEGER, timestamp, "ETWeekFn"},
        {SE_SCALAR_FN_WEEK_ISO, SQL_INTEGER, timestamp, "ETWeekIsoFn"},
        {SE_SCALAR_FN_YEAR, SQL_INTEGER, timestamp, "ETYearFn"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_class);
        AutoPtr<AEScalarFn> fn = MakeCall(c.m_id, c.m_resultType, c.m_arguments);
        ETScalarFnCall call;
        // No clock reading is passed here, and the current date and time ids must still produce a
        // value.
        SharedPtr<ETValueExpr> node(
            ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, MakeArguments(call, c.m_arguments)));
        // Asserted rather than expected, because the lines below dereference the node.
        ASSERT_FALSE(node.IsNull());
        // The log string carries the class name, so one comparison identifies the class without a
        // cast for each row.
        EXPECT_EQ(c.m_class, node->GetLogString().GetAsUTF8());
        EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
        EXPECT_EQ(c.m_arguments.size(), node->GetChildCount());
        // Goes beyond the type of the node: it must also deliver a non-NULL value in the result
        // type of its row.
        ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(c.m_resultType));
        EXPECT_FALSE(result.m_isNull);
    }
}

TEST(ETScalarFnFactoryDatetimeTest, ExtractChoosesTheSourceLayoutAndTheField)
{
    struct Case
    {
        const char* m_keyword;
        int16_t m_sourceType;
        // The field that the built node has to report, whatever the letter case of the keyword.
        SEExtractType m_field;
    };
    // The interval rows name fields that their interval contains, since others are refused while
    // building. A timestamp source is more lenient, as the WEEK row shows.
    const Case kCases[] = {
        {"YEAR", SQL_TYPE_TIMESTAMP, SE_EXTRACT_YEAR},
        {"second", SQL_TIMESTAMP, SE_EXTRACT_SECOND},
        {"Minute", SQL_TYPE_TIMESTAMP, SE_EXTRACT_MINUTE},
        // Unknown keywords are built for a timestamp; the node refuses its first row.
        {"WEEK", SQL_TYPE_TIMESTAMP, SE_EXTRACT_UNKNOWN},
        {"year", SQL_INTERVAL_YEAR, SE_EXTRACT_YEAR},
        {"MONTH", SQL_INTERVAL_MONTH, SE_EXTRACT_MONTH},
        {"DAY", SQL_INTERVAL_DAY, SE_EXTRACT_DAY},
        {"hour", SQL_INTERVAL_HOUR, SE_EXTRACT_HOUR},
        {"MINUTE", SQL_INTERVAL_MINUTE, SE_EXTRACT_MINUTE},
        {"SECOND", SQL_INTERVAL_SECOND, SE_EXTRACT_SECOND},
        {"month", SQL_INTERVAL_YEAR_TO_MONTH, SE_EXTRACT_MONTH},
        {"HOUR", SQL_INTERVAL_DAY_TO_HOUR, SE_EXTRACT_HOUR},
        {"DAY", SQL_INTERVAL_DAY_TO_MINUTE, SE_EXTRACT_DAY},
        {"SECOND", SQL_INTERVAL_DAY_TO_SECOND, SE_EXTRACT_SECOND},
        {"MINUTE", SQL_INTERVAL_HOUR_TO_MINUTE, SE_EXTRACT_MINUTE},
        {"HOUR", SQL_INTERVAL_HOUR_TO_SECOND, SE_EXTRACT_HOUR},
        {"SECOND", SQL_INTERVAL_MINUTE_TO_SECOND, SE_EXTRACT_SECOND},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_keyword) + " " + std::to_string(c.m_sourceType));
        AutoPtr<AEScalarFn> fn =
            MakeCall(SE_SCALAR_FN_EXTRACT, SQL_INTEGER, {SQL_CHAR, c.m_sourceType}, c.m_keyword);
        ETScalarFnCall call;
        // A NULL source is enough, because the layout is chosen from the type and not from a
        // value.
        call.Text(SQL_CHAR, c.m_keyword).Null(c.m_sourceType);
        SharedPtr<ETValueExpr> node(
            ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, call.TakeArguments()));
        ASSERT_FALSE(node.IsNull());
        EXPECT_EQ("ETExtractFn", node->GetLogString().GetAsUTF8());
        // A plain pointer for the casts below; node remains the owner.
        ETValueExpr* built = node.Get();
        // SE_EXTRACT_UNKNOWN is also what the WEEK row expects, so a failed cast would pass the
        // field check there. The separate flag isExpectedLayout closes that gap.
        SEExtractType field = SE_EXTRACT_UNKNOWN;
        bool isExpectedLayout = false;
        // Each instantiation of ETExtractFn is a class of its own, so a cast succeeds just for the
        // layout the factory really chose. A node built for the wrong layout leaves the flag
        // false.
        switch (c.m_sourceType)
        {
        // The ODBC 2 and ODBC 3 codes for a timestamp lead to the same layout.
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVTimestamp>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        // The five single-field intervals without a fraction share one layout, so the class cannot
        // tell YEAR from MINUTE. The type code has to do that when the field is checked.
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_DAY:
        case SQL_INTERVAL_HOUR:
        case SQL_INTERVAL_MINUTE:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVSingleFieldInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        // Seconds are kept apart from the other single fields because their value also has a
        // fraction.
        case SQL_INTERVAL_SECOND:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVSecondInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        // From here on each two-ended interval type has a layout of its own, so every case casts
        // to a different class.
        case SQL_INTERVAL_YEAR_TO_MONTH:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVYearMonthInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        case SQL_INTERVAL_DAY_TO_HOUR:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVDayHourInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        case SQL_INTERVAL_DAY_TO_MINUTE:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVDayMinuteInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        case SQL_INTERVAL_DAY_TO_SECOND:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVDaySecondInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        case SQL_INTERVAL_HOUR_TO_MINUTE:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVHourMinuteInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        case SQL_INTERVAL_HOUR_TO_SECOND:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVHourSecondInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        case SQL_INTERVAL_MINUTE_TO_SECOND:
            if (auto* fnNode = dynamic_cast<ETExtractFn<ZOVMinuteSecondInterval>*>(built))
            {
                isExpectedLayout = true;
                field = fnNode->GetExtractType();
            }
            break;
        // A row whose source type has no case fails on the flag instead of passing unchecked.
        default:
            break;
        }
        EXPECT_TRUE(isExpectedLayout);
        EXPECT_EQ(c.m_field, field);
        // A NULL source reads as NULL, whatever the field.
        EXPECT_TRUE(ETScalarFnCall::Read(built, MakeScalarTestType(SQL_INTEGER)).m_isNull);
    }
}

// All of these refusals happen while the node is built, before any row is read.
TEST(ETScalarFnFactoryDatetimeTest, ExtractRefusesFieldsAndTypesItCannotServe)
{
    struct Case
    {
        const char* m_label;
        const char* m_keyword;
        int16_t m_sourceType;
        const char* m_key;
        // Compared as a whole, so the number, order and spelling of the parameters all count.
        std::vector<std::string> m_params;
    };
    // Two refusals are told apart. A source that is an interval but lacks the field gives
    // InvalidExtractType with the type name and the keyword as written, hence "Month" and not
    // "MONTH". A source that is neither a timestamp nor an interval gives InvalidSqlDataType, even
    // though YEAR would make sense for a date. WEEK is refused here for an interval, while the
    // test above builds it for a timestamp.
    const Case kCases[] = {
        {"MONTH of a day to second interval, keyword as written",
         "Month",
         SQL_INTERVAL_DAY_TO_SECOND,
         "InvalidExtractType",
         {"SQL_INTERVAL_DAY_TO_SECOND", "Month"}},
        {"unknown keyword of an interval",
         "WEEK",
         SQL_INTERVAL_DAY,
         "InvalidExtractType",
         {"SQL_INTERVAL_DAY", "WEEK"}},
        {"YEAR of a day to hour interval",
         "YEAR",
         SQL_INTERVAL_DAY_TO_HOUR,
         "InvalidExtractType",
         {"SQL_INTERVAL_DAY_TO_HOUR", "YEAR"}},
        {"DAY of a YEAR interval",
         "DAY",
         SQL_INTERVAL_YEAR,
         "InvalidExtractType",
         {"SQL_INTERVAL_YEAR", "DAY"}},
        {"MINUTE of a SECOND interval",
         "MINUTE",
         SQL_INTERVAL_SECOND,
         "InvalidExtractType",
         {"SQL_INTERVAL_SECOND", "MINUTE"}},
        {"SECOND of an hour to minute interval",
         "SECOND",
         SQL_INTERVAL_HOUR_TO_MINUTE,
         "InvalidExtractType",
         {"SQL_INTERVAL_HOUR_TO_MINUTE", "SECOND"}},
        {"HOUR of a minute to second interval",
         "HOUR",
         SQL_INTERVAL_MINUTE_TO_SECOND,
         "InvalidExtractType",
         {"SQL_INTERVAL_MINUTE_TO_SECOND", "HOUR"}},
        {"a date source",
         "YEAR",
         SQL_TYPE_DATE,
         "InvalidSqlDataType",
         {"SQL_TYPE_DATE", "ETree/Value/ETScalarFnFactory", "521"}},
        {"an integer source",
         "YEAR",
         SQL_INTEGER,
         "InvalidSqlDataType",
         {"SQL_INTEGER", "ETree/Value/ETScalarFnFactory", "521"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        AutoPtr<AEScalarFn> fn =
            MakeCall(SE_SCALAR_FN_EXTRACT, SQL_INTEGER, {SQL_CHAR, c.m_sourceType}, c.m_keyword);
        ETScalarFnCall call;
        call.Text(SQL_CHAR, c.m_keyword).Null(c.m_sourceType);
        // Taken before the lambda, so an error raised while preparing the arguments is not
        // mistaken for the refusal under test.
        AutoPtr<ETValueList> arguments = call.TakeArguments();
        const CaughtETError error = CatchETError(
            [&]()
            {
                // If the factory returned a node after all, this temporary would release it.
                SharedPtr<ETValueExpr>(
                    ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, std::move(arguments)));
            });
        // Without an error there is no key or parameter list worth comparing, so the test stops
        // here.
        ASSERT_TRUE(error.m_thrown);
        EXPECT_EQ(c.m_key, error.m_key);
        EXPECT_EQ(c.m_params, error.m_params);
    }
}

TEST(ETScalarFnFactoryDatetimeTest, ExtractOfASecondIntervalKeepsItsDigits)
{
    // The result type is NUMERIC, not INTEGER as in the other EXTRACT tests, so that the fraction
    // can survive.
    AutoPtr<AEScalarFn> fn =
        MakeCall(SE_SCALAR_FN_EXTRACT, SQL_NUMERIC, {SQL_CHAR, SQL_INTERVAL_SECOND}, "SECOND");
    ETScalarFnCall call;
    // An interval of 4321 seconds with fraction 5; the last argument makes it negative.
    call.Text(SQL_CHAR, "SECOND")
        .Value<ZOVSecondInterval>(SQL_INTERVAL_SECOND, ZOVSecondInterval(4321, 5, true));
    // The node reads its source in the call's expected type: six leading digits, two fractional.
    fn->GetExpectedArgMetadata()[1]->SetLengthOrIntervalPrecision(6);
    // The precision gives the fraction its unit: with two digits, 5 counts hundredths and reads as
    // .05, not .5. The 4321 has four digits and fits in the six leading ones. Both settings are
    // made before the factory receives fn.
    fn->GetExpectedArgMetadata()[1]->SetPrecision(2);
    SharedPtr<ETValueExpr> node(ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, call.TakeArguments()));
    EXPECT_EQ("-4321.05", ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_NUMERIC))
                              .As<ZOVExactNumericType>()
                              .ToString(true));
}

// The current date and time calls built with one reading (one materialization) show one instant,
// even when the clock passes a second boundary between their Opens.
TEST(ETScalarFnFactoryDatetimeTest, CallsBuiltWithOneReadingShowOneInstant)
{
    // A clock that moves on each time it is asked, so a second reading cannot go unnoticed. Its
    // functions are static and capture nothing, which lets Source be passed as a plain function
    // pointer.
    struct SteppingClock
    {
        // A local class cannot have static data members, so the counter lives inside a function.
        // It is returned by reference so that the test can reset it and Source can advance it.
        static int32_t& Step()
        {
            static int32_t step = 0;
            return step;
        }
        static void Source(timespec& out_now)
        {
            // 2024-02-29 23:59:59.999999999 UTC, then one nanosecond later at each reading.
            const int32_t step = Step()++;
            // Step 0 gives second 1709251199 with 999999999 nanoseconds. Step 1 gives the next
            // second with 0 nanoseconds and step 2 the same second with 1. A call that took the
            // second reading would therefore show 0 seconds in a new minute instead of 59.
            out_now.tv_sec = 1709251199 + ((0 == step) ? 0 : 1);
            out_now.tv_nsec = (0 == step) ? 999999999 : step - 1;
        }
    };
    // The counter outlives the test, so a repeated run in the same process has to start from 0
    // again.
    SteppingClock::Step() = 0;
    // The source is shared by all readings, so the old one is kept for putting back.
    const ETClockReading::ClockSource previous = ETClockReading::SetClockSource(&SteppingClock::Source);
    // Created after the clock is replaced, so its reading comes from the stepping clock whether it
    // is taken now or at first use.
    std::shared_ptr<ETClockReading> reading = std::make_shared<ETClockReading>();
    std::vector<std::string> values;
    const SEScalarFnID kIds[] = {SE_SCALAR_FN_NOW, SE_SCALAR_FN_CURRENT_TIMESTAMP,
                                 SE_SCALAR_FN_CURRENT_TIMESTAMP_1};
    for (SEScalarFnID id : kIds)
    {
        // CURRENT_TIMESTAMP_1 is the one id of the three with an argument, and MakeArguments gives
        // it the value 3.
        const std::vector<int16_t> arguments = (SE_SCALAR_FN_CURRENT_TIMESTAMP_1 == id)
                                                   ? std::vector<int16_t>{SQL_INTEGER}
                                                   : std::vector<int16_t>{};
        AutoPtr<AEScalarFn> fn = MakeCall(id, SQL_TYPE_TIMESTAMP, arguments);
        ETScalarFnCall call;
        // Each pass hands over the same shared reading. Every node is built and read before the
        // next is made, which gives the clock a chance to move in between.
        SharedPtr<ETValueExpr> node(
            ETScalarFnFactory::MakeNewScalarFn(fn.Get(), nullptr, MakeArguments(call, arguments), reading));
        const ZOVTimestamp value =
            ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_TYPE_TIMESTAMP)).As<ZOVTimestamp>();
        // Second and fraction suffice, and they stay the same under any whole-minute offset from
        // UTC. The fraction counts nanoseconds and is printed without padding, so a whole second
        // shows as "59.0".
        values.push_back(std::to_string(value.second) + "." + std::to_string(value.fraction));
    }
    // Counted before the old source returns and before any check runs.
    const int32_t reads = SteppingClock::Step();
    // Put back ahead of the checks, so later tests in the process do not inherit the stepping
    // clock.
    ETClockReading::SetClockSource(previous);
    // Exactly one: three calls shared a single look at the clock. Zero would mean that the
    // replaced source was never used.
    EXPECT_EQ(1, reads);
    // NOW and CURRENT_TIMESTAMP in whole seconds; CURRENT_TIMESTAMP(3) cut to milliseconds.
    EXPECT_EQ((std::vector<std::string>{"59.0", "59.0", "59.999000000"}), values);
}

} // namespace ETScalarFnFactoryDatetimeTestDetail
