/*
 * Checks SqlCData, a view that joins a caller's buffer with the metadata of a C type. The first
 * fixture starts from a view that has already been used, so the tests can show what clearing,
 * detaching and retyping reset and what they keep. The second fixture converts an integer through
 * a factory whose outcome the test chooses, and follows that outcome to silence, a posted warning
 * or an exception.
 */
#include "Support/TypedDataWrapper/SqlCData.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include "Common/HookConverterFactory.h"
#include "Common/MockWarningListener.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;
using ::testing::_;

namespace
{

// A view pointed at a buffer with every per-use field away from its start value.
class UsedViewFixture : public ::testing::Test
{
protected:
    // Each value differs from the one a new view starts with, so a field that is not cleared shows
    // up. The copy takes 12 bytes: 11 characters and the terminator.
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

    // The data length is left out on purpose, because clearing does not reset it.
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
    // The constructor itself has to throw, so there is never a view with an unknown type.
    EXPECT_THROW(SqlCData view(12345), InvalidArgumentException);
}

TEST_F(UsedViewFixture, BufferIsTheDataPointerMovedByTheOffset)
{
    // The offset counts bytes: 4 moves from the start of "application" to the letter i.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(m_buffer) + 4, m_view.GetBuffer());
}

TEST_F(UsedViewFixture, ClearFieldsKeepsTheDataLengthAndMetadata)
{
    SqlCTypeMetadata* metadata = m_view.GetMetadata();
    m_view.ClearFields();
    ExpectCleared();
    // A caller that reuses a cleared view must set the length itself, or the old 11 stays in
    // force.
    EXPECT_EQ(11u, m_view.GetLength());
    EXPECT_EQ(metadata, m_view.GetMetadata());
}

TEST_F(UsedViewFixture, DetachBufferForgetsThePointerOnly)
{
    m_view.DetachBuffer();
    EXPECT_EQ(nullptr, m_view.GetDataPointer());
    // The offset outlives the buffer, so it would also apply to the next pointer that is set.
    EXPECT_EQ(4, m_view.GetOffset());
    EXPECT_STREQ("application", m_buffer);
}

TEST_F(UsedViewFixture, RetypingToTheSameTypeKeepsTheMetadataAndItsExplicitSettings)
{
    SqlCTypeMetadata* metadata = m_view.GetMetadata();
    // Sets a value and a mark by hand. Metadata that was rebuilt or reset would lose the mark,
    // which is how the test tells that the object was left as it was.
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
    // The new type comes with new metadata, which carries no mark of an explicit setting.
    EXPECT_TRUE(m_view.GetMetadata()->IsLengthOrIntervalPrecisionDefault());
}

TEST_F(UsedViewFixture, FailedRetypingKeepsTheOldMetadata)
{
    SqlCTypeMetadata* metadata = m_view.GetMetadata();
    // The new metadata has to be created before the old one is released; otherwise a bad code
    // would leave the view without any.
    EXPECT_THROW(m_view.SetSqlCType(12345), InvalidArgumentException);
    EXPECT_EQ(metadata, m_view.GetMetadata());
    EXPECT_EQ(SQL_C_CHAR, metadata->GetCType());
}

namespace
{

// An INTEGER value of 42 and an SQL_C_SLONG buffer, with the hook factory installed.
class SqlCDataConvertTest : public ::testing::Test
{
protected:
    // The value is given the address of m_metadata, so the types set on that object later still
    // reach the conversion.
    SqlCDataConvertTest() : m_value(&m_metadata), m_view(SQL_C_SLONG)
    {
        m_metadata.SetZOVType(ZOV_SQL_SINTEGER);
        m_value.GetValue() = 42;
        m_view.SetDataPointer(&m_target);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    VaravTest::HookConverterFactory m_factory;
    Varav::Tests::MockWarningListener m_listener;
    SqlTypeMetadata m_metadata;
    SqlFixedLengthType<int32_t> m_value;
    SqlCData m_view;
    // Starts at 0 so that a 42 found later can only come from the conversion.
    int32_t m_target = 0;
};

} // namespace

TEST_F(SqlCDataConvertTest, CleanConversionWritesTheBufferAndPostsNothing)
{
    m_view.Convert(m_value, m_listener);
    EXPECT_EQ(42, m_target);
    EXPECT_EQ(4, m_view.GetConvertedLength());
    // Shows that Convert passes the caller's own listener on to the converter.
    EXPECT_EQ(&m_listener, m_factory.m_listener);
}

TEST_F(SqlCDataConvertTest, WarningOutcomeIsPostedWithoutPosition)
{
    // The hook reports this outcome although the value is written in full, so the test sees only
    // how Convert treats a warning: it posts it and returns normally.
    m_factory.m_outcome = &ConversionResult::MAKE_STRING_TRUNCATION();
    EXPECT_CALL(m_listener, PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, _, _, 0, 0));
    m_view.Convert(m_value, m_listener);
    EXPECT_EQ(42, m_target);
}

TEST_F(SqlCDataConvertTest, ErrorOutcomeIsThrown)
{
    m_factory.m_outcome = &ConversionResult::MAKE_INVALID_DATETIME_VALUE();
    // The same call path as for a warning, but an error outcome leaves Convert as an exception and
    // is not posted.
    EXPECT_THROW(m_view.Convert(m_value, m_listener), ErrorException);
}

TEST_F(SqlCDataConvertTest, PairWithoutConverterNamesBothTypes)
{
    // Without the hook, the factory has to find a converter for the pair by itself, and there is
    // none from GUID to double.
    m_factory.m_hookOn = false;
    m_metadata.SetZOVType(ZOV_SQL_GUID);
    m_metadata.SetSqlType(SQL_GUID);
    // Retyping also clears the data pointer set by the fixture. The conversion must therefore fail
    // on the missing converter, before it needs a target.
    m_view.SetSqlCType(SQL_C_DOUBLE);
    try
    {
        m_view.Convert(m_value, m_listener);
        FAIL() << "no exception";
    }
    catch (const InvalidTypeConversionException& e)
    {
        EXPECT_EQ(varav_wstring(L"DataConvAlgorithmNotSupported"), e.GetMessageKeyOrText());
        // Stops the test here if the count is wrong, so the indexing below stays in range.
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"SQL_GUID"), e.GetMessageParams()[0]);
        EXPECT_EQ(varav_wstring(L"SQL_C_DOUBLE"), e.GetMessageParams()[1]);
    }
}
