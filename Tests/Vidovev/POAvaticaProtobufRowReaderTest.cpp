// Cells read where their bytes lie agree with protobuf's own decoding of the same row, and
// bytes that are no row or no cell are refused.
#include "Vidovev/POAvaticaProtobufRowReader.h"

#include "VidovevAvaticaCommon.pb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using Varav::Vidovev::POAvaticaProtobufRowReader;
namespace Protobuf = Varav::Vidovev::Protobuf;

namespace
{

typedef POAvaticaProtobufRowReader::Cell ReaderCell;

void ExpectSameCell(const ReaderCell& in_expected, const ReaderCell& in_read)
{
    EXPECT_EQ(in_expected.kind, in_read.kind);
    if (ReaderCell::CELL_VALUE != in_expected.kind)
    {
        return;
    }
    EXPECT_EQ(in_expected.type, in_read.type);
    EXPECT_EQ(in_expected.boolValue, in_read.boolValue);
    EXPECT_EQ(in_expected.numberValue, in_read.numberValue);
    EXPECT_EQ(0, memcmp(&in_expected.doubleValue, &in_read.doubleValue, sizeof(double)));
    EXPECT_EQ(std::string(in_expected.text, in_expected.textLength),
              std::string(in_read.text, in_read.textLength));
    EXPECT_EQ(std::string(in_expected.bytes, in_expected.bytesLength),
              std::string(in_read.bytes, in_read.bytesLength));
}

TEST(POAvaticaProtobufRowReaderTest, CellsAgreeWithProtobufsOwnDecoding)
{
    struct Case
    {
        const char* what;
        std::function<void(Protobuf::ColumnValue&)> fill;
    };
    const Case kCases[] = {
        {"empty cell", [](Protobuf::ColumnValue&) {}},
        {"negative number", [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_number_value(-5); }},
        {"smallest number", [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_number_value(INT64_MIN); }},
        {"largest number", [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_number_value(INT64_MAX); }},
        {"double", [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_double_value(-1.0 / 3); }},
        {"bool and type",
         [](Protobuf::ColumnValue& c)
         {
             c.mutable_scalar_value()->set_bool_value(true);
             c.mutable_scalar_value()->set_type(Protobuf::REP_BOOLEAN);
         }},
        {"text", [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_string_value("Grüße ½ €"); }},
        {"bytes", [](Protobuf::ColumnValue& c)
         { c.mutable_scalar_value()->set_bytes_values(std::string("\0\xff", 2)); }},
        {"null flag", [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_null(true); }},
        {"null type", [](Protobuf::ColumnValue& c) { c.mutable_scalar_value()->set_type(Protobuf::NULL_); }},
        {"empty scalar", [](Protobuf::ColumnValue& c) { c.mutable_scalar_value(); }},
        {"value list",
         [](Protobuf::ColumnValue& c)
         {
             c.add_value()->set_string_value("first");
             c.add_value()->set_string_value("second");
         }},
        {"array", [](Protobuf::ColumnValue& c) { c.set_has_array_value(true); }},
        {"scalar before array flag",
         [](Protobuf::ColumnValue& c)
         {
             c.set_has_array_value(true);
             c.mutable_scalar_value()->set_number_value(7);
         }},
        {"scalar before value list",
         [](Protobuf::ColumnValue& c)
         {
             c.add_value()->set_number_value(1);
             c.mutable_scalar_value()->set_number_value(2);
         }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Protobuf::Row row;
        c.fill(*row.add_value());
        row.add_value()->mutable_scalar_value()->set_string_value("next");
        const std::string bytes = row.SerializeAsString();
        POAvaticaProtobufRowReader reader;
        ASSERT_TRUE(reader.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
        ASSERT_EQ(2u, reader.GetCellCount());
        for (int column = 0; column < 2; ++column)
        {
            ReaderCell expected;
            POAvaticaProtobufRowReader::ReadCell(row.value(column), expected);
            ReaderCell read;
            ASSERT_TRUE(reader.ReadCell(static_cast<size_t>(column), read));
            ExpectSameCell(expected, read);
        }
        // Beyond the row's cells: NULL.
        ReaderCell beyond;
        ASSERT_TRUE(reader.ReadCell(2, beyond));
        EXPECT_EQ(ReaderCell::CELL_NULL, beyond.kind);
    }
}

// A message met twice is merged, a field of an unexpected wire type is an unknown field: as
// protobuf decodes them.
TEST(POAvaticaProtobufRowReaderTest, MergedValuesAndUnknownFields)
{
    Protobuf::ColumnValue first;
    first.mutable_scalar_value()->set_number_value(5);
    first.mutable_scalar_value()->set_string_value("kept");
    Protobuf::ColumnValue second;
    second.mutable_scalar_value()->set_number_value(6);
    // Field 4 of TypedValue (number) as a fixed64, then an unknown field 15.
    std::string oddValue("\x21\x01\x02\x03\x04\x05\x06\x07\x08\x78\x01", 11);
    std::string cell = first.SerializeAsString() + second.SerializeAsString();
    cell += '\x22';
    cell += static_cast<char>(oddValue.size());
    cell += oddValue;
    Protobuf::Row row;
    ASSERT_TRUE(row.add_value()->ParseFromString(cell));
    std::string bytes = "\x0a";
    bytes += static_cast<char>(cell.size());
    bytes += cell;
    POAvaticaProtobufRowReader reader;
    ASSERT_TRUE(reader.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ReaderCell expected;
    POAvaticaProtobufRowReader::ReadCell(row.value(0), expected);
    ReaderCell read;
    ASSERT_TRUE(reader.ReadCell(0, read));
    ExpectSameCell(expected, read);
    EXPECT_EQ(6, read.numberValue);
    EXPECT_EQ("kept", std::string(read.text, read.textLength));
}

// A row of more cells than the result has columns keeps a place for the columns' cells only;
// the cells past them are still checked.
TEST(POAvaticaProtobufRowReaderTest, CellsPastTheColumnsTakeNoPlace)
{
    Protobuf::Row row;
    for (int i = 0; i < 1000; ++i)
    {
        row.add_value()->mutable_scalar_value()->set_number_value(i);
    }
    const std::string bytes = row.SerializeAsString();
    POAvaticaProtobufRowReader reader;
    ASSERT_TRUE(reader.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), 2));
    EXPECT_EQ(2u, reader.GetCellCount());
    ReaderCell read;
    ASSERT_TRUE(reader.ReadCell(1, read));
    EXPECT_EQ(1, read.numberValue);
    ASSERT_TRUE(reader.ReadCell(5, read));
    EXPECT_EQ(POAvaticaProtobufRowReader::Cell::CELL_NULL, read.kind);
    ASSERT_TRUE(reader.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(1000u, reader.GetCellCount());
    const std::string cut = bytes.substr(0, bytes.size() - 1);
    EXPECT_FALSE(reader.Load(cut.data(), static_cast<uint32_t>(cut.size()), 2));
}

// A long text is read in many parts, each reading its cell: the cell read last is kept until
// another cell or row is read, so that its text is decoded and checked once, not once for each
// part. The bytes of the kept cell are spoiled under the reader to show which reads go over them.
TEST(POAvaticaProtobufRowReaderTest, TheCellReadLastIsNotDecodedAgain)
{
    Protobuf::Row row;
    row.add_value()->mutable_scalar_value()->set_string_value("first");
    row.add_value()->mutable_scalar_value()->set_string_value("second");
    std::string bytes = row.SerializeAsString();
    POAvaticaProtobufRowReader reader;
    ASSERT_TRUE(reader.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ReaderCell read;
    ASSERT_TRUE(reader.ReadCell(0, read));
    const size_t spoilt = static_cast<size_t>(read.text - bytes.data());
    bytes[spoilt] = '\xff';
    // The same cell again: its value as read, with no second look at its bytes.
    ReaderCell again;
    ASSERT_TRUE(reader.ReadCell(0, again));
    EXPECT_EQ(read.text, again.text);
    EXPECT_EQ(read.textLength, again.textLength);
    // Another cell is decoded, and the first one is decoded again after it.
    ASSERT_TRUE(reader.ReadCell(1, read));
    EXPECT_EQ("second", std::string(read.text, read.textLength));
    EXPECT_FALSE(reader.ReadCell(0, read));
    // A row loaded again keeps nothing of the last one.
    ASSERT_TRUE(reader.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_FALSE(reader.ReadCell(0, read));
}

TEST(POAvaticaProtobufRowReaderTest, BytesThatAreNoRowOrNoCellAreRefused)
{
    Protobuf::Row row;
    row.add_value()->mutable_scalar_value()->set_string_value("abcdef");
    const std::string whole = row.SerializeAsString();
    struct Case
    {
        const char* what;
        std::string bytes;
        bool loads; // the row's cells are found; reading the first cell then fails
    };
    std::string badText = whole;
    badText[badText.size() - 1] = '\xff';
    const Case kCases[] = {
        {"cut inside the cell", whole.substr(0, whole.size() - 1), false},
        {"a length beyond the end", std::string("\x0a\x7f", 2), false},
        {"a varint of eleven bytes", std::string(11, '\x80'), false},
        {"a group", std::string("\x0b", 1), false},
        {"field number 0", std::string("\x02\x00", 2), false},
        {"text that is not UTF-8", badText, true},
        {"a cell cut inside its value", std::string("\x0a\x03\x22\x05\x1a", 5), true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        POAvaticaProtobufRowReader reader;
        EXPECT_EQ(c.loads, reader.Load(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
        if (c.loads)
        {
            ReaderCell read;
            EXPECT_FALSE(reader.ReadCell(0, read));
            // Protobuf refuses the same bytes.
            Protobuf::Row parsed;
            EXPECT_FALSE(parsed.ParseFromString(c.bytes));
        }
        else
        {
            EXPECT_EQ(0u, reader.GetCellCount());
        }
    }
}

} // namespace
