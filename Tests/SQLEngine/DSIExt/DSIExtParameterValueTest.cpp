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

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// A value of one SQL type, owned with its type.
struct Value
{
    explicit Value(int16_t in_sqlType, bool in_isUnsigned = false)
        : m_type(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned)),
          m_data(SqlDataFactory::GetInstance().CreateNewSqlData(m_type.Get()))
    {
    }

    ~Value() { m_data.Clear(); }

    template <class T> void Set(const T& in_value)
    {
        m_data->SetNull(false);
        *static_cast<T*>(m_data->GetBuffer()) = in_value;
    }

    void SetBytes(const void* in_bytes, uint32_t in_length)
    {
        m_data->SetNull(false);
        m_data->SetLength(in_length);
        std::memcpy(m_data->GetBuffer(), in_bytes, in_length);
    }

    AutoPtr<SqlTypeMetadata> m_type;
    AutoPtr<SqlData> m_data;
};

// An expression whose value is a Value the test changes.
class ValueExpr : public ETValueExpr
{
public:
    explicit ValueExpr(Value& in_value) : m_marker() { m_marker.SetInputData(in_value.m_data.Get()); }
    ETNodeType GetNodeType() const override { return static_cast<ETNodeType>(1); }
    bool RetrieveData(ETDataRequest& io_request) override { return m_marker.RetrieveData(io_request); }

private:
    ETParameter m_marker;
};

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
    Value text(12);
    text.SetBytes("abc", 3);
    ValueExpr textExpr(text);
    DSIExtInputParameterValue textValue(text.m_type.Get(), &textExpr, false);
    std::string read;
    textValue.GetStringValue(read);
    EXPECT_EQ("abc", read);
    varav_wstring wide;
    ExpectCheckTypeRefusal([&] { textValue.GetWideStringValue(wide); });

    Value number(6);
    number.Set(2.5);
    ValueExpr numberExpr(number);
    DSIExtInputParameterValue numberValue(number.m_type.Get(), &numberExpr, false);
    EXPECT_EQ(2.5, numberValue.GetDoubleValue());
    ExpectCheckTypeRefusal([&] { numberValue.GetSingleValue(); });

    Value decimal(3);
    decimal.Set(ZOVExactNumericType(42));
    ValueExpr decimalExpr(decimal);
    DSIExtInputParameterValue decimalValue(decimal.m_type.Get(), &decimalExpr, false);
    EXPECT_TRUE(ZOVExactNumericType(42) == decimalValue.GetNumericValue());
}

TEST(DSIExtParameterValueTest, WithoutExpressionEveryGetterGivesItsNullResult)
{
    Value stamp(93);
    DSIExtInputParameterValue value(stamp.m_type.Get(), nullptr, false);
    const ZOVTimestamp read = value.GetTimestampValue();
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(1900, read.year);
    EXPECT_EQ(1, read.month);
    EXPECT_EQ(0u, read.fraction);

    Value binary(-2);
    DSIExtInputParameterValue binaryValue(binary.m_type.Get(), nullptr, false);
    uint32_t length = 99;
    EXPECT_EQ(nullptr, binaryValue.GetBinaryValue(length));
    EXPECT_EQ(0u, length);

    Value text(12);
    DSIExtInputParameterValue textValue(text.m_type.Get(), nullptr, false);
    std::string kept("kept");
    textValue.GetStringValue(kept);
    EXPECT_EQ("kept", kept);

    // RetrieveData marks the target and leaves the value's own flag.
    DSIExtInputParameterValue fresh(text.m_type.Get(), nullptr, false);
    Value target(12);
    EXPECT_FALSE(fresh.RetrieveData(target.m_data.Get(), 0, -1));
    EXPECT_TRUE(target.m_data->IsNull());
    EXPECT_FALSE(fresh.IsNull());
}

TEST(DSIExtParameterValueTest, DefaultArgumentsCannotBeRead)
{
    Value integer(4);
    DSIExtInputParameterValue value(integer.m_type.Get(), nullptr, true);
    CaughtError caught = CatchError([&] { value.GetInt32Value(); });
    EXPECT_EQ("CannotRetrieveDefaultParam", caught.m_key);
    EXPECT_EQ(DIAG_GENERAL_ERROR, caught.m_state);
    ExpectCheckTypeRefusal([&] { value.GetInt64Value(); });
    EXPECT_TRUE(value.IsDefaultValue());
}

TEST(DSIExtParameterValueTest, NullArgumentAndChangingArgument)
{
    Value integer(4);
    ValueExpr expr(integer);
    DSIExtInputParameterValue value(integer.m_type.Get(), &expr, false);
    integer.m_data->SetNull(true);
    EXPECT_EQ(0, value.GetInt32Value());
    EXPECT_TRUE(value.IsNull());
    integer.Set(int32_t(7));
    EXPECT_EQ(7, value.GetInt32Value());
    EXPECT_FALSE(value.IsNull());
    integer.Set(int32_t(-8));
    EXPECT_EQ(-8, value.GetInt32Value());

    DSIExtInputParameterValue copy(value);
    integer.Set(int32_t(9));
    EXPECT_EQ(9, copy.GetInt32Value());
}

TEST(DSIExtParameterValueTest, BinaryArgumentIsReadInPieces)
{
    Value binary(-3);
    const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    binary.SetBytes(bytes, sizeof(bytes));
    ETParameter marker;
    marker.SetInputData(binary.m_data.Get());
    DSIExtInputParameterValue value(binary.m_type.Get(), &marker, false);
    Value target(-3);
    EXPECT_TRUE(value.RetrieveData(target.m_data.Get(), 0, 4));
    ASSERT_EQ(4u, target.m_data->GetLength());
    EXPECT_EQ(0, std::memcmp(bytes, target.m_data->GetBuffer(), 4));
    EXPECT_FALSE(value.RetrieveData(target.m_data.Get(), 4, -1));
    ASSERT_EQ(6u, target.m_data->GetLength());
    EXPECT_EQ(0, std::memcmp(bytes + 4, target.m_data->GetBuffer(), 6));
}

TEST(DSIExtParameterValueTest, SettersWriteOnlyIntoOutputMarkers)
{
    Value integer(4);
    integer.Set(int32_t(1));
    Value output(4);
    output.m_data->SetNull(true);

    // A literal has no output.
    ValueExpr literal(integer);
    DSIExtParameterValue onLiteral(integer.m_type.Get(), &literal, false);
    onLiteral.SetInt32Value(5);
    EXPECT_TRUE(output.m_data->IsNull());

    // An input-only marker neither.
    ETParameter inputOnly;
    inputOnly.SetInputData(integer.m_data.Get());
    DSIExtParameterValue onInput(integer.m_type.Get(), &inputOnly, false);
    onInput.SetNull(true);
    onInput.SetInt32Value(5);
    EXPECT_FALSE(integer.m_data->IsNull());

    // A conversion over an output marker writes into the marker's output.
    ETParameter* marker = new ETParameter();
    marker->SetOutputData(output.m_data.Get());
    ::testing::NiceMock<MockWarningListener> listener;
    ETConvert convert(AutoPtr<ETValueExpr>(marker), *integer.m_type, listener);
    DSIExtParameterValue onOutput(integer.m_type.Get(), &convert, false);
    onOutput.SetInt32Value(77);
    EXPECT_FALSE(output.m_data->IsNull());
    EXPECT_EQ(77, *static_cast<int32_t*>(output.m_data->GetBuffer()));
    onOutput.SetNull(true);
    EXPECT_TRUE(output.m_data->IsNull());
    ExpectCheckTypeRefusal([&] { onOutput.SetInt64Value(1); });
}

TEST(DSIExtParameterValueTest, OutputOfAnotherTypeIsNeverWrittenPast)
{
    Value declared(-5);
    Value smaller(5);
    ETParameter marker;
    marker.SetOutputData(smaller.m_data.Get());
    DSIExtParameterValue value(declared.m_type.Get(), &marker, false);
    CaughtError caught = CatchError([&] { value.SetInt64Value(INT64_C(1) << 40); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("SetInt64Value", caught.m_params[0]);
}

TEST(DSIExtParameterValueTest, TextOutputsTakeEmptyAndNullValues)
{
    Value text(12);
    Value output(12);
    ETParameter marker;
    marker.SetOutputData(output.m_data.Get());
    DSIExtParameterValue value(text.m_type.Get(), &marker, false);
    value.SetStringValue("");
    EXPECT_FALSE(output.m_data->IsNull());
    EXPECT_EQ(0u, output.m_data->GetLength());
    value.SetStringValue("hello");
    EXPECT_EQ(5u, output.m_data->GetLength());
    EXPECT_EQ(0, std::memcmp("hello", output.m_data->GetBuffer(), 5));

    ScopedPlatform platform;
    Value wide(-9);
    Value wideOutput(-9);
    wideOutput.m_type->SetEncoding(ENC_UTF16_LE);
    ETParameter wideMarker;
    wideMarker.SetOutputData(wideOutput.m_data.Get());
    DSIExtParameterValue wideValue(wide.m_type.Get(), &wideMarker, false);
    wideValue.SetWideStringValue(varav_wstring(L"x"));
    EXPECT_FALSE(wideOutput.m_data->IsNull());
    EXPECT_EQ(2u, wideOutput.m_data->GetLength());
    wideValue.SetWideStringValue(varav_wstring());
    EXPECT_TRUE(wideOutput.m_data->IsNull());
}

} // namespace
