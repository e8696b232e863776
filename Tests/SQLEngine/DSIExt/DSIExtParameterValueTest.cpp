/*
 * Checks how procedure arguments are read and written through typed accessors. A parameter value
 * wraps a type, an expression and a default flag; its getters pull data through the expression,
 * and its setters reach the output data of a parameter marker. ParamTestValue supplies the storage
 * and ValueExpr stands in for an expression that is not a marker. Tests change the storage between
 * calls to show that values are fetched anew on each read.
 */
#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/DSIExtParameterValue.h"
#include "SQLEngine/Executor/ETree/Value/ETConvert.h"
#include "SQLEngine/Executor/ETree/Value/ETParameter.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/MockWarningListener.h"
#include "Common/ScopedPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// A value of one SQL type, owned with its type.
struct ParamTestValue
{
    // The data is created from the type's pointer, so m_type has to be initialised first; the
    // order of the member declarations ensures that.
    explicit ParamTestValue(int16_t in_sqlType, bool in_isUnsigned = false)
        : m_type(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned)),
          m_data(SqlDataFactory::GetInstance().CreateNewSqlData(m_type.Get()))
    {
    }

    // The data was built on m_type, so it is released while the type still exists.
    ~ParamTestValue() { m_data.Clear(); }

    // T must be the C++ type the buffer holds for this SQL type, such as int32_t for type 4.
    // Nothing checks it, and a wider T would write past the value.
    template <class T> void Set(const T& in_value)
    {
        // Lets a value be stored again after SetNull(true), which the test with a changing
        // argument relies on.
        m_data->SetNull(false);
        *static_cast<T*>(m_data->GetBuffer()) = in_value;
    }

    void SetBytes(const void* in_bytes, uint32_t in_length)
    {
        m_data->SetNull(false);
        // The length is set before the buffer is fetched, so the copy goes into whatever buffer
        // holds in_length bytes.
        m_data->SetLength(in_length);
        std::memcpy(m_data->GetBuffer(), in_bytes, in_length);
    }

    AutoPtr<SqlTypeMetadata> m_type;
    AutoPtr<SqlData> m_data;
};

// An expression whose value is a ParamTestValue the test changes.
class ValueExpr : public ETValueExpr
{
public:
    // Points an inner marker at the caller's data without taking ownership. Later changes to
    // in_value are visible through this expression, and in_value must outlive it.
    explicit ValueExpr(ParamTestValue& in_value) : m_marker()
    {
        m_marker.SetInputData(in_value.m_data.Get());
    }
    ETNodeType GetNodeType() const override { return static_cast<ETNodeType>(1); }
    // Reading is delegated to the inner marker, but the marker itself stays hidden, so setters
    // find no output here.
    bool RetrieveData(ETDataRequest& io_request) override { return m_marker.RetrieveData(io_request); }
    void AcceptVisitor(ETNodeVisitor*) override {}
    Varav::Support::varav_wstring GetLogString() const override { return Varav::Support::varav_wstring("ValueExpr"); }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    // Opening and closing do nothing and IsOpen is true from the start, so values can be read
    // without preparation.
    void Open() override {}
    void Close() override {}
    bool IsOpen() const override { return true; }

private:
    ETParameter m_marker;
};

// Expects the call to fail the check of accessor against SQL type, recognised by "CheckType" as
// first message parameter. The ASSERT guards the index that follows and leaves only this helper,
// not the calling test.
void ExpectCheckTypeRefusal(const std::function<void()>& in_call)
{
    CaughtError caught = CatchError(in_call);
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("CheckType", caught.m_params[0]);
}

TEST(DSIExtParameterValueTest, EachTypeFamilyHasItsOwnAccessors)
{
    ParamTestValue text(12);
    text.SetBytes("abc", 3);
    ValueExpr textExpr(text);
    // The last argument is the default flag; false means that an actual argument was passed.
    DSIExtInputParameterValue textValue(text.m_type.Get(), &textExpr, false);
    std::string read;
    textValue.GetStringValue(read);
    EXPECT_EQ("abc", read);
    varav_wstring wide;
    // Types 12 and -9 are both text, but the narrow and the wide accessors are not
    // interchangeable.
    ExpectCheckTypeRefusal([&] { textValue.GetWideStringValue(wide); });

    ParamTestValue number(6);
    number.Set(2.5);
    ValueExpr numberExpr(number);
    DSIExtInputParameterValue numberValue(number.m_type.Get(), &numberExpr, false);
    EXPECT_EQ(2.5, numberValue.GetDoubleValue());
    // A double is not narrowed on request: type 6 answers to GetDoubleValue alone among the two
    // floating-point getters.
    ExpectCheckTypeRefusal([&] { numberValue.GetSingleValue(); });

    ParamTestValue decimal(3);
    decimal.Set(ZOVExactNumericType(42));
    ValueExpr decimalExpr(decimal);
    DSIExtInputParameterValue decimalValue(decimal.m_type.Get(), &decimalExpr, false);
    EXPECT_TRUE(ZOVExactNumericType(42) == decimalValue.GetNumericValue());
}

// One SQL type: a value written into an argument of the type, read back through the type's
// getter, and the getter's result for NULL; also written through the setter into an output.
struct TypeCase
{
    const char* m_name;
    int16_t m_sqlType;
    bool m_isUnsigned;
    // Writes the sample value into a ParamTestValue of this row's type, bypassing the class under
    // test.
    std::function<void(ParamTestValue&)> m_store;
    // Used twice: on the original argument, and on the output that m_setStored filled.
    std::function<bool(DSIExtParameterValue&)> m_readsStored;
    std::function<bool(DSIExtParameterValue&)> m_readsNullResult;
    std::function<void(DSIExtParameterValue&)> m_setStored;
};

// Captures the value by copy, since the returned function is called long after this one has ended.
// Integer rows name T explicitly: a plain 1 would be deduced as int and would write four bytes
// into a BIT value.
template <class T> std::function<void(ParamTestValue&)> Store(T in_value)
{
    return [in_value](ParamTestValue& io_value) { io_value.Set(in_value); };
}

// These constants must stand before kTypeCases, because the table copies them while it is being
// initialised and objects in one file are initialised in order.
const ZOVSingleFieldInterval kDays(12, false);
const ZOVYearMonthInterval kYearMonth(2, 3, true);
const ZOVDate kDate(2024, 2, 29);
const ZOVTime kTime(23, 59, 58, 0);
const ZOVGuid kGuid(0x12345678, 0x9abc, 0xdef0, (const uint8_t*)"\x01\x02\x03\x04\x05\x06\x07\x08");

// Integer rows mostly use the limits of their type, such as -128, 65535 or INT64_MIN, where a
// wrong width or sign would show. The result for NULL is zero or a default-constructed value,
// while a NULL date reads as year 1900.
const TypeCase kTypeCases[] = {
    {"BIT", -7, false, Store<uint8_t>(1), [](DSIExtParameterValue& v) { return 1 == v.GetBitValue(); },
     [](DSIExtParameterValue& v) { return 0 == v.GetBitValue(); },
     [](DSIExtParameterValue& v) { v.SetBitValue(1); }},
    {"TINYINT", -6, false, Store<int8_t>(-128),
     [](DSIExtParameterValue& v) { return -128 == v.GetInt8Value(); },
     [](DSIExtParameterValue& v) { return 0 == v.GetInt8Value(); },
     [](DSIExtParameterValue& v) { v.SetInt8Value(-128); }},
    {"TINYINT unsigned", -6, true, Store<uint8_t>(255),
     [](DSIExtParameterValue& v) { return 255 == v.GetUInt8Value(); },
     [](DSIExtParameterValue& v) { return 0 == v.GetUInt8Value(); },
     [](DSIExtParameterValue& v) { v.SetUInt8Value(255); }},
    {"SMALLINT", 5, false, Store<int16_t>(-32768),
     [](DSIExtParameterValue& v) { return -32768 == v.GetInt16Value(); },
     [](DSIExtParameterValue& v) { return 0 == v.GetInt16Value(); },
     [](DSIExtParameterValue& v) { v.SetInt16Value(-32768); }},
    {"SMALLINT unsigned", 5, true, Store<uint16_t>(65535),
     [](DSIExtParameterValue& v) { return 65535 == v.GetUInt16Value(); },
     [](DSIExtParameterValue& v) { return 0 == v.GetUInt16Value(); },
     [](DSIExtParameterValue& v) { v.SetUInt16Value(65535); }},
    {"INTEGER unsigned", 4, true, Store<uint32_t>(4294967295u),
     [](DSIExtParameterValue& v) { return 4294967295u == v.GetUInt32Value(); },
     [](DSIExtParameterValue& v) { return 0u == v.GetUInt32Value(); },
     [](DSIExtParameterValue& v) { v.SetUInt32Value(4294967295u); }},
    {"BIGINT", -5, false, Store<int64_t>(INT64_MIN),
     [](DSIExtParameterValue& v) { return INT64_MIN == v.GetInt64Value(); },
     [](DSIExtParameterValue& v) { return 0 == v.GetInt64Value(); },
     [](DSIExtParameterValue& v) { v.SetInt64Value(INT64_MIN); }},
    {"BIGINT unsigned", -5, true, Store<uint64_t>(UINT64_MAX),
     [](DSIExtParameterValue& v) { return UINT64_MAX == v.GetUInt64Value(); },
     [](DSIExtParameterValue& v) { return 0u == v.GetUInt64Value(); },
     [](DSIExtParameterValue& v) { v.SetUInt64Value(UINT64_MAX); }},
    {"REAL", 7, false, Store<float>(1.5f), [](DSIExtParameterValue& v) { return 1.5f == v.GetSingleValue(); },
     [](DSIExtParameterValue& v) { return 0.0f == v.GetSingleValue(); },
     [](DSIExtParameterValue& v) { v.SetSingleValue(1.5f); }},
    {"DOUBLE", 8, false, Store<double>(-0.25),
     [](DSIExtParameterValue& v) { return -0.25 == v.GetDoubleValue(); },
     [](DSIExtParameterValue& v) { return 0.0 == v.GetDoubleValue(); },
     [](DSIExtParameterValue& v) { v.SetDoubleValue(-0.25); }},
    {"DATE", 91, false, Store(kDate), [](DSIExtParameterValue& v) { return 29 == v.GetDateValue().day; },
     [](DSIExtParameterValue& v) { return 1900 == v.GetDateValue().year; },
     [](DSIExtParameterValue& v) { v.SetDateValue(kDate); }},
    {"TIME", 92, false, Store(kTime), [](DSIExtParameterValue& v) { return 58 == v.GetTimeValue().second; },
     [](DSIExtParameterValue& v) { return 0 == v.GetTimeValue().hour; },
     [](DSIExtParameterValue& v) { v.SetTimeValue(kTime); }},
    {"GUID", -11, false, Store(kGuid), [](DSIExtParameterValue& v) { return v.GetGuidValue() == kGuid; },
     [](DSIExtParameterValue& v) { return v.GetGuidValue() == ZOVGuid(); },
     [](DSIExtParameterValue& v) { v.SetGuidValue(kGuid); }},
    {"INTERVAL DAY", 103, false, Store(kDays),
     [](DSIExtParameterValue& v) { return v.GetDayValue() == kDays; },
     [](DSIExtParameterValue& v) { return v.GetDayValue() == ZOVSingleFieldInterval(); },
     [](DSIExtParameterValue& v) { v.SetDayValue(kDays); }},
    {"INTERVAL YEAR TO MONTH", 107, false, Store(kYearMonth),
     [](DSIExtParameterValue& v) { return v.GetYearMonthValue() == kYearMonth; },
     [](DSIExtParameterValue& v) { return v.GetYearMonthValue() == ZOVYearMonthInterval(); },
     [](DSIExtParameterValue& v) { v.SetYearMonthValue(kYearMonth); }},
};

TEST(DSIExtParameterValueTest, EveryTypeReadsWritesAndReadsNull)
{
    for (const TypeCase& c : kTypeCases)
    {
        SCOPED_TRACE(c.m_name);
        ParamTestValue argument(c.m_sqlType, c.m_isUnsigned);
        c.m_store(argument);
        ETParameter marker;
        // One marker carries both directions: getters read from argument, and setters write to
        // output.
        marker.SetInputData(argument.m_data.Get());
        ParamTestValue output(c.m_sqlType, c.m_isUnsigned);
        // Starts as NULL, so that a cleared flag after the setter call proves that something was
        // written.
        output.m_data->SetNull(true);
        marker.SetOutputData(output.m_data.Get());
        DSIExtParameterValue value(argument.m_type.Get(), &marker, false);
        EXPECT_TRUE(c.m_readsStored(value));
        EXPECT_FALSE(value.IsNull());
        c.m_setStored(value);
        EXPECT_FALSE(output.m_data->IsNull());
        // Feeds the written output back in as an argument, completing the round trip through
        // setter and getter.
        ETParameter readBack;
        readBack.SetInputData(output.m_data.Get());
        DSIExtParameterValue written(argument.m_type.Get(), &readBack, false);
        EXPECT_TRUE(c.m_readsStored(written));
        // The same value object has already returned data, so a NULL result now shows that it does
        // not hold on to the earlier read.
        argument.m_data->SetNull(true);
        EXPECT_TRUE(c.m_readsNullResult(value));
        EXPECT_TRUE(value.IsNull());
    }
}

TEST(DSIExtParameterValueTest, WithoutExpressionEveryGetterGivesItsNullResult)
{
    ParamTestValue stamp(93);
    // Without an expression there is nothing to fetch, so the getters behave as they do for a NULL
    // argument.
    DSIExtInputParameterValue value(stamp.m_type.Get(), nullptr, false);
    const ZOVTimestamp read = value.GetTimestampValue();
    // Asked after the getter on purpose: IsNull reports the outcome of the last read, and a value
    // not yet read through a getter says false.
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(1900, read.year);
    EXPECT_EQ(1, read.month);
    EXPECT_EQ(0u, read.fraction);

    ParamTestValue binary(-2);
    DSIExtInputParameterValue binaryValue(binary.m_type.Get(), nullptr, false);
    // Starts at 99 so that the final 0 must have been written by the getter.
    uint32_t length = 99;
    EXPECT_EQ(nullptr, binaryValue.GetBinaryValue(length));
    EXPECT_EQ(0u, length);

    ParamTestValue text(12);
    DSIExtInputParameterValue textValue(text.m_type.Get(), nullptr, false);
    std::string kept("kept");
    // For NULL the string is left as it was, so a caller has to look at IsNull instead of the
    // string's content.
    textValue.GetStringValue(kept);
    EXPECT_EQ("kept", kept);

    // RetrieveData marks the target and leaves the value's own flag.
    DSIExtInputParameterValue fresh(text.m_type.Get(), nullptr, false);
    ParamTestValue target(12);
    EXPECT_FALSE(fresh.RetrieveData(target.m_data.Get(), 0, -1));
    EXPECT_TRUE(target.m_data->IsNull());
    EXPECT_FALSE(fresh.IsNull());
}

TEST(DSIExtParameterValueTest, DefaultArgumentsCannotBeRead)
{
    ParamTestValue integer(4);
    // With the default flag set there is no argument to return, so a getter of the right type
    // throws instead of giving the NULL result.
    DSIExtInputParameterValue value(integer.m_type.Get(), nullptr, true);
    CaughtError caught = CatchError([&] { value.GetInt32Value(); });
    EXPECT_EQ("CannotRetrieveDefaultParam", caught.m_key);
    EXPECT_EQ(DIAG_GENERAL_ERROR, caught.m_state);
    // The type check comes before the default check: an Int64 getter on type 4 is refused as a
    // wrong accessor, not as an unreadable default.
    ExpectCheckTypeRefusal([&] { value.GetInt64Value(); });
    EXPECT_TRUE(value.IsDefaultValue());
}

TEST(DSIExtParameterValueTest, NullArgumentAndChangingArgument)
{
    ParamTestValue integer(4);
    ValueExpr expr(integer);
    DSIExtInputParameterValue value(integer.m_type.Get(), &expr, false);
    // The argument goes from NULL to 7 and then to -8 under the same value object, and each getter
    // call must refresh both the result and the null flag.
    integer.m_data->SetNull(true);
    EXPECT_EQ(0, value.GetInt32Value());
    EXPECT_TRUE(value.IsNull());
    integer.Set(int32_t(7));
    EXPECT_EQ(7, value.GetInt32Value());
    EXPECT_FALSE(value.IsNull());
    integer.Set(int32_t(-8));
    EXPECT_EQ(-8, value.GetInt32Value());

    // The copy refers to the same expression, so it sees the 9 stored after the copy was made.
    DSIExtInputParameterValue copy(value);
    integer.Set(int32_t(9));
    EXPECT_EQ(9, copy.GetInt32Value());
}

TEST(DSIExtParameterValueTest, BinaryArgumentIsReadInPieces)
{
    ParamTestValue binary(-3);
    const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    binary.SetBytes(bytes, sizeof(bytes));
    ETParameter marker;
    marker.SetInputData(binary.m_data.Get());
    DSIExtInputParameterValue value(binary.m_type.Get(), &marker, false);
    ParamTestValue target(-3);
    // Offset 0 and limit 4 take the first four of ten bytes; true means that more data remains.
    EXPECT_TRUE(value.RetrieveData(target.m_data.Get(), 0, 4));
    ASSERT_EQ(4u, target.m_data->GetLength());
    EXPECT_EQ(0, std::memcmp(bytes, target.m_data->GetBuffer(), 4));
    // A limit of -1 asks for the rest: from offset 4 that is 10 - 4 = 6 bytes, and false marks the
    // end. The target is overwritten, not extended.
    EXPECT_FALSE(value.RetrieveData(target.m_data.Get(), 4, -1));
    ASSERT_EQ(6u, target.m_data->GetLength());
    EXPECT_EQ(0, std::memcmp(bytes + 4, target.m_data->GetBuffer(), 6));
}

TEST(DSIExtParameterValueTest, SettersWriteOnlyIntoOutputMarkers)
{
    ParamTestValue integer(4);
    integer.Set(int32_t(1));
    ParamTestValue output(4);
    output.m_data->SetNull(true);

    // A literal has no output.
    ValueExpr literal(integer);
    DSIExtParameterValue onLiteral(integer.m_type.Get(), &literal, false);
    // Setting a value on an expression without an output is silently ignored rather than refused.
    onLiteral.SetInt32Value(5);
    EXPECT_TRUE(output.m_data->IsNull());

    // An input-only marker neither.
    ETParameter inputOnly;
    inputOnly.SetInputData(integer.m_data.Get());
    DSIExtParameterValue onInput(integer.m_type.Get(), &inputOnly, false);
    // The input data must not be touched: if SetNull fell back to it, integer would become NULL.
    onInput.SetNull(true);
    onInput.SetInt32Value(5);
    EXPECT_FALSE(integer.m_data->IsNull());

    // A conversion over an output marker writes into the marker's output.
    ETParameter* marker = new ETParameter();
    marker->SetOutputData(output.m_data.Get());
    ::testing::NiceMock<MockWarningListener> listener;
    // The setters have to look through the conversion to its operand to find the marker.
    ETConvert convert(AutoPtr<ETValueExpr>(marker), *integer.m_type, listener);
    DSIExtParameterValue onOutput(integer.m_type.Get(), &convert, false);
    onOutput.SetInt32Value(77);
    EXPECT_FALSE(output.m_data->IsNull());
    EXPECT_EQ(77, *static_cast<int32_t*>(output.m_data->GetBuffer()));
    onOutput.SetNull(true);
    EXPECT_TRUE(output.m_data->IsNull());
    // The type check applies to setters as well, even when an output is available.
    ExpectCheckTypeRefusal([&] { onOutput.SetInt64Value(1); });
}

TEST(DSIExtParameterValueTest, OutputOfAnotherTypeIsNeverWrittenPast)
{
    ParamTestValue declared(-5);
    ParamTestValue smaller(5);
    ETParameter marker;
    marker.SetOutputData(smaller.m_data.Get());
    DSIExtParameterValue value(declared.m_type.Get(), &marker, false);
    // The accessor fits the declared type -5, so CheckType passes; the mismatch lies in the
    // output, whose type 5 holds only a 16-bit value. Writing eight bytes there would overrun it,
    // so the call throws with the setter's own name as first parameter.
    CaughtError caught = CatchError([&] { value.SetInt64Value(INT64_C(1) << 40); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("SetInt64Value", caught.m_params[0]);
}

TEST(DSIExtParameterValueTest, TextOutputsTakeEmptyAndNullValues)
{
    ParamTestValue text(12);
    ParamTestValue output(12);
    ETParameter marker;
    marker.SetOutputData(output.m_data.Get());
    DSIExtParameterValue value(text.m_type.Get(), &marker, false);
    // An empty string is a value of length 0 and clears the null flag; it is not turned into NULL.
    value.SetStringValue("");
    EXPECT_FALSE(output.m_data->IsNull());
    EXPECT_EQ(0u, output.m_data->GetLength());
    value.SetStringValue("hello");
    EXPECT_EQ(5u, output.m_data->GetLength());
    EXPECT_EQ(0, std::memcmp("hello", output.m_data->GetBuffer(), 5));

    ScopedPlatform platform;
    ParamTestValue wide(-9);
    ParamTestValue wideOutput(-9);
    // Fixes the output encoding before the write, so that the expected length is known: one "x" in
    // UTF-16 takes 2 bytes.
    wideOutput.m_type->SetEncoding(ENC_UTF16_LE);
    ETParameter wideMarker;
    wideMarker.SetOutputData(wideOutput.m_data.Get());
    DSIExtParameterValue wideValue(wide.m_type.Get(), &wideMarker, false);
    wideValue.SetWideStringValue(varav_wstring(L"x"));
    EXPECT_FALSE(wideOutput.m_data->IsNull());
    EXPECT_EQ(2u, wideOutput.m_data->GetLength());
    // A default-constructed wide string is null rather than empty, and so makes the output NULL,
    // unlike the empty narrow string above.
    wideValue.SetWideStringValue(varav_wstring());
    EXPECT_TRUE(wideOutput.m_data->IsNull());
}

} // namespace
