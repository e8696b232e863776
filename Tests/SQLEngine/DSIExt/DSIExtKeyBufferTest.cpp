/*
 * Checks which concrete key buffer CreateBuffer picks for a SQL type and an ownership request, and
 * how fixed, variable-length and attached buffers store, drop and clone a value. A table of type
 * codes drives the choice test, and the later tests build the concrete buffers directly. Values go
 * in and come out as DSIExtKeySegment, a data pointer with a length, where a default-constructed
 * segment means null. Two buffer classes copy the bytes they are given, while the attached one
 * keeps the caller's pointer until it is cloned.
 */
#include "SQLEngine/DSIExt/DSIExtAttachedKeyBuffer.h"
#include "SQLEngine/DSIExt/DSIExtFixedLengthKeyBuffer.h"
#include "SQLEngine/DSIExt/DSIExtVarLengthKeyBuffer.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace
{

enum BufferKind
{
    KIND_FIXED,
    KIND_VARIABLE,
    KIND_ATTACHED
};

// One row of the choice test: the inputs to CreateBuffer and the buffer expected back. m_fixedSize
// is read for KIND_FIXED alone, so the other rows hold 0.
struct KindCase
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    // The ownership asked for, not the one expected: a fixed buffer reports that it owns its value
    // even when this is false.
    bool m_isOwning;
    BufferKind m_kind;
    uint32_t m_fixedSize;
};

// Each T gives an unrelated class, so the cast tells int from unsigned int although both have the
// same size.
template <class T> bool IsFixed(DSIExtKeyBuffer* in_buffer)
{
    return nullptr != dynamic_cast<DSIExtFixedLengthKeyBuffer<T>*>(in_buffer);
}

// Ownership decides the kind only for variable-length types: type 12 appears twice, giving a
// variable buffer when owning and an attached one when not. Fixed rows such as {6, false, false}
// show that the flag leaves their kind alone.
const KindCase kKindCases[] = {
    {-6, false, true, KIND_FIXED, sizeof(signed char)},
    {-6, true, false, KIND_FIXED, sizeof(unsigned char)},
    {-7, false, true, KIND_FIXED, sizeof(unsigned char)},
    {5, false, true, KIND_FIXED, sizeof(short)},
    {5, true, true, KIND_FIXED, sizeof(unsigned short)},
    {4, false, true, KIND_FIXED, sizeof(int)},
    {4, true, false, KIND_FIXED, sizeof(unsigned int)},
    {-5, false, true, KIND_FIXED, sizeof(long long)},
    {-5, true, true, KIND_FIXED, sizeof(unsigned long long)},
    {7, false, true, KIND_FIXED, sizeof(float)},
    {6, false, false, KIND_FIXED, sizeof(double)},
    {8, false, true, KIND_FIXED, sizeof(double)},
    {3, false, true, KIND_FIXED, sizeof(ZOVExactNumericType)},
    {91, false, true, KIND_FIXED, sizeof(ZOVDate)},
    {92, false, true, KIND_FIXED, sizeof(ZOVTime)},
    {93, false, true, KIND_FIXED, sizeof(ZOVTimestamp)},
    {101, false, true, KIND_FIXED, sizeof(ZOVSingleFieldInterval)},
    {106, false, true, KIND_FIXED, sizeof(ZOVSecondInterval)},
    {107, false, true, KIND_FIXED, sizeof(ZOVYearMonthInterval)},
    {110, false, true, KIND_FIXED, sizeof(ZOVDaySecondInterval)},
    {113, false, true, KIND_FIXED, sizeof(ZOVMinuteSecondInterval)},
    {-11, false, true, KIND_FIXED, sizeof(ZOVGuid)},
    {1, false, true, KIND_VARIABLE, 0},
    {12, false, true, KIND_VARIABLE, 0},
    {12, false, false, KIND_ATTACHED, 0},
    {-9, false, true, KIND_VARIABLE, 0},
    {-4, false, false, KIND_ATTACHED, 0},
};

TEST(DSIExtKeyBufferTest, CreateBufferChoosesTheKindByTypeAndOwning)
{
    for (const KindCase& c : kKindCases)
    {
        // Names the failing row in the output, for example "-6 unsigned", since the rows share the
        // same assertions.
        SCOPED_TRACE(std::to_string(c.m_sqlType) + (c.m_isUnsigned ? " unsigned" : "") +
                     (c.m_isOwning ? " owning" : ""));
        AutoPtr<SqlTypeMetadata> type =
            SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.m_sqlType, c.m_isUnsigned);
        AutoPtr<DSIExtKeyBuffer> buffer = DSIExtKeyBuffer::CreateBuffer(*type, c.m_isOwning);
        ASSERT_FALSE(buffer.IsNull());
        // A buffer starts out null with length 0 until its first SetValue, whichever kind was
        // chosen.
        EXPECT_TRUE(buffer->GetValue().IsNull());
        EXPECT_EQ(0u, buffer->GetValue().m_length);
        switch (c.m_kind)
        {
        case KIND_FIXED:
            EXPECT_TRUE(buffer->IsOwning());
            EXPECT_EQ(nullptr, dynamic_cast<DSIExtVarLengthKeyBuffer*>(buffer.Get()));
            EXPECT_EQ(nullptr, dynamic_cast<DSIExtAttachedKeyBuffer*>(buffer.Get()));
            {
                // Any fixed value's bytes: the segment has the instance's size.
                alignas(16) uint8_t bytes[64] = {};
                // Type 3 skips the size check, so its row proves only the class and the ownership.
                if (3 != c.m_sqlType)
                {
                    // The segment claims one byte, yet the stored length must be the size of the
                    // type: for type -5 it is sizeof(long long), not 1. The 64-byte array leaves
                    // room for reading a whole value from that address.
                    buffer->SetValue(DSIExtKeySegment(bytes, 1));
                    EXPECT_EQ(c.m_fixedSize, buffer->GetValue().m_length);
                }
            }
            break;
        case KIND_VARIABLE:
            EXPECT_NE(nullptr, dynamic_cast<DSIExtVarLengthKeyBuffer*>(buffer.Get()));
            EXPECT_TRUE(buffer->IsOwning());
            break;
        case KIND_ATTACHED:
            EXPECT_NE(nullptr, dynamic_cast<DSIExtAttachedKeyBuffer*>(buffer.Get()));
            EXPECT_FALSE(buffer->IsOwning());
            break;
        }
    }
}

// The ownership argument varies between the calls as well, to show that the signedness of the
// metadata and not this flag selects the template instance.
TEST(DSIExtKeyBufferTest, SignednessPicksTheIntegerInstance)
{
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(4, true);
    AutoPtr<DSIExtKeyBuffer> unsignedBuffer = DSIExtKeyBuffer::CreateBuffer(*type, true);
    EXPECT_TRUE(IsFixed<unsigned int>(unsignedBuffer.Get()));
    AutoPtr<SqlTypeMetadata> signedType =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(4, false);
    AutoPtr<DSIExtKeyBuffer> signedBuffer = DSIExtKeyBuffer::CreateBuffer(*signedType, false);
    EXPECT_TRUE(IsFixed<int>(signedBuffer.Get()));
    AutoPtr<SqlTypeMetadata> bit = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(-7, false);
    // The temporary AutoPtr lives until the end of the full expression, so the raw pointer stays
    // valid while IsFixed inspects it.
    EXPECT_TRUE(IsFixed<unsigned char>(DSIExtKeyBuffer::CreateBuffer(*bit, false).Get()));
    AutoPtr<SqlTypeMetadata> tiny = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(-6, false);
    EXPECT_TRUE(IsFixed<signed char>(DSIExtKeyBuffer::CreateBuffer(*tiny, true).Get()));
}

TEST(DSIExtKeyBufferTest, CustomTypesAreVariableWhateverTheirSqlType)
{
    AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(4, false);
    // Type 4 alone would give a fixed int buffer. Setting a user data type overrides that, and
    // ownership then chooses between variable and attached.
    type->SetUserDataType(7);
    EXPECT_NE(nullptr,
              dynamic_cast<DSIExtVarLengthKeyBuffer*>(DSIExtKeyBuffer::CreateBuffer(*type, true).Get()));
    EXPECT_NE(nullptr,
              dynamic_cast<DSIExtAttachedKeyBuffer*>(DSIExtKeyBuffer::CreateBuffer(*type, false).Get()));
}

TEST(DSIExtKeyBufferTest, TypeWithoutAKindIsRefused)
{
    SqlTypeMetadata type;
    type.SetSqlType(0);
    try
    {
        DSIExtKeyBuffer::CreateBuffer(type, true);
        // Reached only if CreateBuffer returns normally; without it a missing exception would let
        // the test pass.
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("SQLTypeNotSupported", e.GetMessageKeyOrText().GetAsUTF8());
        // The size is asserted before indexing, because the next line reads the second parameter,
        // which carries the refused type code as text.
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ("0", e.GetMessageParams()[1].GetAsUTF8());
    }
}

TEST(DSIExtKeyBufferTest, NullValueMakesAnyBufferNullAndKeepsOwning)
{
    const int value = 5;
    DSIExtFixedLengthKeyBuffer<int> fixed(value);
    DSIExtVarLengthKeyBuffer variable("abc", 3);
    // The other two take their value in the constructor; this one starts empty and needs SetValue.
    // It keeps the pointer, which is fine here because a string literal lives for the whole
    // program.
    DSIExtAttachedKeyBuffer attached;
    attached.SetValue(DSIExtKeySegment("abc", 3));
    DSIExtKeyBuffer* buffers[] = {&fixed, &variable, &attached};
    for (DSIExtKeyBuffer* buffer : buffers)
    {
        // Taken before the value is dropped, so that the last check compares each buffer with its
        // own earlier state: true for the first two, false for the attached one.
        const bool owning = buffer->IsOwning();
        EXPECT_FALSE(buffer->GetValue().IsNull());
        buffer->SetValue(DSIExtKeySegment());
        EXPECT_TRUE(buffer->GetValue().IsNull());
        EXPECT_EQ(0u, buffer->GetValue().m_length);
        EXPECT_EQ(owning, buffer->IsOwning());
    }
}

TEST(DSIExtKeyBufferTest, VariableBufferReusesItsArrayAndClonesTheCurrentValue)
{
    DSIExtVarLengthKeyBuffer buffer;
    buffer.SetValue(DSIExtKeySegment("abcdef", 6));
    // Remembers the address of the six-byte array. The three-byte value that follows must land in
    // the same array, leaving length 3 and capacity 6.
    const uint8_t* array = buffer.GetValue().m_data;
    buffer.SetValue(DSIExtKeySegment("abc", 3));
    EXPECT_EQ(3u, buffer.GetValue().m_length);
    EXPECT_EQ(array, buffer.GetValue().m_data);
    EXPECT_EQ(6u, buffer.GetCapacity());
    // The clone takes the current three bytes, not the whole capacity with the leftover "def".
    AutoPtr<DSIExtKeyBuffer> clone = buffer.Clone();
    ASSERT_EQ(3u, clone->GetValue().m_length);
    EXPECT_EQ(0, std::memcmp("abc", clone->GetValue().m_data, 3));
    EXPECT_TRUE(clone->IsOwning());
}

TEST(DSIExtKeyBufferTest, EmptyValueIsNotNull)
{
    DSIExtVarLengthKeyBuffer buffer;
    // Length 0 with a non-null pointer is a real value; only the pointer separates it from a null
    // segment. Cloning must keep that difference too.
    buffer.SetValue(DSIExtKeySegment("", 0));
    EXPECT_FALSE(buffer.GetValue().IsNull());
    EXPECT_EQ(0u, buffer.GetValue().m_length);
    EXPECT_FALSE(buffer.Clone()->GetValue().IsNull());
}

TEST(DSIExtKeyBufferTest, FixedBufferSetToNullClonesToNull)
{
    DSIExtFixedLengthKeyBuffer<double> buffer(2.5);
    AutoPtr<DSIExtKeyBuffer> before = buffer.Clone();
    double read = 0;
    std::memcpy(&read, before->GetValue().m_data, sizeof(read));
    EXPECT_EQ(2.5, read);
    // Once the value is null, a clone must be null as well instead of bringing back the old 2.5.
    buffer.SetValue(DSIExtKeySegment());
    EXPECT_TRUE(buffer.Clone()->GetValue().IsNull());
}

TEST(DSIExtKeyBufferTest, FixedBufferCopiesTheValue)
{
    long long value = -42;
    DSIExtFixedLengthKeyBuffer<long long> buffer;
    buffer.SetValue(DSIExtKeySegment(&value, sizeof(value)));
    // Changing the source after SetValue shows that the buffer holds its own copy: it must still
    // read -42.
    value = 7;
    long long read = 0;
    std::memcpy(&read, buffer.GetValue().m_data, sizeof(read));
    EXPECT_EQ(-42, read);
}

TEST(DSIExtKeyBufferTest, AttachedCloneOwnsACopy)
{
    char bytes[] = "xyz";
    DSIExtAttachedKeyBuffer attached;
    attached.SetValue(DSIExtKeySegment(bytes, 3));
    // Equal addresses prove that no copy was made, so the caller's bytes must outlive the attached
    // buffer.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(bytes), attached.GetValue().m_data);
    AutoPtr<DSIExtKeyBuffer> clone = attached.Clone();
    // The attached buffer now sees "qyz", while the clone made before the change must still hold
    // "xyz".
    bytes[0] = 'q';
    EXPECT_TRUE(clone->IsOwning());
    EXPECT_EQ(0, std::memcmp("xyz", clone->GetValue().m_data, 3));
}

} // namespace
