/*
 * Checks a tagged value holder from three sides: which getter may read which stored type, whether
 * clones are equal and independent, and how values are built from raw bytes. The matrix test
 * drives the rest of the helpers: Read calls a getter chosen by number, kGetters supplies the
 * texts expected in the exception when the getter refuses, and ParamsOf makes those texts
 * comparable. Factories return raw pointers, which the tests put in an AttrPtr so that they are
 * freed even when a getter throws.
 */
#include "Support/AttributeData.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"

using namespace Varav::Support;

namespace {

typedef AutoPtr<AttributeData> AttrPtr;

// Converts the message parameters to UTF-8 strings in their original order, so that a whole list
// can be compared in one expectation.
std::vector<std::string> ParamsOf(const ErrorException& in_error)
{
    std::vector<std::string> params;
    for (const varav_wstring& p : in_error.GetMessageParams())
    {
        params.push_back(p.GetAsAnsiString(ENC_UTF8));
    }
    return params;
}

// These values index kGetters and the accepted and value arrays of the matrix, so a new getter
// needs an entry at the same position in all of them. GETTER_COUNT stays last because it sizes the
// arrays.
enum Getter
{
    G_POINTER,
    G_WSTRING,
    G_INT16,
    G_UINT16,
    G_INT32,
    G_UINT32,
    G_INT_NATIVE,
    G_UINT_NATIVE,
    GETTER_COUNT
};

struct GetterInfo
{
    const char* name;
    // Expected as the third message parameter of the refusal and compared as text, so it must
    // equal what the getter's exception carries.
    const char* line;
};

const GetterInfo kGetters[GETTER_COUNT] = {
    {"GetPointerValue", "353"}, {"GetWStringValue", "346"}, {"GetInt16Value", "339"},
    {"GetUInt16Value", "332"},  {"GetInt32Value", "323"},   {"GetUInt32Value", "301"},
    {"GetIntNativeValue", "284"}, {"GetUIntNativeValue", "267"},
};

// The value a getter gives, as a signed 64-bit number (0 for the text getter).
int64_t Read(const AttributeData& in_data, Getter in_getter)
{
    switch (in_getter)
    {
        case G_POINTER:
            return static_cast<int64_t>(in_data.GetPointerValue());
        case G_WSTRING:
            // The text is dropped: the call matters only for whether it throws.
            in_data.GetWStringValue();
            return 0;
        case G_INT16:
            return in_data.GetInt16Value();
        case G_UINT16:
            return in_data.GetUInt16Value();
        case G_INT32:
            return in_data.GetInt32Value();
        case G_UINT32:
            return in_data.GetUInt32Value();
        case G_INT_NATIVE:
            return static_cast<int64_t>(in_data.GetIntNativeValue());
        case G_UINT_NATIVE:
            return static_cast<int64_t>(in_data.GetUIntNativeValue());
        default:
            return 0;
    }
}

// Which getter accepts which stored type, and what it reads.
TEST(AttributeDataTest, GetterAcceptanceMatrix)
{
    struct Case
    {
        const char* label;
        // A factory rather than an object, so that the value is created inside the loop and owned
        // there by an AttrPtr.
        std::function<AttributeData*()> make;
        // One entry per getter: accepted, and the value read.
        bool accepted[GETTER_COUNT];
        // Compared only where accepted is true; the zeros beside a refused getter are fillers.
        int64_t value[GETTER_COUNT];
    };
    // Columns follow the Getter order. Acceptance goes by stored type, not by whether the number
    // would fit: -7 stored as int32 is refused by GetInt16Value. Some widening is allowed, as for
    // uint16 65535, which the int32 and uint32 getters also read, but int16 is not readable as a
    // native integer. A default-constructed object reads like a uint32 holding 0.
    const Case kCases[] = {
        {"int16 -2", [] { return AttributeData::MakeNewInt16AttributeData(-2); },
         {false, false, true, false, true, false, false, false}, {0, 0, -2, 0, -2, 0, 0, 0}},
        {"uint16 65535", [] { return AttributeData::MakeNewUInt16AttributeData(65535); },
         {false, false, false, true, true, true, false, false}, {0, 0, 0, 65535, 65535, 65535, 0, 0}},
        {"int32 -7", [] { return AttributeData::MakeNewInt32AttributeData(-7); },
         {false, false, false, false, true, false, true, false}, {0, 0, 0, 0, -7, 0, -7, 0}},
        {"uint32 4000000000", [] { return AttributeData::MakeNewUInt32AttributeData(4000000000u); },
         {false, false, false, false, false, true, false, true},
         {0, 0, 0, 0, 0, 4000000000LL, 0, 4000000000LL}},
        {"int native -9", [] { return AttributeData::MakeNewIntNativeAttributeData(-9); },
         {false, false, false, false, false, false, true, false}, {0, 0, 0, 0, 0, 0, -9, 0}},
        {"uint native 9", [] { return AttributeData::MakeNewUIntNativeAttributeData(9); },
         {false, false, false, false, false, false, false, true}, {0, 0, 0, 0, 0, 0, 0, 9}},
        {"pointer", [] { return AttributeData::MakeNewPointerAttributeData(0x1234); },
         {true, false, false, false, false, false, false, false}, {0x1234, 0, 0, 0, 0, 0, 0, 0}},
        {"wstring", [] { return AttributeData::MakeNewWStringAttributeData(varav_wstring("t")); },
         {false, true, false, false, false, false, false, false}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"default", [] { return new AttributeData(); },
         {false, false, false, false, false, true, false, true}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : kCases)
    {
        AttrPtr data(c.make());
        for (int g = 0; g < GETTER_COUNT; ++g)
        {
            SCOPED_TRACE(std::string(c.label) + " / " + kGetters[g].name);
            if (c.accepted[g])
            {
                EXPECT_EQ(c.value[g], Read(*data, static_cast<Getter>(g)));
                // An accepted getter is done here; what follows expects a refusal.
                continue;
            }
            try
            {
                Read(*data, static_cast<Getter>(g));
                // Reached only if the getter returned. It records a failure without throwing, so
                // the handler below is not entered.
                ADD_FAILURE() << "no exception";
            }
            catch (const InvalidOperationException& e)
            {
                EXPECT_EQ(3, e.GetComponentId());
                EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("InvalidOperation"));
                EXPECT_EQ((std::vector<std::string>{kGetters[g].name, "AttributeData", kGetters[g].line}), ParamsOf(e));
            }
        }
    }
}

TEST(AttributeDataTest, NativeValuesArePointerSized)
{
    // Sets the second highest bit: 2^62 where SQLLEN has 64 bits. A value cut to 32 bits on the
    // way would come back as 0. The shift is done unsigned and stays below the sign bit, so
    // negating the result cannot overflow.
    const SQLLEN big = static_cast<SQLLEN>(static_cast<SQLULEN>(1) << (sizeof(SQLLEN) * 8 - 2));
    AttrPtr signedData(AttributeData::MakeNewIntNativeAttributeData(-big));
    EXPECT_EQ(-big, signedData->GetIntNativeValue());
    AttrPtr unsignedData(AttributeData::MakeNewUIntNativeAttributeData(~static_cast<SQLULEN>(0)));
    EXPECT_EQ(~static_cast<SQLULEN>(0), unsignedData->GetUIntNativeValue());
    int probe = 0;
    SQLULEN address = reinterpret_cast<SQLULEN>(&probe);
    AttrPtr pointer(AttributeData::MakeNewPointerAttributeData(address));
    EXPECT_EQ(&probe, reinterpret_cast<int*>(pointer->GetPointerValue()));
}

TEST(AttributeDataTest, CloneCopiesEveryType)
{
    std::vector<AttributeData*> sources = {
        AttributeData::MakeNewPointerAttributeData(5),   AttributeData::MakeNewUIntNativeAttributeData(6),
        AttributeData::MakeNewIntNativeAttributeData(-7), AttributeData::MakeNewUInt32AttributeData(8),
        AttributeData::MakeNewInt32AttributeData(-9),    AttributeData::MakeNewUInt16AttributeData(10),
        AttributeData::MakeNewInt16AttributeData(-11),
    };
    // Runs parallel to sources: the getter at an index must accept the type created at that index.
    const Getter getters[] = {G_POINTER, G_UINT_NATIVE, G_INT_NATIVE, G_UINT32, G_INT32, G_UINT16, G_INT16};
    for (size_t i = 0; i < sources.size(); ++i)
    {
        AttrPtr source(sources[i]);
        AttrPtr clone(source->Clone());
        SCOPED_TRACE(kGetters[getters[i]].name);
        // Needed besides the value, because one getter can accept several stored types and would
        // not show that the clone's type had changed.
        EXPECT_EQ(source->GetType(), clone->GetType());
        EXPECT_EQ(Read(*source, getters[i]), Read(*clone, getters[i]));
    }
}

TEST(AttributeDataTest, CloneOfTextIsIndependent)
{
    varav_wstring* text = new varav_wstring("abc");
    AttrPtr source(AttributeData::MakeNewWStringAttributeData(text));
    // Compares addresses: the object passed in is the one held, not a copy. The test therefore
    // never deletes text itself.
    EXPECT_EQ(text, &source->GetWStringValue());
    AttrPtr clone(source->Clone());
    // Changes the clone's text in place. If the clone shared the string with its source, the
    // source would read "changed" too.
    const_cast<varav_wstring&>(clone->GetWStringValue()) = varav_wstring("changed");
    EXPECT_EQ("abc", source->GetWStringValue().GetAsAnsiString(ENC_UTF8));
    EXPECT_EQ("changed", clone->GetWStringValue().GetAsAnsiString(ENC_UTF8));
}

TEST(AttributeDataTest, MissingTextIsTheNullString)
{
    // The cast gives the null a pointer type, which selects the overload taking a varav_wstring
    // pointer.
    AttrPtr data(AttributeData::MakeNewWStringAttributeData(static_cast<varav_wstring*>(nullptr)));
    EXPECT_TRUE(data->GetWStringValue().IsNull());
    AttrPtr clone(data->Clone());
    EXPECT_TRUE(clone->GetWStringValue().IsNull());
}

TEST(AttributeDataTest, FromSerializedBytes)
{
    uint8_t bytes[16] = {};
    int32_t i32 = -123456;
    std::memcpy(bytes, &i32, 4);
    AttrPtr a(AttributeData::MakeNewAttributeDataFromVaravByte(ATTR_INT32, bytes));
    EXPECT_EQ(-123456, a->GetInt32Value());
    // Only four bytes were written and the rest are zero, so this expects a 32-bit read that is
    // then sign-extended. Reading eight little-endian bytes would give 4294843840 instead of
    // -123456.
    AttrPtr n(AttributeData::MakeNewAttributeDataFromVaravByte(ATTR_INT_NATIVE, bytes));
    EXPECT_EQ(-123456, n->GetIntNativeValue());
    uint16_t u16 = 65000;
    // Overwrites two bytes and leaves the rest of the earlier integer behind them, so the result
    // is right only if exactly two bytes are read.
    std::memcpy(bytes, &u16, 2);
    AttrPtr b(AttributeData::MakeNewAttributeDataFromVaravByte(ATTR_UINT16, bytes));
    EXPECT_EQ(65000, b->GetUInt16Value());

    // "hi" in UTF-16LE after its byte count.
    const uint8_t text[] = {4, 0, 0, 0, 'h', 0, 'i', 0};
    AttrPtr t(AttributeData::MakeNewAttributeDataFromVaravByte(ATTR_WSTRING, text));
    EXPECT_EQ("hi", t->GetWStringValue().GetAsAnsiString(ENC_UTF8));
}

TEST(AttributeDataTest, FromSerializedBytesRejects)
{
    struct Case
    {
        AttributeType type;
        // Written to the first four bytes. For ATTR_WSTRING it is the byte count of the text; for
        // the other types it is merely content.
        int32_t length;
        const char* key;
    };
    // A byte count of zero is refused like a negative one, so empty text cannot be created this
    // way. The type rows use a positive 4, so that their refusal comes from the type and not from
    // the length.
    const Case kCases[] = {
        {ATTR_WSTRING, 0, "ProblemExtractingLength"},
        {ATTR_WSTRING, -4, "ProblemExtractingLength"},
        {ATTR_POINTER, 4, "AttrTypeNotSupported"},
        {static_cast<AttributeType>(1), 4, "AttrTypeNotSupported"},
        {static_cast<AttributeType>(9), 4, "AttrTypeNotSupported"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.key);
        uint8_t bytes[8] = {};
        std::memcpy(bytes, &c.length, 4);
        try
        {
            AttrPtr data(AttributeData::MakeNewAttributeDataFromVaravByte(c.type, bytes));
            ADD_FAILURE() << "no exception";
        }
        catch (const ErrorException& e)
        {
            EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring(c.key));
            EXPECT_EQ(1, e.GetComponentId());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            // Unlike the refusals of the getters, these errors carry a key alone.
            EXPECT_FALSE(e.HasMessageParams());
        }
    }
}

} // namespace
