#include "Support/TypedDataWrapper/SqlCData.h"

#include "Support/InvalidArgumentException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;

namespace
{

// A view pointed at a buffer with every per-use field away from its start value.
class UsedViewFixture : public ::testing::Test
{
protected:
    UsedViewFixture() : m_view(SQL_C_CHAR)
    {
        std::memcpy(m_buffer, "application", 12);
        m_view.SetDataPointer(m_buffer);
        m_view.SetLength(11);
        m_view.SetOffset(4);
        m_view.SetConvertedLength(7);
        m_view.SetNull(true);
        m_view.SetBufferPresent(false);
    }

    void ExpectCleared()
    {
        EXPECT_EQ(nullptr, m_view.GetDataPointer());
        EXPECT_EQ(nullptr, m_view.GetBuffer());
        EXPECT_EQ(0, m_view.GetOffset());
        EXPECT_EQ(0, m_view.GetConvertedLength());
        EXPECT_FALSE(m_view.IsNull());
        EXPECT_TRUE(m_view.IsBufferPresent());
    }

    char m_buffer[16];
    SqlCData m_view;
};

} // namespace

TEST(SqlCDataTest, StartsEmptyWithTheMetadataOfItsCType)
{
    SqlCData view(SQL_C_SLONG);
    ASSERT_NE(nullptr, view.GetMetadata());
    EXPECT_EQ(SQL_C_SLONG, view.GetMetadata()->GetCType());
    EXPECT_EQ(ZOV_C_SLONG, view.GetMetadata()->GetZOVType());
    EXPECT_EQ(nullptr, view.GetDataPointer());
    EXPECT_EQ(0u, view.GetLength());
    EXPECT_EQ(0, view.GetOffset());
    EXPECT_EQ(0, view.GetConvertedLength());
    EXPECT_FALSE(view.IsNull());
    EXPECT_TRUE(view.IsBufferPresent());
}

TEST(SqlCDataTest, UnknownCTypeFails)
{
    EXPECT_THROW(SqlCData view(12345), InvalidArgumentException);
}

TEST_F(UsedViewFixture, BufferIsTheDataPointerMovedByTheOffset)
{
    EXPECT_EQ(reinterpret_cast<uint8_t*>(m_buffer) + 4, m_view.GetBuffer());
}

TEST_F(UsedViewFixture, ClearFieldsKeepsTheDataLengthAndMetadata)
{
    SqlCTypeMetadata* metadata = m_view.GetMetadata();
    m_view.ClearFields();
    ExpectCleared();
    EXPECT_EQ(11u, m_view.GetLength());
    EXPECT_EQ(metadata, m_view.GetMetadata());
}

TEST_F(UsedViewFixture, DetachBufferForgetsThePointerOnly)
{
    m_view.DetachBuffer();
    EXPECT_EQ(nullptr, m_view.GetDataPointer());
    EXPECT_EQ(4, m_view.GetOffset());
    EXPECT_STREQ("application", m_buffer);
}

TEST_F(UsedViewFixture, RetypingToTheSameTypeKeepsTheMetadataAndItsExplicitSettings)
{
    SqlCTypeMetadata* metadata = m_view.GetMetadata();
    metadata->SetLengthOrIntervalPrecision(99);
    metadata->SetLengthOrIntervalPrecisionOverridden();

    m_view.SetSqlCType(SQL_C_CHAR);
    ExpectCleared();
    EXPECT_EQ(metadata, m_view.GetMetadata());
    EXPECT_FALSE(metadata->IsLengthOrIntervalPrecisionDefault());
}

TEST_F(UsedViewFixture, RetypingToAnotherTypeReplacesTheMetadata)
{
    m_view.SetSqlCType(SQL_C_DOUBLE);
    ExpectCleared();
    EXPECT_EQ(SQL_C_DOUBLE, m_view.GetMetadata()->GetCType());
    EXPECT_TRUE(m_view.GetMetadata()->IsLengthOrIntervalPrecisionDefault());
}

TEST_F(UsedViewFixture, FailedRetypingKeepsTheOldMetadata)
{
    SqlCTypeMetadata* metadata = m_view.GetMetadata();
    EXPECT_THROW(m_view.SetSqlCType(12345), InvalidArgumentException);
    EXPECT_EQ(metadata, m_view.GetMetadata());
    EXPECT_EQ(SQL_C_CHAR, metadata->GetCType());
}
