/*
 * Walks the fields of a protobuf message in place and can count nested fields without building
 * messages. Callers loop on Next until it returns false and then ask IsMalformed whether the data
 * ended properly.
 */
#include "Vidovev/POAvaticaProtobufWireReader.h"

namespace Varav
{
namespace Vidovev
{

bool POAvaticaProtobufWireReader::ReadFixed()
{
    if ((WIRE_FIXED64 != m_wireType) && (WIRE_FIXED32 != m_wireType))
    {
        return Fail();
    }
    const int width = (WIRE_FIXED64 == m_wireType) ? 8 : 4;
    // Compares the bytes left instead of advancing first, so the position cannot pass the end of
    // the buffer.
    if (m_end - m_at < width)
    {
        return Fail();
    }
    // Little-endian on the wire, whatever the host.
    m_value = 0;
    // Starts at the last byte, the most significant one: 01 02 00 00 becomes 0x0201, which is 513.
    for (int i = width - 1; i >= 0; --i)
    {
        m_value = (m_value << 8) | static_cast<uint8_t>(m_at[i]);
    }
    m_at += width;
    return true;
}

// Collects seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. It gives up
// after ten bytes, and on failure leaves out_value unset.
bool POAvaticaProtobufWireReader::ReadVarint(uint64_t& out_value)
{
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7)
    {
        if (m_at == m_end)
        {
            return false;
        }
        const uint8_t byte = static_cast<uint8_t>(*m_at++);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (0 == (byte & 0x80))
        {
            out_value = value;
            return true;
        }
    }
    return false;
}

// Follows in_path downwards and counts in_countField at the last level. Counting stops one past
// the limit and still returns true, so callers must compare io_count with the limit.
bool POAvaticaProtobufWireReader::CountNested(const char* in_data, size_t in_length, const uint32_t* in_path,
                                              size_t in_depth, uint32_t in_countField, uint64_t in_limit,
                                              uint64_t& io_count)
{
    POAvaticaProtobufWireReader reader(in_data, in_length);
    const uint32_t wanted = (0 == in_depth) ? in_countField : in_path[0];
    while ((io_count <= in_limit) && reader.Next())
    {
        if ((WIRE_LENGTH_DELIMITED != reader.GetWireType()) || (wanted != reader.GetFieldNumber()))
        {
            continue;
        }
        if (0 == in_depth)
        {
            ++io_count;
        }
        else if (!CountNested(reader.GetData(), reader.GetLength(), in_path + 1, in_depth - 1, in_countField,
                              in_limit, io_count))
        {
            return false;
        }
    }
    return !reader.IsMalformed();
}

bool POAvaticaProtobufWireReader::Fail()
{
    m_isMalformed = true;
    // Jumping to the end leaves nothing further to read after an error.
    m_at = m_end;
    return false;
}

} // namespace Vidovev
} // namespace Varav
