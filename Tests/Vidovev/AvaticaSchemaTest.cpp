// The wire form of the Avatica messages: field numbers, zigzag numbers, enum numbers, maps.
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaRequests.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Vidovev::Protobuf;

namespace
{

// Compares the bytes that filled messages serialize to with bytes spelled out by hand, then checks
// which schema file names are registered in the process. Bytes narrows each integer to one char,
// so a row can mix tags, lengths and letters. In the first test the messages are filled before the
// table is built, because building it serializes them.
std::string Bytes(std::initializer_list<int> in_bytes)
{
    std::string bytes;
    for (int byte : in_bytes)
    {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

TEST(AvaticaSchemaTest, FieldNumbersAndEncodings)
{
    struct Case
    {
        const char* what;
        std::string serialized;
        std::string expected;
    };
    TablesRequest tables;
    // Set first but written last: tag 0x30 is field 6 (6 * 8 + 0, a varint) and 0x3a is field 7 (7
    // * 8 + 2, length-delimited), so the expected bytes follow field numbers, not setter order.
    tables.set_connection_id("c");
    tables.set_has_type_list(true);
    ErrorResponse error;
    error.set_has_exceptions(true);
    TypedValue number;
    number.set_type(REP_LONG);
    // Zigzag maps -1 to 1, a single byte after tag 0x20 (field 4); a plain int64 would take ten.
    number.set_number_value(-1);
    TypedValue date;
    date.set_type(JAVA_SQL_DATE);
    TypedValue decimal;
    decimal.set_type(BIG_DECIMAL);
    MetaDataOperationArgument argument;
    // A negative n becomes -2n - 1, so -2 is written as 3.
    argument.set_int_value(-2);
    // A map entry travels as a nested message with key as field 1 and value as field 2, six bytes
    // here. A single entry leaves no map order to depend on.
    OpenConnectionRequest open;
    (*open.mutable_info())["k"] = "v";
    ConnectionProperties properties;
    properties.set_auto_commit(true);
    properties.set_has_auto_commit(true);
    const Case kCases[] = {
        {"defaults write nothing", OpenConnectionResponse().SerializeAsString(), ""},
        {"TablesRequest has no field 5", tables.SerializeAsString(), Bytes({0x30, 1, 0x3a, 1, 'c'})},
        {"has_exceptions is field 7", error.SerializeAsString(), Bytes({0x38, 1})},
        {"sint64 is zigzag", number.SerializeAsString(), Bytes({0x08, 13, 0x20, 1})},
        {"JAVA_SQL_DATE is 18", date.SerializeAsString(), Bytes({0x08, 18})},
        {"BIG_DECIMAL is 26", decimal.SerializeAsString(), Bytes({0x08, 26})},
        {"sint32 is zigzag", argument.SerializeAsString(), Bytes({0x18, 3})},
        {"map entries", open.SerializeAsString(), Bytes({0x12, 6, 0x0a, 1, 'k', 0x12, 1, 'v'})},
        {"has_auto_commit is field 7", properties.SerializeAsString(), Bytes({0x10, 1, 0x38, 1})},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, c.serialized);
    }
    ResultSetResponse empty;
    EXPECT_TRUE(empty.ParseFromString(""));
    EXPECT_EQ(MetaDataOperationArgument::NULL_, 5);
}

} // namespace

namespace
{

// libprotobuf keeps one registry of schema files per process, shared with the application
// that loads the driver: a second file of the same name aborts the process. The driver's
// schemas take names that no other program's schemas would.
TEST(AvaticaSchemaTest, SchemaFileNamesAreTheDriversOwn)
{
    const google::protobuf::DescriptorPool* pool = google::protobuf::DescriptorPool::generated_pool();
    for (const char* common : {"common.proto", "requests.proto", "responses.proto"})
    {
        // A null result means no schema is registered under that plain name.
        EXPECT_EQ(nullptr, pool->FindFileByName(common)) << common;
    }
    EXPECT_EQ("VidovevAvaticaRequests.proto", TablesRequest::descriptor()->file()->name());
    EXPECT_EQ("VidovevAvaticaResponses.proto", ErrorResponse::descriptor()->file()->name());
    EXPECT_EQ("VidovevAvaticaCommon.proto", TypedValue::descriptor()->file()->name());
}

} // namespace
