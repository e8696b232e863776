/*
 * Encodes varints and length-delimited fields, and splits a message into a flat list of fields.
 * Parse reads a key, then a value whose form depends on the key's low three bits, and leaves
 * embedded messages as raw bytes that can be parsed again.
 */
#include "Common/ProtobufWire.h"

namespace Varav
{
namespace EndToEnd
{

namespace
{

// Each byte carries seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. It fails
// when the input ends early or when ten bytes all have the continuation bit.
bool ReadVarint(const std::string& in, size_t& pos, uint64_t& value)
{
    value = 0;
    for (uint32_t shift = 0; shift < 64; shift += 7)
    {
        if (pos >= in.size())
        {
            return false;
        }
        const uint8_t byte = static_cast<uint8_t>(in[pos++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
        {
            return true;
        }
    }
    return false;
}

} // namespace

// The loop leaves the last group without a continuation bit, so 0 still writes one byte.
void ProtobufWire::AppendVarint(std::string& out, uint64_t value)
{
    while (value >= 0x80)
    {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void ProtobufWire::AppendBytes(std::string& out, uint32_t number, const std::string& value)
{
    // Field 1 gets the key (1 << 3) | 2 = 0x0A.
    AppendVarint(out, (static_cast<uint64_t>(number) << 3) | WIRE_LENGTH_DELIMITED);
    AppendVarint(out, value.size());
    out.append(value);
}

bool ProtobufWire::Parse(const std::string& message, std::vector<Field>& fields)
{
    // After a failure, fields holds what was parsed before the bad one.
    fields.clear();
    size_t pos = 0;
    while (pos < message.size())
    {
        uint64_t key = 0;
        if (!ReadVarint(message, pos, key) || (key >> 3) == 0 || (key >> 3) > 0x1FFFFFFF)
        {
            return false;
        }
        Field field;
        field.number = static_cast<uint32_t>(key >> 3);
        field.wireType = static_cast<uint32_t>(key & 7);
        switch (field.wireType)
        {
        case WIRE_VARINT:
            if (!ReadVarint(message, pos, field.varint))
            {
                return false;
            }
            break;
        case WIRE_FIXED64:
        case WIRE_FIXED32:
        {
            const size_t width = field.wireType == WIRE_FIXED64 ? 8 : 4;
            if (message.size() - pos < width)
            {
                return false;
            }
            for (size_t i = 0; i < width; ++i)
            {
                // Fixed values are little-endian: 01 02 00 00 gives 513.
                field.varint |= static_cast<uint64_t>(static_cast<uint8_t>(message[pos + i])) << (8 * i);
            }
            pos += width;
            break;
        }
        case WIRE_LENGTH_DELIMITED:
        {
            uint64_t length = 0;
            // Comparing with the remaining size avoids the overflow that pos + length could have.
            if (!ReadVarint(message, pos, length) || length > message.size() - pos)
            {
                return false;
            }
            field.bytes = message.substr(pos, static_cast<size_t>(length));
            pos += static_cast<size_t>(length);
            break;
        }
        // Group markers (wire types 3 and 4) are rejected too.
        default:
            return false;
        }
        fields.push_back(std::move(field));
    }
    return true;
}

// The result points into fields and is valid only while that vector is unchanged.
const ProtobufWire::Field* ProtobufWire::Find(const std::vector<Field>& fields, uint32_t number)
{
    for (const Field& f : fields)
    {
        if (f.number == number)
        {
            return &f;
        }
    }
    return nullptr;
}

} // namespace EndToEnd
} // namespace Varav
