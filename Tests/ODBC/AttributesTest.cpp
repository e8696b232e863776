/*
 * Checks how attribute values are made from an application's pointer, kept, announced to listeners
 * and copied back out. NumberStore supplies the virtual methods, so that a set runs through
 * conversion, storage and notification in that order, and Recorder logs what arrives. The number
 * and text tests call MakeNewAttrData and ExtractAttrData directly, without a store. The text test
 * changes the process-wide driver manager encoding and puts the old one back at its end. The last
 * test maps encodings to the number that EnvironmentAttributes reports.
 */
#include "ODBC/Attributes.h"
#include "ODBC/EnvironmentAttributes.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// A store that keeps every value as the number type it is given, and tells its listeners.
class NumberStore : public Attributes
{
public:
    explicit NumberStore(IWarningListener* in_listener) : Attributes(in_listener) {}

    // A store can itself listen to another one: the change is applied as a set of its own, and so
    // passed on to its own listeners.
    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override
    {
        SetAttribute(in_attribute, in_value, in_length);
    }

    void GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                      SQLINTEGER* out_length) override
    {
        ExtractAttrData(GetWarningListener(), *FindValue(in_attribute), in_bufferLength, out_value,
                        out_length);
    }

    void SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length) override
    {
        // Refused before anything is stored or announced, so a failed set leaves no value and no
        // notification behind.
        if (in_attribute < 0)
        {
            throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("InvalidAttrIdent"));
        }
        StoreValue(in_attribute, MakeNewAttrData(in_value, ATTR_UINT32, in_length));
        // Told last, so a listener that reads the attribute back finds the new value, and a
        // conversion that throws is never announced.
        NotifyAttributeChanged(in_attribute, in_value, in_length);
    }
};

// Keeps the attribute numbers in order of arrival, so comparing one vector checks both the count
// and the order of the calls.
struct Recorder : IAttributeChangedListener
{
    void AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER, SQLINTEGER) override
    {
        m_seen.push_back(in_attribute);
    }
    std::vector<SQLINTEGER> m_seen;
};

TEST(AttributesTest, ListenersAreToldOnceInOrderAndNotAfterAFailure)
{
    DiagManager diagnostics{SharedPtr<IMessageSource>()};
    NumberStore store(&diagnostics);
    Recorder first;
    Recorder second;
    store.RegisterListener(&first);
    store.RegisterListener(&second);
    // Registering the same listener twice must not double its calls: a single 7 is expected below.
    store.RegisterListener(&first);
    Recorder never;
    // Removing a listener that was never registered must leave the registered ones in place.
    store.UnregisterListener(&never);
    // The number travels in the pointer itself: 3 is the value, not an address to read from.
    store.SetAttribute(7, reinterpret_cast<SQLPOINTER>(3), 0);
    EXPECT_THROW(store.SetAttribute(-1, nullptr, 0), ErrorException);
    EXPECT_EQ(std::vector<SQLINTEGER>{7}, first.m_seen);
    EXPECT_EQ(std::vector<SQLINTEGER>{7}, second.m_seen);
    // One removal is enough even after two registrations, so the 8 set next reaches only the
    // second listener.
    store.UnregisterListener(&first);
    store.SetAttribute(8, reinterpret_cast<SQLPOINTER>(3), 0);
    EXPECT_EQ(std::vector<SQLINTEGER>{7}, first.m_seen);
    EXPECT_EQ((std::vector<SQLINTEGER>{7, 8}), second.m_seen);
    SQLUINTEGER value = 0;
    SQLINTEGER length = 0;
    // A buffer length of 0 does not hold back a number: its four bytes are written and the length
    // tells 4.
    store.GetAttribute(8, &value, 0, &length);
    EXPECT_EQ(3u, value);
    EXPECT_EQ(4, length);
}

// Each type reads the application's pointer as its value and writes back at its ODBC width;
// the length is set even without a buffer.
TEST(AttributesTest, NumbersRoundTripAtTheirWidth)
{
    struct Case
    {
        AttributeType type;
        SQLULEN in;
        SQLINTEGER width;
        SQLULEN out; // the bytes written, read back at the width
    };
    // A narrow type keeps the low bytes: 0x12345 as 16 bits is 0x2345. Negative input is not
    // sign-extended on the way back, because the bytes land in a zeroed SQLULEN: -5 in four bytes
    // reads as 0xFFFFFFFB, -2 in two bytes as 0xFFFE.
    const Case kCases[] = {
        {ATTR_UINT32, 0x1234567u, 4, 0x1234567u},
        {ATTR_INT32, static_cast<SQLULEN>(-5), 4, 0xFFFFFFFBu},
        {ATTR_UINT16, 0x12345u, 2, 0x2345u},
        {ATTR_INT16, static_cast<SQLULEN>(-2), 2, 0xFFFEu},
        {ATTR_UINT_NATIVE, 77u, static_cast<SQLINTEGER>(sizeof(SQLULEN)), 77u},
        {ATTR_INT_NATIVE, 9u, static_cast<SQLINTEGER>(sizeof(SQLLEN)), 9u},
        {ATTR_POINTER, 0x40u, static_cast<SQLINTEGER>(sizeof(SQLPOINTER)), 0x40u},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.type);
        AutoPtr<AttributeData> value(
            Attributes::MakeNewAttrData(reinterpret_cast<SQLPOINTER>(c.in), c.type, 0));
        unsigned char buffer[16];
        std::memset(buffer, 0, sizeof(buffer));
        SQLINTEGER length = 0;
        Attributes::ExtractAttrData(nullptr, *value, 0, buffer, &length);
        EXPECT_EQ(c.width, length);
        SQLULEN written = 0;
        std::memcpy(&written, buffer, static_cast<size_t>(c.width));
        EXPECT_EQ(c.out, written);
        // Cleared so that the call without a buffer has to set the length itself; the old value
        // would pass the check unnoticed.
        length = 0;
        Attributes::ExtractAttrData(nullptr, *value, 0, nullptr, &length);
        EXPECT_EQ(c.width, length);
    }
    EXPECT_THROW(Attributes::MakeNewAttrData(nullptr, static_cast<AttributeType>(1), 0), ErrorException);
}

TEST(AttributesTest, TextKeepsNullEmptyAndCutsWithAWarning)
{
    const EncodingType saved = varav_wstring::s_driverManagerEncoding;
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    SQLWCHAR text[] = {'c', 'a', 't', 'a', 'l', 'o', 'g', 0};
    struct Case
    {
        const char* name;
        SQLWCHAR* value;
        SQLINTEGER length;
        bool isNull;
        int characters;
    };
    // Lengths count bytes, so 6 bytes of 2-byte characters are the 3 characters "cat". Length 0 on
    // a real pointer gives an empty text, while a null pointer gives a null one whatever the
    // length says.
    const Case kCases[] = {
        {"to the terminator", text, SQL_NTS, false, 7},
        {"bytes given", text, 6, false, 3},
        {"length 0", text, 0, false, 0},
        {"null pointer", nullptr, 10, true, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<AttributeData> value(Attributes::MakeNewAttrData(c.value, ATTR_WSTRING, c.length));
        EXPECT_EQ(c.isNull, value->GetWStringValue().IsNull());
        EXPECT_EQ(c.characters, value->GetWStringValue().IsNull() ? 0 : value->GetWStringValue().GetLength());
    }
    DiagManager diagnostics{SharedPtr<IMessageSource>()};
    AutoPtr<AttributeData> value(Attributes::MakeNewAttrData(text, ATTR_WSTRING, SQL_NTS));
    SQLWCHAR out[4] = {0};
    SQLINTEGER length = 0;
    // The buffer has 8 bytes, room for three characters and the terminator. The length still tells
    // the full text, 7 characters of 2 bytes or 14, so the caller can see how much it needs.
    Attributes::ExtractAttrData(&diagnostics, *value, sizeof(out), out, &length);
    EXPECT_EQ(14, length);
    EXPECT_EQ('c', out[0]);
    EXPECT_EQ(0, out[3]);
    EXPECT_TRUE(diagnostics.HasWarningPosted());
    varav_wstring::s_driverManagerEncoding = saved;
}

} // namespace

namespace
{

// What attribute 1065 tells each driver manager about the driver's wide buffers.
TEST(EnvironmentAttributesTest, DriverUnicodeTypeFollowsTheManagersEncoding)
{
    struct Case
    {
        const char* manager;
        EncodingType encoding;
        SQLUINTEGER value;
    };
    // Only the width of a unit counts, not its byte order: both UTF-16 forms give 1 and both
    // UTF-32 forms give 3.
    const Case kCases[] = {
        {"unixODBC", ENC_UTF16_LE, 1}, {"big-endian UTF-16", ENC_UTF16_BE, 1},
        {"iODBC", ENC_UTF32_LE, 3},    {"big-endian UTF-32", ENC_UTF32_BE, 3},
        {"UTF-8", ENC_UTF8, 2},        {"Latin-1", ENC_LATIN1, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.manager);
        EXPECT_EQ(c.value, EnvironmentAttributes::DriverUnicodeType(c.encoding));
    }
}

} // namespace
