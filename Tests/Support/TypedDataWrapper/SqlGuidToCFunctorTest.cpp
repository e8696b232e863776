#include "Support/TypedDataWrapper/SqlGuidToCFunctor.h"

#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <sqltypes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

const char TEXT[] = "12345678-9ABC-DEF0-0123-456789ABCDEF";

// The storage of a GUID value: the parts, then the value's flag and fill bytes.
std::vector<unsigned char> GuidValue()
{
    std::vector<unsigned char> bytes(20, 0);
    const uint32_t data1 = 0x12345678;
    const uint16_t data2 = 0x9ABC;
    const uint16_t data3 = 0xDEF0;
    const unsigned char data4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    std::memcpy(&bytes[0], &data1, 4);
    std::memcpy(&bytes[4], &data2, 2);
    std::memcpy(&bytes[6], &data3, 2);
    std::memcpy(&bytes[8], data4, 8);
    bytes[16] = 1;
    return bytes;
}

class SqlGuidToCFunctorTest : public ::testing::Test
{
protected:
    ScopedPlatform m_platform;
    std::vector<unsigned char> m_value = GuidValue();
    RecordingConversionListener m_listener;
};

} // namespace

TEST_F(SqlGuidToCFunctorTest, ToSqlGuid)
{
    FunctorParams params;
    SQLGUID guid;
    std::memset(&guid, 0, sizeof(guid));
    int32_t length = 0;
    RunFunctor<ZOV_SQL_GUID, ZOV_C_GUID>(params, m_value.data(), 20, &guid, length, m_listener);
    EXPECT_EQ(16, length);
    EXPECT_EQ(0x12345678u, static_cast<uint32_t>(guid.Data1));
    EXPECT_EQ(0x9ABC, guid.Data2);
    EXPECT_EQ(0xDEF0, guid.Data3);
    EXPECT_EQ(0xEF, guid.Data4[7]);
    EXPECT_EQ("", m_listener.Outcomes());
}

TEST_F(SqlGuidToCFunctorTest, ToNarrowText)
{
    struct Case
    {
        int32_t capacity;
        bool isWritten;
        int32_t length;
        const char* outcomes;
    };
    const Case cases[] = {
        {37, true, 36, ""}, {36, false, 36, "range:invalid"}, {0, false, 0, "range:invalid"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.capacity);
        m_listener.Clear();
        FunctorParams params;
        params.targetLength = c.capacity;
        std::vector<char> buffer(40, 'x');
        int32_t length = 0;
        RunFunctor<ZOV_SQL_GUID, ZOV_C_CHAR>(params, m_value.data(), 20, buffer.data(), length, m_listener);
        EXPECT_EQ(c.outcomes, m_listener.Outcomes());
        EXPECT_EQ(c.length, length);
        if (c.isWritten)
        {
            EXPECT_EQ(std::string(TEXT), std::string(buffer.data()));
        }
        else
        {
            EXPECT_EQ('x', buffer[0]);
        }
    }
}

TEST_F(SqlGuidToCFunctorTest, ToWideTextInBothEncodings)
{
    for (EncodingType encoding : {ENC_UTF16_LE, ENC_UTF32_LE})
    {
        const int32_t unit = (ENC_UTF16_LE == encoding) ? 2 : 4;
        SCOPED_TRACE(unit);
        FunctorParams params;
        params.targetEncoding = encoding;
        params.targetLength = 37 * unit;
        std::vector<unsigned char> buffer(200, 0xCC);
        int32_t length = 0;
        m_listener.Clear();
        RunFunctor<ZOV_SQL_GUID, ZOV_C_WCHAR>(params, m_value.data(), 20, buffer.data(), length, m_listener);
        EXPECT_EQ("", m_listener.Outcomes());
        EXPECT_EQ(36 * unit, length);
        for (int32_t i = 0; i < 36; ++i)
        {
            EXPECT_EQ(TEXT[i], static_cast<char>(buffer[static_cast<size_t>(i * unit)]));
        }
        EXPECT_EQ(0, buffer[static_cast<size_t>(36 * unit)]);

        params.targetLength = 37 * unit - 1;
        std::vector<unsigned char> small(200, 0xCC);
        RunFunctor<ZOV_SQL_GUID, ZOV_C_WCHAR>(params, m_value.data(), 20, small.data(), length, m_listener);
        EXPECT_EQ("range:invalid", m_listener.Outcomes());
        EXPECT_EQ(37 * unit - 1, length);
        EXPECT_EQ(0xCC, small[0]);

        // A length query meets the same check.
        m_listener.Clear();
        RunFunctor<ZOV_SQL_GUID, ZOV_C_WCHAR>(params, m_value.data(), 20, nullptr, length, m_listener);
        EXPECT_EQ("range:invalid", m_listener.Outcomes());
    }
}
