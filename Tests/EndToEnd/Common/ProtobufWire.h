// Just enough of the protocol-buffers wire format to hand-encode a few request fields and
// read the top-level fields of an answer, so that the end-to-end tests can talk to the
// protobuf server without the driver's message schema.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class ProtobufWire
{
public:
    static constexpr uint32_t WIRE_VARINT = 0;
    static constexpr uint32_t WIRE_FIXED64 = 1;
    static constexpr uint32_t WIRE_LENGTH_DELIMITED = 2;
    static constexpr uint32_t WIRE_FIXED32 = 5;

    struct Field
    {
        uint32_t number = 0;
        uint32_t wireType = 0;
        uint64_t varint = 0;   // varint and fixed fields
        std::string bytes;     // length-delimited fields
    };

    static void AppendVarint(std::string& out, uint64_t value);

    // A length-delimited field: strings, bytes and embedded messages alike.
    static void AppendBytes(std::string& out, uint32_t number, const std::string& value);

    // Splits a message into its top-level fields; false when the input is not well formed.
    static bool Parse(const std::string& message, std::vector<Field>& fields);

    // The first field with that number, or nullptr.
    static const Field* Find(const std::vector<Field>& fields, uint32_t number);
};

} // namespace EndToEnd
} // namespace Varav
