/*
 * Tests the value holders themselves: the fixed-length one that stores its value inside, the owned
 * one that grows an array, and the attached one that points at bytes belonging to someone else.
 * VarLengthFixture shares metadata and raw byte helpers among the variable-length tests.
 * SqlDataConvertTest joins a source integer, a view of it and a target holder, and a hook factory
 * decides which outcome a conversion reports. Refused operations must throw and leave the holder
 * as it was.
 */
#include "Support/TypedDataWrapper/SqlData.h"

#include "Support/InvalidOperationException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/varav_wstring.h"

#include "Common/HookConverterFactory.h"
#include "Common/MockWarningListener.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <functional>
#include <string>

using namespace Varav::Support;

namespace
{

// Metadata of a VARCHAR with the given maximum length.
class VarLengthFixture : public ::testing::Test
{
protected:
    // Call this before constructing an owned holder, which takes its starting capacity from the
    // metadata length.
    void UseLength(uint32_t in_length)
    {
        m_metadata.SetZOVType(ZOV_SQL_VARCHAR);
        m_metadata.SetLengthOrIntervalPrecision(in_length);
    }

    // Copies without any bounds check and does not change the length. Size the holder first:
    // writing "cde" at offset 2 needs a length of at least 5.
    void Write(SqlData& io_data, uint32_t in_offset, const std::string& in_text)
    {
        std::memcpy(static_cast<uint8_t*>(io_data.GetBuffer()) + in_offset, in_text.data(), in_text.size());
    }

    std::string Read(SqlData& io_data)
    {
        // Uses the reported length rather than a terminator, so a wrong length shows up as a wrong
        // string.
        return std::string(static_cast<const char*>(io_data.GetBuffer()), io_data.GetLength());
    }

    SqlTypeMetadata m_metadata;
};

// Requires an ErrorException whose first of three parameters names the refused operation; the text
// of the other two is not checked. Any other exception type escapes and fails the test.
void ExpectInvalidOperation(const std::function<void()>& in_call, const wchar_t* in_operation)
{
    try
    {
        in_call();
        FAIL() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(varav_wstring(L"InvalidOperation"), e.GetMessageKeyOrText());
        ASSERT_EQ(3u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(in_operation), e.GetMessageParams()[0]);
    }
}

} // namespace

TEST(SqlFixedLengthTypeTest, StartsAtZeroWithTheSizeOfItsValue)
{
    SqlTypeMetadata metadata;
    SqlFixedLengthType<int32_t> value(&metadata);
    EXPECT_EQ(&metadata, value.GetMetadata());
    EXPECT_EQ(4u, value.GetLength());
    EXPECT_EQ(0u, value.GetConvertedLength());
    EXPECT_FALSE(value.IsNull());
    EXPECT_EQ(0, value.GetValue());
    EXPECT_EQ(static_cast<void*>(&value.GetValue()), value.GetBuffer());

    *static_cast<int32_t*>(value.GetBuffer()) = -17;
    // The -17 was written through the raw buffer, so reading it here shows that buffer and value
    // are one storage.
    EXPECT_EQ(-17, value.GetValue());
}

TEST(SqlFixedLengthTypeTest, SetLengthChangesNothingAndAttachBufferFails)
{
    SqlTypeMetadata metadata;
    SqlFixedLengthType<double> value(&metadata);
    // The length of a fixed holder is the size of its type. A different length is silently
    // ignored, whereas attaching a buffer throws.
    value.SetLength(3);
    EXPECT_EQ(sizeof(double), value.GetLength());

    char other[8] = {};
    ExpectInvalidOperation([&] { value.AttachBuffer(other, sizeof(other)); }, L"AttachBuffer");
    // The refused attach must leave the holder pointing at its own value.
    EXPECT_EQ(static_cast<void*>(&value.GetValue()), value.GetBuffer());
}

TEST(SqlDataTest, NullFlagAndConvertedLengthAreKeptAsSet)
{
    SqlTypeMetadata metadata;
    SqlFixedLengthType<uint8_t> value(&metadata);
    value.SetNull(true);
    // The converted length is stored as given and is not limited by the holder's size: 42 is kept
    // for a one-byte value.
    value.SetConvertedLength(42);
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(42u, value.GetConvertedLength());
}

TEST_F(VarLengthFixture, OwnedCapacityStartsAtTheMetadataLengthUpTo256)
{
    struct Case
    {
        uint32_t metadataLength;
        uint32_t capacity;
    };
    // The starting capacity is the smaller of the metadata length and 256, so 257 and 4000 both
    // start at 256.
    const Case kCases[] = {{0, 0}, {1, 1}, {255, 255}, {256, 256}, {257, 256}, {4000, 256}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.metadataLength);
        UseLength(c.metadataLength);
        SqlVarLengthOwnedType value(&m_metadata);
        EXPECT_EQ(c.capacity, value.GetCapacity());
        EXPECT_EQ(0u, value.GetLength());
        // The buffer is null exactly when the capacity is 0, so a metadata length of 0 allocates
        // nothing up front.
        EXPECT_EQ(0 == c.capacity, nullptr == value.GetBuffer());
    }
}

TEST_F(VarLengthFixture, OwnedGrowthDoublesUpTo65535AndIsExactBeyond)
{
    struct Case
    {
        uint32_t metadataLength;
        uint32_t newLength;
        uint32_t capacity;
    };
    // From capacity 1, length 5 doubles through 2 and 4 to 8; from 3, length 4 gives 6. From 256,
    // length 65535 doubles up to 65536, while 70000 gets exactly 70000. With no array yet, length
    // 0 still allocates 1 and length 3 gives 4.
    const Case kCases[] = {
        {1, 1, 1},           {1, 5, 8},       {1, 100000, 100000}, {3, 4, 6},
        {256, 256, 256},     {256, 257, 512}, {256, 65535, 65536}, {256, 65536, 65536},
        {256, 70000, 70000}, {0, 0, 1},       {0, 3, 4},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.metadataLength) + " -> " + std::to_string(c.newLength));
        UseLength(c.metadataLength);
        SqlVarLengthOwnedType value(&m_metadata);
        value.SetLength(c.newLength);
        EXPECT_EQ(c.capacity, value.GetCapacity());
        EXPECT_EQ(c.newLength, value.GetLength());
        // Stops before the memset below would write through a null pointer.
        ASSERT_NE(nullptr, value.GetBuffer());
        // The whole new capacity is writable.
        std::memset(value.GetBuffer(), 'x', value.GetCapacity());
    }
}

TEST_F(VarLengthFixture, OwnedShrinkingKeepsTheArrayAndContent)
{
    UseLength(16);
    SqlVarLengthOwnedType value(&m_metadata);
    value.SetLength(10);
    Write(value, 0, "0123456789");
    void* array = value.GetBuffer();
    // Shrinking changes the length only. The array stays in place with its capacity of 16, so
    // pointers taken earlier remain usable.
    value.SetLength(4);
    EXPECT_EQ(array, value.GetBuffer());
    EXPECT_EQ(16u, value.GetCapacity());
    EXPECT_EQ("0123", Read(value));
}

// A value sent in chunks is appended: each chunk sizes the value to the total so far and
// writes after what is there. Growing must keep the earlier chunks.
TEST_F(VarLengthFixture, OwnedGrowthKeepsContentForProducersThatAppend)
{
    UseLength(2);
    SqlVarLengthOwnedType value(&m_metadata);
    // The totals run 2, 5, 16, 70016 and 70018. They cover a first chunk that fits, doubling to 8
    // and then 16, and two steps of exact growth.
    const std::string chunks[] = {"ab", "cde", "fghijklmnop", std::string(70000, 'q'), "rs"};
    std::string expected;
    for (const std::string& chunk : chunks)
    {
        // Must be read before SetLength, which replaces the old length with the new total.
        const uint32_t offset = value.GetLength();
        value.SetLength(offset + static_cast<uint32_t>(chunk.size()));
        Write(value, offset, chunk);
        expected += chunk;
        ASSERT_EQ(expected, Read(value));
    }
    EXPECT_GE(value.GetCapacity(), expected.size());
}

TEST_F(VarLengthFixture, OwnedSetBufferTakesTheArrayAndCutsTheLength)
{
    UseLength(4);
    SqlVarLengthOwnedType value(&m_metadata);

    AutoArrayPtr<uint8_t> array(10);
    uint8_t* raw = array.Get();
    // Claims 20 bytes for an array of 10, so the length is cut to 10. The caller's pointer is left
    // empty because ownership has moved to the holder.
    value.SetBuffer(array, 20);
    EXPECT_TRUE(array.IsNull());
    EXPECT_EQ(raw, value.GetBuffer());
    EXPECT_EQ(10u, value.GetCapacity());
    EXPECT_EQ(10u, value.GetLength());

    AutoArrayPtr<uint8_t> smaller(6);
    // A smaller array replaces the larger one, so the capacity drops from 10 to 6. The length of 3
    // fits and is kept.
    value.SetBuffer(smaller, 3);
    EXPECT_EQ(6u, value.GetCapacity());
    EXPECT_EQ(3u, value.GetLength());
}

TEST_F(VarLengthFixture, OwnedSetBufferWithItsOwnArrayKeepsIt)
{
    UseLength(8);
    SqlVarLengthOwnedType value(&m_metadata);
    value.SetLength(3);
    Write(value, 0, "abc");

    // The caller hands back the very array the value holds; it must end up owned once.
    AutoArrayPtr<uint8_t> same(static_cast<uint8_t*>(value.GetBuffer()), value.GetCapacity());
    // Until this call, two owners refer to one array. Freeing the old array before taking the new
    // one would destroy the very bytes being handed in, and keeping both owners would free them
    // twice.
    value.SetBuffer(same, 2);
    EXPECT_TRUE(same.IsNull());
    EXPECT_EQ(8u, value.GetCapacity());
    EXPECT_EQ("ab", Read(value));
}

TEST_F(VarLengthFixture, OwnedTakeBufferHandsTheArrayOver)
{
    UseLength(8);
    SqlVarLengthOwnedType value(&m_metadata);
    value.SetLength(3);
    Write(value, 0, "xyz");
    void* raw = value.GetBuffer();

    AutoArrayPtr<uint8_t> taken = value.TakeBuffer();
    EXPECT_EQ(raw, taken.Get());
    // The taken array reports the full capacity of 8, not the 3 bytes in use. A caller that needs
    // the content length must read it before the take, which resets it to 0.
    EXPECT_EQ(8u, taken.GetLength());
    EXPECT_EQ(0, std::memcmp(taken.Get(), "xyz", 3));
    EXPECT_EQ(nullptr, value.GetBuffer());
    EXPECT_EQ(0u, value.GetCapacity());
    EXPECT_EQ(0u, value.GetLength());

    // Sizing again after the take allocates a fresh array, even for an empty value.
    value.SetLength(0);
    EXPECT_EQ(1u, value.GetCapacity());
    EXPECT_NE(nullptr, value.GetBuffer());
    EXPECT_EQ(0u, value.GetLength());
}

TEST_F(VarLengthFixture, OwnedRefusesAttachBuffer)
{
    UseLength(8);
    SqlVarLengthOwnedType value(&m_metadata);
    char other[4] = {};
    ExpectInvalidOperation([&] { value.AttachBuffer(other, 4); }, L"AttachBuffer");
    // Shows only that the foreign pointer was not taken over.
    EXPECT_NE(static_cast<void*>(other), value.GetBuffer());
}

TEST_F(VarLengthFixture, AttachedPointsAtTheProvidersBytes)
{
    UseLength(8);
    SqlVarLengthAttachedType value(&m_metadata);
    EXPECT_EQ(nullptr, value.GetBuffer());
    EXPECT_EQ(0u, value.GetLength());

    char provided[] = "hello";
    // Passes 5 without the terminator, and the holder reports exactly the length it is given.
    value.AttachBuffer(provided, 5);
    EXPECT_EQ(static_cast<void*>(provided), value.GetBuffer());
    EXPECT_EQ(5u, value.GetLength());
    EXPECT_EQ("hello", Read(value));

    // An attached holder does not own its bytes and cannot resize them. The refused call must
    // leave the length at 5.
    ExpectInvalidOperation([&] { value.SetLength(2); }, L"SetLength");
    EXPECT_EQ(5u, value.GetLength());

    // Attaching null lets go of the earlier bytes without freeing or changing them.
    value.AttachBuffer(nullptr, 0);
    EXPECT_EQ(nullptr, value.GetBuffer());
    // The provider's bytes are untouched.
    EXPECT_STREQ("hello", provided);
}

namespace
{

// An SQL_C_SLONG buffer holding -7 and an INTEGER value, with the hook factory installed.
class SqlDataConvertTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so m_metadata exists before m_value receives its
    // address. The type code is set in the body, after m_value has been built.
    SqlDataConvertTest() : m_view(SQL_C_SLONG), m_value(&m_metadata)
    {
        m_metadata.SetZOVType(ZOV_SQL_SINTEGER);
        m_view.SetDataPointer(&m_source);
        m_view.SetLength(sizeof(m_source));
    }

    VaravTest::HookConverterFactory m_factory;
    Varav::Tests::MockWarningListener m_listener;
    int32_t m_source = -7;
    SqlCData m_view;
    SqlTypeMetadata m_metadata;
    SqlFixedLengthType<int32_t> m_value;
};

} // namespace

TEST_F(SqlDataConvertTest, CleanConversionFillsTheValue)
{
    m_value.Convert(m_view, m_listener);
    EXPECT_EQ(-7, m_value.GetValue());
    // Convert is never handed the factory, so finding the listener there shows that the installed
    // hook was used and that the caller's listener was passed on.
    EXPECT_EQ(&m_listener, m_factory.m_listener);
}

TEST_F(SqlDataConvertTest, OutcomesArePostedOrThrown)
{
    m_factory.m_outcome = &ConversionResult::MAKE_STRING_TRUNCATION();
    // A truncation is only a warning: it goes to the listener and Convert returns normally. The
    // expectation must be set before the call that is meant to satisfy it.
    EXPECT_CALL(m_listener, PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ::testing::_, ::testing::_, 0, 0));
    m_value.Convert(m_view, m_listener);

    // Invalid data is an error, so Convert throws.
    m_factory.m_outcome = &ConversionResult::MAKE_INVALID_DATA();
    EXPECT_THROW(m_value.Convert(m_view, m_listener), ErrorException);
}

TEST_F(SqlDataConvertTest, PairWithoutConverterFails)
{
    // With the hook off, the lookup depends on the real pair of types, and double to GUID has no
    // converter. Only the type codes change here; m_value remains an int32_t holder.
    m_factory.m_hookOn = false;
    m_metadata.SetZOVType(ZOV_SQL_GUID);
    m_view.SetSqlCType(SQL_C_DOUBLE);
    EXPECT_THROW(m_value.Convert(m_view, m_listener), InvalidTypeConversionException);
}
